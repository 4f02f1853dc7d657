// The integration settings dialog and its check list made in the test process: the section list
// read for the system's version and ordered, the entries filled from their sections, check boxes
// toggled by a tap and by the space key, what "Применить" writes, help, a wider screen, and how
// rows are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QuintarDlg.h"
#include "device/system.h"
#include "helptest/help_page.h"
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

TEST_F(Integrations, HelpShowsTheHelpPageAtItsTopAndOnlyHelpIsTakenBeforeDispatch) {
    helptest::HelpPage page;  // no page yet
    Open();
    MSG help{dialog->m_hWnd, WM_HELP, 0, 0};
    EXPECT_TRUE(dialog->PreTranslateMessage(&help)) << "without the page: taken, nothing shown";
    page.Write("<html><body>Справка</body></html>");
    EXPECT_TRUE(dialog->PreTranslateMessage(&help));
    // Its window open, so that the page can close it when the test ends.
    EXPECT_EQ(page.WaitForViewers(1, 1), std::vector<std::string>{"file:\\windows\\pverdo.htm"});
    EXPECT_EQ(helptest::HelpPage::Viewers().size(), 1u) << "only the request with the page started a viewer";

    // Everything else goes to its window as it comes (no dialog keyboard navigation).
    for (MSG other : {MSG{List(), WM_KEYDOWN, VK_TAB, 0}, MSG{List(), WM_KEYDOWN, VK_RETURN, 0},
                      MSG{List(), WM_CHAR, L' ', 0}, MSG{dialog->m_hWnd, WM_COMMAND, IDC_APPLY, 0}}) {
        SCOPED_TRACE(std::to_string(other.message) + "/" + std::to_string(other.wParam));
        EXPECT_FALSE(dialog->PreTranslateMessage(&other));
    }
}

// The screen turned (the system tells its windows of the new work area) or the dialog given a
// size of someone else's: the dialog fills the work area and the list follows its width.
TEST_F(Integrations, TheListFollowsTheDialogsWidthAndLeavesRoomBelowWhenTheScreenTurns) {
    profile.SetVersion(L"5.0");
    // Opened on its side, the list gets its rows after it was first fitted.
    profile.SetOrientation(L"landscape");
    Open();
    EXPECT_FALSE(GetWindowLongW(List(), GWL_STYLE) & WS_HSCROLL) << "opened on a screen on its side";
    dialog->DestroyWindow();
    profile.SetOrientation(L"portrait");
    Open();
    const int margin = GetSystemMetrics(SM_CXICON) > 32 ? 36 : 18;
    CRect before;
    GetWindowRect(List(), before);
    const struct {
        const wchar_t* orientation;
        int strayWidth;  // 0: the system's setting-change message
    } cases[] = {{L"landscape", 0}, {L"portrait", 0}, {L"landscape", 0}, {L"landscape", 200}, {L"portrait", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.orientation) + " " + std::to_string(c.strayWidth));
        profile.SetOrientation(c.orientation);
        if (c.strayWidth) dialog->SetWindowPos(nullptr, 0, 0, c.strayWidth, 200, SWP_NOMOVE | SWP_NOZORDER);
        else dialog->SendMessage(WM_SETTINGCHANGE, 0, 0);
        CRect window, client, list;
        dialog->GetWindowRect(window);
        dialog->GetClientRect(client);
        GetWindowRect(List(), list);
        const RECT area = DevGetWorkArea();
        EXPECT_TRUE(EqualRect(window, &area)) << "the dialog fills the work area";
        EXPECT_EQ(list.Width(), client.Width() - margin);
        EXPECT_EQ(std::make_pair(list.left, list.top), std::make_pair(before.left, before.top)) << "the place stays";
        // The height stays where the screen has room for what lies below the list; a screen on
        // its side has not, and the list gives up height so that the notes stay on it.
        if (std::wstring(c.orientation) == L"portrait") EXPECT_EQ(list.Height(), before.Height()) << "the height stays";
        else EXPECT_LT(list.Height(), before.Height());
        EXPECT_FALSE(GetWindowLongW(List(), GWL_STYLE) & WS_HSCROLL) << "the rows fit the list's width";
        {
            CRect inside;
            GetClientRect(List(), inside);
            EXPECT_LE(ListView_GetColumnWidth(List(), 0), inside.Width()) << "the column fits the list";
        }
        CRect listInDialog = list;
        MapWindowPoints(nullptr, dialog->m_hWnd, reinterpret_cast<POINT*>(&listInDialog), 2);
        for (HWND child = GetWindow(dialog->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            CRect r;
            GetWindowRect(child, r);
            MapWindowPoints(nullptr, dialog->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_LE(r.bottom, client.bottom) << "control " << GetDlgCtrlID(child) << " inside the dialog";
            if (child != List()) EXPECT_TRUE(r.top >= listInDialog.bottom || r.bottom <= listInDialog.top) << "clear of the list";
        }
        EXPECT_EQ(GetFocus(), dialog->m_btnApply.m_hWnd);
    }
}

// A row drawn by the list into a picture of its own (a memory bitmap first filled with a colour
// the list never uses), read back pixel by pixel.
class RowPicture {
public:
    static constexpr COLORREF kUntouched = RGB(1, 2, 3);
    RowPicture(CCeListCtrlEx& list, int item) {
        // The row may run past the list's right edge (its column keeps the width it was given).
        CRect client, bounds;
        list.GetClientRect(client);
        list.GetItemRect(item, bounds, LVIR_BOUNDS);
        size_ = CRect(0, 0, std::max(client.right, bounds.right), std::max(client.bottom, bounds.bottom));
        HDC screen = GetDC(list.m_hWnd);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, size_.Width(), size_.Height());
        ReleaseDC(list.m_hWnd, screen);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        oldFont_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(list.SendMessage(WM_GETFONT)));
        HBRUSH fill = CreateSolidBrush(kUntouched);
        FillRect(dc_, size_, fill);
        DeleteObject(fill);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTVIEW;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(list.m_hWnd));
        draw.itemID = static_cast<UINT>(item);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hwndItem = list.m_hWnd;
        draw.hDC = dc_;
        list.GetItemRect(item, &draw.rcItem, LVIR_BOUNDS);
        list.DrawItem(&draw);
    }
    ~RowPicture() {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // Whether every pixel of the rectangle is `colour`.
    bool All(const RECT& r, COLORREF colour) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) != colour) return false;
        return true;
    }
    bool Any(const RECT& r, COLORREF colour) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) == colour) return true;
        return false;
    }

