// The settings dialog made in the test process, against the gateway with stand-in directions:
// what it selects from the stored settings, what "ОК" and "Отмена" store, and its boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TunedeskDlg.h"
#include "common/settings_access.h"
#include "gatewaytest/device.h"
#include "resource.h"
#include "testsupport/modal_responder.h"
#include "uiauto/ui_driver.h"

namespace {

using gatewaytest::Direction;
using gatewaytest::Subject;
using uiauto::Narrow;

constexpr DWORD kER = 0x00020001, kGR = 0x00020004, kFR = 0x00020003;

// A subject; every subject but the general one has a dictionary.
Subject Named(const wchar_t* key, const wchar_t* name, const wchar_t* dictionary) {
    return {key, name, *dictionary ? std::vector<std::wstring>{dictionary} : std::vector<std::wstring>{}};
}

// Three directions: the first with three subjects, the others with one each. The gateway reads
// them when it is loaded: the dialog, made by Open, is the first to load it.
class Settings : public testing::Test {
protected:
    void SetUp() override {
        device.Add({L"er", kER, L"ER", {Named(L"general", L"Общая", L""), Named(L"tech", L"Техника", L"tech"),
                                        Named(L"med", L"Медицина", L"med")}});
        device.Add({L"fr", kFR, L"FR", {Named(L"general", L"Общая лексика", L"")}});
        device.Add({L"gr", kGR, L"GR", {Named(L"general", L"Всё", L"")}});
        settings.Read(L"pverdo", L"direction", savedDirection);
        settings.Read(L"pverdo", L"thematic", savedSubject);
    }
    void TearDown() override {
        Close();
        settings.Write(L"pverdo", L"direction", savedDirection);
        settings.Write(L"pverdo", L"thematic", savedSubject);
    }

