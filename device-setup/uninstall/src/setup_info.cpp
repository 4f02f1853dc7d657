/*
 * Reads the install folder from the settings and builds on it the Remove Programs registration and
 * the loading of the extensions. CCmdLine::ParseParam drives this from the command line: a
 * recognised switch acts at once, while parsing is still going on, and m_bHandled tells the caller
 * afterwards whether work was done in place of the dialog. GetInstallDir reads the registry anew
 * on each call, so the settings must still exist when a switch needs the folder.
 */
#include "setup_info.h"

#include "classlib/msgbox.h"
#include "common/markup.h"
#include "common/paths.h"
#include "common/registry.h"
#include "corneret/tray.h"
#include "device/registry.h"
#include "device/setup_library.h"
#include "device/system.h"
#include "programs.h"
#include "uninstall/uninstaller.h"

namespace {

constexpr wchar_t kSettingsKey[] = L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";

using SelfRegistration = HRESULT(STDAPICALLTYPE*)();

// Loads the library and runs its export; false when it does not load or lacks the export.
bool RunExport(const CString& path, const char* exportName) {
    HMODULE library = LoadLibraryByFullPath(path);
    if (!library) return false;
    // The result tells only whether the export was found and called; the HRESULT it returns is
    // dropped.
    auto function = ExportAs<SelfRegistration>(GetProcAddress(library, exportName));
    if (function) function();
    FreeLibrary(library);
    return function != nullptr;
}

// Both exports are looked up before either is called, so when one library or export is missing
// neither extension is registered and the pair stays in step. The mail extension comes after them:
// if it fails, the result is FALSE although the first two have already run.
BOOL RunSelfRegistration(const char* exportName) {
    CString dir = GetInstallDir();
    HMODULE shell = LoadLibraryByFullPath(dir + L"shellpick.dll");
    HMODULE page = LoadLibraryByFullPath(dir + L"pagepick.dll");
    auto shellExport = shell ? ExportAs<SelfRegistration>(GetProcAddress(shell, exportName)) : nullptr;
    auto pageExport = page ? ExportAs<SelfRegistration>(GetProcAddress(page, exportName)) : nullptr;
    if (shellExport && pageExport) {
        shellExport();
        pageExport();
    }
    if (shell) FreeLibrary(shell);
    if (page) FreeLibrary(page);
    if (!shellExport || !pageExport) return FALSE;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    DevGetVersionExW(&version);
    // System version 4 is done at this point and gives TRUE; from 5 on the mail extension must
    // load and have the export as well.
    if (version.dwMajorVersion > 4 && !RunExport(dir + L"VerdoOutlook5.dll", exportName)) return FALSE;
    return TRUE;
}

// The switch `param` is `name` followed by ':' and "Reg" ("add:Reg").
bool IsRegSwitch(const CString& param, LPCWSTR name) {
    // `name` must be three characters long to match. For "add:Reg" the colon is at 3 and the text
    // from 4 on is "Reg"; a plain "add" has no colon and is refused.
    if (param.Left(3).CompareNoCase(name) != 0) return false;
    int colon = param.Find(L':');
    return colon >= 0 && param.Mid(colon + 1).CompareNoCase(L"Reg") == 0;
}

// Only the key's existence matters, so the handle is closed at once. A key that is already there
// is opened and keeps its values.
void MakeKey(HKEY root, LPCWSTR path) {
    HKEY key = nullptr;
    if (DevRegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}

}  // namespace

CString GetInstallDir() {
    CRegistry settings;
    CString path;
    if (settings.Open(HKEY_CURRENT_USER, kSettingsKey, TRUE)) path = settings.ReadString(L"path", L"");
    // The backslash is added without a look at the value, which is therefore expected to be stored
    // without one.
    return path + L"\\";
}

void FlushRegistry() {
    // RegFlushKey returns only when the data has been written, so changes made before this call
    // are in storage after it.
    RegFlushKey(HKEY_CURRENT_USER);
    RegFlushKey(HKEY_LOCAL_MACHINE);
}

CString MakeProvisioningDoc(const CString& installDir) {
    CString doc =
        L"<wap-provisioningdoc>"
        L"\t<characteristic type=\"Install\">"
        L"\t\t<parm name=\"InstallPhase\" value=\"uninstall\"/>"
        L"\t\t<parm name=\"SetupDLL\" value=\"1\"/>"
        L"\t\t<parm name=\"SetupPath\" value=\"%SetupDll%\"/>"
        L"\t\t<parm name=\"AppName\" value=\"%ProductName%\"/>"
        L"\t\t<parm name=\"InstallDir\" value=\"%InstallDir%\" translation=\"install\"/>"
        L"\t</characteristic></wap-provisioningdoc>";
    // The install folder comes from the registry: escaped, a folder with "&" or "<" in its name
    // still gives a well-formed document.
    doc.Replace(L"%SetupDll%", HtmlEscape(kSetupLibraryPath));
    doc.Replace(L"%InstallDir%", HtmlEscape(installDir));
    doc.Replace(L"%ProductName%", HtmlEscape(kProductName));
    return doc;
}

void RegisterWithRemovePrograms() {
    CString dir = GetInstallDir();
    CRegistry appInstall;
    if (appInstall.Open(HKEY_LOCAL_MACHINE, CString(kAppInstallKey) + kProductName, TRUE)) {
        appInstall.WriteString(L"InstallDir", dir);
        appInstall.WriteDWORD(L"Role", DWORD(0x12));
        // "Uninstall" holds the path of the document, not its text; the file itself is written
        // below.
        appInstall.WriteString(L"Uninstall", kProvisioningDocPath);
        appInstall.Close();
    }
    CString doc = MakeProvisioningDoc(dir);
    // CREATE_ALWAYS replaces the document of an earlier registration. If the file cannot be
    // created, the values written above stay and the caller is not told.
    HANDLE file = CreateFileW(kProvisioningDocPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // The text goes out as UTF-16 with its terminating NUL and no byte order mark: 400 characters
    // make 802 bytes.
    WriteFile(file, doc.GetString(), static_cast<DWORD>((doc.GetLength() + 1) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

BOOL RegisterPlugins() { return RunSelfRegistration("DllRegisterServer"); }
BOOL UnregisterPlugins() { return RunSelfRegistration("DllUnregisterServer"); }

void CCmdLine::ParseParam(const TCHAR* param, BOOL isSwitch, BOOL isLast) {
    if (isSwitch) {
        CString text(param);
        if (text.CompareNoCase(L"all") == 0) {
            m_removeAll = TRUE;
            // The last switch decides: "/reg /all" ends with FALSE and "/all /reg" with TRUE,
            // while `m_removeAll` stays set in both.
            m_bHandled = FALSE;
        } else if (text.Left(3).CompareNoCase(L"stp") == 0) {
            // Any switch that begins with "stp" gets here, as only its first three letters are
            // compared.
            MakeKey(HKEY_CURRENT_USER, kUninstallResultKey);
            m_bHandled = TRUE;
        } else if (text.CompareNoCase(L"reg") == 0) {
            RegisterWithRemovePrograms();
            m_bHandled = TRUE;
        } else if (IsRegSwitch(text, L"add")) {
            // A failure is shown but does not end the switch: the windows are still closed and it
            // counts as handled.
            if (!RegisterPlugins()) ::MessageBoxW(nullptr, L"Registering Plug-Ins failed", AfxGetAppName(), MB_OK);
            // Started again afterwards, they take up the new registration.
            CloseWindowByTitle(L"PVERDOSERVICE");
            CloseWindowByTitle(kTrayTranslatorTitle, kTrayTranslatorClass);
            m_bHandled = TRUE;
        } else if (IsRegSwitch(text, L"del")) {
            // Unlike the registration, a failure here is silent.
            UnregisterPlugins();
            m_bHandled = TRUE;
        }
    }
    // The base class sees every parameter, including the switches already carried out above.
    CCommandLineInfo::ParseParam(param, isSwitch, isLast);
}
