// What other programs know of the tray translator corneret.exe: its hidden window, which ends
// the program on WM_CLOSE. The window carries the title "VERDO Mobile" like the suite's dialogs,
// so it is found by its own window class and that title.
#pragma once
#include <windows.h>

inline constexpr wchar_t kTrayTranslatorClass[] = L"CorneretTray";
inline constexpr wchar_t kTrayTranslatorTitle[] = L"VERDO Mobile";
