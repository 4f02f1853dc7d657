// Code of a library run inside another program's window thread.
#include <gtest/gtest.h>
#include <windows.h>

#include "uiauto/ui_driver.h"

namespace {

// Within the WM_APP range, so no system message shares the number. The host window answers it with
// 0 on its own and with 42 while the probe's procedure is installed.
constexpr UINT kAsk = WM_APP + 5;
using ProbeCallFunc = BOOL (*)(HWND, int, LPARAM, LRESULT*);

class InHost : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = LoadLibraryW((uiauto::TestProgramFolder() + L"\\inhost_probe.dll").c_str());
        ASSERT_NE(library_, nullptr) << GetLastError();
        // The step through void* keeps the compiler from warning about a cast between unrelated
        // function pointer types.
        probe_ = reinterpret_cast<ProbeCallFunc>(reinterpret_cast<void*>(GetProcAddress(library_, "ProbeCall")));
        ASSERT_NE(probe_, nullptr);
    }
    void TearDown() override { FreeLibrary(library_); }

    HWND StartHost(uiauto::DeviceProcess& host) {
        // The process id is part of the search, so a window of the same class in another host
        // process is not taken by mistake.
        return host.WaitForWindow({host.Id(), L"InHostTestWindow", L"", 0});
    }

    HMODULE library_ = nullptr;
    ProbeCallFunc probe_ = nullptr;
};

TEST_F(InHost, TheFunctionRunsInTheWindowsProcessAndThread) {
    uiauto::DeviceProcess host(L"inhost_host.exe");
    HWND window = StartHost(host);
    ASSERT_NE(window, nullptr);
    LRESULT where = 0;
    ASSERT_TRUE(probe_(window, 1, 0, &where)) << GetLastError();
    // Request 1 returns the id of the process it ran in, so a call that had run in the test itself
    // would fail here.
    EXPECT_EQ(static_cast<DWORD>(where), host.Id());
    LRESULT echoed = 0;
    // Request 4 doubles its argument: 21 goes in and 42 must come back.
    ASSERT_TRUE(probe_(window, 4, 21, &echoed));
    EXPECT_EQ(echoed, 42) << "the argument arrives and the result comes back";
}

TEST_F(InHost, AWindowSubclassedFromInsideItsProcessAnswersUntilRestored) {
    uiauto::DeviceProcess host(L"inhost_host.exe");
    HWND window = StartHost(host);
    ASSERT_NE(window, nullptr);
    // The answer before subclassing, to compare with the 42 below and the 0 after restoring.
    EXPECT_EQ(SendMessageW(window, kAsk, 0, 0), 0);
    LRESULT done = 0;
    ASSERT_TRUE(probe_(window, 2, 0, &done));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SendMessageW(window, kAsk, 0, 0), 42) << "the new procedure answers in the host";
    EXPECT_NE(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 0) << "other messages reach the old procedure";
    ASSERT_TRUE(probe_(window, 3, 0, &done));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SendMessageW(window, kAsk, 0, 0), 0) << "restored";
    // Unloads the probe here and loads it again, so that TearDown has a valid handle to free.
    // probe_ still holds the address from the first load and is not called after this point.
    FreeLibrary(library_);
    library_ = LoadLibraryW((uiauto::TestProgramFolder() + L"\\inhost_probe.dll").c_str());
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(InHost, AWindowOfThisProcessWorksAsWell) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"InHostOwnWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    LRESULT where = 0;
    ASSERT_TRUE(probe_(window, 1, 0, &where));
    EXPECT_EQ(static_cast<DWORD>(where), GetCurrentProcessId());
    DestroyWindow(window);
}

TEST_F(InHost, NoWindowOrAThreadThatDoesNotAnswerFails) {
    // A marker value: the failed calls below must leave it untouched.
    LRESULT result = 7;
    EXPECT_FALSE(probe_(nullptr, 1, 0, &result));
    uiauto::DeviceProcess gone(L"inhost_host.exe");
    HWND closed = StartHost(gone);
    ASSERT_NE(closed, nullptr);
    gone.Kill();
    // Waits for the process to end, so its window handle is certain to be stale.
    gone.WaitForExit();
    EXPECT_FALSE(probe_(closed, 1, 0, &result));

    uiauto::DeviceProcess hung(L"inhost_host.exe", L"hang");
    HWND window = StartHost(hung);
    ASSERT_NE(window, nullptr);
    DWORD start = GetTickCount();
    EXPECT_FALSE(probe_(window, 1, 0, &result));
    // Unsigned subtraction gives the right elapsed time even if the tick count wraps to zero in
    // between.
    EXPECT_LT(GetTickCount() - start, 10000u) << "the caller gives up after its time-out";
    EXPECT_EQ(result, 7) << "nothing is reported as a result";
}

}  // namespace
