// The integration settings program: shows its dialog and ends when the dialog ends.
#include "QuintarDlg.h"
#include "classlib/app.h"
#include "device/shell.h"

class Cpverdo_quintarApp : public CWinApp {
public:
    Cpverdo_quintarApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

Cpverdo_quintarApp theApp;

BOOL Cpverdo_quintarApp::InitInstance() {
    SHInitExtraControls();
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    CPVerdoQuintarDlg dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
