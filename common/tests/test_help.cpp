// The help launcher against the device's help viewer, which records how it was started.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/help.h"
#include "device/shell.h"
#include "helptest/help_page.h"
#include "uiauto/ui_driver.h"

namespace {

using helptest::HelpPage;
using Lines = std::vector<std::string>;

TEST(Help, TheViewerGetsThePageAndTheTopicAsTheyStand) {
    HelpPage page;
    page.Write("<html><body>help</body></html>");
    struct Case {
        const wchar_t* topic;
        const char* parameter;
    };
    const Case cases[] = {
        {L"main_menu", "file:\\windows\\pverdo.htm#main_menu"},
        {L"", "file:\\windows\\pverdo.htm"},                               // no "#" without a topic
        {L"no_such_anchor", "file:\\windows\\pverdo.htm#no_such_anchor"},  // the viewer decides
        {L"a b&<c>", "file:\\windows\\pverdo.htm#a b&<c>"},                // no escaping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        // The record keeps the lines of viewers that have already been closed, so without this the
        // second case would still find the first case's line and the comparison would fail.
        page.ClearRecord();
        ASSERT_TRUE(ShowHelp(CString(c.topic)));
        EXPECT_EQ(page.WaitForViewers(1, 1), Lines{c.parameter});
        HelpPage::CloseViewers();
    }
}

TEST(Help, WithoutThePageNothingIsStarted) {
    HelpPage page;
    EXPECT_FALSE(ShowHelp(CString(L"main_menu")));
    // The next call, with the page, is the only viewer that ever starts.
    page.Write("<html></html>");
    ASSERT_TRUE(ShowHelp(CString(L"tr_word")));
    EXPECT_EQ(page.WaitForViewers(1, 1), Lines{"file:\\windows\\pverdo.htm#tr_word"});
    // The refused call leaves nothing behind: a viewer it had started late would show up here as a
    // second window.
    EXPECT_EQ(HelpPage::Viewers().size(), 1u);
}

TEST(Help, ThePageIsShownFromTheTopicsAnchor) {
    HelpPage page;
    // The escaped bytes are the UTF-8 form of "Диалог". One heading carries its anchor as a name
    // and the other as an id.
    page.Write("<html><head><title>VERDO Mobile</title></head><body>"
               "<h1><a name=\"tr_dialog\">\xD0\x94\xD0\xB8\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3</a></h1><p>first</p>"
               "<h1 id=\"main_menu\">Tray &amp; menu</h1><p>second<br>line</p></body></html>");
    ASSERT_TRUE(ShowHelp(CString(L"main_menu")));
    ASSERT_EQ(page.WaitForViewers(1, 1).size(), 1u);
    HWND viewer = HelpPage::Viewers().at(0);
    EXPECT_EQ(uiauto::WindowText(viewer), L"VERDO Mobile");
    // The text starts at the heading whose id matches the topic, so "first" is absent. The entity
    // is decoded, an empty line parts the heading from the paragraph, and the br gives a single
    // line break.
    EXPECT_EQ(uiauto::ReadControl(viewer, kHelpViewerTextId), L"Tray & menu\r\n\r\nsecond\r\nline");
    HelpPage::CloseViewers();

    ASSERT_TRUE(ShowHelp(CString(L"")));  // from the top
    // The viewer closed above still counts in the record, hence two lines but one open window.
    ASSERT_EQ(page.WaitForViewers(2, 1).size(), 2u);
    EXPECT_EQ(uiauto::ReadControl(HelpPage::Viewers().at(0), kHelpViewerTextId),
              L"Диалог\r\n\r\nfirst\r\n\r\nTray & menu\r\n\r\nsecond\r\nline");
}

TEST(Help, AnUnreadablePageStillStartsTheViewer) {
    HelpPage page;
    page.Write("<html></html>");
    // Share mode 0 makes other opens of the page fail while this handle lives, although the file
    // still exists.
    HANDLE locked = CreateFileW(kHelpPage, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    // A page that exists but cannot be opened is no failure for the launcher: it returns TRUE and
    // the viewer shows the error.
    EXPECT_TRUE(ShowHelp(CString(L"tr_mail")));
    ASSERT_EQ(page.WaitForViewers(1, 1).size(), 1u);
    std::wstring shown = uiauto::ReadControl(HelpPage::Viewers().at(0), kHelpViewerTextId);
    EXPECT_NE(shown.find(L"Не удаётся открыть"), std::wstring::npos) << uiauto::Narrow(shown);
    // The lock is released after the text has been read, because the viewer opens the page in its
    // own time.
    CloseHandle(locked);
}

TEST(Help, EachCallStartsAViewer) {
    HelpPage page;
    page.Write("<html></html>");
    ASSERT_TRUE(ShowHelp(CString(L"tr_internet")));
    ASSERT_TRUE(ShowHelp(CString(L"tr_internet")));
    Lines lines = page.WaitForViewers(2, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(HelpPage::Viewers().size(), 2u);
}

TEST(Help, AViewerThatCannotStartIsReportedWithoutABoxOfTheShells) {
    HelpPage page;
    page.Write("<html></html>");
    const std::wstring viewer = kHelpViewerPath, moved = viewer + L".away";
    ASSERT_TRUE(MoveFileW(viewer.c_str(), moved.c_str()));
    BOOL shown = ShowHelp(CString(L"main_menu"));
    // The viewer is moved back before the result is checked, so a failing check cannot leave the
    // device without it.
    MoveFileW(moved.c_str(), viewer.c_str());
    EXPECT_FALSE(shown);
}

}  // namespace
