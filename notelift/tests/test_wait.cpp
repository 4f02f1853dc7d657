// The wait window with the real gateway and its stand-in engine ("sleep" holds an 8-bit run for
// 20 s; every other run is echoed in angle brackets).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <thread>

#include "common/engine_client.h"
#include "common/starters.h"
#include "gatewaytest/device.h"
#include "testsupport/modal_responder.h"
#include "testsupport/wait_until.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

namespace {

constexpr int kText = 6007, kProgress = 6008;

class WaitWindow : public testing::Test {
protected:
    void SetUp() override {
        device.Add({L"er", 0x00020001, L"ER"});
        ASSERT_EQ(engine.GetDirCount(), 1);
        wait.m_strCaption = L"Перевод";
        wait.m_strText = L"Идёт перевод. Пожалуйста, подождите...";
    }
    static bool GoneWithin(HWND window, DWORD ms) {
        DWORD start = GetTickCount();
        while (IsWindow(window)) {
            if (GetTickCount() - start > ms) return false;
            Sleep(20);
        }
        return true;
    }
    testsupport::AllowUnansweredDialogs waitWindows;  // driven by the tests themselves
    gatewaytest::GatewayDevice device;
    CEngineClient engine;
    CWaitMessageClient wait;
};

TEST_F(WaitWindow, ShowsItsTextTopmostAndEndsAtOnceWhenTheCallerClosesIt) {
    ASSERT_TRUE(wait.WaitMessage(&engine, FALSE));
    HWND window = wait.m_hWnd;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(uiauto::WindowText(window), L"Перевод");
    EXPECT_EQ(uiauto::WindowText(GetDlgItem(window, kText)), L"Идёт перевод. Пожалуйста, подождите...");
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kProgress)));

    CString result;
    ASSERT_TRUE(engine.TranslateText(0, CString(L"hello"), result, TRANSLATE_PLAIN));
    EXPECT_EQ(result, CString(L"<hello>"));
    wait.Close();
    // The caller's close after its translation is no cancel: nothing to wait for.
    EXPECT_TRUE(GoneWithin(window, 2000));
    // The window took its registrations with it: a later translation is not cancelled by its flag.
    ASSERT_TRUE(engine.TranslateText(0, CString(L"again"), result, TRANSLATE_PLAIN));
    EXPECT_EQ(result, CString(L"<again>"));
}

TEST_F(WaitWindow, NoteliftStaysLoadedForTheNextWaitClient) {
    HMODULE first = nullptr;
    {
        CWaitMessageClient once;
        first = once.m_hModule;
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(once.WaitMessage(&engine, FALSE));
        once.Close();
    }
    // The window's thread may still be running inside the library: it must not be unloaded.
    wchar_t path[MAX_PATH];
    EXPECT_NE(GetModuleFileNameW(first, path, MAX_PATH), 0u);
    CWaitMessageClient again;
    EXPECT_EQ(again.m_hModule, first);
}

TEST_F(WaitWindow, TheBarMovesWithTheSegmentedTranslation) {
    ASSERT_TRUE(wait.WaitMessage(&engine, TRUE));
    HWND bar = GetDlgItem(wait.m_hWnd, kProgress);
    EXPECT_TRUE(IsWindowVisible(bar));
    CString result;
    ASSERT_TRUE(engine.TranslateText(0, CString(L"$one$two$three"), result, TRANSLATE_SEGMENTED));
    // The progress reaches the bar by posted messages: as soon as the window's thread gets to them.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) == 3; }));
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 3);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 3);
    wait.Close();
}

