#include "classlib/controls.h"

namespace {
// The text of item `index` of a list, with the list's own length and text messages.
void ItemText(const CWnd& list, UINT lengthMessage, UINT textMessage, int index, CString& text) {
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
