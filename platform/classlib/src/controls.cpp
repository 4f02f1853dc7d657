/*
 * Carries out list, combo box and image list operations by sending the controls their messages or
 * calling the image list functions. The control methods keep no copy of items or text; the control
 * itself holds that state. An image list object instead owns its handle, which it replaces,
 * destroys or gives away.
 */
#include "classlib/controls.h"

#include "classlib/module.h"

CLASSLIB_WIDTH_BEGIN

namespace {
// The text of item `index` of a list, with the list's own length and text messages.
void ItemText(const CWnd& list, UINT lengthMessage, UINT textMessage, int index, CString& text) {
    // The control answers -1 for an index it does not have, and the caller then gets an empty
    // text. Otherwise the length is asked first so that the buffer fits the text.
    int length = static_cast<int>(list.SendMessage(lengthMessage, static_cast<WPARAM>(index)));
    if (length < 0) {
        text.Empty();
        return;
    }
    list.SendMessage(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBufferSetLength(length)));
    text.ReleaseBuffer(length);
}
}  // namespace

void CComboBox::GetLBText(int index, CString& text) const { ItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text); }
void CListBox::GetText(int index, CString& text) const { ItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index, text); }

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
    // The old list is destroyed before loading, so a failed load leaves the object empty rather
    // than with its former images.
    DeleteImageList();
    m_hImageList = ImageList_LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId), cx, grow, mask, IMAGE_BITMAP,
                                        LR_CREATEDIBSECTION);
    return m_hImageList != nullptr;
}

int CImageList::AddMasked(UINT bitmapId, COLORREF mask) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // Without a list to add to, the loaded bitmap still has to be released here.
    if (!bitmap || !m_hImageList) {
        if (bitmap) DeleteObject(bitmap);
        return -1;
    }
    int first = ImageList_AddMasked(m_hImageList, bitmap, mask);
    // The image list keeps its own copy of the pixels, so the bitmap is deleted whether or not
    // adding worked. The result is the index of the first new image, or -1.
    DeleteObject(bitmap);
    return first;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    BOOL destroyed = ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return destroyed;
}

// Ownership passes to the caller: with the handle cleared, a later DeleteImageList does nothing.
HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

int CListCtrl::InsertItem(UINT mask, int item, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data) {
    LVITEM info{};
    // The list reads only the fields that the mask names, so an argument without its mask bit has
    // no effect.
    info.mask = mask;
    info.iItem = item;
    info.pszText = const_cast<LPTSTR>(text);
    info.state = state;
    info.stateMask = stateMask;
    info.iImage = image;
    info.lParam = data;
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&info)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    // The list answers with the length it copied; a full buffer may mean a longer text.
    CString text;
    // A 300-character text fills the first buffer with 255 characters, which is not below 255, so
    // the size doubles to 512; then 300 is below 511 and the text is returned. A text of exactly
    // 255 also takes a second pass.
    for (int size = 256;; size *= 2) {
        LVITEM info{};
        info.iSubItem = subItem;
        info.cchTextMax = size;
        info.pszText = text.GetBufferSetLength(size);
        int length = static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
        text.ReleaseBuffer(length);
        if (length < size - 1) return text;
    }
}

// Only the bits in the mask change. An item of -1 applies the change to all items of the list.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEM info{};
    info.state = state;
    info.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    LVITEM info{};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&info)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    LVITEM info{};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    // A failed query also gives 0, so callers cannot tell it from an item whose stored data is 0.
    return GetItem(&info) ? static_cast<DWORD_PTR>(info.lParam) : 0;
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format) {
    LVCOLUMN info{};
    info.mask = LVCF_FMT | LVCF_TEXT;
    info.fmt = format;
    info.pszText = const_cast<LPTSTR>(heading);
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Drawing is taken over here when the parent's owner-draw message is reflected; returning TRUE
    // keeps the parent from seeing it. Other notifications go to the base.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

CLASSLIB_WIDTH_END
