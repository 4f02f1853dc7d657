// The translation settings program: shows its dialog and ends when the dialog ends.
#include "TunedeskDlg.h"
#include "classlib/app.h"
#include "device/shell.h"

class CtunedeskApp : public CWinApp {
public:
    CtunedeskApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

CtunedeskApp theApp;

BOOL CtunedeskApp::InitInstance() {
    SHInitExtraControls();
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    CtunedeskDlg dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
