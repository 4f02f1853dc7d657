/*
 * Wraps menu handles in objects, with per-thread temporary ones for handles the object does not
 * own. TrackPopupMenu shows the real menu unless an answer function is set, which then picks the
 * command in the user's place.
 */
#include "classlib/menu.h"

#include "classlib/module.h"
#include "classlib/window.h"
#include "temporary.h"

CLASSLIB_WIDTH_BEGIN

namespace {
using TempMenus = classlib::TemporaryObjects<CMenu, HMENU>;

PopupMenuAnswer& Answer() {
    static PopupMenuAnswer answer;
    return answer;
}
}  // namespace

void AfxSetPopupMenuAnswer(PopupMenuAnswer answer) { Answer() = std::move(answer); }

BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(id))); }

BOOL CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu || m_temporary) return FALSE;
    // Detach clears m_hMenu first, so the object holds no dead handle afterwards.
    return ::DestroyMenu(Detach());
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) return nullptr;
    return TempMenus::For(menu, [menu](CMenu& m) {
        m.m_hMenu = menu;
        m.m_temporary = true;
    });
}

void DeleteTemporaryMenus() { TempMenus::Clear([](CMenu& m) { m.m_hMenu = nullptr; }); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
    HWND ownerWindow = owner ? owner->m_hWnd : nullptr;
    if (!Answer()) return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, ownerWindow, nullptr);
    UINT command = Answer()(m_hMenu);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
    // Without TPM_RETURNCMD the choice arrives as a posted command, as from a real menu; command 0
    // means nothing was chosen.
    if (command && ownerWindow) ::PostMessage(ownerWindow, WM_COMMAND, command, 0);
    return TRUE;
}

CLASSLIB_WIDTH_END
