#include "device/shell.h"

#include <commctrl.h>
#include <objbase.h>

#include "profile.h"

namespace {

WNDPROC g_editProc = nullptr;

LRESULT CALLBACK CapEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(g_editProc, window, message, wParam, lParam);
}

}  // namespace

BOOL SHInitExtraControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    HINSTANCE self = GetModuleHandleW(nullptr);
    WNDCLASSW capEdit{};
    if (GetClassInfoW(self, L"CAPEdit", &capEdit)) return TRUE;
    WNDCLASSW edit{};
    if (!GetClassInfoW(nullptr, L"EDIT", &edit)) return FALSE;
    g_editProc = edit.lpfnWndProc;
    capEdit = edit;
    capEdit.style |= CS_GLOBALCLASS;
    capEdit.lpfnWndProc = CapEditProc;
    capEdit.hInstance = self;
    capEdit.lpszClassName = L"CAPEdit";
    return RegisterClassW(&capEdit) != 0;
}

BOOL SipGetCurrentIM(CLSID* inputMethod) {
    wchar_t text[64] = {};
    if (!inputMethod || !ReadDeviceProfile(L"InputMethod", text, 64) || !text[0]) return FALSE;
    return SUCCEEDED(CLSIDFromString(text, inputMethod));
}

HWND SHFindMenuBar(HWND window) {
    if (!window) return nullptr;
    for (HWND bar = FindWindowExW(nullptr, nullptr, kMenuBarClass, nullptr); bar;
         bar = FindWindowExW(nullptr, bar, kMenuBarClass, nullptr))
        if (GetWindow(bar, GW_OWNER) == window) return bar;
    return nullptr;
}
