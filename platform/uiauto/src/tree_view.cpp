/*
 * Reads a tree view of another process into a flat list and works its items with posted mouse and
 * key messages. A structure is filled here, put into a RemoteBuffer, named to the tree by its
 * address there, and copied back with the answer. It crosses in this process's layout, so both
 * processes need the same pointer size. Callers take an item handle from the list and pass it to
 * the tap functions.
 */
#include "uiauto/tree_view.h"

#include "remote_buffer.h"

namespace uiauto {
namespace {

constexpr int kTextChars = 512;

// Siblings are walked in a loop and children by recursion, so a parent stands directly before its
// descendants. The one buffer holds the TVITEMW at offset 0 and the text behind it; the recursion
// may reuse it because the entry is stored first.
void ReadItems(HWND tree, RemoteBuffer& remote, HTREEITEM item, int level, std::vector<TreeViewEntry>& entries) {
    for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        TVITEMW get{};
        get.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE;
        get.hItem = item;
        get.stateMask = TVIS_STATEIMAGEMASK | TVIS_SELECTED;
        get.pszText = reinterpret_cast<LPWSTR>(remote.at(sizeof(TVITEMW)));
        get.cchTextMax = kTextChars;
        // Without this, an item whose text does not arrive would show the previous item's.
        remote.Put(sizeof(TVITEMW), L"", sizeof(wchar_t));
        remote.Put(0, &get, sizeof get);
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.at(0)));
        remote.Get(0, &get, sizeof get);
        wchar_t text[kTextChars] = {};
        // One character less than the array, so its last zero still ends the text.
        remote.Get(sizeof(TVITEMW), text, sizeof text - sizeof(wchar_t));
        TreeViewEntry entry;
        entry.item = item;
        entry.text = text;
        entry.level = level;
        // Bits 12 to 15 are the state image's index: 0x2000 gives 2, and 0 means no state image.
        entry.checkState = static_cast<int>((get.state & TVIS_STATEIMAGEMASK) >> 12);
        entry.selected = (get.state & TVIS_SELECTED) != 0;
        entries.push_back(entry);
        HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        ReadItems(tree, remote, child, level + 1, entries);
    }
}

// The tree's answer to a hit test at a point of its client area.
bool HitTest(HWND tree, RemoteBuffer& remote, POINT point, HTREEITEM& item, UINT& flags) {
    TVHITTESTINFO hit{};
    hit.pt = point;
    if (!remote.Put(0, &hit, sizeof hit)) return false;
    item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(remote.at(0))));
    remote.Get(0, &hit, sizeof hit);
    flags = hit.flags;
    return true;
}

void Tap(HWND tree, POINT point) {
    POINT screen = point;
    ClientToScreen(tree, &screen);
    SetCursorPos(screen.x, screen.y);
    LPARAM at = MAKELPARAM(point.x, point.y);
    // Posted, so the caller is not held while the tree handles the press and waits for the
    // release.
    PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tree, WM_LBUTTONUP, 0, at);
}

// A point of the item: the middle of its text, or (`checkBox`) of its check box, found by asking
// the tree along the item's row leftwards from its text.
bool PointOf(HWND tree, HTREEITEM item, bool checkBox, POINT& point) {
    RemoteBuffer remote(tree, sizeof(RECT) + sizeof(TVHITTESTINFO));
    if (!remote.ok()) return false;
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = item;
    // TVM_GETITEMRECT takes the item's handle from the first bytes of the RECT it then fills.
    remote.Put(0, &rect, sizeof rect);
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote.at(0)))) return false;
    remote.Get(0, &rect, sizeof rect);
    // Just inside the text's left edge: left 40, top 20, bottom 36 give (44, 28).
    point = {rect.left + 4, (rect.top + rect.bottom) / 2};
    if (!checkBox) return true;
    // One pixel and one hit test at a time; an item without a state image runs down to x = 0 and
    // fails.
    for (int x = rect.left - 1; x >= 0; --x) {
        HTREEITEM found = nullptr;
        UINT flags = 0;
        if (!HitTest(tree, remote, {x, point.y}, found, flags)) return false;
        if (found == item && (flags & TVHT_ONITEMSTATEICON)) {
            point.x = x - 4;  // inside the box, not on its edge
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<TreeViewEntry> ReadTreeView(HWND tree) {
    std::vector<TreeViewEntry> entries;
    RemoteBuffer remote(tree, sizeof(TVITEMW) + kTextChars * sizeof(wchar_t));
    if (!remote.ok()) return entries;
    HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    ReadItems(tree, remote, root, 0, entries);
    return entries;
}

// The first match in tree order wins. The pointer is into `entries` and lasts only while that
// vector is alive and unchanged.
const TreeViewEntry* FindTreeEntry(const std::vector<TreeViewEntry>& entries, const std::wstring& text) {
    for (const TreeViewEntry& entry : entries)
        if (entry.text == text) return &entry;
    return nullptr;
}

bool TapTreeItem(HWND tree, HTREEITEM item) {
    POINT point{};
    if (!PointOf(tree, item, false, point)) return false;
    Tap(tree, point);
    return true;
}

bool TapTreeCheckBox(HWND tree, HTREEITEM item) {
    POINT point{};
    if (!PointOf(tree, item, true, point)) return false;
    Tap(tree, point);
    return true;
}

void PressTreeSpace(HWND tree) {
    // The last argument packs repeat count 1 and the space bar's scan code 0x39; the release also
    // sets bits 30 and 31, for a key that was down and is going up.
    PostMessageW(tree, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(tree, WM_CHAR, L' ', 0x00390001);
    PostMessageW(tree, WM_KEYUP, VK_SPACE, 0xC0390001);
}

}  // namespace uiauto
