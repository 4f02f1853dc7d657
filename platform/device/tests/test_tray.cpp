// The device's notification tray: what Shell_NotifyIcon gives it and what a tap on an icon sends.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <vector>

#include "device/shell.h"
#include "uiauto/ui_driver.h"

namespace {

constexpr UINT kCallback = WM_USER + 7;

// Each test gets a tray window and a hidden window that owns its icons. Tests use the ids 1 and 2,
// which are the ones TearDown removes.
class Tray : public testing::Test {
protected:
    void SetUp() override {
        // A tray that is already running is used as it is; a second one would exit at once.
        if (!FindDeviceTray()) tray = std::make_unique<uiauto::DeviceProcess>(kTrayProgramPath);
        // The unsigned difference of tick counts stays right when the counter wraps.
        for (DWORD start = GetTickCount(); !(trayWindow = FindDeviceTray()) && GetTickCount() - start < 15000;)
            Sleep(20);
        ASSERT_NE(trayWindow, nullptr);
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        // The tray can outlive the test, so its icons are removed here. Deleting one that is not
        // there just returns FALSE.
        Notify(NIM_DELETE, 1);
        Notify(NIM_DELETE, 2);
        DestroyWindow(owner);
    }
    BOOL Notify(DWORD message, UINT id) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof data;
        data.hWnd = owner;
        data.uID = id;
        data.uFlags = NIF_MESSAGE | NIF_ICON;
        data.uCallbackMessage = kCallback;
        data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        return Shell_NotifyIconW(message, &data);
    }
    // Gives the icon's place counted from 1, or 0 if the tray does not hold it.
    LRESULT Place(UINT id) { return SendMessageW(trayWindow, kTrayFindIconMessage, reinterpret_cast<WPARAM>(owner), id); }

    std::unique_ptr<uiauto::DeviceProcess> tray;
    HWND trayWindow = nullptr;
    HWND owner = nullptr;
};

TEST_F(Tray, KeepsTheIconsProgramsAddUntilTheyDeleteThem) {
    EXPECT_TRUE(Notify(NIM_ADD, 1));
    EXPECT_FALSE(Notify(NIM_ADD, 1)) << "the same icon twice";
    EXPECT_TRUE(Notify(NIM_ADD, 2));
    EXPECT_EQ(Place(1), 1);
    EXPECT_EQ(Place(2), 2);
    EXPECT_EQ(Place(3), 0);
    EXPECT_TRUE(Notify(NIM_MODIFY, 2));
    EXPECT_TRUE(Notify(NIM_DELETE, 1));
    EXPECT_FALSE(Notify(NIM_DELETE, 1)) << "an icon the tray no longer holds";
    EXPECT_EQ(Place(1), 0);
    // Deleting the first icon moves the second up from place 2 to place 1.
    EXPECT_EQ(Place(2), 1);
    EXPECT_FALSE(Notify(NIM_MODIFY, 1));
}

TEST_F(Tray, ATapSendsTheIconsMessageWithTheButtonDownAndUp) {
    ASSERT_TRUE(Notify(NIM_ADD, 2));
    ASSERT_TRUE(SendMessageW(trayWindow, kTrayTapIconMessage, reinterpret_cast<WPARAM>(owner), 2));
    EXPECT_FALSE(SendMessageW(trayWindow, kTrayTapIconMessage, reinterpret_cast<WPARAM>(owner), 1)) << "no such icon";
    std::vector<std::pair<WPARAM, LPARAM>> got;
    // The tray posts from another process, so the messages may arrive late. The filter takes just
    // the callback message of `owner`, and the wait ends at two messages or after 10 seconds.
    for (DWORD start = GetTickCount(); got.size() < 2 && GetTickCount() - start < 10000;) {
        MSG msg;
        if (PeekMessageW(&msg, owner, kCallback, kCallback, PM_REMOVE)) got.emplace_back(msg.wParam, msg.lParam);
        else Sleep(10);
    }
    EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{{2, WM_LBUTTONDOWN}, {2, WM_LBUTTONUP}}));
}

}  // namespace
