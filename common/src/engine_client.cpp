/*
 * Forwards each translation request to a function looked up in the loaded gateway library, and
 * keeps the current direction and subject in the settings store. Gateway calls share one module
 * handle, which the constructors load, Reload and Unload replace or clear, and the destructor
 * frees. The list builders and the reverse search are made of the single-item calls, starting from
 * the direction or subject count. The settings half is static and touches no handle, so it works
 * whether or not the gateway is loaded.
 */
#include "common/engine_client.h"

#include "common/paths.h"
#include "common/settings_access.h"
#include "device/system.h"

template <typename F>
F CEngineClient::Export(LPCWSTR name) const {
    // A null handle and a missing export both end as a null pointer, so callers test only the
    // pointer. Nothing is cached, so no pointer outlives an Unload or Reload.
    return m_hModule ? ExportAs<F>(GetProcAddressW(m_hModule, name)) : nullptr;
}

// The path member is declared before the handle, so it is already filled when the load reads it. A
// failed load leaves the handle null and the object usable.
CEngineClient::CEngineClient() : m_strLibraryPath(GetLibraryPath()), m_hModule(LoadLibraryByFullPath(m_strLibraryPath)) {}

CEngineClient::CEngineClient(LPCWSTR libraryPath) : m_strLibraryPath(libraryPath), m_hModule(LoadLibraryByFullPath(libraryPath)) {}

CEngineClient::~CEngineClient() {
    if (m_hModule) FreeLibrary(m_hModule);
}

CString CEngineClient::GetLibraryPath() { return CombinePath(GetInstallPath(), L"lingate.dll"); }

HMODULE CEngineClient::Reload() {
    // The old reference goes first. If the load then fails, the handle is null and later calls
    // give their neutral results.
    if (m_hModule) FreeLibrary(m_hModule);
    m_hModule = LoadLibraryByFullPath(m_strLibraryPath);
    return m_hModule;
}

void CEngineClient::Unload() {
    if (m_hModule) FreeLibrary(m_hModule);
    // Clearing the handle keeps the destructor from freeing it twice and lets GetDirCount see that
    // it must load again.
    m_hModule = nullptr;
}

BOOL CEngineClient::TranslateText(int direction, const CString& source, CString& result, int mode) {
    auto f = Export<PFNTRANSLATETEXT>(L"TranslateText");
    return f ? f(direction, &source, &result, mode) : FALSE;
}

BOOL CEngineClient::TranslateThematicText(int direction, int subject, const CString& source, CString& result) {
    auto f = Export<PFNTRANSLATETHEMATICTEXT>(L"TranslateThematicText");
    return f ? f(direction, subject, &source, &result) : FALSE;
}

int CEngineClient::GetDirCount() {
    // Loads the library only when none is held: a client released with Unload works again, and
    // the reference count does not grow with every call (which would keep Unload from unloading).
    if (!m_hModule) m_hModule = LoadLibraryByFullPath(m_strLibraryPath);
    auto f = Export<PFNGETDIRCOUNT>(L"GetDirCount");
    // -1 means no gateway, which stays distinct from a gateway that reports 0 directions.
    return f ? f() : -1;
}

BOOL CEngineClient::GetDirNameA(int direction, CString& name) {
    auto f = Export<PFNGETDIRNAMEA>(L"GetDirNameA");
    return f ? f(direction, &name) : 0;
}

CString CEngineClient::GetDirNameString(int direction) {
    CString name;
    GetDirNameA(direction, name);
    return name;
}

DWORD CEngineClient::GetDirID(int direction) {
    auto f = Export<PFNGETDIRID>(L"GetDirID");
    return f ? f(direction) : 0;
}

int CEngineClient::GetThematicCount(int direction) {
    // A missing library gives -1, while a loaded library without this export gives 0.
    if (!m_hModule) return -1;
    auto f = Export<PFNGETTHEMATICCOUNT>(L"GetThematicCount");
    return f ? f(direction) : 0;
}

BOOL CEngineClient::GetThematicName(int direction, int subject, CString& name) {
    auto f = Export<PFNGETTHEMATICNAME>(L"GetThematicName");
    if (!f) return FALSE;
    f(direction, subject, &name);
    // TRUE says only that the export was found and called; the gateway's own result is dropped.
    return TRUE;
}

int CEngineClient::GetProductCount() {
    auto f = Export<PFNGETPRODUCTCOUNT>(L"GetProductCount");
    return f ? f() : -1;
}

