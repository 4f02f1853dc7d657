// A component's registry file: one device registry value a line, written when the component is
// installed and removed when it is removed (file names in setup/components.h).
//
//   ROOT, SUBKEY, VALUE, FLAGS, DATA
//
// Fields are separated by a comma and one more character (normally a blank): the next field
// begins two characters after the comma, and only the first four commas separate, so DATA may hold
// commas. ROOT is "HKLM", "HKCU" or "HKCR" (any letter case); FLAGS is "0x00000000" or
// "0x00000002" for a string, "0x00010003" for a decimal number written as a DWORD, any other text
// the device's type text as it stands. DATA loses its trailing white space, and its first
// "%InstallDir%" becomes the component's folder.
#pragma once
#include <windows.h>

#include <classlib/string.h>

#include "setup/components.h"
#include "setup/installrun.h"

struct RegistryLine {
    CStringA root, subKey, value, flags, data;
};

// The five fields of a line; false when the line has fewer than four separators (it names no value).
bool SplitRegistryLine(const CStringA& line, RegistryLine& fields);
// The root a ROOT text names (without regard to case); NULL for any other text.
HKEY RegistryRootFromText(const CStringA& root);
// The device's type text for FLAGS: "1" for the two string flags, "4" for the number flag, else
// FLAGS unchanged.
CStringA RegistryTypeText(const CStringA& flags);
// DATA as written: trailing white space removed, the first "%InstallDir%" replaced by `folder`.
CStringA RegistryLineData(const CStringA& data, const CStringA& folder);

// Writes every line's value into the device registry (string data converted for `language`, a
// TLANG_ code), creating keys as needed. The status shows "Работа с реестром ..." and then each
// line. A file that cannot be opened shows "Файл не найден:" and the path, and counts as completed
// (nothing of the component is touched).
InstallStepResult ApplyRegistryFile(InstallRun& run, const ComponentTable& table, int component, const char* path,
                                    int language);
// Deletes every line's value, and the line's key too for the direction components (unless the
// kit has extra dictionaries and the direction's extra dictionaries stay selected) and the extra
// dictionaries; the help keeps its keys. A key that a line of another component's registry file
// (in the same folder, `xy` naming the files) also names, or names a key below, is shared and kept:
// the line loses only its value.
InstallStepResult RemoveRegistryFile(InstallRun& run, const ComponentTable& table, int component, const char* path,
                                     const char* xy, BOOL extraDicts);