TEST_F(WaitWindow, CancellingStopsARunningTranslationWithinAboutASecond) {
    ASSERT_TRUE(wait.WaitMessage(&engine, FALSE));
    HWND window = wait.m_hWnd;
    // The user closes the window (its caption's close button) while the engine is busy.
    std::thread user([window] {
        Sleep(500);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    CString result;
    DWORD start = GetTickCount();
    BOOL ok = engine.TranslateText(0, CString(L"sleep\nlater"), result, TRANSLATE_PLAIN);
    DWORD took = GetTickCount() - start;
    user.join();
    EXPECT_TRUE(ok);
    EXPECT_LT(took, 5000u) << "the translation ran on after the cancel";
    EXPECT_EQ(result.Find(L"<later>"), -1) << "the runs after the cancel were translated";
    EXPECT_TRUE(GoneWithin(window, 3000));
}

TEST_F(WaitWindow, ItsOwnWindowIsReturnedEvenBesideATwinOfAnotherProgram) {
    // A window of another program with the same caption and text (as two programs of the suite
    // use): the caller must never get that one.
    HWND twin = CreateWindowExW(0, L"#32770", L"Перевод", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(twin, nullptr);
    CreateWindowExW(0, L"STATIC", L"Идёт перевод. Пожалуйста, подождите...", WS_CHILD, 0, 0, 90, 20, twin,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kText)), nullptr, nullptr);
    ASSERT_TRUE(wait.WaitMessage(&engine, FALSE));
    EXPECT_NE(wait.m_hWnd, twin);
    EXPECT_NE(wait.m_hWnd, nullptr);
    wait.Close();
    DestroyWindow(twin);
}

// Two wait windows of one program, the first closing while the second registers with the gateway
// (held there by a gateway that only takes registrations): the second keeps its cancel flag and
// progress function.
TEST(WaitWindows, AClosingWindowLeavesANewerWindowsRegistrationsAlone) {
    testsupport::AllowUnansweredDialogs waitWindows;
    const std::wstring path = uiauto::TestProgramFolder() + L"\\registration_gateway.dll";
    CEngineClient engine(path.c_str());
    ASSERT_TRUE(engine.IsLoaded());
    using HoldFn = void (*)(HANDLE, HANDLE);
    using BreakVarFn = int* (*)();
    using CallBackFn = PFNTRANSLATEPROGRESS (*)();
    auto hold = ExportAs<HoldFn>(GetProcAddress(engine.m_hModule, "HoldNextBreakVar"));
    auto breakVar = ExportAs<BreakVarFn>(GetProcAddress(engine.m_hModule, "RegisteredBreakVar"));
    auto callBack = ExportAs<CallBackFn>(GetProcAddress(engine.m_hModule, "RegisteredCallBack"));
    ASSERT_TRUE(hold && breakVar && callBack);

    CWaitMessageClient first, second;
    ASSERT_TRUE(first.WaitMessage(&engine, TRUE));
    HWND firstWindow = first.m_hWnd;
    int* firstFlag = breakVar();
    ASSERT_NE(firstFlag, nullptr);

    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr), release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    hold(entered, release);
    std::thread opening([&] { second.WaitMessage(&engine, TRUE); });
    ASSERT_EQ(WaitForSingleObject(entered, 10000), WAIT_OBJECT_0) << "the second window did not register";
    // The first window closes while the second is halfway through registering, and its thread
    // goes on to give its registrations back.
    first.Close();
    for (int i = 0; i < 150 && IsWindow(firstWindow); ++i) Sleep(20);
    EXPECT_FALSE(IsWindow(firstWindow));
    Sleep(300);
    SetEvent(release);
    opening.join();
    Sleep(300);  // whatever the first window's thread still does
    EXPECT_NE(breakVar(), nullptr) << "the second window lost its cancel flag";
    EXPECT_NE(breakVar(), firstFlag);
    EXPECT_NE(callBack(), nullptr) << "the second window lost its progress";

    second.Close();
    for (int i = 0; i < 150 && breakVar(); ++i) Sleep(20);
    EXPECT_EQ(breakVar(), nullptr) << "the last window gives its registrations back";
    CloseHandle(entered);
    CloseHandle(release);
}

}  // namespace
