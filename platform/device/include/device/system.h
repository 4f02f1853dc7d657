// What a program asks the device about itself: its system version and screen, its own file
// name, and exports by wide name. The version and density come from the device profile
// (HKEY_LOCAL_MACHINE "Software\SuiteDevice\Profile", values "Version" such as "4.20" and
// "Density" "normal" or "high"), so that one device can be a 4.20 handheld and another a 5.0 one.
#pragma once
#include <windows.h>

// GetVersionExW with the device's version (platform Windows CE); the desktop's own answer only
// when the profile names none.
BOOL DevGetVersionExW(OSVERSIONINFOW* info);

// TRUE on a high-resolution (192 dpi) screen.
BOOL DevIsHighResolution();

// The handheld's screen in pixels: 240 x 320, or 480 x 640 at high density; turned on its side
// (320 x 240, 640 x 480) when the profile's "Orientation" is "landscape". The desktop's own
// screen is the host's and says nothing about the device.
SIZE DevGetScreenSize();

// The part of the screen that programs' windows fill: the screen below the navigation bar along
// its top (26 pixels high, 52 at high density), in screen coordinates.
RECT DevGetWorkArea();

// GetModuleFileNameW as the device reports it: the device's object store is drive C: here, and
// its paths carry no drive letter ("\Program Files\X\p.exe").
DWORD DevGetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// The device looks exports up by a wide name.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);

// An export found by GetProcAddress, as the function type the caller knows it by.
template <typename Function>
Function ExportAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}
