#include "QuintarDlg.h"

#include <wchar.h>

#include <algorithm>

#include "classlib/module.h"
#include "common/help.h"
#include "common/paths.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CPVerdoQuintarDlg, CDialog)
    ON_COMMAND(IDC_APPLY, &CPVerdoQuintarDlg::OnApply)
    ON_COMMAND(IDC_CANCEL_BUTTON, &CPVerdoQuintarDlg::OnCancelButton)
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_INTEGRATIONS, &CPVerdoQuintarDlg::OnItemChanging)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMaskColour = RGB(255, 0, 255);
constexpr DWORD kListStyles = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE;
constexpr UINT kStateImageNotTicked = 1;
constexpr UINT kStateImageTicked = 2;

BOOL IsHighResolution() { return GetSystemMetrics(SM_CXICON) > 32; }

}  // namespace

CPVerdoQuintarDlg::CPVerdoQuintarDlg(CWnd* parent)
    : CDialog(IDD_PVERDOQUINTAR, parent), m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

CPVerdoQuintarDlg::~CPVerdoQuintarDlg() = default;

void CPVerdoQuintarDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_APPLY, m_btnApply);
    DDX_Control(dx, IDC_CANCEL_BUTTON, m_btnCancel);
    DDX_Control(dx, IDC_INTEGRATIONS, m_list);
}

// Every message but the help request is dispatched as it comes: the dialog manager's keyboard
// navigation is not run for this dialog.
BOOL CPVerdoQuintarDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_HELP) return FALSE;
    ShowIntegrationHelp();
    return TRUE;
}

void CPVerdoQuintarDlg::ShowIntegrationHelp() { ShowHelp(CString()); }

void CPVerdoQuintarDlg::ParseSectionList(const CString& value, CSortStringArray& sections) {
    sections.RemoveAll();
    CString rest = value + L";";
    CString token;
    for (int i = 0; i < rest.GetLength(); ++i) {
        if (rest[i] != L';') {
            token += rest[i];
            continue;
        }
        token.Trim();
        if (!token.IsEmpty()) sections.Add(token);
        token.Empty();
    }
    sections.Sort();
    sections.Reverse();
}

void CPVerdoQuintarDlg::ReadSectionList(CSortStringArray& sections) {
    const wchar_t* key = GetOSVersionNumber() >= 5.0f ? L"wm2005" : L"wm2003";
    ParseSectionList(m_settings.GetValue(L"pverdo", key), sections);
}

CString CPVerdoQuintarDlg::ReadDescription(const CString& section) { return m_settings.GetValue(section, L"description"); }
int CPVerdoQuintarDlg::ReadEnabled(const CString& section) { return _wtol(m_settings.GetValue(section, L"enabled")); }
int CPVerdoQuintarDlg::ReadIcon(const CString& section) { return _wtol(m_settings.GetValue(section, L"icon")); }

BOOL CPVerdoQuintarDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    const BOOL high = IsHighResolution();
    const int size = high ? 32 : 16;
    m_btnApply.SetFlat(FALSE, TRUE);
    m_btnApply.SetIcon(high ? IDI_APPLY32 : IDI_APPLY16, size, size);
    m_btnCancel.SetFlat(FALSE, TRUE);
    m_btnCancel.SetIcon(high ? IDI_CANCEL32 : IDI_CANCEL16, size, size);

    m_list.SetExtendedStyle(kListStyles);
    BuildImageList();

    ReadSectionList(m_shownSections);
    for (int i = 0; i < m_shownSections.GetSize(); ++i) {
        const CString& section = m_shownSections[i];
        m_list.InsertItem(i, ReadDescription(section), ReadIcon(section));
        m_list.SetCheck(i, ReadEnabled(section) != 0);
    }
    FitColumn();  // the rows may now need a scroll bar that the first fitting had no need of
    return TRUE;
}

void CPVerdoQuintarDlg::BuildImageList() {
    if (IsHighResolution()) {
        m_imageList.Create(IDB_ENTRY0_32, 32, 1, kMaskColour);
        m_imageList.AddMasked(IDB_ENTRY1_32, kMaskColour);
        m_imageList.AddMasked(IDB_ENTRY2_32, kMaskColour);
    } else {
        m_imageList.Create(IDB_ENTRY0_16, 16, 1, kMaskColour);
        m_imageList.AddMasked(IDB_ENTRY1_16, kMaskColour);
        m_imageList.AddMasked(IDB_ENTRY2_16, kMaskColour);
    }
    m_list.SetImageList(&m_imageList, LVSIL_SMALL);
}

