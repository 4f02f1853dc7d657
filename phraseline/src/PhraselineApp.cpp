// The dialog translator's application object: runs the start dialog, and the program ends
// when it ends.
#include "PhraselineDlg.h"
#include "classlib/app.h"
#include "device/shell.h"

class CPhraselineApp : public CWinApp {
public:
    CPhraselineApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

CPhraselineApp theApp;

BOOL CPhraselineApp::InitInstance() {
    SHInitExtraControls();
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    CPhraselineDlg dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
