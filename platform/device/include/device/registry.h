// The device's registry, on Win32.
//
// Two things differ from the desktop registry and the suite relies on both:
//  - key paths may begin with "\" ("\Software\..."); the desktop refuses such a path;
//  - deleting a key deletes its subkeys with it; the desktop refuses to delete a key that has any.
// These functions take the arguments of their Win32 namesakes and behave as the device does.
#pragma once
#include <windows.h>

LONG DevRegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG DevRegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                        REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG DevRegDeleteKeyW(HKEY root, LPCWSTR subKey);

// The key path as the desktop registry takes it: one leading backslash removed.
LPCWSTR DevRegPath(LPCWSTR subKey);
