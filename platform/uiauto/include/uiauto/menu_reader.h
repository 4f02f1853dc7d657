// The popup menu another program has open: what it lists, and picking an item as a user does
// with the keyboard. A menu's items can only be read inside the program that made it, so the
// reader runs there (uiauto_menuprobe.dll, built beside the test programs, is put into that
// program for the moment of the reading).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "uiauto/ui_driver.h"

namespace uiauto {

struct MenuItem {
    UINT id = 0;        // 0 for a separator
    std::wstring text;  // "" for a separator
    bool separator = false;
};

// The open popup menu window (class "#32768") of a process (0: of any); nullptr when none.
HWND FindOpenPopupMenu(DWORD processId = 0);
// Polls for it; nullptr on time-out.
HWND WaitForPopupMenu(DWORD processId = 0, DWORD timeoutMs = kWaitMs);
// The items of the open popup menu, in order; false when they cannot be read.
bool ReadPopupMenu(HWND popupWindow, std::vector<MenuItem>& items);
// Picks the item with this command the way the keyboard does (down to it, Enter); false when
// the menu has no such item.
bool ChoosePopupMenuItem(HWND popupWindow, UINT id);
// Closes the menu without a choice (Escape).
void CancelPopupMenu(HWND popupWindow);

}  // namespace uiauto
