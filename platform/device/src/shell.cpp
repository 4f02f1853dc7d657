/*
 * Provides shell functions of the device on desktop Windows: it registers the CAPEdit window
 * class, reads the input method from the device profile and finds the menu bar owned by a window.
 * CAPEdit windows pass their messages through CapEditProc to the procedure saved in g_editProc, so
 * that is stored before the class is registered.
 */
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
    // A second call ends here, with the class and the saved procedure left as they are.
    if (GetClassInfoW(self, L"CAPEdit", &capEdit)) return TRUE;
    WNDCLASSW edit{};
    if (!GetClassInfoW(nullptr, L"EDIT", &edit)) return FALSE;
    g_editProc = edit.lpfnWndProc;
    // Copying the whole class keeps the extra window bytes that the EDIT procedure relies on.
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

// The top-level windows are enumerated in one snapshot: a FindWindowEx walk continues from the
// previous window found, and ends early when another program destroys that window meanwhile.
HWND SHFindMenuBar(HWND window) {
    if (!window) return nullptr;
    struct Search {
        HWND owner;
        HWND bar;
    } search{window, nullptr};
    EnumWindows(
        [](HWND candidate, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            wchar_t cls[64] = {};
            if (GetWindow(candidate, GW_OWNER) != s->owner || !GetClassNameW(candidate, cls, 64) ||
                lstrcmpiW(cls, kMenuBarClass) != 0)
                return TRUE;
            s->bar = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // The first match stops the enumeration, which makes EnumWindows return FALSE, so the result
    // is read from here.
    return search.bar;
}
