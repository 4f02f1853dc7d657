// What the imitations of the device's own programs build their windows from: the screen's
// density, the device's font, window classes, popup menus, bars of text buttons, the menu bar
// along the bottom of the screen, and the message loop.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace hosts::ui {

// `normal` pixels of a normal-density screen on this one: doubled at high density
// (DevIsHighResolution, read once).
int Px(int normal);

// The device's user-interface font (Tahoma, 12 pixels at normal density) in the given weight.
HFONT MakeFont(int weight = FW_NORMAL);

// Registers a window class of this program: arrow cursor, background of system colour
// `background` (COLOR_WINDOW, COLOR_BTNFACE...), `extraBytes` of window memory. FALSE when
// registration fails.
BOOL RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc, int background,
                         int extraBytes = 0);

// Shows the program's main window, paints it and brings it to the front.
void ShowMainWindow(HWND main);

// The main window's procedure for what it does not handle itself: the window's end ends the
// message loop (PostQuitMessage); everything else as DefWindowProc does it.
LRESULT DefMainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the thread's message loop until WM_QUIT. `takes`, when given, sees each message first; a
// message it takes (returns true for) goes no further.
using MessageFilter = bool (*)(MSG& message);
void RunMessageLoop(MessageFilter takes = nullptr);

// The program's command line without the quotes around it, as the device passes a path.
std::wstring CommandLineArgument(LPCWSTR commandLine);

// A popup menu of text items, each with its command id; id 0 is a separator.
struct MenuItem {
    int id;
    const wchar_t* text;
};
HMENU MakePopupMenu(std::initializer_list<MenuItem> items);

// A bar of text buttons: a flat list toolbar that neither sizes nor places itself.
HWND MakeTextBar(HWND parent, int id, int x, int y, int width, int height);

// Adds text-only buttons to a bar in `font`, each `width` pixels wide (0: as wide as its text,
// at least Px(40)) and `height` high. A click sends the bar's parent WM_COMMAND with the
// button's id.
struct TextButton {
    int id;
    const wchar_t* text;
};
void AddTextButtons(HWND bar, HFONT font, const std::vector<TextButton>& buttons, int width, int height);

// The menu bar (device/shell.h: kMenuBarClass): a popup along the bottom of the screen, Px(26)
// high, owned by the program's main window; its first child (id 1) holds the bar's buttons. With
// soft keys the buttons share the bar's width; without, they are menus as wide as their names. A
// click on a button calls `onButton` with the button's id.
int MenuBarHeight();
BOOL RegisterMenuBarClass(HINSTANCE instance);
HWND MakeMenuBar(HWND owner, HFONT font, const std::vector<TextButton>& buttons, bool softKeys,
                 void (*onButton)(int id));
// Opens `menu` just above the menu bar, at its left end or (rightAligned) its right end, owned
// by the bar's owner, which gets the menu's WM_INITMENUPOPUP and WM_COMMAND.
void ShowMenuAboveBar(HWND bar, HMENU menu, bool rightAligned);

}  // namespace hosts::ui
