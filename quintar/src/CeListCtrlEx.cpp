/*
 * Turns a list view into a report list that paints its own rows. SetupList sets the styles and the
 * column, either when the window is created or when an existing one is attached. DrawItem then
 * paints a row from the item's state, shortening texts through FitText. The highlight follows the
 * item's focused state and the focus rectangle the keyboard focus, so the focus handlers let the
 * control react first and then repaint the affected rows.
 */
#include "CeListCtrlEx.h"

namespace {
// A notification the list sends for its own rows that its owner is never to see.
constexpr UINT kSwallowedNotification = static_cast<UINT>(-50);
// The whole type mask is cleared because the view types share these bits; a leftover one would
// combine with LVS_REPORT into another view.
constexpr DWORD kStylesRemoved = LVS_TYPEMASK | LVS_SHOWSELALWAYS | LVS_EDITLABELS;
constexpr DWORD kStylesAdded = LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER;
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
}  // namespace

BEGIN_MESSAGE_MAP(CCeListCtrlEx, CListCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_NOTIFY_REFLECT_EX(kSwallowedNotification, &CCeListCtrlEx::OnSwallowedNotify)
END_MESSAGE_MAP()

CCeListCtrlEx::~CCeListCtrlEx() = default;

// A window that already exists when it is attached gets no WM_CREATE any more, so its setup
// happens here.
void CCeListCtrlEx::PreSubclassWindow() {
    SetupList();
    CListCtrl::PreSubclassWindow();
}

int CCeListCtrlEx::OnCreate(LPCREATESTRUCT) {
    // The control has to finish its own creation before it can take a column; -1 stops the
    // creation.
    if (Default() == -1) return -1;
    SetupList();
    return 0;
}

void CCeListCtrlEx::SetupList() {
    ModifyStyle(kStylesRemoved, kStylesAdded);
    InsertColumn(0, L"Column", LVCFMT_LEFT);
    // For the last column this width means the rest of the list, and here the first column is also
    // the last.
    SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

void CCeListCtrlEx::OnLButtonDown(UINT, CPoint) { Default(); }

BOOL CCeListCtrlEx::OnSwallowedNotify(NMHDR*, LRESULT* result) {
    *result = 1;
    // TRUE ends the routing here, so the parent does not receive the notification.
    return TRUE;
}

void CCeListCtrlEx::OnSetFocus(CWnd* lost) {
    Default();
    RepaintAfterFocus(lost);
}

void CCeListCtrlEx::OnKillFocus(CWnd* gets) {
    Default();
    RepaintAfterFocus(gets);
}

void CCeListCtrlEx::RepaintAfterFocus(CWnd* other) {
    // Focus passing between the list and a child window of it leaves the rows as they are.
    if (other && IsChild(other)) return;
    if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT) RepaintSelectedItems();
}

void CCeListCtrlEx::RepaintSelectedItems() {
    auto invalidate = [this](int item) {
        CRect bounds, label;
        GetItemRect(item, bounds, LVIR_BOUNDS);
        GetItemRect(item, label, LVIR_LABEL);
        // Leaves out the check box and icon, which look the same with or without the list's focus.
        bounds.left = label.left;
        ::InvalidateRect(m_hWnd, bounds, FALSE);
    };
    int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused != -1) invalidate(focused);
    if (!(GetStyle() & LVS_SHOWSELALWAYS))
        for (int item = GetNextItem(-1, LVNI_SELECTED); item != -1; item = GetNextItem(item, LVNI_SELECTED)) invalidate(item);
    UpdateWindow();
}

int CCeListCtrlEx::GetTextWidth(CDC* dc, const CString& text) { return dc->GetTextExtent(text, text.GetLength()).cx; }

CString CCeListCtrlEx::FitText(CDC* dc, const CString& text, int width) {
    if (GetTextWidth(dc, text) <= width) return text;
    // With 10-pixel letters, a 15-pixel "..." and a width of 50, six letters (60) are too wide;
    // the loop tries 75, 65 and 55, then returns three letters and the dots at 45.
    for (int n = text.GetLength(); n > 0; --n) {
        CString candidate = text.Left(n) + L"...";
        if (GetTextWidth(dc, candidate) < width) return candidate;
    }
    return CString(L"...");
}