private:
    CRect size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr, oldFont_ = nullptr;
};

TEST_F(Integrations, ARowIsDrawnWithItsCheckBoxIconTextAndHighlight) {
    profile.SetVersion(L"5.0");
    Open();
    CCeListCtrlEx& list = dialog->m_list;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
    // Entry 2 ("Первая") is ticked and has image 2; entry 1 has no state image; entry 0's image
    // is beyond the image list.
    list.SetItemState(1, 0, LVIS_STATEIMAGEMASK);
    LVITEMW beyond{};
    beyond.mask = LVIF_IMAGE;
    beyond.iItem = 0;
    beyond.iImage = 7;
    ListView_SetItem(List(), &beyond);

    const struct {
        int item;
        bool focused, listHasFocus;
        bool checkBox, icon;
    } cases[] = {
        {2, false, false, true, true},
        {2, true, false, true, true},
        {2, true, true, true, true},
        {1, false, false, false, true},  // no state image: no check box
        {0, true, true, true, false},    // an image beyond the list: none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + (c.focused ? " focused" : "") + (c.listHasFocus ? " in focus" : ""));
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_FOCUSED | LVIS_SELECTED);
        if (c.focused) list.SetItemState(c.item, LVIS_FOCUSED, LVIS_FOCUSED);
        if (c.listHasFocus) list.SetFocus();
        else dialog->m_btnApply.SetFocus();
        ASSERT_EQ(GetFocus() == List(), c.listHasFocus);

        CRect bounds, label, icon;
        list.GetItemRect(c.item, bounds, LVIR_BOUNDS);
        list.GetItemRect(c.item, label, LVIR_LABEL);
        list.GetItemRect(c.item, icon, LVIR_ICON);
        RowPicture row(list, c.item);
        const CRect checkBox(bounds.left, bounds.top, icon.left, bounds.bottom);
        EXPECT_EQ(!row.All(checkBox, RowPicture::kUntouched), c.checkBox) << "check box";
        EXPECT_EQ(!row.All(icon, RowPicture::kUntouched), c.icon) << "icon";
        EXPECT_FALSE(row.Any(checkBox, highlight)) << "the check box keeps its own colours";

        // The highlight runs from the text to the right edge; its inside, right of the text.
        const CRect inside(bounds.right - 8, label.top + 2, bounds.right - 2, label.bottom - 2);
        EXPECT_TRUE(row.All(inside, c.focused ? highlight : window));
        // The focus rectangle (dotted, on the highlight's border) only while the list has the focus.
        const CRect border(label.left, label.top, bounds.right, label.top + 1);
        EXPECT_EQ(row.All(border, c.focused ? highlight : window), !(c.focused && c.listHasFocus)) << "focus rectangle";
    }
}

TEST(FittedText, ATextTooWideIsCutWithDotsToItsLongestBeginningThatFits) {
    HDC screen = GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    const CString text = L"Перевод страниц обозревателя";
    const int whole = CCeListCtrlEx::GetTextWidth(dc, text);
    const int dots = CCeListCtrlEx::GetTextWidth(dc, CString(L"..."));
    const struct {
        int width;
        bool cut;
    } cases[] = {{whole + 20, false}, {whole, false}, {whole - 1, true}, {whole / 2, true}, {dots + 1, true}, {dots, true}, {1, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const CString shown = CCeListCtrlEx::FitText(dc, text, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, text);
            continue;
        }
        ASSERT_EQ(shown.Right(3), CString(L"..."));
        const int kept = shown.GetLength() - 3;
        EXPECT_EQ(shown.Left(kept), text.Left(kept));
        if (kept > 0) {
            EXPECT_LT(CCeListCtrlEx::GetTextWidth(dc, shown), c.width);
        }
        // One character more would not be narrower (or "..." alone is all there is).
        if (kept < text.GetLength()) {
            EXPECT_GE(CCeListCtrlEx::GetTextWidth(dc, text.Left(kept + 1) + L"..."), c.width);
        }
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
}

}  // namespace
