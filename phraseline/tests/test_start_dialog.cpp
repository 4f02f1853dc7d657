// The start dialog (names, languages, the checks before a conversation, the names kept) and
// the settings dialog.
#include <gtest/gtest.h>

#include "SetupDlg.h"
#include "device/system.h"
#include "dialog_fixture.h"
#include "uiauto/layout.h"

namespace {

using phraselinetest::SettingsSection;
using phraselinetest::StandInGateway;
using uiauto::BoxIcon;
using uiauto::Narrow;

// Drives the start and settings dialogs as real windows: a fixture creates one hidden, the test
// sets its controls with window messages, runs a handler such as OnNext or OnOK, and compares
// control texts and raw stored settings with literals. Settings must be written before Open(),
// since the dialog fills its controls while it is created. A box or dialog that the tested call
// raises needs its answer queued on a Responder before that call, because the call returns after
// it closes. CheckNames is also tested alone, without a window.
struct NamesCase {
    const wchar_t* name1;
    const wchar_t* name2;
    const char* refusal;  // "" when accepted
};

// CheckNames returns 0 to accept, else the string id of the refusal. Emptiness comes first, name 1
// before name 2, then the length of both, then the characters: "1234567890" with "a?" is refused
// for length, not for the question mark. Nine characters pass and ten do not. Spaces are not
// trimmed, so a name of three spaces counts as entered.
TEST(StartNames, AreCheckedInTheOrderTheUserIsTold) {
    const NamesCase cases[] = {
        {L"", L"", "Имя 1 не введено."},
        {L"", L"Bob", "Имя 1 не введено."},
        {L"Ann", L"", "Имя 2 не введено."},
        {L"123456789", L"Bob", ""},
        {L"1234567890", L"Bob", "Введено слишком длинное имя."},
        {L"Ann", L"Бориславий", "Введено слишком длинное имя."},
        {L"a b", L"   ", ""},
        {L"Ann?", L"Bob", "Имя содержит ошибочные символы."},
        {L"Ann", L"B|b", "Имя содержит ошибочные символы."},
        {L"1234567890", L"a?", "Введено слишком длинное имя."},
        {L"Tom&Jerry", L"O'Hara", ""},
    };
    // Each forbidden character is tried alone behind a valid letter, so a refusal can come from
    // nothing else. This loop checks that there is a refusal, not which one; the table holds the
    // wording.
    for (const wchar_t* bad : {L"\\", L"/", L":", L"*", L"?", L"\"", L"<", L">", L"|"})
        EXPECT_NE(CheckNames(CString(L"a") + bad, L"b"), 0u) << Narrow(bad);
    for (const NamesCase& c : cases) {
        UINT refusal = CheckNames(c.name1, c.name2);
        CString text;
        // An accepted pair loads nothing, so the text stays empty and equals the "" of its row.
        if (refusal) text.LoadString(refusal);
        EXPECT_EQ(Narrow(text.GetString()), c.refusal) << Narrow(c.name1) << " / " << Narrow(c.name2);
    }
}

// The start dialog on the stand-in gateway with the directions the test names.
class StartDialog : public StandInGateway, public testing::Test {
protected:
    // The third direction has no partner with its halves exchanged (0x00040001 would need
    // 0x00010004), so it must add no language to the lists.
    explicit StartDialog(std::initializer_list<gatewaytest::Direction> directions = {
                             phraselinetest::kEnglishRussian, phraselinetest::kRussianEnglish,
                             {L"eg", 0x00040001, L"EG"}})
        : StandInGateway(directions) {}
    // A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void Open() {
        // Must precede Create: a dialog template that names an unregistered window class cannot be
        // made into a window.
        ASSERT_TRUE(SHInitExtraControls());
        ASSERT_TRUE(dialog.Create(IDD_PHRASELINE)) << "the start dialog was not made, error " << ::GetLastError();
        // Read before the window is hidden, since hiding an active window can move the focus
        // elsewhere.
        focusedAtStart = ::GetFocus();
        dialog.ShowWindow(SW_HIDE);
    }
    // Runs while the members and the gateway base are still alive, so the window closes with all
    // it may use in place. The check covers a test that stopped before a window was made.
    void TearDown() override {
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
    // Keeps the list's own order and any duplicates, so comparing the result checks both.
    static std::vector<std::string> Items(const CComboBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetLBText(i, text);
            items.push_back(Narrow(text.GetString()));
        }
        return items;
    }
    // Setting the text does not move the focus, so no EN_KILLFOCUS follows; a test that needs it
    // calls LeaveEdit.
    void Type(int id, const wchar_t* text) { ::SetDlgItemTextW(dialog.m_hWnd, id, text); }
    // Sends the dialog the notification an edit sends its parent on losing the focus, with the id
    // and code in wParam and the control's handle in lParam.
    void LeaveEdit(int id) {
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id)));
    }

    // Declared before the dialog, so it is constructed first and destroyed after it.
    SettingsSection section;
    testsupport::AllowUnansweredDialogs dialogItself;
    CPhraselineDlg dialog;
    HWND focusedAtStart = nullptr;
};

