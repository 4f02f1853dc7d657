// The integration settings dialog and its check list made in the test process: the section list
// read for the system's version and ordered, the entries filled from their sections, check boxes
// toggled by a tap and by the space key, what "Применить" writes, help, and how rows are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuintarDlg.h"
#include "resource.h"
#include "testsupport/modal_responder.h"
#include "testsupport/device_profile.h"
#include "uiauto/ui_driver.h"

namespace {

using uiauto::Narrow;

std::vector<std::wstring> Parsed(const wchar_t* value) {
    CSortStringArray sections;
    CPVerdoQuintarDlg::ParseSectionList(value, sections);
    std::vector<std::wstring> names;
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) names.push_back(sections[i].GetString());
    return names;
}

TEST(SectionList, NamesAreSplitTrimmedAndOrderedDescending) {
    const struct {
        const wchar_t* value;
        std::vector<std::wstring> names;
    } cases[] = {
        {L" b ;A;  c ;", {L"c", L"b", L"A"}},
        {L"b;A;c", {L"c", L"b", L"A"}},      // the last name without its ';'
        {L";;", {}},
        {L"", {}},
        {L"  ;x; ;", {L"x"}},
        {L"a;A", {L"A", L"a"}},              // equal but for case: kept by the sort, then reversed
        {L"B;a;A;b", {L"b", L"B", L"A", L"a"}},
        {L"postlet;browsix;quillink;", {L"quillink", L"postlet", L"browsix"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.value));
        EXPECT_EQ(Parsed(c.value), c.names);
    }
}

// Sections of the test's own, so that no integration of the device is switched.
class Integrations : public testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* key : {L"wm2003", L"wm2005"}) saved.push_back(settings.GetValue(L"pverdo", key));
        Section(L"qtest_a", L"Первая", L"1", L"2");
        Section(L"qtest_b", L"Вторая", L"0", L"1");
        Section(L"qtest_c", L"", L"", L"");
        settings.Write(L"pverdo", L"wm2003", L"qtest_a;qtest_b;");
        settings.Write(L"pverdo", L"wm2005", L"qtest_b; qtest_c ;qtest_a;");
    }
    void TearDown() override {
        Close();
        settings.Write(L"pverdo", L"wm2003", saved[0]);
        settings.Write(L"pverdo", L"wm2005", saved[1]);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\qtest_a");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\qtest_b");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\qtest_c");
    }
    // "" leaves the value out.
    void Section(const wchar_t* name, const wchar_t* description, const wchar_t* enabled, const wchar_t* icon) {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\") + name).c_str());
        if (*description) settings.Write(name, L"description", description);
        if (*enabled) settings.Write(name, L"enabled", enabled);
        if (*icon) settings.Write(name, L"icon", icon);
    }
    void Open() {
        dialog = std::make_unique<CPVerdoQuintarDlg>();
        ASSERT_TRUE(dialog->Create(IDD_PVERDOQUINTAR));
        dialog->ShowWindow(SW_SHOW);
        dialog->UpdateWindow();
    }
    void Close() {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
    }
    HWND List() const { return dialog->m_list.m_hWnd; }
    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> texts;
        for (int i = 0; i < dialog->m_list.GetItemCount(); ++i) texts.push_back(dialog->m_list.GetItemText(i, 0).GetString());
        return texts;
    }
    std::vector<int> Checks() const {
        std::vector<int> checks;
        for (int i = 0; i < dialog->m_list.GetItemCount(); ++i) checks.push_back(dialog->m_list.GetCheck(i));
        return checks;
    }
    std::vector<int> Images() const {
        std::vector<int> images;
        for (int i = 0; i < dialog->m_list.GetItemCount(); ++i) {
            LVITEMW item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            dialog->m_list.GetItem(&item);
            images.push_back(item.iImage);
        }
        return images;
    }
    // A tap on the entry's text, as the pen gives it.
    void Tap(int item) {
        RECT label;
        dialog->m_list.GetItemRect(item, &label, LVIR_LABEL);
        LPARAM at = MAKELPARAM(label.left + 4, (label.top + label.bottom) / 2);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(List(), WM_LBUTTONUP, 0, at);
    }
    void Press(int id) { SendMessageW(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::wstring Enabled(const wchar_t* section) { return settings.GetValue(section, L"enabled").GetString(); }

    CSettingsAccess settings;
    std::vector<CString> saved;
    testsupport::ScopedDeviceProfile profile;
    testsupport::AllowUnansweredDialogs dialogItself;
    std::unique_ptr<CPVerdoQuintarDlg> dialog;
};

TEST_F(Integrations, TheListOfTheSystemsVersionIsShownWithItsSectionsValues) {
    const struct {
        const wchar_t* version;
        std::vector<std::wstring> texts;
        std::vector<int> checks, images;
    } cases[] = {
        {L"4.20", {L"Вторая", L"Первая"}, {0, 1}, {1, 2}},
        {L"5.0", {L"", L"Вторая", L"Первая"}, {0, 0, 1}, {0, 1, 2}},  // qtest_c has no values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.version));
        profile.SetVersion(c.version);
        Open();
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Checks(), c.checks);
        EXPECT_EQ(Images(), c.images);
        EXPECT_EQ(dialog->m_list.GetNextItem(-1, LVNI_SELECTED), -1) << "filling selects nothing";
        Close();
    }
}

