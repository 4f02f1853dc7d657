// The word-processor plug-in's own pieces, shared by its sources.
#pragma once
#include <windows.h>

#include "classlib/string.h"

// Runs a command of the plug-in's menus (154 to 160) for the current host window.
void OnPluginCommand(int command);

// The plug-in's settings, section "quillink" (values are strings).
CString ReadPluginSetting(const CString& key);
BOOL WritePluginSetting(const CString& key, const CString& value);
