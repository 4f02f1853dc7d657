// The tray translator's window, menu and commands in the test process, with the device's tray and
// the gateway with a stand-in direction (each run echoed as "<run>"; a run starting with "fail"
// fails).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/menu.h"
#include "common/engine_client.h"
#include "corneret/tray.h"
#include "gatewaytest/device.h"
#include "helptest/help_page.h"
#include "resource.h"
#include "testsupport/modal_responder.h"
#include "tray_fixture.h"
#include "tray_translator.h"

namespace {

using corneretest::DeviceTray;
using uiauto::Narrow;

// Makes the hidden window inside the test process and replaces the menu by a function that answers
// with a command, so no keys are needed. Menu tests send the tray's notification to the window and
// look at what the function was given; clipboard and help tests call OnTrayCommand directly. That
// call blocks while a box or window is up, so a responder set beforehand reads and closes it.
// Everything runs on one thread, whose message queue, menu answer and tray icon are shared state
// that TearDown has to clear.
constexpr int kResultText = 6005;   // the result window's text
constexpr int kResultClose = 8;

TEST(QuietStart, TheSwitchCountsInAnyCaseWithBlanksAndAtTheStartOnly) {
    // The switch counts as a prefix, so "/nomsgs and more" is quiet, while "/noms" is one letter
    // short and "x /nomsg" has it too late. A null line is an ordinary, not quiet, start.
    const std::pair<const wchar_t*, BOOL> cases[] = {
        {L"/nomsg", TRUE}, {L"/NOMSG", TRUE}, {L"  /NoMsg \t", TRUE}, {L"/nomsgs and more", TRUE},
        {L"", FALSE}, {L"/noms", FALSE}, {L"x /nomsg", FALSE}, {L"nomsg", FALSE}, {nullptr, FALSE}};
    for (auto [line, quiet] : cases) EXPECT_EQ(IsQuietCommandLine(line), quiet) << Narrow(line ? line : L"(none)");
}

// The hidden window made in the test process; its icon is in the device's tray.
class Tray : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(tray.Window(), nullptr) << "no tray in the device";
        window = CreateTrayWindow(GetModuleHandleW(nullptr));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The answers capture locals of the tests by reference, so none may stay set after its
        // test has ended.
        AfxSetPopupMenuAnswer(nullptr);
        // The exit test destroys the window itself. Otherwise the icon goes first, while the
        // window that identifies it still exists.
        if (IsWindow(window)) {
            SetTrayIcon(window, NIM_DELETE, TRAY_ICON_ID);
            DestroyWindow(window);
        }
        MSG quit;
        // A WM_QUIT left in the thread's queue would end the message loop of the next test.
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    // Runs this thread's messages until `done` holds (or for at most 10 s).
    static bool PumpUntil(const std::function<bool()>& done) {
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    // The quit message has been taken from the queue, so it is posted again for
                    // whoever looks for it later; the pump itself stops here.
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    return done();
                }
                DispatchMessageW(&msg);
            }
            // Tested after the queue has been emptied, so `done` sees the effect of the messages
            // that were waiting.
            if (done()) return true;
            Sleep(10);
        }
        return done();
    }

    DeviceTray tray;
    HWND window = nullptr;
};

TEST_F(Tray, TheHiddenWindowKeepsAnIconInTheTrayAndTheTitleOfTheSuite) {
    EXPECT_TRUE(tray.HasIcon(window, TRAY_ICON_ID));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(uiauto::WindowText(window), L"VERDO Mobile");
    EXPECT_EQ(FindWindowW(kTrayTranslatorClass, kTrayTranslatorTitle), window) << "found by its own class";
}

TEST_F(Tray, OnlyATapOnItsIconOpensTheMenu) {
    int opened = 0;
    // Answering 0 stands for a dismissed menu, so the count can be taken without running a
    // command.
    AfxSetPopupMenuAnswer([&](HMENU) { ++opened; return 0u; });
    struct Case {
        WPARAM id;
        LPARAM mouse;
        int opens;
    };
    // One field differs from the first row at a time: another mouse message, or another icon id
    // such as 5001. The button going down opens the menu, so a tap, which is down and up, opens it
    // once.
    const Case cases[] = {{TRAY_ICON_ID, WM_LBUTTONDOWN, 1}, {TRAY_ICON_ID, WM_LBUTTONUP, 0}, {TRAY_ICON_ID, WM_RBUTTONDOWN, 0},
                          {TRAY_ICON_ID, WM_LBUTTONDBLCLK, 0}, {TRAY_ICON_ID + 1, WM_LBUTTONDOWN, 0}, {0, WM_LBUTTONDOWN, 0}};
    for (const Case& c : cases) {
        opened = 0;
        SendMessageW(window, WM_TRAYNOTIFY, c.id, c.mouse);
        EXPECT_EQ(opened, c.opens) << c.id << " " << c.mouse;
    }
    // A tap in the tray: the button goes down and up.
    opened = 0;
    ASSERT_TRUE(tray.Tap(window, TRAY_ICON_ID));
    // The tray is another process; its notification reaches the window once this thread runs its
    // messages.
    EXPECT_TRUE(PumpUntil([&] { return opened == 1; }));
    EXPECT_TRUE(IsWindow(window)) << "a dismissed menu does nothing";
}

