// Path helpers, the suite's install folder and the system version. Both '\' and '/' separate
// path components; the separator the helpers add is always '\'.
#pragma once
#include <windows.h>

#include "classlib/string.h"

void AddBackslash(CString& path);                        // in place; an empty path stays empty
CString& AppendToPath(CString& path, LPCWSTR component); // in place; returns the path
CString CombinePath(const CString& path, LPCWSTR component);
CString StripBackslash(const CString& path);
CString GetFileNameFromPath(const CString& path);
CString GetFileExtension(const CString& path);           // without the dot, case kept
CString GetFileTitleFromPath(const CString& path);       // the name without its last dot and extension
CString GetFolderFromPath(const CString& path);          // with its closing separator
BOOL FileExists(LPCWSTR path);

// The install folder from setting "pverdo"/"path"; when that holds fewer than two characters,
// the running program's folder, which is then written back.
CString GetInstallPath();

// A path from the root: "\dir\file", "C:\dir\file" (or with '/').
BOOL IsFullPath(LPCWSTR path);
// The suite's libraries are loaded by full path only, never looked for along the search path: a
// name without a folder (a program in the device's root has "" as its install folder) loads
// nothing and fails with ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryByFullPath(LPCWSTR path);

// The system version as major + minor as a decimal fraction: 4.20 gives 4.2, 5.1 gives 5.1.
float GetOSVersionNumber();
