// The uninstaller: holds the running key while it works, does the job of its switch, or shows the
// removal dialog.
#include "UninstallDlg.h"
#include "classlib/app.h"
#include "device/registry.h"
#include "device/shell.h"
#include "setup_info.h"
#include "uninstall/uninstaller.h"

class CUninstallApp : public CWinApp {
public:
    CUninstallApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
    int ExitInstance() override;

    BOOL m_bRemoveAll = FALSE;
};

CUninstallApp theApp;

BOOL CUninstallApp::InitInstance() {
    HKEY running = nullptr;
    if (DevRegCreateKeyExW(HKEY_CURRENT_USER, kUninstallRunningKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &running,
                           nullptr) == ERROR_SUCCESS)
        RegCloseKey(running);
    CCmdLine commandLine(m_bRemoveAll);
    ParseCommandLine(commandLine);
    FlushRegistry();
    if (commandLine.m_bHandled) return FALSE;

    SHInitExtraControls();
    CUninstallDlg dialog(m_bRemoveAll);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    FlushRegistry();
    return FALSE;
}

int CUninstallApp::ExitInstance() {
    // The desktop installer waits for this key to go; a deletion that keeps failing must not keep
    // the program from ending, so it is tried for a second at most.
    for (int attempt = 0; attempt < 10; ++attempt) {
        LONG result = DevRegDeleteKeyW(HKEY_CURRENT_USER, kUninstallRunningKey);
        if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) break;
        Sleep(100);
    }
    FlushRegistry();
    return CWinApp::ExitInstance();
}
