/*
 * Ties objects to window handles and turns window messages into calls of their handlers. A
 * process-wide map under a lock links a window to its object: Attach fills it, Detach empties it.
 * A creation hook subclasses a new window before its first message, so AfxWndProc can find the
 * object, which tries the message maps and then the window's former procedure. WM_NCDESTROY ends
 * the tie. Modal loops, window classes and the hourglass follow, the latter with its state kept
 * per thread.
 */
#include "classlib/window.h"

#include <map>

#include "classlib/app.h"
#include "classlib/menu.h"
#include "classlib/msgbox.h"
#include "temporary.h"

CLASSLIB_WIDTH_BEGIN

namespace {

// The windows this module's objects own, for every thread of the process.
SRWLOCK g_mapLock = SRWLOCK_INIT;
std::map<HWND, CWnd*>& PermanentMap() {
    static std::map<HWND, CWnd*> map;
    return map;
}

void Remember(HWND hwnd, CWnd* wnd) {
    AcquireSRWLockExclusive(&g_mapLock);
    PermanentMap()[hwnd] = wnd;
    ReleaseSRWLockExclusive(&g_mapLock);
}

void Forget(HWND hwnd) {
    AcquireSRWLockExclusive(&g_mapLock);
    PermanentMap().erase(hwnd);
    ReleaseSRWLockExclusive(&g_mapLock);
}

using TempWindows = classlib::TemporaryObjects<CWnd, HWND>;

// The message the window procedure is handling on this thread (for Default).
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
thread_local CurrentMessage t_current{};

// The object the next window created on this thread is tied to.
thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_createHook = nullptr;

LRESULT CALLBACK TieOnCreate(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_creating) {
        CWnd* wnd = t_creating;
        // Cleared before subclassing, so that further windows created under the same hook are not
        // tied to this object as well.
        t_creating = nullptr;
        wnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool IsControlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) return DefWindowProc(hwnd, message, wParam, lParam);
    // A handler may send messages that come back into this procedure, so the outer message is
    // saved and put back for Default.
    CurrentMessage saved = t_current;
    t_current = {message, wParam, lParam};
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    t_current = saved;
    if (message == WM_NCDESTROY) {
        // The window is gone: the object lets go of it and may end itself. When it was the
        // program's main window, the program ends with it.
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd) {
            app->m_pMainWnd = nullptr;
            if (!app->IsLibrary()) PostQuitMessage(0);
        }
        if (wnd->m_pfnSuper) SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wnd->m_pfnSuper));
        wnd->m_pfnSuper = nullptr;
        wnd->m_ownsWindow = false;
        wnd->Detach();
        // Must stay the last use of wnd, because the object may delete itself here.
        wnd->PostNcDestroy();
    }
    return result;
}

CWnd::~CWnd() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    // A temporary object leaves its window alone. Otherwise an owned window is destroyed, a
    // subclassed one gets its former procedure back, and one merely attached is forgotten.
    if (!m_hWnd || m_temporary) return;
    if (m_ownsWindow)
        ::DestroyWindow(m_hWnd);
    else if (m_pfnSuper)
        UnsubclassWindow();
    else
        Detach();
}

// The lock covers the lookup alone; it does not keep the returned object alive.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    AcquireSRWLockShared(&g_mapLock);
    auto found = PermanentMap().find(hwnd);
    CWnd* wnd = found == PermanentMap().end() ? nullptr : found->second;
    ReleaseSRWLockShared(&g_mapLock);
    return wnd;
}

// Prefers the object tied to the window. Otherwise the result is a temporary object of this
// thread, valid until DeleteTempObjects next runs, so it must not be stored.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    return TempWindows::For(hwnd, [hwnd](CWnd& w) {
        w.m_hWnd = hwnd;
        w.m_temporary = true;
    });
}

void CWnd::DeleteTempObjects() {
    TempWindows::Clear([](CWnd& w) { w.m_hWnd = nullptr; });
    DeleteTemporaryGdiObjects();
    DeleteTemporaryMenus();
}

