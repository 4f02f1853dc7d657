// The browser plug-in's own pieces, shared by its sources.
#pragma once
#include <windows.h>

class CEngineClient;
extern CEngineClient g_engine;

// Runs a command of the plug-in's menus (154 to 158) for the current host window.
void OnPluginCommand(int command);
