// The tray translator: a hidden window that keeps an icon in the notification tray; a tap on the
// icon opens the menu that translates the clipboard, starts the suite's programs, opens the help
// and ends the program. One instance runs at a time.
#pragma once
#include <windows.h>

#include "classlib/string.h"

inline constexpr UINT TRAY_ICON_ID = 5000;
inline constexpr UINT WM_TRAYNOTIFY = WM_USER + 2001;

// Runs the program: `commandLine` is what follows the program's name ("/nomsg" keeps it quiet).
int RunTrayTranslator(HINSTANCE instance, LPCWSTR commandLine);
// TRUE when the command line, trimmed and in any case, begins with "/nomsg".
BOOL IsQuietCommandLine(LPCWSTR commandLine);
// The hidden window (made from the module's dialog 102); nullptr when it could not be made.
HWND CreateTrayWindow(HINSTANCE instance);

INT_PTR CALLBACK TrayDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Adds (NIM_ADD) or removes (NIM_DELETE) the tray icon of `window`; the tray's answer.
BOOL SetTrayIcon(HWND window, DWORD trayMessage, UINT id);
// Runs one command of the tray menu (0: the menu was dismissed).
void OnTrayCommand(UINT command, HWND window);
// The clipboard's text, whole; "" when it holds none.
CString ReadClipboardText();