BOOL CWnd::Attach(HWND hwnd) {
    // Keeps the map one to one: an object holds one window at most, and a window that already has
    // an object is refused.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    m_hWnd = hwnd;
    Remember(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd) Forget(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) return FALSE;
    // Runs with m_hWnd set but before the procedure is replaced, so messages sent from here still
    // go to the window's former procedure.
    PreSubclassWindow();
    m_pfnSuper = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
    // The procedure goes back before Detach, which clears m_hWnd. A window left with AfxWndProc
    // but no object would get plain default handling instead of its own.
    if (m_pfnSuper) SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Must be paired with UnhookWindowCreate on the same thread. A second call before that keeps the
// hook and just changes the object to tie.
void CWnd::HookWindowCreate(CWnd* wnd) {
    t_creating = wnd;
    if (!t_createHook) t_createHook = SetWindowsHookEx(WH_CBT, TieOnCreate, nullptr, GetCurrentThreadId());
}

void CWnd::UnhookWindowCreate() {
    // Still set when creation failed before the hook ran; left so, it would tie an unrelated later
    // window to this object.
    t_creating = nullptr;
    if (t_createHook) UnhookWindowsHookEx(t_createHook);
    t_createHook = nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    HookWindowCreate(this);
    HWND hwnd = CreateWindowEx(exStyle, className, title, style, x, y, width, height, parent, idOrMenu,
                                AfxGetInstanceHandle(), param);
    UnhookWindowCreate();
    // Touches no member on failure: a window refused during its creation has already sent
    // WM_NCDESTROY, and PostNcDestroy may have ended the object.
    if (!hwnd) return FALSE;
    m_ownsWindow = true;
    // False when the hook could not tie the new window to this object, for example because the
    // object already held another one.
    return m_hWnd == hwnd;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    // The rectangle's edges become a size: left 10 and right 110 give a width of 100.
    return CreateEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    if (FromHandlePermanent(m_hWnd) == this) return ::DestroyWindow(m_hWnd);  // WM_NCDESTROY detaches
    // Copied because Detach clears m_hWnd.
    HWND hwnd = m_hWnd;
    if (!m_temporary) Detach();
    return ::DestroyWindow(hwnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A control's notification goes to the control's object first.
    HWND control = nullptr;
    // Without a control handle the command comes from a menu or an accelerator and goes straight
    // to this object's map.
    if (message == WM_COMMAND && lParam)
        control = reinterpret_cast<HWND>(lParam);
    else if (message == WM_NOTIFY)
        control = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
    else if (IsControlColor(message))
        control = reinterpret_cast<HWND>(lParam);
    else if (message == WM_DRAWITEM && reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType != ODT_MENU)
        control = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    if (control) {
        CWnd* child = FromHandlePermanent(control);
        // The control's object may handle its own notification; if it declines, the parent's map
        // is tried. The test against this keeps a window from reflecting a message to itself.
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
    }
    return DispatchToMap(message, wParam, lParam, result);
}

// Offers the control its own notification under a shifted message number, so its map can tell it
// from one sent by a child of the control.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND || message == WM_NOTIFY || message == WM_DRAWITEM)
        return DispatchToMap(WM_REFLECT_BASE + message, wParam, lParam, result);
    // All the control colour messages share one map entry. The kind replaces the window handle in
    // lParam: 1 for an edit control, 6 for a static one.
    if (IsControlColor(message))
        return DispatchToMap(WM_REFLECT_BASE + WM_CTLCOLOR, wParam, message - WM_CTLCOLORMSGBOX, result);
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers a message to the window it is for and then to its parents, innermost first, up to the
// top-level window. A thread message has no window and is offered to none.
BOOL CWnd::WalkPreTranslateTree(MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        if (!(::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) break;  // a top-level window ends the walk
    }
    return FALSE;
}

// Passes on the message being handled with its original parameters, so it is meaningful only while
// a handler runs on this thread.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A former procedure may be a special handle rather than a plain address, so it has to be
    // called through CallWindowProc.
    if (m_pfnSuper) return CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::GetWindowText(CString& text) const {
    int length = GetWindowTextLength();
    int got = ::GetWindowText(m_hWnd, text.GetBufferSetLength(length), length + 1);
    // The length asked for beforehand may exceed the real one, so the string is cut to the count
    // actually copied.
    text.ReleaseBuffer(got);
}

namespace {
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, index));
    // A bit named in both masks ends up set: style 2 with remove 3 and add 1 becomes 1.
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    SetWindowLong(hwnd, index, static_cast<LONG>(changed));
    // Windows caches frame data, so a changed border or caption shows only after a call with
    // SWP_FRAMECHANGED, which the caller passes here.
    if (swpFlags)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) { return ModifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return SuiteMessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

void CWnd::CenterWindow(CWnd* alternate) {
    // Centers over the given window, else over a child's parent or a top-level window's owner.
    // When that one is missing, hidden or minimized, the primary monitor's work area serves.
    HWND over = alternate ? alternate->m_hWnd
                          : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT area, window;
    if (over && ::IsWindowVisible(over) && !::IsIconic(over)) {
        ::GetWindowRect(over, &area);
    } else {
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        over = nullptr;
    }
    GetWindowRect(&window);
    // Half of what remains on both sides: an area from 0 to 1000 and a window 300 wide give x =
    // 350.
    int x = (area.left + area.right - (window.right - window.left)) / 2;
    int y = (area.top + area.bottom - (window.bottom - window.top)) / 2;
    if (GetStyle() & WS_CHILD) {  // a child's position is in its parent's client coordinates
        POINT at{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &at);
        x = at.x, y = at.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static SRWLOCK lock = SRWLOCK_INIT;
    static std::map<CString, int>* names = new std::map<CString, int>;  // kept for the process's life
    CString name;
    // The name is built from all the parameters, so equal requests share one class and different
    // ones cannot collide.
    name.Format(_T("Afx:%p:%x:%p:%p:%p"), static_cast<void*>(AfxGetInstanceHandle()), classStyle,
                static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    // Held across lookup and registration, so two threads asking for the same class do not both
    // register it.
    AcquireSRWLockExclusive(&lock);
    auto found = names->find(name);
    if (found == names->end()) {
        WNDCLASS wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        RegisterClass(&wc);
        found = names->emplace(name, 0).first;
    }
    // Points into the map's key. Map entries do not move and none is erased, so the pointer stays
    // valid after the lock is released.
    LPCTSTR result = found->first.GetString();
    ReleaseSRWLockExclusive(&lock);
    return result;
}

// --- modal windows ---

HWND CWnd::ModalOwner(CWnd* parent) const {
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this) owner = main->m_hWnd;
    }
    // A child window cannot own another, so its top-level window is taken.
    return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

void CWnd::RunModalLoop(const std::function<bool()>& keepGoing) {
    MSG msg;
    // The condition is looked at once per message, and GetMessage blocks in between. Code that
    // changes it from another thread must also post a message, as CPropertySheet::EndDialog does.
    while (keepGoing() && m_hWnd) {
        // An empty queue counts as idle: no handler called from this loop is running, so temporary
        // objects can go.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) DeleteTempObjects();
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {  // the quit message ends the modal window and is left for the loop outside
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!WalkPreTranslateTree(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// Disables the owner while a modal window runs, but only if it is enabled and belongs to this
// thread. m_disabled records that, so a nested lock on the same owner changes nothing and the
// outer one enables it again.
CModalOwnerLock::CModalOwnerLock(HWND owner)
    : m_owner(owner),
      m_disabled(owner && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId() && ::IsWindowEnabled(owner)) {
    if (m_disabled) ::EnableWindow(m_owner, FALSE);
}

CModalOwnerLock::~CModalOwnerLock() {
    if (!m_disabled) return;
    ::EnableWindow(m_owner, TRUE);
    // Comes after enabling, so that the owner can take input as soon as it is active.
    SetActiveWindow(m_owner);
}

// --- message maps ---

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // An entry without a call marks the end of a table; the loops over maps rely on it.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// Searches the object's own map and then those of its bases. Messages other than commands,
// notifications and their reflected forms are matched with code 0, and ids count only for commands
// and notifications from outside.
BOOL CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    UINT code = 0, id = 0;
    bool byId = false;
    switch (message) {
    case WM_COMMAND:
        // Menus and accelerators (no control) are both plain commands.
        code = lParam ? HIWORD(wParam) : 0, id = LOWORD(wParam), byId = true;
        break;
    case WM_NOTIFY:
        code = reinterpret_cast<NMHDR*>(lParam)->code, id = static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom), byId = true;
        break;
    case WM_REFLECT_BASE + WM_COMMAND:
        // No id test here: the receiver is the control itself.
        code = HIWORD(wParam);
        break;
    case WM_REFLECT_BASE + WM_NOTIFY:
        code = reinterpret_cast<NMHDR*>(lParam)->code;
        break;
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->entries; e->call; ++e) {
            if (e->message != message || e->code != code) continue;
            if (byId && (id < e->firstId || id > e->lastId)) continue;
            LRESULT handled = 0;
            // A handler that returns false lets the search go on to later entries and base maps.
            if (e->call(this, wParam, lParam, &handled)) {
                *result = handled;
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Tells whether an entry for the command exists without calling it, so the handler could still
// decline. The property sheet uses this to decide on its Help button.
BOOL CCmdTarget::HandlesCommand(UINT id) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->entries; e->call; ++e)
            if (e->message == WM_COMMAND && e->code == 0 && id >= e->firstId && id <= e->lastId) return TRUE;
    return FALSE;
}

// --- the hourglass ---

namespace {
thread_local int t_waitDepth = 0;
thread_local HCURSOR t_cursorBeforeWait = nullptr;
}  // namespace

void CCmdTarget::BeginWaitCursor() {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Just the outermost call saves the cursor; an inner one would save the hourglass itself.
    if (t_waitDepth++ == 0) t_cursorBeforeWait = previous;
}

void CCmdTarget::EndWaitCursor() {
    // An end without a begin is ignored, so the depth cannot fall below 0.
    if (t_waitDepth == 0) return;
    if (--t_waitDepth == 0) SetCursor(t_cursorBeforeWait ? t_cursorBeforeWait : LoadCursor(nullptr, IDC_ARROW));
}

namespace {
// One shared target is enough, since the depth and the saved cursor are kept per thread and not in
// the object.
CCmdTarget& WaitCursorTarget() {
    static CCmdTarget target;
    return target;
}
}  // namespace

CWaitCursor::CWaitCursor() { WaitCursorTarget().BeginWaitCursor(); }
CWaitCursor::~CWaitCursor() { WaitCursorTarget().EndWaitCursor(); }
// Shows the hourglass again after something else changed the cursor; the depth stays as it is, so
// no extra end is needed.
void CWaitCursor::Restore() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }

CLASSLIB_WIDTH_END