TEST_F(Tray, TheMenuOffersTheCommandsInTheirOrder) {
    std::vector<std::pair<UINT, std::wstring>> items;
    AfxSetPopupMenuAnswer([&](HMENU menu) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[100] = {};
            GetMenuStringW(menu, i, text, 100, MF_BYPOSITION);
            UINT state = GetMenuState(menu, i, MF_BYPOSITION);
            // Separators are entered as id 0 with the empty text left by the zeroed buffer, so
            // their places in the order are compared too.
            items.emplace_back(state & MF_SEPARATOR ? 0 : GetMenuItemID(menu, i), text);
        }
        return 0u;
    });
    SendMessageW(window, WM_TRAYNOTIFY, TRAY_ICON_ID, WM_LBUTTONDOWN);
    const std::vector<std::pair<UINT, std::wstring>> expected = {
        {IDM_TRAY_CLIPBOARD, L"Перевести буфер обмена"}, {IDM_TRAY_FILE, L"Перевести файл"},
        {IDM_TRAY_DIALOG, L"Перевести диалог"}, {0, L""},
        {IDM_TRAY_INTEGRATION, L"Встраивание перевода"}, {IDM_TRAY_SETTINGS, L"Настройка перевода"}, {0, L""},
        {IDM_TRAY_HELP, L"Справка"}, {IDM_TRAY_ABOUT, L"О программе"}, {IDM_TRAY_EXIT, L"Выход"}};
    EXPECT_EQ(items, expected);
}

// "Выход" and WM_CLOSE (how the uninstaller ends the program) end it alike.
TEST_F(Tray, ExitAndCloseRemoveTheIconAndEndTheLoop) {
    for (bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "Выход" : "WM_CLOSE");
        // The first pass destroys the window made in SetUp, so the second needs a new one. It also
        // shows that a window can be made again in the same process.
        if (!IsWindow(window)) window = CreateTrayWindow(GetModuleHandleW(nullptr));
        ASSERT_TRUE(tray.HasIcon(window, TRAY_ICON_ID));
        AfxSetPopupMenuAnswer([](HMENU) { return UINT(IDM_TRAY_EXIT); });
        if (byMenu) SendMessageW(window, WM_TRAYNOTIFY, TRAY_ICON_ID, WM_LBUTTONDOWN);
        else SendMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(tray.HasIcon(window, TRAY_ICON_ID));
        MSG quit;
        // Removing the message matters: left in the queue, the first pass's quit would satisfy the
        // check in the second.
        EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

// The clipboard command: what the user is shown, read as the boxes and windows appear.
class Clipboard : public Tray {
protected:
    void SetUp() override {
        Tray::SetUp();
        // The direction has to be in the gateway before number 0 is selected.
        device.Add({L"er", 0x00020001, L"ER"});
        engine.SetCurrentDirection(0);
    }
    void TearDown() override {
        engine.WriteSetting(L"pverdo", L"direction", savedDirection);
        Tray::TearDown();
    }
    // What one run of the command showed. `type` stays 0 for the result window, and all fields
    // keep their defaults when nothing appeared.
    struct Shown {
        std::wstring caption, text;
        UINT type = 0;
        bool result = false;  // the result window rather than a box
    };
    // Runs the command and answers what it shows: the result window (closed) or a box.
    Shown Run() {
        testsupport::ModalResponder responder;
        Shown shown;
        // Held in a named std::function because it hands itself to the responder again, which a
        // lambda kept in `auto` could not do.
        std::function<void(const uiauto::DialogSnapshot&)> answer = [&](const uiauto::DialogSnapshot& snap) {
            HWND text = GetDlgItem(snap.hwnd, kResultText);
            if (!snap.isMessageBox && !text) {
                // One registration answers one dialog, so after the wait window the same function
                // is set for the next.
                responder.Then(answer);  // the wait window: it goes by itself
                return;
            }
            shown.caption = snap.caption;
            if (text) {
                shown.result = true;
                // Read before the button is pressed, as the text goes with the window.
                shown.text = corneretest::ResultWindowText(snap.hwnd);
                uiauto::PressButton(snap.hwnd, kResultClose);
            } else {
                shown.text = snap.text;
                shown.type = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(snap.hwnd, kMessageBoxTypeProperty)));
                uiauto::PressButton(snap.hwnd, IDOK);
            }
        };
        // Set before the command, which does not return until its windows are closed.
        responder.Then(answer);
        OnTrayCommand(IDM_TRAY_CLIPBOARD, window);
        return shown;
    }
    CString Translation(const std::wstring& text) {
        CString result;
        EXPECT_TRUE(engine.TranslateTextCurrent(CString(text.c_str()), result, 0));
        return result;
    }

    gatewaytest::GatewayDevice device;
    CEngineClient engine;
    // Declared after `engine` because its initializer uses it. It is read during construction,
    // before SetUp selects another direction.
    CString savedDirection = engine.ReadSetting(L"pverdo", L"direction");
};

