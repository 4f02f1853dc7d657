// The About program: shows its dialog and ends when the dialog ends. The gateway client lives
// as long as the program (the gateway is loaded when the program starts).
#include "AboutDlg.h"
#include "classlib/app.h"
#include "device/shell.h"

CEngineClient g_engine;

class CpverdoAaboutApp : public CWinApp {
public:
    CpverdoAaboutApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

CpverdoAaboutApp theApp;

BOOL CpverdoAaboutApp::InitInstance() {
    SHInitExtraControls();
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    CpverdoAboutDlg dialog(g_engine, nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
