/*
 * Gathers what the whole run depends on, then shows the wizard modally. FindSetupIni stores the
 * path that ReadSetupIni reads from, so it goes first. The letters must be in g_chPrefix before
 * CMainDlg is constructed, because its component page derives default folders from them in its
 * constructor. A failed step shows a message and ends the program.
 */
#include "InstallerApp.h"

#include <objbase.h>

#include "MainDlg.h"
#include "resource.h"

char g_chPrefix[4];
int g_bExtraDicts;

namespace {
// The program's instance, kept for GetSetupFolder (NULL, the program itself, until then).
HINSTANCE g_instance;
}  // namespace

BEGIN_MESSAGE_MAP(CInstallerApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CString GetDirectionXY() { return CString(g_chPrefix); }

// Letters "AB" give "BA".
CString GetDirectionYX() {
    CString code;
    code += g_chPrefix[1];
    code += g_chPrefix[0];
    return code;
}

CString GetSetupFolder() {
    CString path;
    DWORD size = MAX_PATH;
    for (;;) {  // a long path is not cut short
        DWORD got = GetModuleFileNameA(g_instance, path.GetBufferSetLength(static_cast<int>(size)), size);
        // A result equal to the buffer size means the path was cut, so the buffer doubles (260,
        // 520 and so on) and the call is repeated. A failed call returns 0, which leaves the path
        // empty and the folder empty too.
        if (got < size) {
            path.ReleaseBuffer(static_cast<int>(got));
            break;
        }
        size *= 2;
    }
    int slash = path.ReverseFind('\\');
    return slash < 0 ? CString() : path.Left(slash);
}

namespace {
BOOL CALLBACK TakeFirstLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
    *reinterpret_cast<WORD*>(found) = language;
    // FALSE ends the enumeration, so the first language found is the one kept.
    return FALSE;
}

BOOL CALLBACK TakeFirstName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) {
    EnumResourceLanguagesA(module, type, name, TakeFirstLanguage, found);
    return FALSE;
}
}  // namespace

WORD GetResourceLanguage() {
    WORD language = 0;
    // The address of `language` travels through both callbacks; without string tables neither runs
    // and 0 remains.
    EnumResourceNamesA(AfxGetResourceHandle(), RT_STRING, TakeFirstName, reinterpret_cast<LONG_PTR>(&language));
    return language;
}

CInstallerApp::CInstallerApp() = default;

BOOL CInstallerApp::FindSetupIni() {
    CString path = GetSetupFolder() + "\\setup.ini";
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
    m_strIniPath = path;
    return TRUE;
}

BOOL CInstallerApp::ReadSetupIni() {
    char letter[2] = {};
    // Room for one character: a longer value keeps only its first.
    if (!GetPrivateProfileStringA("Info", "PrefixX", "", letter, sizeof letter, m_strIniPath) || !letter[0]) return FALSE;
    g_chPrefix[0] = letter[0];
    if (!GetPrivateProfileStringA("Info", "PrefixY", "", letter, sizeof letter, m_strIniPath) || !letter[0]) return FALSE;
    g_chPrefix[1] = letter[0];
    g_bExtraDicts = static_cast<int>(GetPrivateProfileIntA("Info", "ExtraDicts", 0, m_strIniPath));
    return TRUE;
}

BOOL CInstallerApp::InitInstance() {
    CoInitialize(nullptr);  // the device enumeration is made of COM objects
    if (!FindSetupIni()) {
        AfxMessageBox(IDS_NO_SETUP_INI, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // ReadSetupIni writes elements 0 and 1 only; the zeros behind them end the text that
    // GetDirectionXY makes.
    memset(g_chPrefix, 0, sizeof g_chPrefix);
    if (!ReadSetupIni()) {
        AfxMessageBox(IDS_BAD_SETUP_INI, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    g_instance = m_hInstance;

    // One installer at a time: a window with the wizard's title is brought back instead.
    CString title;
    title.LoadString(IDS_SETUP_TITLE);
    if (HWND running = FindWindowA(nullptr, title)) {
        ::ShowWindow(running, SW_SHOWNORMAL);
        SetForegroundWindow(running);
        return FALSE;
    }
    CMainDlg wizard;
    wizard.DoModal();
    return FALSE;
}