// The second list holds the partners of the language chosen in the first, so with English chosen
// it offers Russian alone.
TEST_F(StartDialog, OffersTheLanguagesThatTranslateBothWays) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Items(dialog.m_cmbLanguage1), (std::vector<std::string>{"Английский", "Русский"}));
    EXPECT_EQ(dialog.m_cmbLanguage1.GetCurSel(), 0);
    EXPECT_EQ(Items(dialog.m_cmbLanguage2), (std::vector<std::string>{"Русский"}));
    EXPECT_EQ(dialog.m_cmbLanguage2.GetCurSel(), 0);

    // CB_SETCURSEL raises no CBN_SELCHANGE, so the notification has to be sent by hand for the
    // second list to be refilled.
    dialog.m_cmbLanguage1.SetCurSel(1);
    ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LANGUAGE1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(dialog.m_cmbLanguage1.m_hWnd));
    EXPECT_EQ(Items(dialog.m_cmbLanguage1), (std::vector<std::string>{"Английский", "Русский"}));
    EXPECT_EQ(Items(dialog.m_cmbLanguage2), (std::vector<std::string>{"Английский"}));
}

// A class of its own because the directions are fixed in the constructor, before a test body runs.
// The two added codes, 0x00800001 and 0x00010080, are each other with the halves exchanged, so
// they form a pair.
class StartDialogUnnamedLanguage : public StartDialog {
protected:
    StartDialogUnnamedLanguage()
        : StartDialog({phraselinetest::kEnglishRussian, phraselinetest::kRussianEnglish, {L"ex", 0x00800001, L"EX"},
                       {L"xe", 0x00010080, L"XE"}}) {}
};

TEST_F(StartDialogUnnamedLanguage, ShowsALanguageWithoutANameAsOneEmptyItem) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Items(dialog.m_cmbLanguage1), (std::vector<std::string>{"Английский", "Русский", ""}));
}

class StartDialogWithoutPairs : public StartDialog {
protected:
    // Neither direction has its reverse here, so no language can be offered.
    StartDialogWithoutPairs() : StartDialog({phraselinetest::kEnglishRussian, {L"eg", 0x00040001, L"EG"}}) {}
};

TEST_F(StartDialogWithoutPairs, SaysAPairIsNeededAndEnds) {
    phraselinetest::Responder responder{dialog};
    responder.Press(IDOK);
    ASSERT_TRUE(SHInitExtraControls());
    // Called directly because Open() would assert that creation succeeds, which this test leaves
    // open. The box appears during this call.
    dialog.Create(IDD_PHRASELINE);
    // Fatal on purpose: the lines below index the first entry.
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].text),
              "Для перевода диалога необходимо установить компоненты парного направления перевода.");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Exclamation);
    // The quit message that ends the program is posted: take it, this loop is the test's.
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(StartDialog, RefusesNamesWithTheirReasonAndKeepsTheEntries) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Type(IDC_NAME1, L"Ann");
    Type(IDC_NAME2, L"Bo|b");
    phraselinetest::Responder responder{dialog};
    responder.Press(IDOK);
    dialog.OnNext();
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].caption), "Ошибка");
    EXPECT_EQ(Narrow(responder.Seen()[0].text), "Имя содержит ошибочные символы.");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Error);
    EXPECT_EQ(Narrow(uiauto::WindowText(::GetDlgItem(dialog.m_hWnd, IDC_NAME2))), "Bo|b");
}

