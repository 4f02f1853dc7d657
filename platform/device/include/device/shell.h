// The handheld shell's helpers that programs call and the desktop lacks: the extra controls and
// the soft input panel.
#pragma once
#include <windows.h>

// Registers the shell's extra control classes for the whole process, among them "CAPEdit" (an
// edit control that knows the input panel: here an edit control under that name, registered as
// a global class, so dialog templates that name it load). TRUE on success.
BOOL SHInitExtraControls();

// The input method the soft input panel shows. The device profile's "InputMethod" (a class id
// such as "{42429667-AE04-11D0-A4F8-00AA00A749B9}") names it; FALSE when it names none.
BOOL SipGetCurrentIM(CLSID* inputMethod);

// The window class of the input panel; its first child is the keyboard.
inline constexpr wchar_t kSipWindowClass[] = L"SipWndClass";
