// corneret.exe in the device, driven as a user drives it: started, its icon tapped in the tray,
// commands picked in the real menu with the keys, its boxes and windows read; the real gateway
// and English-Russian engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_client.h"
#include "common/paths.h"
#include "corneret/tray.h"
#include "drive.h"
#include "helptest/help_page.h"
#include "tray_fixture.h"
#include "tray_translator.h"

namespace {

using corneretest::DeviceTray;
using uiauto::DeviceProcess;
using uiauto::Narrow;

// Runs the program as a separate process and watches it from outside, through the windows it shows
// and the icons the tray reports. Start waits for the icon and hands back the hidden window, which
// Pick needs to tap the icon and walk the menu; ReadResult or WaitForDialog then collects what the
// command showed. The expected translations come from the test's own engine client, which works
// with the direction chosen in SetUp. TearDown writes the previous direction back, as the setting
// outlives the test.
constexpr int kResultText = 6005;
constexpr int kResultClose = 8;

// The commands in the menu's order, as many steps down from the top as the user goes.
enum MenuStep { kClipboard = 1, kFile, kDialog, kIntegration, kSettings, kHelp, kAbout, kExit };

std::wstring CorneretPath() { return std::wstring(CombinePath(GetInstallPath(), L"corneret.exe").GetString()); }

// The flags given to a message box cannot be asked from its window, so they are read from a
// property kept on it. The property's handle value is the number itself; a window without the
// property gives 0.
UINT BoxType(HWND box) { return static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(box, kMessageBoxTypeProperty))); }

class Corneret : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(tray.Window(), nullptr) << "no tray in the device";
        // Read before the selection below, because TearDown writes this value back.
        saved = engine.ReadSetting(L"pverdo", L"direction");
        // The answer is an index, so 0 is a valid direction and a negative number means there is
        // none.
        int english = docverterdrive::FindDirection(engine, L"ER");
        ASSERT_GE(english, 0);
        engine.SetCurrentDirection(english);
    }
    void TearDown() override { engine.WriteSetting(L"pverdo", L"direction", saved); }

    // Starts the program; without "/nomsg" answers its "started" box. The hidden window once its
    // icon is in the tray.
    HWND Start(DeviceProcess& process, bool quiet) {
        if (!process.Started()) return nullptr;
        if (!quiet) {
            // The checks are EXPECTs because ASSERT cannot be used in a function that returns a
            // value. It also means that the box is still answered when its text is wrong.
            uiauto::DialogSnapshot box = process.WaitForDialog();
            EXPECT_EQ(box.text, L"VERDO Mobile запущен");
            EXPECT_EQ(box.caption, L"VERDO Mobile");
            EXPECT_EQ(BoxType(box.hwnd), UINT(MB_ICONASTERISK));
            uiauto::PressButton(box.hwnd, IDOK);
        }
        // Both conditions are needed: the window can exist before its icon is in the tray, and a
        // tap at that moment would find nothing. The unsigned difference of ticks stays right when
        // the counter wraps.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(20)) {
            HWND hidden = FindWindowW(kTrayTranslatorClass, kTrayTranslatorTitle);
            if (hidden && tray.HasIcon(hidden, TRAY_ICON_ID)) return hidden;
        }
        return nullptr;
    }
    // A tap on the icon, then the keys: down to the command and Enter.
    void Pick(const DeviceProcess& process, HWND hidden, MenuStep step) {
        ASSERT_TRUE(tray.Tap(hidden, TRAY_ICON_ID));
        // #32768 is the system's class for menu windows; the process id keeps another program's
        // open menu from being taken.
        HWND menu = uiauto::WaitForWindow({process.Id(), L"#32768"});
        ASSERT_NE(menu, nullptr) << "no menu";
        // The first Down selects the top item and separators are skipped, so the count is of
        // commands, not of lines: kExit is 8 presses although it stands on the tenth line. The
        // keys are posted because the menu's own loop takes them from the queue.
        for (int i = 0; i < step; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    }
    // The result window's text, then the window closed; "" when none came.
    std::wstring ReadResult(const DeviceProcess& process, DWORD timeoutMs = 15000) {
        // The caption and the control are both asked for, so another window of the process does
        // not pass for the result. Long translations need a longer timeout from the caller.
        HWND result = uiauto::WaitForWindow({process.Id(), L"", L"Перевод", kResultText}, timeoutMs);
        if (!result) return L"";
        std::wstring text = corneretest::ResultWindowText(result);
        uiauto::PressButton(result, kResultClose);
        return text;
    }

    DeviceTray tray;
    CEngineClient engine;
    CString saved;
};

