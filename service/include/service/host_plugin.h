// The exports through which the plug-in service drives a host plug-in (a library that adds the
// suite's commands to another program's window). The service looks each up by name after
// loading the library from the install folder; the strings cross as the caller's objects.
#pragma once
#include <windows.h>

#include "classlib/string.h"

// Assigns the host's main window class and title into the caller's strings (empty: any);
// returns 1.
using GetFindDataFunc = int (*)(CString* windowClass, CString* windowTitle);
// Attaches the plug-in's commands to the host window: 1 when attached, 0 when not (switched off
// in its settings, or the host not ready); the service offers the window again later.
using IntegrateFunc = int (*)(HWND hostWindow);
// Takes the plug-in's commands out of every host window it was attached to (the service calls
// it before it ends, so no host window is left with the plug-in's code in it); returns 1.
using DeIntegrateFunc = int (*)();
// Returns 0 (kept for the interface; the service does not call it).
using CheckFunc = int (*)();

inline constexpr char kGetFindDataExport[] = "GetFindData";
inline constexpr char kIntegrateExport[] = "Integrate";
inline constexpr char kDeIntegrateExport[] = "DeIntegrate";
inline constexpr char kCheckExport[] = "Check";
