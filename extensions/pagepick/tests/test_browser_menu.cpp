// The browser imitation with pagepick registered, driven as a user drives it: text selected in
// the page, the document menu opened with a tap and hold, "Перевести" chosen; the translation
// (real gateway, English-Russian engine) comes up in the result window.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/engine_client.h"
#include "extensiontest/installed_extension.h"
#include "hosts/browser.h"
#include "pagepick/pagepick.h"
#include "testsupport/device_profile.h"
#include "testsupport/wait_until.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"

using namespace hosts::browser;

namespace {

using testsupport::WaitUntil;

constexpr wchar_t kSectionKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pagepick";
// The frame around the result window's text, and the command that closes that window.
constexpr int kResultTextFrame = 6005, kResultClose = 8;

using Items = extensiontest::MenuItems;
const Items kOwnItems = {{kCommandCopy, L"Копировать"}, {kCommandSelectAll, L"Выделить всё"}};
// CPageMenu inserts its separator, then "Перевести", then the settings item, all at the same
// index, so each pushes the earlier ones down and the last inserted comes first. A separator reads
// as identifier 0 with empty text.
const Items kWithExtension = {{pagepick::kCommandSettings, L"Настройка перевода"},
                              {pagepick::kCommandTranslate, L"Перевести"},
                              {0, L""},
                              {kCommandCopy, L"Копировать"},
                              {kCommandSelectAll, L"Выделить всё"}};

// Ends a program of this image started meanwhile; whether one was running.
bool EndProgram(const wchar_t* image) {
    bool found = false;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // Process32FirstW fails unless the structure's size, its first member, is filled in
    // beforehand.
    PROCESSENTRY32W entry{sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, image) != 0) continue;
        // Set before the process is opened, so a running program counts even when it can't be
        // opened to be ended.
        found = true;
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
            TerminateProcess(process, 0);
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
    return found;
}

// The registry wants the size in bytes with the closing zero: for "1" that is (1 + 1) * 2 = 4. The
// extension reads its switch at each request for a class object.
void SetEnabled(const wchar_t* value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kSectionKey, L"enabled", REG_SZ, value,
                    static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

// One letter from the Unicode block 0400 to 04FF is enough, such as "Д" (0414).
bool HasCyrillic(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0x0400 && c <= 0x04FF) return true;
    return false;
}

