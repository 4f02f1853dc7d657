#include "classlib/msgbox.h"

#include "classlib/app.h"
#include "classlib/window.h"

CLASSLIB_WIDTH_BEGIN

namespace {

thread_local UINT t_boxType = 0;
thread_local HWND t_box = nullptr;

// Marks the first dialog-class window that the box call creates: that is the box.
LRESULT CALLBACK MarkBox(int code, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && !t_box) {
        wchar_t name[16] = {};
        GetClassNameW(hwnd, name, 16);
        if (lstrcmpW(name, L"#32770") == 0 && !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
            t_box = hwnd;
            SetPropW(hwnd, kMessageBoxTypeProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(t_boxType)));
        }
    } else if (code == HCBT_DESTROYWND && hwnd == t_box) {
        RemovePropW(hwnd, kMessageBoxTypeProperty);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HWND AfxGetBoxOwner() {
    // The program's main window, when this thread runs it: a box it owns disables it, so none of
    // its commands can start again under the box (a window the command made meanwhile, hidden or
    // not, would leave it enabled). While it runs a dialog modally it is disabled already, and
    // that dialog, its last active popup, owns the box instead.
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    if (owner && (!::IsWindow(owner) || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()))
        owner = nullptr;
    if (owner) {
        owner = GetAncestor(owner, GA_ROOT);
        HWND popup = ::IsWindowEnabled(owner) ? owner : GetLastActivePopup(owner);
        if (popup && popup != owner && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup)) owner = popup;
        return owner;
    }
    owner = GetActiveWindow();
    return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

int SuiteMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    UINT savedType = t_boxType;
    HWND savedBox = t_box;
    t_boxType = type;
    t_box = nullptr;
    HHOOK hook = SetWindowsHookEx(WH_CBT, MarkBox, nullptr, GetCurrentThreadId());
    int result = MessageBox(owner, text, caption, type);
    if (hook) UnhookWindowsHookEx(hook);
    t_boxType = savedType;
    t_box = savedBox;
    return result;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    if ((type & MB_ICONMASK) == 0) {
        if ((type & MB_TYPEMASK) == MB_OK) type |= MB_ICONEXCLAMATION;
        if ((type & MB_TYPEMASK) == MB_YESNO) type |= MB_ICONQUESTION;
    }
    return SuiteMessageBox(AfxGetBoxOwner(), text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId == UINT(-1) ? textId : helpId);
}

CLASSLIB_WIDTH_END
