// CSettingsAccess: a program's handle on the settings store. Each deliverable chooses at build
// time how it reaches the store, by the library it links:
//   suite_settings_linked           the store's Read and Write compiled into the program;
//   suite_settings_loading          setstore.dll loaded from the install folder for the object's
//                                   life, a missing library reported in a message box;
//   suite_settings_loading_silent   the same without the message.
// The store is given the object's own address as its settings-file argument, so the file path
// must stay the first member.
#pragma once
#include <windows.h>

#include "classlib/string.h"

class CSettingsAccess {
public:
    explicit CSettingsAccess(CString iniPath);
    CSettingsAccess();
    ~CSettingsAccess();
    CSettingsAccess(const CSettingsAccess&) = delete;
    CSettingsAccess& operator=(const CSettingsAccess&) = delete;

    BOOL Read(CString section, CString key, CString& value);
    BOOL Write(CString section, CString key, CString value);
    // The value, or "" when it or the store is missing.
    CString GetValue(CString section, CString key);
    // "Failed with error %d: %s" with the last system error, in a box titled "Error".
    void ShowLastError();

    CString m_strIniPath;
    CString m_strLibraryPath;
    HMODULE m_hModule;
};
