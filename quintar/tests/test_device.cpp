// PVerdoQuintar.exe in the device, driven as a user drives it, with the installation's
// integration list: the entries of the system's version, a switch turned off that stays off when
// the program is started again and that the running service then obeys. (Help is asked for with
// a posted WM_HELP, which Wine posts to no window: the dialog's tests take it before dispatch.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuintarDlg.h"
#include "common/paths.h"
#include "device/system.h"
#include "hosts/browser.h"
#include "resource.h"
#include "testsupport/device_profile.h"
#include "uiauto/layout.h"
#include "uiauto/list_view.h"
#include "uiauto/ui_driver.h"

namespace {

using uiauto::Narrow;

constexpr wchar_t kBrowsixKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\browsix";

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (done()) return true;
    return done();
}

std::wstring Installed(const wchar_t* program) { return std::wstring(CombinePath(GetInstallPath(), program).GetString()); }

class QuintarProgram : public testing::Test {
protected:
    void TearDown() override {
        settings.Write(L"browsix", L"enabled", L"1");
        if (service) {
            if (HWND window = uiauto::FindTopWindow({service->Id(), L"", L"PVERDOSERVICE", 0, true}))
                PostMessageW(window, WM_CLOSE, 0, 0);
            service->WaitForExit(5000);
        }
    }
    std::unique_ptr<uiauto::DeviceProcess> Start(HWND& dialog, HWND& list) {
        auto program = std::make_unique<uiauto::DeviceProcess>(Installed(L"PVerdoQuintar.exe"));
        dialog = program->WaitForWindow({program->Id(), L"", L"VERDO Mobile", IDC_INTEGRATIONS});
        list = dialog ? GetDlgItem(dialog, IDC_INTEGRATIONS) : nullptr;
        return program;
    }
    // What the installation's data says the list shows: each section's description and switch.
    std::vector<std::pair<std::wstring, int>> Expected(const wchar_t* key) {
        CSortStringArray sections;
        CPVerdoQuintarDlg::ParseSectionList(settings.GetValue(L"pverdo", key), sections);
        std::vector<std::pair<std::wstring, int>> expected;
        for (INT_PTR i = 0; i < sections.GetSize(); ++i)
            expected.emplace_back(settings.GetValue(sections[i], L"description").GetString(),
                                  _wtol(settings.GetValue(sections[i], L"enabled")) ? 2 : 1);
        return expected;
    }
    static std::vector<std::pair<std::wstring, int>> Shown(HWND list) {
        std::vector<std::pair<std::wstring, int>> shown;
        for (const auto& entry : uiauto::ReadListView(list)) shown.emplace_back(entry.text, entry.checkState);
        return shown;
    }
    // Whether the service attaches the browser plug-in to a newly started browser's window
    // within `waitMs` (its ticks are 800 ms apart). The browser is closed again.
    bool BrowserWindowAttached(DWORD waitMs) {
        uiauto::DeviceProcess browser(L"iexplore.exe");
        HWND main = browser.WaitForWindow({browser.Id(), hosts::browser::kMainClass, hosts::browser::kMainTitle, 0});
        EXPECT_NE(main, nullptr);
        if (!main) return false;
        const bool attached = WaitUntil([&] { return GetPropW(main, L"PluginPreviousProc") != nullptr; }, waitMs);
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(browser.WaitForExit(5000), 0u);
        return attached;
    }
    static int Find(HWND list, const std::wstring& text) {
        auto entries = uiauto::ReadListView(list);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text == text) return static_cast<int>(i);
        return -1;
    }

    CSettingsAccess settings;
    testsupport::ScopedDeviceProfile profile;
    std::unique_ptr<uiauto::DeviceProcess> service;
};

TEST_F(QuintarProgram, ListsTheIntegrationsOfTheSystemsVersion) {
    for (const wchar_t* version : {L"5.0", L"4.20"}) {
        SCOPED_TRACE(Narrow(version));
        profile.SetVersion(version);
        const wchar_t* key = std::wstring(version) == L"5.0" ? L"wm2005" : L"wm2003";
        auto expected = Expected(key);
        ASSERT_GE(expected.size(), 3u) << "the installation lists the integrations";
        HWND dialog = nullptr, list = nullptr;
        auto program = Start(dialog, list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Shown(list), expected);
        uiauto::Click(dialog, IDC_CANCEL_BUTTON);
        EXPECT_EQ(program->WaitForExit(), 0u);
    }
}

TEST_F(QuintarProgram, ABrowserPluginSwitchedOffStaysOffAndTheRunningServiceNoLongerAttachesIt) {
    profile.SetVersion(L"5.0");
    settings.Write(L"browsix", L"enabled", L"1");
    const std::wstring browsix = settings.GetValue(L"browsix", L"description").GetString();
    service = std::make_unique<uiauto::DeviceProcess>(Installed(L"pverdoservice.exe"));
    ASSERT_TRUE(WaitUntil([&] { return uiauto::FindTopWindow({service->Id(), L"", L"PVERDOSERVICE", 0, true}) != nullptr; }));
    // Switched on: the service attaches the plug-in to a browser window.
    EXPECT_TRUE(BrowserWindowAttached(uiauto::kWaitMs)) << "attached while switched on";

    {
        HWND dialog = nullptr, list = nullptr;
        auto program = Start(dialog, list);
        ASSERT_NE(list, nullptr);
        const int entry = Find(list, browsix);
        ASSERT_GE(entry, 0);
        ASSERT_EQ(uiauto::ReadListView(list)[entry].checkState, 2);
        ASSERT_TRUE(uiauto::TapListViewEntry(list, entry));
        EXPECT_TRUE(WaitUntil([&] { return uiauto::ReadListView(list)[entry].checkState == 1; }));
        uiauto::Click(dialog, IDC_APPLY);
        EXPECT_TRUE(WaitUntil([&] { return settings.GetValue(L"browsix", L"enabled") == CString(L"0"); }));
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
        uiauto::Click(dialog, IDC_CANCEL_BUTTON);
        EXPECT_EQ(program->WaitForExit(), 0u);
    }
    {
        HWND dialog = nullptr, list = nullptr;
        auto program = Start(dialog, list);
        ASSERT_NE(list, nullptr);
        const int entry = Find(list, browsix);
        ASSERT_GE(entry, 0);
        EXPECT_EQ(uiauto::ReadListView(list)[entry].checkState, 1) << "still off after a new start";
        uiauto::Click(dialog, IDC_CANCEL_BUTTON);
        EXPECT_EQ(program->WaitForExit(), 0u);
    }
    // The same service, still running, leaves a new browser window alone.
    EXPECT_FALSE(BrowserWindowAttached(3000)) << "not attached while switched off (a few ticks)";
}

// On the device's screen at both densities: inside the screen, every control inside the dialog,
// none over another, and no scroll bar across the list (its column as wide as the list).
TEST_F(QuintarProgram, FitsTheScreenAtBothDensities) {
    profile.SetVersion(L"5.0");
    profile.SetOrientation(L"portrait");
    for (const wchar_t* density : {L"normal", L"high"}) {
        SCOPED_TRACE(Narrow(density));
        profile.SetDensity(density);
        HWND dialog = nullptr, list = nullptr;
        auto program = Start(dialog, list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(uiauto::DescribeLayoutFaults(uiauto::LayoutFaults(dialog, DevGetWorkArea())), "");
        EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) << "the rows fit the list's width";
        uiauto::Click(dialog, IDC_CANCEL_BUTTON);
        EXPECT_EQ(program->WaitForExit(), 0u);
    }
}

}  // namespace
