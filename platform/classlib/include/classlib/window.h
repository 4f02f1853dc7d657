// CWnd: a window object tied to one window handle, with its message map.
//
// The object and its window are tied in one place: while the library creates a window for an
// object (CreateEx, dialogs), or when an object subclasses an existing window, the window's
// procedure becomes the library's, which hands each message to the object's WindowProc: first
// the object's message map, then the window's own procedure (Default). Notifications a control
// sends its parent are offered to the control's object first ("reflection", OnChildNotify):
// WM_COMMAND, WM_NOTIFY, the control colours and an owner-drawn control's WM_DRAWITEM.
// When the window is destroyed the object lets go of it (and PostNcDestroy runs).
#pragma once
#include "classlib/width.h"
#include <windows.h>

#include "classlib/gdi.h"
#include "classlib/msgmap.h"
#include "classlib/string.h"

#include <functional>

CLASSLIB_WIDTH_BEGIN

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // A window the object created is destroyed with it; one it subclassed gets its own
    // procedure back; an attached one is left alone.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // --- tying objects and handles ---
    // The object of a window: its own when it has one, else a temporary object that lives
    // until the thread's message loop is next idle. nullptr for a null handle.
    static CWnd* FromHandle(HWND hwnd);
    // Only a window's own object (nullptr when it has none in this module).
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Ties the object to the window without taking its messages.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Ties the object to an existing window and takes its messages (PreSubclassWindow first).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // --- creating and destroying ---
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // --- override these ---
    // Every message of the window; the base runs the message map, then Default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message loops call it (from the target window up to its top-level window) before
    // dispatching; TRUE when it handled the message.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A notification this control sent its parent, offered back to the control first; TRUE
    // when the control handled it (the parent then does not see it).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PreSubclassWindow() {}
    // After the window is gone (the object is free again); a self-owned object deletes itself here.
    virtual void PostNcDestroy() {}

    // --- the window's own handling of the current message ---
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // --- call these: the platform's window functions ---
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    BOOL IsChild(const CWnd* wnd) const { return ::IsChild(m_hWnd, wnd->GetSafeHwnd()); }
    void SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
    int GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    // Centres the window over `alternate` or else its owner (parent for a child) when that is
    // visible and not minimised, otherwise in the screen's work area.
    void CenterWindow(CWnd* alternate = nullptr);
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
    // Change the style bits; with `swpFlags`, SetWindowPos applies the change (frame and all).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    HICON SetIcon(HICON icon, BOOL big) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }
    void SetFont(CFont* font, BOOL redraw = TRUE) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), redraw);
    }
    CFont* GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }
    // A message box owned by this window (caption: the program's title when none is given).
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    // --- internal ---
    // Offers a queued message to PreTranslateMessage of its window and the window's parents.
    static BOOL WalkPreTranslateTree(MSG* msg);
    // The next window this thread creates is tied to `wnd` as it is created.
    static void HookWindowCreate(CWnd* wnd);
    static void UnhookWindowCreate();
    // Ends the temporary objects FromHandle made on this thread (the message loops call it when idle).
    static void DeleteTempObjects();
    // Modal windows (dialogs, property sheets): the owner a modal window of `parent` gets (its
    // top-level window, else the program's main window unless that is this window) ...
    HWND ModalOwner(CWnd* parent) const;
    // ... and the loop: handles this thread's messages while `keepGoing` says so and the window
    // exists. The quit message ends it too and is posted again for the loop outside.
    void RunModalLoop(const std::function<bool()>& keepGoing);

protected:
    // Runs the message map for `message` (reflecting control notifications to the control
    // first); TRUE when something handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC m_pfnSuper = nullptr;  // the window's procedure before the library's
    bool m_ownsWindow = false;      // the object created the window

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    bool m_temporary = false;
};

// A window class of the library's window procedure's kind (the default procedure; the object's
// message map does the work) with these class settings, registered once; its name.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

// While it lives, the owner of a modal window is disabled (only when it is this thread's window:
// disabling a window of another thread waits for that thread, which may be waiting for the modal
// one); at its end the owner is enabled and active again.
class CModalOwnerLock {
public:
    explicit CModalOwnerLock(HWND owner);
    ~CModalOwnerLock();
    CModalOwnerLock(const CModalOwnerLock&) = delete;
    CModalOwnerLock& operator=(const CModalOwnerLock&) = delete;

private:
    HWND m_owner;
    bool m_disabled;
};

CLASSLIB_WIDTH_END
