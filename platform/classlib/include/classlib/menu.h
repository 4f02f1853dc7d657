// CMenu: a menu handle with the platform's menu functions.
//
// A popup menu blocks until the user picks; tests answer TrackPopupMenu with
// AfxSetPopupMenuAnswer instead.
#pragma once
#include "classlib/width.h"
#include <windows.h>

#include <functional>

CLASSLIB_WIDTH_BEGIN

class CWnd;

class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // Loads menu `id` from the current module's resources.
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    // A temporary object for a menu the caller does not own (until the thread is next idle).
    static CMenu* FromHandle(HMENU menu);

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) { return ::AppendMenu(m_hMenu, flags, id, text); }
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // Shows the menu at (x, y) for `owner`. With TPM_RETURNCMD returns the command picked (0 for
    // none); otherwise the command goes to the owner as WM_COMMAND and the result is TRUE.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT = nullptr);

    HMENU m_hMenu = nullptr;

private:
    bool m_temporary = false;
    friend void DeleteTemporaryMenus();
};

// How a test answers popup menus: given the menu, it returns the command the user picks (0 for
// none). An empty function brings the real menu back.
using PopupMenuAnswer = std::function<UINT(HMENU menu)>;
void AfxSetPopupMenuAnswer(PopupMenuAnswer answer);

void DeleteTemporaryMenus();

CLASSLIB_WIDTH_END