// The conversation runs inside OnNext. The callback reads its controls while they exist, then
// presses Back, which lets OnNext return. A single dialog seen also shows that no refusal box came
// first.
TEST_F(StartDialog, StartsAConversationForTheChosenPairAndStaysForTheNext) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Type(IDC_NAME1, L"Ann");
    Type(IDC_NAME2, L"Боря");
    phraselinetest::Responder responder{dialog};
    std::wstring tabs, name;
    responder.Then([&](const uiauto::DialogSnapshot& conversation) {
        name = uiauto::WindowText(::GetDlgItem(conversation.hwnd, IDC_NAME));
        tabs = uiauto::WindowClass(::GetDlgItem(conversation.hwnd, IDC_TABS));
        uiauto::PressButton(conversation.hwnd, IDC_BACK);
    });
    dialog.OnNext();
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].caption), "VERDO Mobile");
    EXPECT_EQ(Narrow(name), "Ann");
    EXPECT_EQ(Narrow(tabs), "SysTabControl32");
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_EQ(Narrow(uiauto::WindowText(::GetDlgItem(dialog.m_hWnd, IDC_NAME1))), "Ann");
}

// On the screen of the device profile (normal density, upright; the other screens are the
// device tests'): inside the screen, nothing over another, every text fitting its control.
TEST_F(StartDialog, FitsTheScreenWithEveryTextShown) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Comparing the description with an empty string makes a failure print the faults themselves.
    EXPECT_EQ(uiauto::DescribeLayoutFaults(uiauto::LayoutFaults(dialog.m_hWnd, DevGetWorkArea())), "");
}

TEST_F(StartDialog, EnterPressesNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    MSG enter{::GetDlgItem(dialog.m_hWnd, IDC_NAME1), WM_KEYDOWN, VK_RETURN, 0};
    // TRUE means the message was handled, so the loop does not pass Enter on to press a default
    // button.
    EXPECT_TRUE(dialog.PreTranslateMessage(&enter));
}

TEST_F(StartDialog, KeepsANameOnlyWhenItsKeepSettingIsOn) {
    CSettingsAccess settings;
    WriteName2Save(settings, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    Type(IDC_NAME1, L"Ann");
    LeaveEdit(IDC_NAME1);
    Type(IDC_NAME2, L"Bob");
    LeaveEdit(IDC_NAME2);
    // "<missing>" means the value was never written, which differs from one stored empty.
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"name1")), "<missing>");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"name2")), "Bob");
}

// The focus goes to name 2 when name 1 is filled in and name 2 is not; in the other three cases it
// goes to name 1, even when both are filled.
TEST_F(StartDialog, ShowsTheKeptNamesAndFocusesTheNameToType) {
    struct Case {
        int keep1, keep2;
        const char* shown1;
        const char* shown2;
        int focused;
    } cases[] = {{1, 0, "Ann", "", IDC_NAME2}, {0, 1, "", "Bob", IDC_NAME1}, {1, 1, "Ann", "Bob", IDC_NAME1},
                 {0, 0, "", "", IDC_NAME1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keep1) + std::to_string(c.keep2));
        CSettingsAccess settings;
        WriteName1Save(settings, c.keep1);
        WriteName2Save(settings, c.keep2);
        // Both names are stored in every case, so an empty field proves that the keep setting
        // hides the name.
        WriteName1(settings, L"Ann");
        WriteName2(settings, L"Bob");
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(Narrow(uiauto::WindowText(::GetDlgItem(dialog.m_hWnd, IDC_NAME1))), c.shown1);
        EXPECT_EQ(Narrow(uiauto::WindowText(::GetDlgItem(dialog.m_hWnd, IDC_NAME2))), c.shown2);
        EXPECT_EQ(focusedAtStart, ::GetDlgItem(dialog.m_hWnd, c.focused));
        // The same dialog object is created again on the next pass, so its window must be gone
        // first.
        dialog.DestroyWindow();
    }
}