TEST_F(Corneret, ASecondStartSaysItIsRunningAndTheFirstKeepsItsIcon) {
    DeviceProcess first(CorneretPath());
    HWND hidden = Start(first, false);
    ASSERT_NE(hidden, nullptr);

    DeviceProcess second(CorneretPath());
    uiauto::DialogSnapshot box = second.WaitForDialog();
    EXPECT_EQ(box.text, L"VERDO Mobile уже запущен.");
    EXPECT_EQ(box.caption, L"VERDO Mobile");
    EXPECT_EQ(BoxType(box.hwnd), UINT(MB_ICONHAND));
    uiauto::PressButton(box.hwnd, IDOK);
    EXPECT_EQ(second.WaitForExit(), 0u);

    // A message box would keep the process alive, so the exit code also shows that none was
    // waiting. The capitals check that case does not matter.
    DeviceProcess quiet(CorneretPath(), L"/NOMSG");
    EXPECT_EQ(quiet.WaitForExit(), 0u) << "a quiet second start ends without a word";
    EXPECT_TRUE(tray.HasIcon(hidden, TRAY_ICON_ID));
    // STILL_ACTIVE after 200 ms means that the first program outlived both later starts.
    EXPECT_EQ(first.WaitForExit(200), DWORD(STILL_ACTIVE));
}

TEST_F(Corneret, ExitRemovesTheIconEndsTheProgramAndLetsItStartAgain) {
    HWND hidden = nullptr;
    {
        // The blanks around the switch check that the command line is trimmed.
        DeviceProcess process(CorneretPath(), L" /nomsg ");
        ASSERT_NE(hidden = Start(process, true), nullptr);
        Pick(process, hidden, kExit);
        EXPECT_EQ(process.WaitForExit(), 0u);
        // The window is gone by now; its old handle serves merely as the key under which the tray
        // kept the icon.
        EXPECT_FALSE(tray.HasIcon(hidden, TRAY_ICON_ID));
    }
    // The uninstaller's way: WM_CLOSE to the window of the tray translator's class and title.
    DeviceProcess again(CorneretPath());
    // A loud start is used here: Start expects the "started" box, so the "already running" one
    // would fail the test.
    ASSERT_NE(hidden = Start(again, false), nullptr) << "the mutex was released";
    PostMessageW(FindWindowW(kTrayTranslatorClass, kTrayTranslatorTitle), WM_CLOSE, 0, 0);
    EXPECT_EQ(again.WaitForExit(), 0u);
    EXPECT_FALSE(tray.HasIcon(hidden, TRAY_ICON_ID));
}

TEST_F(Corneret, TranslatesTheClipboardIntoRussian) {
    DeviceProcess process(CorneretPath(), L"/nomsg");
    HWND hidden = Start(process, true);
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(corneretest::SetClipboardText(L"The house is big."));
    Pick(process, hidden, kClipboard);
    std::wstring translation = ReadResult(process, 60000);
    CString expected;
    ASSERT_TRUE(engine.TranslateTextCurrent(CString(L"The house is big."), expected, 0));
    EXPECT_EQ(Narrow(translation), Narrow(expected.GetString()));
    // The comparison above would also hold if both sides came back untranslated; a Russian word
    // rules that out.
    EXPECT_NE(translation.find(L"Дом"), std::wstring::npos) << Narrow(translation);

    // The same process goes on, so this also shows that the command works again after a result
    // window was closed.
    ASSERT_TRUE(corneretest::SetClipboardPicture());
    Pick(process, hidden, kClipboard);
    uiauto::DialogSnapshot box = process.WaitForDialog();
    EXPECT_EQ(box.text, L"Буфер обмена не содержит текста для перевода.");
    EXPECT_EQ(box.caption, L"Ошибка");
    EXPECT_EQ(BoxType(box.hwnd), UINT(MB_ICONEXCLAMATION));
    uiauto::PressButton(box.hwnd, IDOK);
}