int CCeListCtrlEx::DrawFittedText(CDC* dc, const CString& text, LPRECT rect, UINT format) {
    CString shown = FitText(dc, text, rect->right - rect->left);
    return dc->DrawText(shown, shown.GetLength(), rect, format);
}

void CCeListCtrlEx::DrawItem(LPDRAWITEMSTRUCT draw) {
    CDC* dc = CDC::FromHandle(draw->hDC);
    // Colours and clipping set below are undone by RestoreDC at the end, so they do not leak into
    // the next row.
    const int saved = dc->SaveDC();
    const int item = static_cast<int>(draw->itemID);

    LVITEMW info{};
    info.mask = LVIF_IMAGE | LVIF_STATE;
    info.iItem = item;
    info.stateMask = 0xFFFF;
    GetItem(&info);

    CRect bounds, label, icon;
    GetItemRect(item, bounds, LVIR_BOUNDS);
    GetItemRect(item, label, LVIR_LABEL);
    GetItemRect(item, icon, LVIR_ICON);
    CRect column = bounds;
    CRect highlight = bounds;
    highlight.left = label.left;

    const CString text = GetItemText(item, 0);
    const int offset = 2 * GetTextWidth(dc, CString(L" "));
    const bool focused = (info.state & LVIS_FOCUSED) != 0;

    if (focused) {
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        dc->FillSysColorRect(highlight, COLOR_HIGHLIGHT);
    } else {
        dc->FillSysColorRect(highlight, COLOR_WINDOW);
    }

    // The bounds span all columns; the first is cut to its own width so that a long text cannot
    // run into the second.
    column.right = column.left + GetColumnWidth(0);
    dc->SetClipRect(column);

    if (info.state & LVIS_STATEIMAGEMASK) {
        // State images count from 1 and 0 means none: state bits 0x2000 give 2, which is index 1
        // in the image list.
        const int stateImage = static_cast<int>(((info.state >> 12) & 0xF)) - 1;
        ImageList_Draw(GetImageList(LVSIL_STATE), stateImage, *dc, column.left, column.top, ILD_TRANSPARENT);
    }
    if (HIMAGELIST small = GetImageList(LVSIL_SMALL)) {
        // The overlay bits of the item state sit where ImageList_Draw expects them, so they pass
        // unshifted.
        UINT style = ILD_TRANSPARENT | (info.state & LVIS_OVERLAYMASK) | (focused ? ILD_BLEND50 : 0);
        // An index beyond the list draws nothing.
        if (info.iImage >= 0 && info.iImage < ImageList_GetImageCount(small))
            ImageList_Draw(small, info.iImage, *dc, icon.left, icon.top, style);
    }

    label.left += offset / 2;
    label.right -= offset;
    DrawFittedText(dc, text, label, kTextFlags | DT_NOCLIP);

    // Further columns, each with its own alignment (the integration list has none).
    dc->SetClipRect(bounds);
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH;
    // GetColumn fails past the last column, which ends the loop.
    for (int c = 1; GetColumn(c, &col); ++c) {
        // The position moves on before the empty-text check; otherwise an empty cell would shift
        // the columns after it to the left.
        column.left = column.right;
        column.right = column.left + col.cx;
        CString sub = GetItemText(item, c);
        if (sub.IsEmpty()) continue;
        CRect place = column;
        place.left += offset;
        place.right -= offset;
        UINT align = (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                     : (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                       : DT_LEFT;
        DrawFittedText(dc, sub, place, kTextFlags | align);
    }

    // The highlight stays when the list loses the keyboard focus, but this rectangle goes.
    if (focused && ::GetFocus() == m_hWnd) dc->DrawFocusRect(highlight);
    dc->RestoreDC(saved);
}
