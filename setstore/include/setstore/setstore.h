// The settings store: named text settings, by section and key, under the suite's registry key
// HKEY_CURRENT_USER "\Software\Korvalen\Pocket VERDO\PVERDO8" (one key per section). Exported by
// setstore.dll (Read = ordinal 1, Write = ordinal 2) and compiled into the programs that call them
// directly. Every argument is the caller's own string; the value read is assigned into the
// caller's string. The settings-file argument is not used.
#pragma once
#include <windows.h>

#include "classlib/string.h"

extern "C" {
// TRUE when the section exists; *value is then the stored text, or "" when the key is missing.
// FALSE (and *value untouched) when the section does not exist. Never creates anything.
BOOL Read(const CString* settingsFile, const CString* section, const CString* key, CString* value);
// TRUE when the section key (created when missing) took the value.
BOOL Write(const CString* settingsFile, const CString* section, const CString* key, const CString* value);
}

typedef BOOL (*PFNSETTINGSREAD)(const CString*, const CString*, const CString*, CString*);
typedef BOOL (*PFNSETTINGSWRITE)(const CString*, const CString*, const CString*, const CString*);