TEST_F(Corneret, AHundredThousandCharactersAreTranslatedWhole) {
    DeviceProcess process(CorneretPath(), L"/nomsg");
    HWND hidden = Start(process, true);
    ASSERT_NE(hidden, nullptr);
    const std::wstring text = corneretest::LongEnglishText(100000);
    ASSERT_TRUE(corneretest::SetClipboardText(text));
    Pick(process, hidden, kClipboard);
    std::wstring translation = ReadResult(process, 600000);
    CString expected;
    ASSERT_TRUE(engine.TranslateTextCurrent(CString(text.c_str()), expected, 0));
    // The lengths are compared first, since they print as two numbers. The texts are compared
    // inside EXPECT_TRUE to keep a failure from printing a hundred thousand characters.
    EXPECT_EQ(translation.size(), size_t(expected.GetLength()));
    EXPECT_TRUE(translation == expected.GetString()) << "the result window shows the translation of the whole text";
}

TEST_F(Corneret, HelpOpensAtTheMainMenuOrSaysItIsNotInstalled) {
    helptest::HelpPage page;
    DeviceProcess process(CorneretPath(), L"/nomsg");
    HWND hidden = Start(process, true);
    ASSERT_NE(hidden, nullptr);
    Pick(process, hidden, kHelp);
    uiauto::DialogSnapshot box = process.WaitForDialog();
    EXPECT_EQ(box.text, L"Справка не установлена.");
    EXPECT_EQ(box.caption, L"VERDO Mobile");
    EXPECT_EQ(BoxType(box.hwnd), UINT(MB_ICONHAND | MB_TOPMOST));
    uiauto::PressButton(box.hwnd, IDOK);

    // The paragraph before the heading is there to be missed: the viewer's text checked below
    // begins at "Menu", which shows that the page opened at the anchor and not at its top.
    page.Write("<html><body><p>Start</p><h2 id=\"main_menu\">Menu</h2><p>The tray menu.</p></body></html>");
    Pick(process, hidden, kHelp);
    EXPECT_EQ(page.WaitForViewers(1, 1), std::vector<std::string>{"file:\\windows\\pverdo.htm#main_menu"});
    EXPECT_EQ(uiauto::ReadControl(helptest::HelpPage::Viewers().at(0), kHelpViewerTextId), L"Menu\r\n\r\nThe tray menu.");
}

TEST_F(Corneret, TheMenuStartsTheSuitesPrograms) {
    DeviceProcess process(CorneretPath(), L"/nomsg");
    HWND hidden = Start(process, true);
    ASSERT_NE(hidden, nullptr);
    struct Case {
        MenuStep step;
        const wchar_t* program;
        int control;  // a control of its window
    };
    // The programs share their caption with the hidden tray window, so a control id is what tells
    // their windows apart.
    const Case cases[] = {{kSettings, L"tunedesk.exe", 1003}, {kFile, L"docverter.exe", 210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.program));
        Pick(process, hidden, c.step);
        // Process id 0 leaves the process open, as the program runs in a new one whose id is not
        // known here.
        HWND started = uiauto::WaitForWindow({0, L"", L"VERDO Mobile", c.control});
        ASSERT_NE(started, nullptr);
        DWORD id = 0;
        GetWindowThreadProcessId(started, &id);
        EXPECT_NE(id, process.Id());
        PostMessageW(started, WM_CLOSE, 0, 0);
        // Closing is waited for, up to 15 s, so that this window is gone before the menu is opened
        // again.
        for (DWORD start = GetTickCount(); IsWindow(started) && GetTickCount() - start < 15000;) Sleep(20);
    }
}

}  // namespace