// Selecting an entry (a tap on it) toggles its check box; every other change passes untouched.
// An entry that stays selected is not toggled again: the list confirms the selection of the
// focused entry after the space key toggled it, which would undo the key's toggle.
void CPVerdoQuintarDlg::OnItemChanging(NMHDR* header, LRESULT* result) {
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    *result = 0;
    if (change->uChanged != LVIF_STATE || !(change->uNewState & LVIS_SELECTED)) return;
    if (change->uOldState & LVIS_SELECTED) return;
    const UINT image = m_list.GetItemState(change->iItem, LVIS_STATEIMAGEMASK) >> 12;
    const UINT next = image == kStateImageNotTicked ? kStateImageTicked : kStateImageNotTicked;
    m_list.SetItemState(change->iItem, INDEXTOSTATEIMAGEMASK(next), LVIS_STATEIMAGEMASK);
}

// Each entry's switch goes to the section the entry was read from: pairing the entries with a
// list read again would send every switch to another integration once the list changed.
void CPVerdoQuintarDlg::OnApply() {
    CSettingsAccess settings;
    const int count = m_list.GetItemCount();
    for (int i = 0; i < count && i < m_shownSections.GetSize(); ++i) {
        CString value;
        value.Format(L"%d", m_list.GetCheck(i) ? 1 : 0);
        settings.Write(m_shownSections[i], L"enabled", value);
    }
}

void CPVerdoQuintarDlg::FitColumn() {
    // The one column stays as wide as the list: left at its first width it would bring a
    // scroll bar across a narrower list and end the highlight short of a wider one's edge. A
    // list too low for its rows is about to get its up-and-down scroll bar, which the list
    // does not count yet: the column leaves room for it.
    CRect inside;
    m_list.GetClientRect(inside);
    int columnWidth = inside.Width();
    const int perPage = static_cast<int>(m_list.SendMessage(LVM_GETCOUNTPERPAGE));
    if (!(m_list.GetStyle() & WS_VSCROLL) && perPage < m_list.GetItemCount()) columnWidth -= GetSystemMetrics(SM_CXVSCROLL);
    m_list.SetColumnWidth(0, columnWidth);
}

void CPVerdoQuintarDlg::OnCancelButton() { CDialog::OnOK(); }

// The base fits the dialog to the work area again when it was given another size; that fitting
// comes with a size message of its own, so the width to follow is the client's as it is now,
// not `cx` (which would leave the list wider than the dialog).
void CPVerdoQuintarDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (!m_list.m_hWnd || !m_btnApply.m_hWnd) return;
    CRect client, rect;
    GetClientRect(client);
    m_list.GetWindowRect(rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    if (!m_listDesignHeight) {
        m_listDesignHeight = rect.Height();
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT r;
            ::GetWindowRect(child, &r);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            if (r.top >= rect.bottom) m_designTopsBelowList.emplace_back(child, r.top);
        }
    }
    // What the template puts below the list must stay on the screen: the list is made lower by
    // what would fall below the dialog (down to two rows' height), everything under it moves up.
    int lowest = rect.top + m_listDesignHeight;
    for (const auto& [child, top] : m_designTopsBelowList) {
        RECT r;
        ::GetWindowRect(child, &r);
        lowest = std::max(lowest, top + static_cast<int>(r.bottom - r.top));
    }
    const int rowHeight = IsHighResolution() ? 34 : 17;
    const int shift = std::max(0, std::min(lowest + (IsHighResolution() ? 4 : 2) - client.Height(), m_listDesignHeight - 2 * rowHeight - 4));
    m_list.SetWindowPos(nullptr, 0, 0, client.Width() - (IsHighResolution() ? 36 : 18), m_listDesignHeight - shift,
                        SWP_NOMOVE | SWP_NOZORDER);
    for (const auto& [child, top] : m_designTopsBelowList) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(child, nullptr, r.left, top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FitColumn();
    m_btnApply.SetFocus();
}
