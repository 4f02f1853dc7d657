// Context-menu extensions of the device's shell programs: where the programs look for them and
// what a command's invocation record looks like.
//
// The web browser offers the extensions registered as subkeys (braced class ids) of
// HKEY_LOCAL_MACHINE kBrowserDocumentMenuKey in its document menu; the file explorer offers, for
// a file of type T (HKEY_CLASSES_ROOT "T"), the extensions registered as subkeys of
// HKEY_CLASSES_ROOT "T\<kFileMenuHandlersKey>". Each class id's library is the default value of
// HKEY_CLASSES_ROOT "CLSID\{id}\InprocServer32".
#pragma once
#include <windows.h>
#include <shlobj.h>

inline constexpr wchar_t kBrowserDocumentMenuKey[] =
    L"\\SOFTWARE\\Microsoft\\Shell\\Extensions\\ContextMenus\\Pocket Internet Explorer\\Document";
inline constexpr wchar_t kFileMenuHandlersKey[] = L"Shellex\\ContextMenuHandlers";
inline constexpr wchar_t kClassIdKey[] = L"CLSID";
inline constexpr wchar_t kInprocServerKey[] = L"InprocServer32";

// The sizes an invocation record may have on this build: the plain record and its extended form.
inline bool IsInvokeCommandInfoSize(DWORD size) {
    return size == sizeof(CMINVOKECOMMANDINFO) || size == sizeof(CMINVOKECOMMANDINFOEX);
}
