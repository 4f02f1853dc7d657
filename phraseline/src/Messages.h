// The program's texts and message boxes: a string of the string table, and a box of it titled
// with the program's title ("VERDO Mobile").
#pragma once
#include <windows.h>

#include "classlib/string.h"

CString LoadedString(UINT id);
// Shows string `textId` in a box of the given type (MB_ values); returns the button pressed.
int ShowProgramMessage(HWND owner, UINT textId, UINT type);