    void Store(const wchar_t* direction, const wchar_t* subject) {
        settings.Write(L"pverdo", L"direction", direction);
        settings.Write(L"pverdo", L"thematic", subject);
    }
    void Open() {
        dialog = std::make_unique<CtunedeskDlg>();
        ASSERT_TRUE(dialog->Create(IDD_TUNEDESK));
        dialog->ShowWindow(SW_HIDE);
    }
    // The dialog goes, and with it the gateway; a quit message it posted is taken away.
    void Close() {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    HWND Window() const { return dialog->m_hWnd; }
    std::vector<std::wstring> Directions() const { return uiauto::ReadEntries(Window(), IDC_DIRECTIONS); }
    std::vector<std::wstring> Subjects() const { return uiauto::ReadEntries(Window(), IDC_SUBJECTS); }
    int DirectionSelected() const { return static_cast<int>(SendDlgItemMessageW(Window(), IDC_DIRECTIONS, CB_GETCURSEL, 0, 0)); }
    int SubjectSelected() const { return static_cast<int>(SendDlgItemMessageW(Window(), IDC_SUBJECTS, LB_GETCURSEL, 0, 0)); }

    // What a user's choice in the list does: the selection, then the list's notification (sent:
    // the dialog runs on this thread).
    void ChooseDirection(int index) {
        HWND combo = GetDlgItem(Window(), IDC_DIRECTIONS);
        SendMessageW(combo, CB_SETCURSEL, index, 0);
        SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDC_DIRECTIONS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    void ChooseSubject(int index) { SendDlgItemMessageW(Window(), IDC_SUBJECTS, LB_SETCURSEL, index, 0); }
    void Press(int id) { SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    CString Stored(const wchar_t* key) {
        CString value;
        settings.Read(L"pverdo", key, value);
        return value;
    }

    gatewaytest::GatewayDevice device;
    CSettingsAccess settings;
    CString savedDirection, savedSubject;
    testsupport::AllowUnansweredDialogs dialogItself;
    testsupport::ModalResponder responder;
    std::unique_ptr<CtunedeskDlg> dialog;
};

TEST_F(Settings, ListsTheDirectionsInTheGatewaysOrder) {
    Store(L"0", L"0");
    Open();
    EXPECT_EQ(Directions(), (std::vector<std::wstring>{L"er", L"fr", L"gr"}));
    EXPECT_EQ(Subjects(), (std::vector<std::wstring>{L"Общая", L"Медицина", L"Техника"}));
}

struct StoredCase {
    const wchar_t* direction;
    const wchar_t* subject;
    int directionShown;   // -1: none
    int subjectShown;     // -1: none
    size_t subjects;
    bool errorBox;
};

TEST_F(Settings, TheStoredDirectionAndSubjectAreSelected) {
    const StoredCase cases[] = {
        {L"0", L"2", 0, 2, 3, false},
        {L"0", L"5", 0, 0, 3, false},    // beyond the subjects: the first
        {L"2", L"1", 2, 0, 1, false},
        {L"1", L"-1", 1, -1, 1, false},  // a negative subject: none
        {L"3", L"0", -1, -1, 0, true},   // beyond the directions: none, and "Ошибка"
        {L"-1", L"0", -1, -1, 0, true},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(Narrow(c.direction) + "/" + Narrow(c.subject));
        Store(c.direction, c.subject);
        if (c.errorBox) responder.Press(IDOK);
        Open();
        EXPECT_EQ(DirectionSelected(), c.directionShown);
        EXPECT_EQ(SubjectSelected(), c.subjectShown);
        EXPECT_EQ(Subjects().size(), c.subjects);
        if (c.errorBox) {
            ASSERT_TRUE(responder.WaitSeen(1));
            uiauto::DialogSnapshot box = responder.Seen().back();
            EXPECT_EQ(box.text, L"Ошибка");
            EXPECT_EQ(box.icon, uiauto::BoxIcon::Exclamation);
        }
        Close();
    }
}

TEST_F(Settings, ChangingTheDirectionListsItsSubjectsFromTheFirst) {
    Store(L"2", L"0");
    Open();
    ChooseDirection(0);
    EXPECT_EQ(Subjects(), (std::vector<std::wstring>{L"Общая", L"Медицина", L"Техника"}));
    EXPECT_EQ(SubjectSelected(), 0);
    Store(L"0", L"2");  // whatever is stored
    ChooseDirection(1);
    ChooseDirection(0);
    EXPECT_EQ(SubjectSelected(), 0);
}

TEST_F(Settings, OkStoresTheChosenDirectionAndSubjectAndCancelNothing) {
    Store(L"0", L"0");
    Open();
    ChooseDirection(2);
    Press(IDC_CANCEL_BUTTON);
    EXPECT_EQ(Stored(L"direction"), CString(L"0"));
    EXPECT_EQ(Stored(L"thematic"), CString(L"0"));
    Close();

    Open();
    ChooseDirection(0);
    ChooseSubject(2);
    Press(IDC_SAVE);
    EXPECT_EQ(Stored(L"direction"), CString(L"0"));
    EXPECT_EQ(Stored(L"thematic"), CString(L"2"));
    Close();

    Open();
    ChooseDirection(2);
    Press(IDC_SAVE);
    EXPECT_EQ(Stored(L"direction"), CString(L"2"));
    EXPECT_EQ(Stored(L"thematic"), CString(L"0"));
}

// The entry's place is the direction: of two directions with the same name, the one chosen is
// stored (a lookup by name would store the first).
TEST_F(Settings, OfTwoDirectionsWithOneNameTheChosenOneIsStored) {
    for (const wchar_t* key : {L"fr", L"gr"})
        RegSetKeyValueW(HKEY_CURRENT_USER, (std::wstring(gatewaytest::kSuiteKey) + L"\\Directions\\" + key).c_str(), L"Name",
                        REG_SZ, L"Одно имя", sizeof(L"Одно имя"));
    Store(L"0", L"0");
    Open();
    ASSERT_EQ(Directions(), (std::vector<std::wstring>{L"er", L"Одно имя", L"Одно имя"}));
    ChooseDirection(2);
    EXPECT_EQ(dialog->GetSelectedDirection(), 2);
    Press(IDC_SAVE);
    EXPECT_EQ(Stored(L"direction"), CString(L"2"));
}

// With no direction chosen, "ОК" keeps what was stored: -1 would leave every program of the
// suite without a direction.
TEST_F(Settings, OkWithoutADirectionKeepsTheStoredSettings) {
    Store(L"7", L"1");
    responder.Press(IDOK);
    Open();
    ASSERT_TRUE(responder.WaitSeen(1));
    Press(IDC_SAVE);
    EXPECT_EQ(Stored(L"direction"), CString(L"7"));
    EXPECT_EQ(Stored(L"thematic"), CString(L"1"));
}

// The quit message posted after "Словари не найдены." ends the program; the box "Ошибка" that
// follows it in the start ends at once with it, unseen.
TEST_F(Settings, WithoutDirectionsItSaysSoAndEnds) {
    device.RemoveDirections();
    Store(L"0", L"0");
    responder.Press(IDOK);
    Open();
    ASSERT_TRUE(responder.WaitSeen(1));
    uiauto::DialogSnapshot box = responder.Seen()[0];
    EXPECT_EQ(box.text, L"Словари не найдены.");
    EXPECT_EQ(box.icon, uiauto::BoxIcon::Exclamation);
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program ends after its start";
    EXPECT_TRUE(Directions().empty());
}

// A direction whose loading runs out of memory: the user is told so, and no subject is listed.
TEST_F(Settings, ADirectionThatRunsOutOfMemoryLoadingSaysSo) {
    Store(L"0", L"0");
    SetEnvironmentVariableW(L"GATEWAY_FAKE_FACTORY", L"throw");
    responder.Press(IDOK);
    Open();
    SetEnvironmentVariableW(L"GATEWAY_FAKE_FACTORY", nullptr);
    ASSERT_TRUE(responder.WaitSeen(1));
    uiauto::DialogSnapshot box = responder.Seen()[0];
    EXPECT_EQ(Narrow(box.text), "Недостаточно свободной памяти для выполнения данной операции.");
    EXPECT_EQ(box.icon, uiauto::BoxIcon::Error);
    EXPECT_TRUE(Subjects().empty());
}

TEST_F(Settings, TheDialogKeepsItsSizeWithoutTheTitleBarOk) {
    Store(L"0", L"0");
    Open();
    EXPECT_FALSE(GetWindowLongW(Window(), GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
    RECT window{}, work = DevGetWorkArea();
    GetWindowRect(Window(), &window);
    EXPECT_LT(window.right - window.left, work.right - work.left) << "not fitted to the work area";
    EXPECT_NE(dialog->m_btnOK.GetIcon(), nullptr);
    EXPECT_NE(dialog->m_btnCancel.GetIcon(), nullptr);
}

}  // namespace