TEST_F(Integrations, ATapTogglesTheEntryAndSpaceTogglesTheSelectedOne) {
    profile.SetVersion(L"5.0");
    Open();
    ASSERT_EQ(Checks(), (std::vector<int>{0, 0, 1}));
    Tap(0);  // neither ticked nor selected: ticked and selected
    EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(dialog->m_list.GetNextItem(-1, LVNI_SELECTED), 0);
    Tap(2);  // another entry: that one toggles
    EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0}));
    Tap(1);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 0}));
    dialog->m_list.SetFocus();
    SendMessageW(List(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(List(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0})) << "the space key toggles the selected entry";
}

TEST_F(Integrations, ApplyWritesEachSwitchToItsOwnSectionAndStaysOpen) {
    profile.SetVersion(L"5.0");
    Open();
    Tap(0);  // qtest_c on
    Tap(2);  // qtest_a off
    Press(IDC_APPLY);
    EXPECT_EQ(Enabled(L"qtest_c"), L"1");
    EXPECT_EQ(Enabled(L"qtest_b"), L"0");
    EXPECT_EQ(Enabled(L"qtest_a"), L"0");
    EXPECT_TRUE(IsWindow(dialog->m_hWnd));

    // The list changed meanwhile (a section added in front): the entries shown still go to
    // their own sections.
    settings.Write(L"pverdo", L"wm2005", L"qtest_b;qtest_c;qtest_a;qtest_z;");
    Tap(1);  // qtest_b on
    Press(IDC_APPLY);
    EXPECT_EQ(Enabled(L"qtest_c"), L"1");
    EXPECT_EQ(Enabled(L"qtest_b"), L"1");
    EXPECT_EQ(Enabled(L"qtest_a"), L"0");
    EXPECT_EQ(Enabled(L"qtest_z"), L"");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\qtest_z");

    Tap(1);
    Press(IDC_CANCEL_BUTTON);  // ends the dialog, writes nothing
    EXPECT_EQ(Enabled(L"qtest_b"), L"1");
}

TEST_F(Integrations, AnEmptyListShowsNothingAndWritesNothing) {
    profile.SetVersion(L"5.0");
    settings.Write(L"pverdo", L"wm2005", L";;");
    Open();
    EXPECT_EQ(dialog->m_list.GetItemCount(), 0);
    Press(IDC_APPLY);
    EXPECT_EQ(Enabled(L"qtest_a"), L"1");
    EXPECT_EQ(Enabled(L"qtest_b"), L"0");
}

}  // namespace
