// The installer's string table as its pieces show it: texts loaded from the running program's
// resources (8-bit, the desktop's code page) and its stop-icon error box.
#pragma once
#include <windows.h>

#include <classlib/string.h>

CStringA LoadSetupText(UINT id);
// A message box with `text`, the caption "Ошибка при установке VERDO Mobile" and the stop icon.
void ShowSetupError(HWND owner, const CStringA& text);
// "Файл не найден:" immediately followed by `path`, as a ShowSetupError box.
void ShowFileNotFound(HWND owner, const char* path);
