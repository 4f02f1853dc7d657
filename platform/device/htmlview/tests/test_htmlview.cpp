/*
 * Drives the view from outside, through window messages alone, and checks two separate things: the
 * HTML it hands back and the text its rich-edit child displays. The library is loaded and the
 * class registered once for the suite, while each test gets a fresh parent and view. Tests feed a
 * document in, then read the source from the view itself or the text and character formats from
 * its child.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <string>

#include "htmlview/htmlview.h"

namespace {

// The view as its callers use it: htmlview.dll found by name (it lives in \Windows),
// InitHTMLControl, a "DISPLAYCLASS" window made with the library's instance inside a window of
// the program.
class HtmlView : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The library stays loaded until the suite ends because the window procedure of every view
        // lives in it.
        library = LoadLibraryW(kHtmlViewLibrary);
        ASSERT_NE(library, nullptr) << GetLastError();
        auto init = reinterpret_cast<PFNINITHTMLCONTROL>(
            reinterpret_cast<void*>(GetProcAddress(library, kInitHtmlControlExport)));
        ASSERT_NE(init, nullptr);
        // The program's own instance is passed here, though the views below are created with the
        // library's; registration must work for both.
        ASSERT_TRUE(init(GetModuleHandleW(nullptr)));
        ASSERT_TRUE(init(GetModuleHandleW(nullptr))) << "a second registration is no failure";
    }
    static void TearDownTestSuite() {
        if (library) FreeLibrary(library);
    }
    void SetUp() override {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        view = CreateWindowExW(0, kHtmlViewClass, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200, parent,
                               nullptr, library, nullptr);
        ASSERT_NE(view, nullptr) << GetLastError();
    }
    // Destroying the parent takes the view and its rich-edit child along, so no document carries
    // over to the next test.
    void TearDown() override { DestroyWindow(parent); }

    // The order matters: DTM_ADDTEXTW appends, so the old document is emptied first, and the child
    // changes only at DTM_ENDOFSOURCE.
    void Show(const std::wstring& html) {
        SendMessageW(view, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        SendMessageW(view, DTM_ADDTEXTW, FALSE, reinterpret_cast<LPARAM>(html.c_str()));
        SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
    }
    std::wstring Kept() {
        int length = static_cast<int>(SendMessageW(view, WM_GETTEXTLENGTH, 0, 0));
        // One character more for the terminator, which the returned count leaves out; the resize
        // then drops it.
        std::wstring text(length + 1, L'\0');
        int got = static_cast<int>(SendMessageW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
        text.resize(got);
        return text;
    }
    HWND Shown() { return GetWindow(view, GW_CHILD); }
    std::wstring ShownText() {
        HWND text = Shown();
        int length = GetWindowTextLengthW(text);
        std::wstring out(length + 1, L'\0');
        out.resize(GetWindowTextW(text, out.data(), length + 1));
        return out;
    }
    // The shown text as the control counts its characters: one character a line break.
    std::wstring ShownCharacters() {
        std::wstring text = ShownText();
        // EM_SETSEL counts a paragraph break as one character, so each LF after a CR goes: in
        // "a\r\nb" the 'b' moves from index 3 to 2. Text with CR alone is unchanged.
        for (size_t i; (i = text.find(L"\r\n")) != std::wstring::npos;) text.erase(i + 1, 1);
        return text;
    }
    // The colour and boldness of the shown character at `index`.
    CHARFORMAT2W FormatAt(int index) {
        // The format can only be asked of a selection, so this moves the child's selection to that
        // one character.
        SendMessageW(Shown(), EM_SETSEL, index, index + 1);
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        SendMessageW(Shown(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    // Shared by all tests of the suite, unlike the two windows, which SetUp makes anew.
    static inline HMODULE library = nullptr;
    HWND parent = nullptr;
    HWND view = nullptr;
};

TEST_F(HtmlView, KeepsTheDocumentItWasGivenForReaders) {
    // Mixed case, line ends and a reference are in here so that any normalising of the kept source
    // would show.
    std::wstring html = L"<br/>\r\n<font color=red>Анна</font> <small> 5-3-2007 </small><BR>\n<b>&gt;</b>Привет<br>\n";
    Show(html);
    EXPECT_EQ(Kept(), html);
    // No DTM_ENDOFSOURCE follows: the kept document grows at once, whether or not it has been
    // shown.
    SendMessageW(view, DTM_ADDTEXTW, FALSE, reinterpret_cast<LPARAM>(L"<i>more</i>"));
    EXPECT_EQ(Kept(), html + L"<i>more</i>") << "text is added to the end";
    SendMessageW(view, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    EXPECT_EQ(Kept(), L"");
    EXPECT_EQ(ShownText(), L"");
}

TEST_F(HtmlView, ShowsTheTextWithoutMarkupWithItsLineBreaksColoursAndBold) {
    Show(L"<br/>\r\n<font color=red>Ann</font> <small>  </small><BR>\n<b>&gt;</b>Hi &amp; bye &#1087;<br>\n"
         L"<font color=\"blue\">Bob</font><br><b>x</b>y");
    std::wstring shown = ShownText();
    // The rich edit reports its paragraph breaks as CR (or CR LF, by version): count lines only.
    std::wstring flat;
    for (wchar_t c : shown) flat += (c == L'\r' || c == L'\n') ? L'|' : c;
    while (flat.find(L"||") != std::wstring::npos) flat.replace(flat.find(L"||"), 2, L"|");
    // The blank after "Ann" survives once, as those inside <small> follow white space already
    // shown. The line ends in the source vanish because each comes after a <br>.
    EXPECT_EQ(flat, L"|Ann |>Hi & bye п|Bob|xy") << "white space collapses; entities are decoded";

    std::wstring counted = ShownCharacters();
    size_t ann = counted.find(L"Ann"), bob = counted.find(L"Bob"), gt = counted.find(L'>'), y = counted.find(L"xy");
    EXPECT_EQ(FormatAt(static_cast<int>(ann)).crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(FormatAt(static_cast<int>(bob)).crTextColor, RGB(0, 0, 255));
    EXPECT_TRUE(FormatAt(static_cast<int>(gt)).dwEffects & CFE_BOLD);
    // `y` is the index of "xy", so the bold 'x' stands there and the plain 'y' one further on.
    EXPECT_TRUE(FormatAt(static_cast<int>(y)).dwEffects & CFE_BOLD);
    EXPECT_FALSE(FormatAt(static_cast<int>(y + 1)).dwEffects & CFE_BOLD);
}

TEST_F(HtmlView, HeadingsAndListItemsStandOnLinesOfTheirOwnAndWhatAPageHidesStaysHidden) {
    Show(L"<html><head><title>Hidden title</title><style>p{}</style></head><body>"
         L"<h3>Heading</h3>Text <a href=\"x.htm\">link</a><a name=\"n\">mark</a>"
         L"<ul><li>one</li><li>two</li></ul><script>var a = '<b>';</script>end</body></html>");
    std::wstring flat;
    for (wchar_t c : ShownText()) flat += (c == L'\r' || c == L'\n') ? L'|' : c;
    while (flat.find(L"||") != std::wstring::npos) flat.replace(flat.find(L"||"), 2, L"|");
    // The breaks come from </h3>, <ul>, the second <li> and </ul>; the first <li> adds none
    // because its line is still empty. The '<b>' in the script must neither show nor turn "end"
    // bold.
    EXPECT_EQ(flat, L"Heading|Text linkmark|\x2022 one|\x2022 two|end");

    std::wstring counted = ShownCharacters();
    EXPECT_TRUE(FormatAt(static_cast<int>(counted.find(L"Heading"))).dwEffects & CFE_BOLD);
    EXPECT_FALSE(FormatAt(static_cast<int>(counted.find(L"Text"))).dwEffects & CFE_BOLD);
    EXPECT_EQ(FormatAt(static_cast<int>(counted.find(L"link"))).crTextColor, RGB(0, 0, 255));
    EXPECT_NE(FormatAt(static_cast<int>(counted.find(L"mark"))).crTextColor, RGB(0, 0, 255)) << "an anchor, no link";
}

TEST_F(HtmlView, PlainTextIsShownAsItStands) {
    // A new view is empty, so nothing needs clearing first. TRUE has the text escaped on the way
    // in, and rendering decodes it again.
    SendMessageW(view, DTM_ADDTEXTW, TRUE, reinterpret_cast<LPARAM>(L"a <b> & c"));
    SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
    EXPECT_EQ(ShownText(), L"a <b> & c");
}

TEST_F(HtmlView, ItsChildScrollsAndFollowsTheViewsSize) {
    std::wstring html;
    // Far more lines than a view 200 pixels high can hold, so the first visible line can pass 100
    // once the child is scrolled to its end.
    for (int i = 0; i < 200; ++i) html += L"line " + std::to_wstring(i) + L"<br>";
    Show(html);
    HWND text = Shown();
    ASSERT_NE(text, nullptr);
    for (int i = 0; i < 200; ++i) SendMessageW(text, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0), 100);

    MoveWindow(view, 0, 0, 150, 90, TRUE);
    RECT rect, client;
    GetWindowRect(text, &rect);
    GetClientRect(view, &client);
    // Compared with the client area rather than 150, since the view's own scroll bar may take part
    // of the width. The child has no border, so its window rectangle must match exactly.
    EXPECT_EQ(rect.right - rect.left, client.right);
    EXPECT_EQ(rect.bottom - rect.top, client.bottom);
    EXPECT_EQ(client.bottom, 90);
    EXPECT_EQ(SendMessageW(view, DTM_ENABLESHRINK, 0, -1), 0);
}

}  // namespace
