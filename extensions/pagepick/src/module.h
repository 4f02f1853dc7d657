// The library's process-wide state, shared by its sources.
#pragma once
#include <windows.h>

extern HMODULE g_module;
// Live menu objects, server locks and running translations: the library may be unloaded only
// at 0.
extern LONG g_moduleCount;

// Starts the translation of the foreground browser's selection on a thread of its own, which
// holds the library (count and reference) until it ends. FALSE when the thread did not start.
BOOL StartTranslateSelection();
