// The conversation's parts: the log, the language and colour tables, the message HTML, the
// settings, the HTML view and the input panel's language key.
#include <gtest/gtest.h>

#include "Conversation.h"
#include "HtmlDisplay.h"
#include "InputPanel.h"
#include "Settings.h"
#include "classlib/exceptions.h"
#include "phraseline_fixture.h"
#include "testsupport/device_profile.h"
#include "uiauto/window_reader.h"

namespace {

using phraselinetest::InputPanel;
using phraselinetest::SettingsSection;
using uiauto::Narrow;

// Brings a CString to the narrow form the expected literals use, so Cyrillic values can be
// compared and printed by EXPECT_EQ.
std::string N(const CString& text) { return Narrow(text.GetString()); }

TEST(ConversationLog, StampsEachMessageAndNamesItsWriter) {
    CConversationLog log;
    log.SetName1(L"Ann");
    log.SetName2(L"Боря");
    // SYSTEMTIME lists the day of the week before the day. Here month 3, weekday 1 and day 5 all
    // differ, so mixing up two fields would show in the date.
    SYSTEMTIME march{2007, 3, 1, 5, 9, 5, 3, 0};
    SYSTEMTIME december{2026, 12, 4, 31, 23, 59, 0, 0};
    log.AddMessage(1, L"Hello", march);
    log.AddMessage(2, L"Привет", december);
    ASSERT_EQ(log.GetCount(), 2);

    ConversationMessage first = log.GetMessage(0), second = log.GetMessage(1);
    EXPECT_EQ(first.writer, 1u);
    EXPECT_EQ(N(first.name), "Ann");
    EXPECT_EQ(N(first.text), "Hello");
    // Day and month have no leading zero, but the time parts do: day 5 of month 3 gives
    // "5-3-2007", and hour 9 gives "09".
    EXPECT_EQ(N(first.date), "5-3-2007");
    EXPECT_EQ(N(first.time), "09:05:03");
    EXPECT_EQ(second.writer, 2u);
    EXPECT_EQ(N(second.name), "Боря");
    EXPECT_EQ(N(second.date), "31-12-2026");
    EXPECT_EQ(N(second.time), "23:59:00");

    // With two messages the valid indexes are 0 and 1, so 2 is the first one past the end. The
    // exception is thrown as a pointer, which is why the expected type has a star.
    for (INT_PTR bad : {INT_PTR(-1), INT_PTR(2), INT_PTR(100)})
        EXPECT_THROW(log.GetMessage(bad), CInvalidArgException*) << bad;
}

TEST(LanguageTable, NamesLanguagesFromTheStringTableAndFindsThemInAnyCase) {
    // The low word is the source language and the high word the target: 0x00020001 is source 1,
    // English, and target 2, Russian.
    DirLanguages englishRussian(0x00020001);
    EXPECT_EQ(N(englishRussian.SourceName()), "Английский");
    EXPECT_EQ(N(englishRussian.TargetName()), "Русский");
    EXPECT_EQ(N(DirLanguages(0x00010008).SourceName()), "Французский");
    // A code the table does not name has no name.
    EXPECT_EQ(N(DirLanguages(0x00800004).TargetName()), "");
    // The unknown target 0x80 does not spoil the source half of the same code: 4 is still German.
    EXPECT_EQ(N(DirLanguages(0x00800004).SourceName()), "Немецкий");

    // The search ignores case but is otherwise exact. A trailing space, an empty name or an
    // English name gives 0, which means not found.
    const std::pair<const wchar_t*, int> names[] = {
        {L"русский", 2}, {L"РУССКИЙ", 2}, {L"Английский", 1}, {L"португальский", 64},
        {L"Русский ", 0}, {L"", 0}, {L"English", 0}};
    for (const auto& [name, code] : names) EXPECT_EQ(LanguageCodeFromName(name), code) << Narrow(name);
}

TEST(ColorTable, KeepsHtmlNamesWithRussianDisplayNames) {
    LoadColorNames();
    const char* expected[][2] = {{"red", "Красный"}, {"black", "Чёрный"}, {"yellow", "Жёлтый"},
                                 {"green", "Зелёный"}, {"blue", "Синий"}};
    int i = 0;
    // The table ends at the entry whose htmlName is null. The assertion inside the loop stops a
    // longer table from reading past expected, and the count after it catches a shorter one.
    for (; g_colors[i].htmlName; ++i) {
        ASSERT_LT(i, 5);
        EXPECT_EQ(Narrow(g_colors[i].htmlName), expected[i][0]);
        EXPECT_EQ(N(g_colors[i].displayName), expected[i][1]);
    }
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(IsTableColor(L"blue"));
    // The comparison is exact and case-sensitive. A value that merely begins with a colour name is
    // refused too, so nothing can follow the name into the font tag.
    for (const wchar_t* other : {L"Blue", L"", L"#ff0000", L"red onmouseover=alert(1)"})
        EXPECT_FALSE(IsTableColor(other)) << Narrow(other);
}

// One row gives a message's writer, name and text, participant 1's colour, the two display flags
// and the complete HTML expected. Participant 2's colour is blue in every row.
struct HtmlCase {
    const char* what;
    UINT32 writer;
    const wchar_t* name;
    const wchar_t* text;
    const wchar_t* color1;
    // Any non-zero value switches the part on; the "time only" row passes 2.
    int showDate, showTime;
    const char* html;
};

// googletest finds this by argument-dependent lookup and prints the row's description for a
// failing case, so it has to stay in the namespace of HtmlCase.
void PrintTo(const HtmlCase& c, std::ostream* out) { *out << c.what; }

class MessageHtml : public testing::TestWithParam<HtmlCase> {};

TEST_P(MessageHtml, FillsTheTemplateOnceWithEscapedNameAndText) {
    const HtmlCase& c = GetParam();
    ConversationMessage message;
    message.writer = c.writer;
    message.name = c.name;
    message.text = c.text;
    // Date and time are filled for every row, so a row that expects none proves that the flags
    // hold them back.
    message.date = L"5-3-2007";
    message.time = L"09:05:03";
    EXPECT_EQ(N(FormatMessageHtml(message, c.color1, L"blue", c.showDate, c.showTime)), c.html);
}

// The spaces around date and time belong to the template and stay when a part is off. With both
// off, three spaces remain between the small tags; with only the time on, two stand before it and
// one after.
INSTANTIATE_TEST_SUITE_P(Cases, MessageHtml, testing::Values(
    HtmlCase{"no date, no time", 1, L"Ann", L"Hello", L"red", 0, 0,
             "<font color=red>Ann</font> <small>   </small><BR>\n<b>&gt;</b>Hello<br>\n"},
    HtmlCase{"date and time, second writer's colour", 2, L"Боря", L"Привет", L"red", 1, 1,
             "<font color=blue>Боря</font> <small> 5-3-2007 09:05:03 </small><BR>\n<b>&gt;</b>Привет<br>\n"},
    HtmlCase{"time only", 1, L"Ann", L"Hi", L"green", 0, 2,
             "<font color=green>Ann</font> <small>  09:05:03 </small><BR>\n<b>&gt;</b>Hi<br>\n"},
    HtmlCase{"markup typed is shown as text", 1, L"<b>A&B", L"<script>alert(\"x\")</script> & <i>", L"red", 0, 0,
             "<font color=red>&lt;b&gt;A&amp;B</font> <small>   </small><BR>\n<b>&gt;</b>"
             "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &lt;i&gt;<br>\n"},
    HtmlCase{"a placeholder in a name stays a name", 1, L"{!text1!}", L"{!name1!}", L"red", 0, 0,
             "<font color=red>{!text1!}</font> <small>   </small><BR>\n<b>&gt;</b>{!name1!}<br>\n"},
    HtmlCase{"a stored colour that is not the table's is left out", 1, L"Ann", L"Hi", L"red onclick=x", 0, 0,
             "<font color=>Ann</font> <small>   </small><BR>\n<b>&gt;</b>Hi<br>\n"},
    HtmlCase{"no colour stored", 1, L"Ann", L"Hi", L"", 0, 0,
             "<font color=>Ann</font> <small>   </small><BR>\n<b>&gt;</b>Hi<br>\n"}));

// The apostrophe and letters outside ASCII pass through unchanged, and no replacement is escaped
// again: "<" becomes "&lt;", not "&amp;lt;".
TEST(Html, EscapesTheFourMarkupCharactersOnly) {
    EXPECT_EQ(N(HtmlEscape(L"a&b<c>d\"e'f ё")), "a&amp;b&lt;c&gt;d&quot;e'f ё");
    // Text that already looks like an entity is still text somebody typed, so its ampersand is
    // escaped and the reader sees "&amp;" as it was entered.
    EXPECT_EQ(N(HtmlEscape(L"&amp;")), "&amp;amp;");
    EXPECT_EQ(N(HtmlEscape(L"")), "");
}

// The section is declared before the settings object, so it is constructed first and destroyed
// last.
class ProgramSettings : public testing::Test {
protected:
    SettingsSection section;
    CSettingsAccess settings;
};

// A missing value is an ordinary state: numbers read as 0 and texts as empty, without an error.
TEST_F(ProgramSettings, ReadEmptyOrZeroWhenNothingIsStored) {
    EXPECT_EQ(ReadName1Save(settings), 0);
    EXPECT_EQ(ReadName2Save(settings), 0);
    EXPECT_EQ(ReadLayout(settings), 0);
    EXPECT_EQ(ReadShowDate(settings), 0);
    EXPECT_EQ(ReadShowTime(settings), 0);
    EXPECT_EQ(N(ReadColor1(settings)), "");
    EXPECT_EQ(N(ReadColor2(settings)), "");
    EXPECT_EQ(N(ReadName1(settings)), "");
    EXPECT_EQ(N(ReadName2(settings)), "");
}

TEST_F(ProgramSettings, KeepEveryValueAsTextUnderItsKey) {
    WriteName1Save(settings, 1);
    WriteName2Save(settings, 0);
    WriteLayout(settings, 1);
    WriteShowDate(settings, 2);
    WriteShowTime(settings, -1);
    WriteColor1(settings, L"green");
    WriteColor2(settings, L"black");
    WriteName1(settings, L"Ann");
    WriteName2(settings, L"Боря");
    const std::pair<const wchar_t*, const char*> stored[] = {
        {L"name1Save", "1"}, {L"name2Save", "0"}, {L"layout", "1"},     {L"date", "2"},     {L"time", "-1"},
        {L"color1", "green"}, {L"color2", "black"}, {L"name1", "Ann"}, {L"name2", "Боря"}};
    // Raw() looks at the stored text without the Read functions, so a Write and a Read that agreed
    // on a wrong key would still be caught. The display flags lie under "date" and "time".
    for (const auto& [key, value] : stored) EXPECT_EQ(Narrow(SettingsSection::Raw(key)), value) << Narrow(key);
    EXPECT_EQ(ReadName1Save(settings), 1);
    EXPECT_EQ(ReadShowDate(settings), 2);
    EXPECT_EQ(ReadShowTime(settings), -1);
    EXPECT_EQ(N(ReadColor2(settings)), "black");
    EXPECT_EQ(N(ReadName2(settings)), "Боря");
    // A number that is no number reads as 0.
    settings.Write(kSettingsSection, L"layout", L"on");
    EXPECT_EQ(ReadLayout(settings), 0);
}

// With nothing stored the keep flags read as 0, so both names are dropped at first.
TEST_F(ProgramSettings, StoreANameOnlyWhileItsKeepSettingIsOn) {
    StoreName1IfKept(settings, L"Ann");
    StoreName2IfKept(settings, L"Bob");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"name1")), "<missing>");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"name2")), "<missing>");
    // Only the second flag is turned on. Name 1 staying missing shows that each flag guards its
    // own name.
    WriteName2Save(settings, 1);
    StoreName1IfKept(settings, L"Ann");
    StoreName2IfKept(settings, L"Bob");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"name1")), "<missing>");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"name2")), "Bob");
}

