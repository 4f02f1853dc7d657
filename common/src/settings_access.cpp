#include "common/settings_access.h"

#include <cwchar>

#include "classlib/msgbox.h"
#include "common/paths.h"
#include "device/system.h"
#include "setstore/setstore.h"

// One of these is defined per build of this file (see CMakeLists.txt).
#if defined(SETTINGS_LINKED)
constexpr bool kLoadsLibrary = false, kReportsMissingLibrary = false;
#elif defined(SETTINGS_LOADING_SILENT)
constexpr bool kLoadsLibrary = true, kReportsMissingLibrary = false;
#else
constexpr bool kLoadsLibrary = true, kReportsMissingLibrary = true;
#endif

CSettingsAccess::CSettingsAccess(CString iniPath)
    : m_strIniPath(iniPath), m_strLibraryPath(CombinePath(GetInstallPath(), L"setstore.dll")), m_hModule(nullptr) {
    if (kLoadsLibrary) m_hModule = LoadLibraryByFullPath(m_strLibraryPath);
}

CSettingsAccess::CSettingsAccess() : CSettingsAccess(CString()) {}

CSettingsAccess::~CSettingsAccess() {
    if (m_hModule) FreeLibrary(m_hModule);
}

BOOL CSettingsAccess::Read(CString section, CString key, CString& value) {
#if defined(SETTINGS_LINKED)
    return ::Read(&m_strIniPath, &section, &key, &value);
#else
    if (!m_hModule) {
        if (kReportsMissingLibrary) ShowLastError();
        return FALSE;
    }
    auto read = ExportAs<PFNSETTINGSREAD>(GetProcAddressW(m_hModule, L"Read"));
    return read ? read(&m_strIniPath, &section, &key, &value) : FALSE;
#endif
}

BOOL CSettingsAccess::Write(CString section, CString key, CString value) {
#if defined(SETTINGS_LINKED)
    return ::Write(&m_strIniPath, &section, &key, &value);
#else
    if (!m_hModule) {
        if (kReportsMissingLibrary) ShowLastError();
        return FALSE;
    }
    auto write = ExportAs<PFNSETTINGSWRITE>(GetProcAddressW(m_hModule, L"Write"));
    return write ? write(&m_strIniPath, &section, &key, &value) : FALSE;
#endif
}

CString CSettingsAccess::GetValue(CString section, CString key) {
    CString value;
    Read(section, key, value);
    return value;
}

void CSettingsAccess::ShowLastError() {
    DWORD error = GetLastError();
    LPWSTR system = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error, 0x400,
                   reinterpret_cast<LPWSTR>(&system), 0, nullptr);
    // The system's text ends with a line break, which a one-line box does not show.
    size_t length = system ? wcslen(system) : 0;
    while (length > 0 && (system[length - 1] == L'\r' || system[length - 1] == L'\n' || system[length - 1] == L' '))
        system[--length] = L'\0';
    wchar_t text[80];
    // %ls: this runtime's wide printf takes a bare %s as an 8-bit string. Cut to the buffer: a
    // long system text ends early rather than overrunning it.
    swprintf(text, 80, L"Failed with error %d: %ls", static_cast<int>(error), system ? system : L"");
    text[79] = L'\0';
    if (system) LocalFree(system);
    SuiteMessageBox(nullptr, text, L"Error", MB_OK);
}
