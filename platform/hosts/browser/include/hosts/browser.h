// The device's web browser as its imitation ("iexplore.exe") shows itself to other programs.
//
// Main window: class "IExplore", title "Internet Explorer". Its first child, class "Worker",
// holds the address box (class "combobox", which other programs may be told in the spelling
// "ComboBox"; WM_GETTEXT gives the address, WM_SETTEXT sets it)
// and the Go control (id 8002; a click, or BM_SETSTATE + WM_LBUTTONDOWN + WM_LBUTTONUP, goes to
// the address). The page is shown in the HTML view, a direct child of the main window: class
// "PIEHTML" on systems from 5.0, "Webview" below. The view answers WM_GETTEXT with the page's
// HTML; its selection goes to the clipboard on WM_COPY and, from 5.0, on WM_COMMAND
// kCopyCommand.
//
// The menu bar along the bottom of the screen is the window SHFindMenuBar finds; its first child
// holds the bar's buttons. From 5.0 the bar has two soft keys, "Назад" and "Меню"; below, the
// menus "Вид" and "Сервис". Each menu is a popup owned by the main window (so the main window
// gets WM_INITMENUPOPUP and WM_COMMAND of its items), made once and shown again each time.
//
// The document menu: a tap and hold on the page (WM_CONTEXTMENU reaching the HTML view; at -1, -1
// the menu key) opens it. The extensions registered for it (device/shell_extensions.h) fill it
// first, each given the whole menu at index 0 and the identifiers kFirstExtensionId to
// kLastExtensionId; then come the browser's own "Копировать" and "Выделить всё". A chosen item
// that is not the browser's own is given to each extension of the menu: first as the command of
// GetCommandString (the device's browser asks for the command's string, and that is what runs
// an extension's command), then to InvokeCommand (verb: the offset from kFirstExtensionId).
// Extensions are released when the menu is done; a library is freed once its DllCanUnloadNow
// allows (asked again every second).
//
// Command line: the address to open (a device path, "file://path" or "http://host[:port]/path");
// without one, the browser's start page.
#pragma once

namespace hosts::browser {

inline constexpr wchar_t kMainClass[] = L"IExplore";
inline constexpr wchar_t kMainTitle[] = L"Internet Explorer";
inline constexpr wchar_t kWorkerClass[] = L"Worker";
inline constexpr wchar_t kAddressClass[] = L"combobox";
inline constexpr int kGoId = 8002;
inline constexpr int kAddressId = 8001;
inline constexpr wchar_t kViewClassFrom50[] = L"PIEHTML";
inline constexpr wchar_t kViewClassBelow50[] = L"Webview";
inline constexpr unsigned kCopyCommand = 87538;

// The bar's buttons (ids of its first child's buttons, sent to the bar as WM_COMMAND).
inline constexpr int kBarBack = 40001;   // from 5.0: the left soft key
inline constexpr int kBarMenu = 40002;   // from 5.0: the right soft key, the browser's menu
inline constexpr int kBarView = 40003;   // below 5.0
inline constexpr int kBarTools = 40004;  // below 5.0

// The browser's own menu commands.
inline constexpr int kCommandBack = 41001;
inline constexpr int kCommandRefresh = 41002;
inline constexpr int kCommandHome = 41003;
inline constexpr int kCommandFitToScreen = 41004;
inline constexpr int kCommandCopy = 41005;       // the document menu
inline constexpr int kCommandSelectAll = 41006;  // the document menu

inline constexpr unsigned kFirstExtensionId = 0x5000;
inline constexpr unsigned kLastExtensionId = 0x5FFF;

}  // namespace hosts::browser