TEST_F(Clipboard, WithoutTextItSaysSo) {
    for (bool picture : {true, false}) {
        // Two different cases with one answer: a clipboard with no text format at all, and one
        // whose text is empty.
        ASSERT_TRUE(picture ? corneretest::SetClipboardPicture() : corneretest::SetClipboardText(L""));
        Shown shown = Run();
        EXPECT_FALSE(shown.result);
        EXPECT_EQ(shown.text, L"Буфер обмена не содержит текста для перевода.") << picture;
        EXPECT_EQ(shown.caption, L"Ошибка");
        EXPECT_EQ(shown.type, UINT(MB_ICONEXCLAMATION));
    }
}

TEST_F(Clipboard, TheTranslationIsShownUnderPerevod) {
    ASSERT_TRUE(corneretest::SetClipboardText(L"Hello world\r\nsecond line"));
    Shown shown = Run();
    EXPECT_TRUE(shown.result);
    EXPECT_EQ(shown.caption, L"Перевод");
    EXPECT_EQ(shown.text, std::wstring(Translation(L"Hello world\r\nsecond line").GetString()));
    EXPECT_NE(shown.text.find(L"<Hello world>"), std::wstring::npos) << Narrow(shown.text);
}

// A paste into an edit control would have stopped at 30,000 characters.
TEST_F(Clipboard, ALongTextIsTranslatedWhole) {
    const std::wstring text = corneretest::LongEnglishText(100000);
    ASSERT_TRUE(corneretest::SetClipboardText(text));
    EXPECT_EQ(ReadClipboardText().GetLength(), 100000);
    Shown shown = Run();
    ASSERT_TRUE(shown.result);
    CString expected = Translation(text);
    // The echo adds two brackets to a run, "Hello world" growing from 11 to 13 characters, so a
    // complete translation must be longer than its source.
    EXPECT_GT(expected.GetLength(), 100000);
    EXPECT_EQ(shown.text.size(), size_t(expected.GetLength()));
    EXPECT_TRUE(shown.text == expected.GetString());
}

TEST_F(Clipboard, AFailedTranslationIsReported) {
    ASSERT_TRUE(corneretest::SetClipboardText(L"fail this"));
    Shown shown = Run();
    EXPECT_FALSE(shown.result);
    EXPECT_EQ(shown.text, L"Ошибка при переводе.");
    EXPECT_EQ(shown.caption, L"Ошибка");
    EXPECT_EQ(shown.type, UINT(MB_ICONEXCLAMATION));
}

TEST_F(Tray, HelpOpensAtTheMainMenuOrSaysItIsNotInstalled) {
    helptest::HelpPage page;
    testsupport::ModalResponder responder;
    UINT type = 0;
    responder.Then([&](const uiauto::DialogSnapshot& snap) {
        // Taken inside the handler because the property goes with the box, and the snapshot read
        // later is not asked for it.
        type = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(snap.hwnd, kMessageBoxTypeProperty)));
        uiauto::PressButton(snap.hwnd, IDOK);
    });
    OnTrayCommand(IDM_TRAY_HELP, window);
    ASSERT_TRUE(responder.WaitSeen(1));
    uiauto::DialogSnapshot box = responder.Seen()[0];
    EXPECT_EQ(box.text, L"Справка не установлена.");
    EXPECT_EQ(box.caption, L"VERDO Mobile");
    EXPECT_EQ(type, UINT(MB_ICONHAND | MB_TOPMOST));

    // The same command now finds a page. The anchor is a `name` here and an `id` in the device
    // test.
    page.Write("<html><body><a name=\"main_menu\">Menu</a></body></html>");
    OnTrayCommand(IDM_TRAY_HELP, window);
    EXPECT_EQ(page.WaitForViewers(1, 1), std::vector<std::string>{"file:\\windows\\pverdo.htm#main_menu"});
}

}  // namespace