// Gives each test a page of its own, the extension registered and switched on, and the direction
// set to English-Russian. The helpers go from the main window to the text window inside it and act
// on that. StartBrowser has to come before OpenDocumentMenu, which looks for the popup by the
// browser's process.
class BrowserDocumentMenu : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(extensiontest::RegisterInstalled(L"pagepick.dll"));
        SetEnabled(L"1");
        // The process identifier in the name keeps test programs running at the same time off each
        // other's page.
        page_ = L"C:\\Temp\\pagepick-" + std::to_wstring(GetCurrentProcessId()) + L".htm";
        std::ofstream(page_.c_str(), std::ios::binary)
            << "<html><head><meta charset=\"utf-8\"></head><body><p>The weather is good. The house is big.</p></body></html>";
        // Read before the direction is changed, so that TearDown can put the user's own choice
        // back.
        savedDirection_ = engine_.ReadSetting(L"pverdo", L"direction");
        ASSERT_TRUE(engine_.SetCurrentDirection(EnglishRussian()));
    }
    void TearDown() override {
        // A test may have left the switch at "0".
        SetEnabled(L"1");
        engine_.WriteSetting(L"pverdo", L"direction", savedDirection_);
        browser_.reset();
        DeleteFileW(page_.c_str());
    }
    // Gives the direction's index, which SetCurrentDirection takes, not its identifier. When no
    // direction matches, the result is index 0.
    int EnglishRussian() {
        for (int d = 0; d < engine_.GetDirCount(); ++d)
            if (engine_.GetDirID(d) == 0x00020001) return d;
        return 0;
    }
    // The browser on the page, once the page shows; its main window.
    HWND StartBrowser() {
        // Drops the drive: "C:\Temp\pagepick-12.htm" becomes "\Temp\pagepick-12.htm". The
        // assignment also replaces the process object of an earlier turn in tests that start the
        // browser repeatedly.
        browser_ = std::make_unique<uiauto::DeviceProcess>(L"iexplore.exe", page_.substr(2));
        HWND main = browser_->WaitForWindow({browser_->Id(), kMainClass, kMainTitle, 0});
        if (!main) return nullptr;
        // The main window can be there before the page is loaded, and Select needs the text to
        // search in.
        WaitUntil([&] { return PageText(main).find(L"weather") != std::wstring::npos; });
        return main;
    }
    // The view's text window: the rich edit inside the HTML view.
    static HWND TextWindow(HWND main) {
        HWND view = FindWindowExW(main, nullptr, kViewClassFrom50, nullptr);
        if (!view) view = FindWindowExW(main, nullptr, kViewClassBelow50, nullptr);
        HWND display = view ? GetWindow(view, GW_CHILD) : nullptr;
        return display ? GetWindow(display, GW_CHILD) : nullptr;
    }
    static std::wstring PageText(HWND main) { return uiauto::WindowText(TextWindow(main)); }
    // Selects the first occurrence of `words` in the page ("" selects nothing).
    static void Select(HWND main, const std::wstring& words) {
        // Empty words give the range 0 to 0, a caret with nothing selected. If the text is just
        // the paragraph, "The house is big." starts at 21 and, with 17 characters, ends at 38. A
        // failed assertion leaves only this helper, not the test that called it.
        size_t at = words.empty() ? 0 : PageText(main).find(words);
        ASSERT_NE(at, std::wstring::npos);
        SendMessageW(TextWindow(main), EM_SETSEL, at, at + words.size());
    }
    // A tap and hold on the page: the system's context-menu request to the window under the pen.
    HWND OpenDocumentMenu(HWND main) {
        HWND text = TextWindow(main);
        RECT r;
        GetWindowRect(text, &r);
        // Posted, so that the call returns and the wait below can find the menu while it is open.
        PostMessageW(text, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text), MAKELPARAM(r.left + 20, r.top + 20));
        return uiauto::WaitForPopupMenu(browser_->Id());
    }

    testsupport::ScopedDeviceProfile profile_;
    std::wstring page_;
    std::unique_ptr<uiauto::DeviceProcess> browser_;
    CEngineClient engine_;
    CString savedDirection_;
};

TEST_F(BrowserDocumentMenu, TranslatesTheSelectionIntoTheResultWindow) {
    // 4.21 lies just above the 4.2 limit up to which QueryContextMenu adds nothing.
    for (const wchar_t* version : {L"5.0", L"4.21"}) {
        SCOPED_TRACE(uiauto::Narrow(version));
        profile_.SetVersion(version);
        HWND main = StartBrowser();
        ASSERT_NE(main, nullptr);
        Select(main, L"The house is big.");
        HWND popup = OpenDocumentMenu(main);
        ASSERT_EQ(extensiontest::ReadOpenMenu(popup), kWithExtension);
        ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, pagepick::kCommandTranslate));

        // Two minutes, as the real engine has to do the translation. The window belongs to the
        // browser's process because the extension's thread runs there.
        HWND result = uiauto::WaitForWindow({browser_->Id(), L"#32770", L"Перевод", kResultTextFrame}, 120000);
        ASSERT_NE(result, nullptr);
        HWND ink = FindWindowExW(GetDlgItem(result, kResultTextFrame), nullptr, L"InkX", nullptr);
        std::wstring translation = uiauto::WindowText(ink);
        // The exact wording is left to the engine: there must be Cyrillic letters, and neither
        // English word may remain.
        EXPECT_TRUE(HasCyrillic(translation)) << uiauto::Narrow(translation);
        EXPECT_EQ(translation.find(L"house"), std::wstring::npos) << uiauto::Narrow(translation);
        EXPECT_EQ(translation.find(L"weather"), std::wstring::npos) << uiauto::Narrow(translation);
        // The extension passes the foreground window to the result window, so this also shows that
        // the browser was in front when the command ran.
        EXPECT_EQ(GetWindow(result, GW_OWNER), main);

        // The menu object is gone, but the translation still runs the library's code: it stays.
        Sleep(1500);
        EXPECT_TRUE(browser_->HasModule(L"pagepick.dll"));
        PostMessageW(result, WM_COMMAND, kResultClose, 0);
        // Closing the result lets the translation thread finish, give up its count and its
        // reference to the library, and so make unloading possible.
        EXPECT_TRUE(WaitUntil([&] { return !browser_->HasModule(L"pagepick.dll"); }, 5000));
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(browser_->WaitForExit(), 0u);
    }
}

