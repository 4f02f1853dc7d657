// Message boxes. Every message box of the suite is shown through SuiteMessageBox, the one place
// that also marks the box window with its final type (the window property "MessageBoxType",
// the MB_ value cast to a handle), so that a test in another process can tell its icon.
#pragma once
#include "classlib/width.h"
#include <windows.h>

CLASSLIB_WIDTH_BEGIN

// The window property on which a box of the suite carries its MB_ type (the value, cast to a
// handle), so that a reader in another process can tell its icon.
inline constexpr const wchar_t* kMessageBoxTypeProperty = L"MessageBoxType";

// The owner the library gives its boxes: the program's main window when it is a window of the
// calling thread (or the dialog it runs modally), else the active top-level window; NULL when
// there is neither. The owner is disabled while the box shows.
HWND AfxGetBoxOwner();

// The library's message box: caption = the program's title, owner = AfxGetBoxOwner(); with no
// icon asked for, an OK box gets the exclamation icon and a Yes/No box the
// question icon. Returns the button pressed (IDOK, IDYES ...).
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// The same with the text of string `textId` of the current module.
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = UINT(-1));

// A message box exactly as asked (the platform's MessageBox), marked with its type.
int SuiteMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

CLASSLIB_WIDTH_END
