// Removing the suite, part by part: its components (the main files, the help, each translation
// direction), the programs that must end first, and the full removal once nothing is left.
//
// Only the suite's own files are deleted, each by name: the lists below, and for a direction the
// files the suite puts into a direction's folder, and only when that folder lies inside the
// install folder. A folder or file the user put beside them stays, and a folder is removed only
// when it is left empty. The maker's other products keep their keys, and libraries in "\Windows"
// that other products share stay.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "classlib/string.h"

// Registry keys below HKEY_CURRENT_USER.
inline constexpr wchar_t kSuiteKey[] = L"Software\\Korvalen\\Pocket VERDO";
inline constexpr wchar_t kHelpKey[] = L"Software\\Korvalen\\Pocket VERDO\\RegInfo";
inline constexpr wchar_t kDirectionsKey[] = L"Software\\Korvalen\\Pocket VERDO\\Directions";

// The "Path" value of the key; FALSE when the key does not open or the value cannot be read
// (also when it is longer than 124 characters).
BOOL ReadPathValue(LPCWSTR key, CString& path);

// A direction installed on the device, as its key describes it.
struct InstalledDirection {
    CString keyName;   // the subkey of kDirectionsKey (at most two characters)
    DWORD dirId = 0;
    CString prefix;    // its "Prefix", else the key's name
};
// The directions in DirID order (the gateway's order). Names longer than two characters end the
// list; keys without a DirID are left out.
std::vector<InstalledDirection> ReadInstalledDirections();

// The folder a direction's files are in: its "Path" value, or when that is empty the install
// folder followed by the Prefix; with a closing backslash.
CString DirectionFolder(const CString& path, const CString& installDir, const CString& prefix);

// TRUE when `path` names a folder or file strictly inside `folder` ("." and ".." resolved, case
// ignored); the folder itself is not inside.
BOOL IsInsideFolder(const CString& path, const CString& folder);

// The components.
void RemoveMainFilesComponent();  // the older versions' shortcuts
void RemoveHelpComponent();       // its key and the help files in "\Windows"
// The direction's key, then its files by the direction's list when its folder lies inside the
// install folder, then the folder when it is left empty.
void RemoveDirectionComponent(const CString& key, const CString& folder, const CString& prefix,
                              const CString& installDir);

// Everything the suite keeps outside the components, once all of them are gone: the files of the
// install folder and of "\Windows" by the suite's list, the shortcuts, the install folder when
// empty, the suite's keys and its Remove Programs registration.
void RunFullRemoval(const CString& installDir);

// The suite's own programs, ended before their files are deleted.
const std::vector<std::wstring>& SuitePrograms();
// The device's programs that may hold the suite's plug-ins: the mail client, the file explorer,
// the web browser and the word processor. They are asked to close, never ended by force.
const std::vector<std::wstring>& HostPrograms();

// Ends the suite's programs, asks the hosts to close (waiting at most `hostTimeoutMs` for them),
// then closes the plug-in service and the tray translator. The hosts that would not close.
std::vector<std::wstring> EndRunningPrograms(DWORD hostTimeoutMs);
