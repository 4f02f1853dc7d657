// The handheld shell's helpers that programs call and the desktop lacks: the extra controls, the
// soft input panel, the menu bar and the help viewer.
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

// A program's menu bar (the strip along the bottom of the screen with its menus and buttons) is
// a top-level window of this class that the program's main window owns; the bar's first child
// holds its buttons.
inline constexpr wchar_t kMenuBarClass[] = L"menu_worker";

// The menu bar of `window` (a window of any program): the first top-level window of class
// kMenuBarClass owned by it; nullptr when it has none.
HWND SHFindMenuBar(HWND window);

// The help viewer, "peghelp.exe" in the system folder. Started with "file:<page>" or
// "file:<page>#<anchor>", it shows the page as text from the anchor on (from the top when the
// page has no such anchor) in a window of class kHelpViewerClass, whose edit control
// kHelpViewerTextId holds the text. When the environment variable kHelpViewerLogVariable names a
// file, the viewer first appends its command line to it (one UTF-8 line), so that a test sees how
// it was started.
inline constexpr wchar_t kHelpViewerPath[] = L"\\Windows\\peghelp.exe";
inline constexpr wchar_t kHelpViewerClass[] = L"PegHelp";
inline constexpr wchar_t kHelpViewerLogVariable[] = L"SUITE_HELP_VIEWER_LOG";
inline constexpr int kHelpViewerTextId = 100;

// The notification tray: "shelltray.exe" in the system folder keeps a window of class
// kTrayWindowClass along the navigation bar, which receives what programs give Shell_NotifyIcon
// (add, modify, delete; FALSE for an icon added twice or deleting one it does not hold) and shows
// the icons, each as its program's first icon; an icon whose window has gone leaves the tray. A
// tap on an icon posts the icon's callback message to its window (wParam the icon's id, lParam
// WM_LBUTTONDOWN, then WM_LBUTTONUP). One tray runs at a time; a second start ends at once. Tests
// ask it with two messages of their own:
inline constexpr wchar_t kTrayProgramPath[] = L"\\Windows\\shelltray.exe";
inline constexpr wchar_t kTrayWindowClass[] = L"Shell_TrayWnd";
// The tray's own title tells it from a desktop's tray of the same class (Wine's desktop keeps
// one, hidden until an icon comes); the device's tray is topmost, so icons reach it first.
inline constexpr wchar_t kTrayWindowTitle[] = L"Device tray";
inline HWND FindDeviceTray() { return FindWindowW(kTrayWindowClass, kTrayWindowTitle); }
// wParam the icon's window, lParam its id: returns the icon's place in the tray from 1, 0 without it.
inline constexpr UINT kTrayFindIconMessage = WM_APP + 1;
// wParam the icon's window, lParam its id: taps the icon as a user would; FALSE without it.
inline constexpr UINT kTrayTapIconMessage = WM_APP + 2;

// The device's special folders, as the device names them: CSIDL_PROGRAMS "\Windows\Start
// Menu\Programs", CSIDL_STARTUP "\Windows\StartUp", CSIDL_PERSONAL "\My Documents",
// CSIDL_STARTMENU "\Windows\Start Menu", CSIDL_FONTS "\Windows\Fonts", CSIDL_WINDOWS "\Windows",
// CSIDL_PROGRAM_FILES "\Program Files". `path` holds MAX_PATH characters; FALSE for any other
// folder. `create` makes the folder when it is missing. (The desktop's own lookup answers with the
// desktop profile's folders.)
BOOL DevGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// The device's shortcut files ("*.lnk"): one line of 8-bit text, "N#\"target\"" followed by the
// arguments after a blank when there are any, N being the number of characters after the '#'.
// Writes the shortcut (replacing one that exists); FALSE when the file cannot be written, with
// nothing half-written left and the last error saying why.
BOOL DevCreateShortcut(LPCWSTR shortcut, LPCWSTR target, LPCWSTR arguments = nullptr);
// The same with the text after the '#' given whole (a target and its arguments, as a desktop
// hands it over the synchronisation link): a text holding a blank that does not begin with a
// quote is taken as one target and quoted; any other goes as it is. FALSE for an empty text.
BOOL DevCreateShortcutFromText(LPCWSTR shortcut, LPCWSTR text);
// The quoted target of a shortcut file; FALSE when the file is missing or not in that form, or
// when the target does not fit into `capacity` characters.
BOOL DevGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int capacity);