class HtmlView : public testing::Test {
protected:
    void SetUp() override {
        // An undecorated popup without WS_VISIBLE serves as the parent, so nothing appears on the
        // screen during the test.
        placeholder = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 10, 20, 200, 150, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(placeholder);
    }
    void TearDown() override { DestroyWindow(placeholder); }
    // The reported length leaves out the terminating null, which GetWindowTextW does write. The
    // buffer is therefore one longer and is cut back afterwards.
    static std::wstring Text(HWND view) {
        int length = GetWindowTextLengthW(view);
        std::wstring text(length + 1, L'\0');
        GetWindowTextW(view, text.data(), length + 1);
        text.resize(length);
        return text;
    }
    HWND placeholder = nullptr;
};

TEST_F(HtmlView, ShowsEachNewDocumentInPlaceOfTheLastAndFillsItsPlaceholder) {
    CHtmlDisplay display;
    ASSERT_TRUE(display.Create(placeholder));
    HWND view = display.GetHwnd();
    ASSERT_TRUE(view);
    EXPECT_EQ(GetParent(view), placeholder);
    EXPECT_EQ(GetDlgCtrlID(view), 12321);
    EXPECT_EQ(uiauto::WindowClass(view), L"DISPLAYCLASS");
    EXPECT_EQ(Text(view), L"");

    // Both documents begin alike and differ after the line break, so the second result shows that
    // SetHtml replaces the text and does not append to it.
    display.SetHtml(L"<br/>\r\n<b>one</b>");
    display.SetHtml(L"<br/>\r\n<i>two</i>");
    EXPECT_EQ(Narrow(Text(view)), "<br/>\r\n<i>two</i>");
    EXPECT_EQ(N(display.m_strHtml), "<br/>\r\n<i>two</i>");
    display.ScrollToEnd();

    display.FitToParent();
    RECT client, shown;
    GetClientRect(placeholder, &client);
    GetWindowRect(view, &shown);
    // GetWindowRect answers in screen coordinates. Passing the RECT as two points converts both
    // corners to the placeholder's client coordinates.
    MapWindowPoints(nullptr, placeholder, reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown.left, client.left);
    EXPECT_EQ(shown.top, client.top);
    // The view is wider than its parent by one vertical scroll bar, which puts that strip beyond
    // the parent's edge, where a child window is clipped. A 200 pixel client and a 17 pixel bar
    // would give a width of 217.
    EXPECT_EQ(shown.right - shown.left, client.right - client.left + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(shown.bottom - shown.top, client.bottom - client.top);

    // A second Create only records the placeholder.
    EXPECT_FALSE(display.Create(placeholder));
    EXPECT_EQ(display.GetHwnd(), view);
}

struct TapCase {
    const wchar_t* inputMethod;
    RECT keyboard;
    BOOL high;
    BOOL known;
    int x, y;
};

TEST(LanguageKey, LiesWhereEachKnownKeyboardHasIt) {
    // The expected y is five pixels above the keyboard's bottom edge, counted from its own top and
    // not the screen's: the keyboard from 200 to 300 is 100 high and gives 95.
    const TapCase cases[] = {
        {phraselinetest::kKeyboardRow6, {0, 240, 240, 320}, FALSE, TRUE, 147, 75},
        {phraselinetest::kKeyboardRow6, {0, 480, 480, 640}, TRUE, TRUE, 299, 155},
        {L"{42429667-AE04-11D0-A4F8-00AA00A749B9}", {0, 240, 240, 320}, FALSE, TRUE, 25, 75},
        {L"{F15D7471-D623-11D2-BE64-008048FD5745}", {10, 200, 240, 300}, FALSE, TRUE, 43, 95},
        {L"{F15D7471-D623-11D2-BE64-008048FD5745}", {10, 200, 240, 300}, TRUE, TRUE, 81, 95},
        // The class ids are compared exactly as the system writes them.
        {L"{a070be16-ad56-11d3-bc77-00c06c512035}", {0, 240, 240, 320}, FALSE, FALSE, 0, 0},
        {L"{00000000-0000-0000-0000-000000000000}", {0, 240, 240, 320}, FALSE, FALSE, 0, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(Narrow(c.inputMethod) + (c.high ? " high" : " normal"));
        POINT tap{-1, -1};
        ASSERT_EQ(LanguageKeyTapPoint(c.inputMethod, c.keyboard, c.high, &tap), c.known);
        // For an unknown keyboard only the FALSE result matters; the zeros in those rows are not
        // compared.
        if (!c.known) continue;
        EXPECT_EQ(tap.x, c.x);
        EXPECT_EQ(tap.y, c.y);
    }
}

TEST(LanguageKey, IsTappedOnThePanelsKeyboardInPortraitOnly) {
    testsupport::ScopedDeviceProfile profile;
    profile.SetInputMethod(phraselinetest::kKeyboardRow6);
    profile.SetOrientation(L"portrait");
    InputPanel panel({0, 0, 240, 80});
    TapLanguageKey();
    // One tap is recorded as two messages, the button going down and then up.
    ASSERT_EQ(InputPanel::Taps().size(), 2u);
    EXPECT_EQ(InputPanel::Taps()[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(InputPanel::Taps()[1].message, static_cast<UINT>(WM_LBUTTONUP));
    // The icon width tells the two densities apart. The sums are 299 and 147, the same x values as
    // the first keyboard's rows in the table test; y is 75 on this 80 pixel high panel.
    int expectedX = GetSystemMetrics(SM_CXICON) > 32 ? 55 + 2 * 122 : 25 + 122;
    for (const auto& tap : InputPanel::Taps()) {
        EXPECT_EQ(tap.flags, static_cast<WPARAM>(MK_LBUTTON));
        EXPECT_EQ(tap.x, expectedX);
        EXPECT_EQ(tap.y, 75);
    }

    // The list of taps is shared by all panels and keeps growing, so it is emptied before checking
    // that nothing new arrives.
    InputPanel::Taps().clear();
    profile.SetOrientation(L"landscape");
    TapLanguageKey();
    EXPECT_TRUE(InputPanel::Taps().empty());

    // Portrait is put back so that the unknown keyboard is the only reason left for not tapping.
    profile.SetOrientation(L"portrait");
    profile.SetInputMethod(L"{00000000-0000-0000-0000-000000000000}");
    TapLanguageKey();
    EXPECT_TRUE(InputPanel::Taps().empty());
}

TEST(LanguageKey, IsNotTappedWithoutAnInputPanel) {
    testsupport::ScopedDeviceProfile profile;
    profile.SetInputMethod(phraselinetest::kKeyboardRow6);
    // The keyboard is a known one, and taps left by an earlier test are removed, so an empty list
    // here speaks for the missing panel.
    InputPanel::Taps().clear();
    TapLanguageKey();
    EXPECT_TRUE(InputPanel::Taps().empty());
}

}  // namespace
