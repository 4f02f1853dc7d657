// Reading and tapping another program's list view (a "SysListView32"): the list's messages that
// carry a structure need it in the list's own process, so the reader borrows memory there.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace uiauto {

struct ListViewEntry {
    std::wstring text;    // column 0
    int checkState = 0;   // the state image: 0 none, 1 not ticked, 2 ticked
    bool selected = false;
};

std::vector<ListViewEntry> ReadListView(HWND list);
// A tap on entry `index`'s text, as the pen gives it (button down and up at the same place).
bool TapListViewEntry(HWND list, int index);

}  // namespace uiauto