CString CEngineClient::GetProductName(int product) {
    CString name;
    if (auto f = Export<PFNGETPRODUCTNAME>(L"GetProductName")) f(product, &name);
    return name;
}

CString CEngineClient::GetProductPublisherInfo(int product) {
    CString text;
    if (auto f = Export<PFNGETPRODUCTPUBLISHERINFO>(L"GetProductPublisherInfo")) f(product, &text);
    return text;
}

CString CEngineClient::GetDirCopyright(int direction) {
    CString text;
    if (auto f = Export<PFNGETDIRCOPYRIGHT>(L"GetDirCopyright")) f(direction, &text);
    return text;
}

BOOL CEngineClient::RegisterBreakVar(int* breakVariable) {
    auto f = Export<PFNREGISTERBREAKVAR>(L"RegisterBreakVar");
    if (!f) return FALSE;
    f(breakVariable);
    return TRUE;
}

BOOL CEngineClient::RegisterCallBack(PFNTRANSLATEPROGRESS progress) {
    auto f = Export<PFNREGISTERCALLBACK>(L"RegisterCallBack");
    if (!f) return FALSE;
    f(progress);
    return TRUE;
}

DWORD CEngineClient::GetLastTransError() {
    auto f = Export<PFNGETLASTTRANSERROR>(L"GetLastTransError");
    return f ? f() : 0;
}

BOOL CEngineClient::TranslateTextCurrent(const CString& source, CString& result, int mode) {
    return TranslateText(GetCurrentDirection(), source, result, mode);
}

BOOL CEngineClient::TranslateThematicTextCurrent(const CString& source, CString& result) {
    int direction = GetCurrentDirection(), subject = GetCurrentThematic();
    // A missing setting reads as 0 and passes; only a negative stored number stops the call here.
    if (direction < 0 || subject < 0) return FALSE;
    return TranslateThematicText(direction, subject, source, result);
}

BOOL CEngineClient::GetDirNames(CStringArray& names) {
    int count = GetDirCount();
    // Covers both -1 and 0, and leaves the caller's array untouched on failure.
    if (count <= 0) return FALSE;
    names.RemoveAll();
    for (int i = 0; i < count; ++i) names.Add(GetDirNameString(i));
    return TRUE;
}

BOOL CEngineClient::GetThematicNames(int direction, CStringArray& names) {
    int count = GetThematicCount(direction);
    if (count <= 0) return FALSE;
    names.RemoveAll();
    CString name;
    for (int i = 0; i < count; ++i) {
        GetThematicName(direction, i, name);
        names.Add(name);
    }
    return TRUE;
}

int CEngineClient::FindReverseDirection(int direction) {
    DWORD id = GetDirID(direction);
    // Swaps the source and target halves: English to Russian, 0x00020001, becomes 0x00010002,
    // Russian to English.
    DWORD wanted = (id << 16) | (id >> 16);
    CStringArray names;
    if (!GetDirNames(names)) return -1;
    // The names serve only for their count; the lowest matching index wins.
    for (int j = 0; j < names.GetSize(); ++j)
        if (GetDirID(j) == wanted) return j;
    return -1;
}

CString CEngineClient::ReadSetting(CString section, CString key) {
    CSettingsAccess settings(CombinePath(GetInstallPath(), L"pverdo.ini"));
    return settings.GetValue(section, key);
}

int CEngineClient::ReadSettingInt(CString section, CString key) {
    CString text = ReadSetting(section, key);
    // Missing, empty and non-numeric values all give 0, so callers cannot tell them from a stored
    // 0.
    return text.IsEmpty() ? 0 : static_cast<int>(_wtol(text));
}

BOOL CEngineClient::WriteSetting(CString section, CString key, CString value) {
    CSettingsAccess settings(CombinePath(GetInstallPath(), L"pverdo.ini"));
    return settings.Write(section, key, value);
}

BOOL CEngineClient::WriteSettingInt(CString section, CString key, int value) {
    CString text;
    // Stored as decimal text, the form ReadSettingInt parses back.
    text.Format(L"%d", value);
    return WriteSetting(section, key, text);
}

int CEngineClient::GetCurrentDirection() { return ReadSettingInt(L"pverdo", L"direction"); }
int CEngineClient::GetCurrentThematic() { return ReadSettingInt(L"pverdo", L"thematic"); }
BOOL CEngineClient::SetCurrentDirection(int direction) { return WriteSettingInt(L"pverdo", L"direction", direction); }
BOOL CEngineClient::SetCurrentThematic(int subject) { return WriteSettingInt(L"pverdo", L"thematic", subject); }