TEST_F(BrowserDocumentMenu, ANothingButBlanksSelectionAsksForASelection) {
    HWND main = StartBrowser();
    ASSERT_NE(main, nullptr);
    // Both cases end in the same box: the extension asks for text that is not empty after
    // trimming, so a single blank counts as no selection.
    for (const wchar_t* selection : {L"", L" "}) {
        SCOPED_TRACE(uiauto::Narrow(selection));
        Select(main, selection);
        HWND popup = OpenDocumentMenu(main);
        ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, pagepick::kCommandTranslate));
        HWND box = uiauto::WaitForWindow({browser_->Id(), L"#32770", L"VERDO Mobile", 0});
        ASSERT_NE(box, nullptr);
        uiauto::DialogSnapshot shown = uiauto::ReadDialog(box);
        EXPECT_EQ(shown.text, L"Выделите фрагмент текста для перевода.");
        EXPECT_EQ(shown.icon, uiauto::BoxIcon::Information);
        // Asked for above every window (what the box was shown with).
        EXPECT_NE(reinterpret_cast<UINT_PTR>(GetPropW(box, kMessageBoxTypeProperty)) & MB_TOPMOST, 0u);
        uiauto::PressButton(box, IDOK);
        // The box must be gone before the next turn, or the wait for a window could find the old
        // one.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }
    // The early return without a translation also passes through the thread's end, where its hold
    // on the library is released.
    EXPECT_TRUE(WaitUntil([&] { return !browser_->HasModule(L"pagepick.dll"); }, 5000));
}

TEST_F(BrowserDocumentMenu, SettingsItemStartsTheTranslationSettingsProgram) {
    // A copy already running would satisfy the check at the end without the menu item having done
    // anything.
    EndProgram(L"tunedesk.exe");
    HWND main = StartBrowser();
    ASSERT_NE(main, nullptr);
    HWND popup = OpenDocumentMenu(main);
    ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, pagepick::kCommandSettings));
    // Each poll looks for the program and ends it when found, so success also cleans up.
    EXPECT_TRUE(WaitUntil([] { return EndProgram(L"tunedesk.exe"); }));
}

TEST_F(BrowserDocumentMenu, SwitchedOffOrOnAnOldSystemTheMenuHasOnlyTheBrowsersItems) {
    const struct {
        const wchar_t* enabled;
        const wchar_t* version;
    } cases[] = {{L"0", L"5.0"}, {L"1", L"4.20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(uiauto::Narrow(std::wstring(c.enabled) + L" " + c.version));
        // Switch and version are both set before the browser starts, so it runs under them from
        // the beginning.
        SetEnabled(c.enabled);
        profile_.SetVersion(c.version);
        HWND main = StartBrowser();
        ASSERT_NE(main, nullptr);
        HWND popup = OpenDocumentMenu(main);
        EXPECT_EQ(extensiontest::ReadOpenMenu(popup), kOwnItems);
        uiauto::CancelPopupMenu(popup);
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(browser_->WaitForExit(), 0u);
    }
}

}  // namespace
