/*
 * Reads and taps a list view through a RemoteBuffer, memory in the list's own process that its
 * messages can use. Each request is written there with Put, the message is sent with the remote
 * address, and the answer is fetched with Get. If the buffer cannot be had, reading gives an empty
 * list and tapping gives false.
 */
#include "uiauto/list_view.h"

#include <commctrl.h>

#include "remote_buffer.h"

namespace uiauto {
namespace {

constexpr int kTextChars = 512;

}  // namespace

std::vector<ListViewEntry> ReadListView(HWND list) {
    std::vector<ListViewEntry> entries;
    // One block holds the LVITEMW at offset 0 and the text buffer right behind it.
    RemoteBuffer remote(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
    if (!remote.ok()) return entries;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMW item{};
        item.iSubItem = 0;
        item.cchTextMax = kTextChars;
        // Has to be an address in the list's process, since the list writes the text through it.
        item.pszText = reinterpret_cast<LPWSTR>(remote.at(sizeof(LVITEMW)));
        remote.Put(0, &item, sizeof item);
        LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.at(0)));
        // The returned length leaves out the terminator; an entry without text stays "".
        std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
        if (length > 0) remote.Get(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
        UINT state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK | LVIS_SELECTED));
        // The state image index sits in bits 12 to 15: 0x2000 >> 12 is 2, ticked.
        entries.push_back({text, static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12), (state & LVIS_SELECTED) != 0});
    }
    return entries;
}

bool TapListViewEntry(HWND list, int index) {
    RemoteBuffer remote(list, sizeof(RECT));
    if (!remote.ok()) return false;
    // The message reads the wanted part from the left field and then overwrites the whole
    // rectangle, so this must be put there before sending.
    RECT rect{LVIR_LABEL, 0, 0, 0};
    remote.Put(0, &rect, sizeof rect);
    if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.at(0)))) return false;
    remote.Get(0, &rect, sizeof rect);
    // Just inside the label's left edge, at half its height: top 20 and bottom 36 give 28.
    LPARAM at = MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2);
    // Sent, not posted: the list tracks the pen inside its button-down handling until the up.
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    return true;
}

}  // namespace uiauto
