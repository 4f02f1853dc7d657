// Reading and working another program's tree view (a "SysTreeView32") as a user does: what each
// item shows, a tap on an item's text or on its check box, the space bar on the selected item.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace uiauto {

struct TreeViewEntry {
    HTREEITEM item = nullptr;
    std::wstring text;
    int level = 0;        // 0 for the items at the root
    int checkState = 0;   // the state image: 0 none, 1 not ticked, 2 ticked
    bool selected = false;
};

// Every item, parents before their children, in the order the tree shows them.
std::vector<TreeViewEntry> ReadTreeView(HWND tree);
// The entry whose text is `text`; nullptr when none.
const TreeViewEntry* FindTreeEntry(const std::vector<TreeViewEntry>& entries, const std::wstring& text);
// A tap with the mouse (the cursor moved there, the button pressed and let go; posted: returns at
// once) on the item's text, which selects it, or on its check box.
bool TapTreeItem(HWND tree, HTREEITEM item);
bool TapTreeCheckBox(HWND tree, HTREEITEM item);
// The space bar pressed and let go in the tree (posted).
void PressTreeSpace(HWND tree);

}  // namespace uiauto
