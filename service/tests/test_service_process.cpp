// pverdoservice.exe running in the device, with fake plug-ins in an install folder of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "plugin_sandbox.h"
#include "testsupport/wait_until.h"

namespace {

using testsupport::WaitUntil;

// The settings store's root key with the section "pverdo" below it; the install folder is its
// "path" value.
constexpr wchar_t kSectionKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";
constexpr wchar_t kService[] = L"C:\\Program Files\\VERDO Mobile\\pverdoservice.exe";

// The service's hidden window.
HWND WaitForServiceWindow(DWORD processId) {
    // Stays null when the wait runs out without a match, so callers assert on the result before
    // using it.
    HWND found = nullptr;
    WaitUntil([&] {
        found = uiauto::FindTopWindow({processId, L"", L"PVERDOSERVICE", 0, true});
        return found != nullptr;
    });
    return found;
}

// The service reads its install folder from the suite's settings: for the test it is the
// sandbox, and the installation's folder is put back afterwards.
class ServiceProcess : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t value[MAX_PATH] = {};
        DWORD size = sizeof value;
        // Remembers whether the value existed at all, so that TearDown can delete it again instead
        // of leaving an empty one behind.
        hadPath_ = RegGetValueW(HKEY_CURRENT_USER, kSectionKey, L"path", RRF_RT_REG_SZ, nullptr, value, &size) ==
                   ERROR_SUCCESS;
        savedPath_ = value;
        SetPath(sandbox_.DeviceFolder());
    }
    // GoogleTest runs this after a failed assertion in the test body as well, so the setting is
    // put back then too.
    void TearDown() override {
        if (hadPath_) SetPath(savedPath_);
        else RegDeleteKeyValueW(HKEY_CURRENT_USER, kSectionKey, L"path");
    }
    static void SetPath(const std::wstring& path) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kSectionKey, L"path", REG_SZ, path.c_str(),
                        static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    }

    PluginSandbox sandbox_;
    bool hadPath_ = false;
    std::wstring savedPath_;
};

TEST_F(ServiceProcess, StaysHiddenAttachesNewHostWindowsAndEndsOnClose) {
    sandbox_.AddPlugin(L"browsix", "FakeBrowser", "Fake Browser Window");
    sandbox_.AddPlugin(L"quillink", "FakeWriter", "");
    // Opened before the service starts, to show that windows already present are found as well as
    // later ones.
    HostWindow early(L"FakeBrowser", L"Fake Browser Window");
    uiauto::DeviceProcess service(kService);
    HWND window = WaitForServiceWindow(service.Id());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    // SendMessageW returns only once the service's window has handled the message, so the check
    // below needs no wait.
    SendMessageW(window, WM_SHOWWINDOW, TRUE, 0);
    EXPECT_FALSE(IsWindowVisible(window)) << "asked to show, it hides again";

    EXPECT_TRUE(WaitUntil([&] { return sandbox_.Offered(L"browsix").size() == 1; }));
    EXPECT_EQ(sandbox_.Offered(L"browsix")[0], early.Handle());
    HostWindow writer(L"FakeWriter", L"Document");
    EXPECT_TRUE(WaitUntil([&] { return sandbox_.Offered(L"quillink").size() == 1; }));
    early.Close();
    HostWindow again(L"FakeBrowser", L"Fake Browser Window");
    EXPECT_TRUE(WaitUntil([&] { return sandbox_.Offered(L"browsix").size() == 2; }))
        << "a browser opened again is attached again";
    // Longer than two poll intervals of 800 ms, so a repeated offer would have time to reach the
    // log.
    Sleep(2000);
    EXPECT_EQ(sandbox_.Offered(L"browsix").size(), 2u) << "an attached window is not offered again";

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(service.WaitForExit(5000), 0u);
    // The service detaches after its message loop ends and before it exits, so the markers are
    // looked for only after the exit.
    EXPECT_TRUE(sandbox_.Detached(L"browsix")) << "the plug-ins were asked to leave their hosts";
    EXPECT_TRUE(sandbox_.Detached(L"quillink"));
    size_t offered = sandbox_.Offered(L"quillink").size();
    HostWindow late(L"FakeWriter", L"Later");
    // More than one poll interval: a service still polling would have offered the new window by
    // now.
    Sleep(1000);
    EXPECT_EQ(sandbox_.Offered(L"quillink").size(), offered);
}

TEST_F(ServiceProcess, AMissingPluginLibraryNeitherStopsTheOthersNorTheClose) {
    sandbox_.AddPlugin(L"browsix", "FakeBrowser", "Fake Browser Window");
    // Only one library exists here, so the service goes through all its gathering attempts before
    // it can offer this window.
    HostWindow browser(L"FakeBrowser", L"Fake Browser Window");
    uiauto::DeviceProcess service(kService);
    HWND window = WaitForServiceWindow(service.Id());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return sandbox_.Offered(L"browsix").size() == 1; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(service.WaitForExit(5000), 0u);
}

TEST_F(ServiceProcess, ASecondStartEndsAtOnceAndLeavesTheFirstRunning) {
    sandbox_.AddPlugin(L"browsix", "FakeBrowser", "Fake Browser Window");
    sandbox_.AddPlugin(L"quillink", "FakeWriter", "");
    uiauto::DeviceProcess first(kService);
    HWND window = WaitForServiceWindow(first.Id());
    ASSERT_NE(window, nullptr);
    uiauto::DeviceProcess second(kService);
    // The second process finds the mutex named after the shared program path and returns from
    // InitInstance without creating a window.
    EXPECT_NE(second.WaitForExit(5000), STILL_ACTIVE);
    // Here the wait is meant to run out, with the first process still active.
    EXPECT_EQ(first.WaitForExit(500), STILL_ACTIVE);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.WaitForExit(5000), 0u);
}

}  // namespace