class SettingsDialog : public testing::Test {
protected:
    void Open() {
        ASSERT_TRUE(dialog.Create(IDD_SETUP)) << "the settings dialog was not made, error " << ::GetLastError();
        dialog.ShowWindow(SW_HIDE);
    }
    void TearDown() override {
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
    // Reads the combo box's window text, which is the selected item; the zeroed buffer gives ""
    // when there is none.
    std::string Selected(int id) const {
        wchar_t text[64] = {};
        GetDlgItemTextW(dialog.m_hWnd, id, text, 64);
        return Narrow(text);
    }
    // Returns the raw button state, so a third state (2) would not pass for ticked (1).
    int Checked(int id) const { return static_cast<int>(SendDlgItemMessageW(dialog.m_hWnd, id, BM_GETCHECK, 0, 0)); }

    SettingsSection section;
    CSettingsAccess settings;
    testsupport::AllowUnansweredDialogs dialogItself;
    CSetupDlg dialog;
};

TEST_F(SettingsDialog, WithNothingStoredShowsRedAndClearBoxesAndOkWritesThem) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Selected(IDC_COLOR1), "Красный");
    EXPECT_EQ(Selected(IDC_COLOR2), "Красный");
    EXPECT_EQ(SendDlgItemMessageW(dialog.m_hWnd, IDC_COLOR1, CB_GETCOUNT, 0, 0), 5);
    for (int id : {IDC_SHOW_DATE, IDC_SHOW_TIME, IDC_LAYOUT, IDC_KEEP_NAME1, IDC_KEEP_NAME2}) EXPECT_EQ(Checked(id), 0) << id;
    dialog.OnOK();
    // OK writes the defaults too, though nothing was changed in the dialog.
    const std::pair<const wchar_t*, const char*> stored[] = {
        {L"color1", "red"}, {L"color2", "red"}, {L"date", "0"}, {L"time", "0"},
        {L"layout", "0"},   {L"name1Save", "0"}, {L"name2Save", "0"}};
    for (const auto& [key, value] : stored) EXPECT_EQ(Narrow(SettingsSection::Raw(key)), value) << Narrow(key);
    EXPECT_EQ(SendDlgItemMessageW(dialog.m_hWnd, IDC_PROGRESS, PBM_GETPOS, 0, 0), 8);
}

TEST_F(SettingsDialog, ShowsWhatIsStoredAndWritesWhatIsChosen) {
    WriteColor1(settings, L"green");
    // An unknown colour shows as the first default, red, instead of leaving the box without a
    // selection.
    WriteColor2(settings, L"purple");  // not the table's
    WriteShowDate(settings, 2);
    WriteLayout(settings, 1);
    WriteName1Save(settings, 1);
    WriteName2Save(settings, 1);
    WriteName1(settings, L"Ann");
    WriteName2(settings, L"Bob");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Selected(IDC_COLOR1), "Зелёный");
    EXPECT_EQ(Selected(IDC_COLOR2), "Красный");
    EXPECT_EQ(Checked(IDC_SHOW_DATE), BST_CHECKED);  // any number but 0 is on
    EXPECT_EQ(Checked(IDC_LAYOUT), 1);
    EXPECT_EQ(Checked(IDC_SHOW_TIME), 0);

    // These messages notify nobody, so the values reach the settings when OnOK reads the controls.
    SendDlgItemMessageW(dialog.m_hWnd, IDC_COLOR2, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageW(dialog.m_hWnd, IDC_SHOW_TIME, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageW(dialog.m_hWnd, IDC_KEEP_NAME2, BM_SETCHECK, BST_UNCHECKED, 0);
    dialog.OnOK();
    // Clearing a keep box also empties the name stored for it: name2 becomes "", while name1,
    // still kept, stays "Ann".
    const std::pair<const wchar_t*, const char*> stored[] = {
        {L"color1", "green"}, {L"color2", "black"}, {L"time", "1"},     {L"name1Save", "1"},
        {L"name2Save", "0"},  {L"name1", "Ann"},    {L"name2", ""}};
    for (const auto& [key, value] : stored) EXPECT_EQ(Narrow(SettingsSection::Raw(key)), value) << Narrow(key);
}

// Fitted to the screen when it becomes active, as it is when shown: inside the screen, nothing
// over another, every text fitting its control; the progress bar waits for OK.
TEST_F(SettingsDialog, FitsTheScreenWithEveryTextShownAndNoProgressBefore) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ::SendMessageW(dialog.m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(uiauto::DescribeLayoutFaults(uiauto::LayoutFaults(dialog.m_hWnd, DevGetWorkArea())), "");
    // Tests the style bit because IsWindowVisible would also need the parent shown, and Open() hid
    // it.
    EXPECT_FALSE(::GetWindowLongW(::GetDlgItem(dialog.m_hWnd, IDC_PROGRESS), GWL_STYLE) & WS_VISIBLE);
    dialog.OnOK();
    EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(dialog.m_hWnd, IDC_PROGRESS), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(SettingsDialog, CancelWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SendDlgItemMessageW(dialog.m_hWnd, IDC_SHOW_DATE, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDC_CANCEL, 0);
    // The date box was ticked and the colour left alone, so this covers both a changed value and
    // an untouched default.
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"date")), "<missing>");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"color1")), "<missing>");
}

}  // namespace
