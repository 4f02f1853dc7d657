/*
 * Switches the keyboard's language by imitating a tap on it. TapLanguageKey finds the keyboard
 * window and the current input method's id, LanguageKeyTapPoint turns the id into a point, and the
 * tap goes out as mouse messages. A step that fails ends the attempt silently.
 */
#include "InputPanel.h"

#include <objbase.h>

#include <cwchar>

#include "device/shell.h"
#include "device/system.h"

namespace {

// The keyboards the program knows and their language key's offset from the keyboard's left
// edge, in pixels at normal density.
const struct {
    const wchar_t* inputMethod;
    int keyOffset;
} kKeyboards[] = {
    {L"{42429667-AE04-11D0-A4F8-00AA00A749B9}", 0},   {L"{6ADC72B1-969C-4821-A300-FDF2A198BBA1}", 0},
    {L"{42429696-AE04-11D0-A4F8-00AA00A74902}", 0},   {L"{52FA1D5F-7B5E-41ED-9E4D-39C042723919}", 0},
    {L"{A5304BFA-CC1D-493F-87D3-D9C17147FA32}", 0},   {L"{A070BE16-AD56-11D3-BC77-00C06C512035}", 122},
    {L"{D79FF5E2-3F2D-4EDF-9DFA-8EDAE42024BB}", 0},   {L"{2609ECFB-4ED8-444B-80FE-C77623CB590A}", 0},
    {L"{F15D7471-D623-11D2-BE64-008048FD5745}", 8},
};

}  // namespace

// With the left edge at 0 and a key offset of 122, x is 25 + 122 = 147 at normal density and 55 +
// 2 * 122 = 299 at high; a keyboard 80 pixels tall gives y = 75. An unknown id leaves tap
// untouched.
BOOL LanguageKeyTapPoint(LPCWSTR inputMethod, const RECT& keyboard, BOOL highDensity, POINT* tap) {
    for (const auto& known : kKeyboards) {
        if (wcscmp(known.inputMethod, inputMethod) != 0) continue;
        int x = highDensity ? keyboard.left + 55 + 2 * known.keyOffset : keyboard.left + 25 + known.keyOffset;
        tap->x = static_cast<SHORT>(x);
        tap->y = keyboard.bottom - keyboard.top - 5;
        return TRUE;
    }
    return FALSE;
}

void TapLanguageKey() {
    // The handheld's own screen decides, not the desktop's.
    SIZE screen = DevGetScreenSize();
    if (screen.cx > screen.cy) return;
    BOOL high = GetSystemMetrics(SM_CXICON) > 32;
    CLSID current;
    if (!SipGetCurrentIM(&current)) return;
    LPOLESTR text = nullptr;
    if (FAILED(StringFromCLSID(current, &text))) return;
    RECT keyboardRect;
    POINT tap;
    HWND panel = FindWindowW(kSipWindowClass, L"");
    HWND keyboard = panel ? GetWindow(panel, GW_CHILD) : nullptr;
    // Each test relies on the one before it, and tap is filled only when all succeed. The lookup
    // still reads text, so text is freed afterwards.
    BOOL known = keyboard && GetWindowRect(keyboard, &keyboardRect) && LanguageKeyTapPoint(text, keyboardRect, high, &tap);
    CoTaskMemFree(text);
    if (!known) return;
    LPARAM point = MAKELPARAM(tap.x, tap.y);
    SendMessageW(keyboard, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(keyboard, WM_LBUTTONUP, MK_LBUTTON, point);
}
