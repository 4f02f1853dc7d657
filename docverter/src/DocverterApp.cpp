// The file translator's application object: shows the main dialog, with the document from the
// command line as its source, and ends the program when the dialog ends.
#include "CmdLine.h"
#include "DocverterDlg.h"
#include "classlib/msgbox.h"
#include "resource.h"

class CDocverterApp : public CWinApp {
public:
    CDocverterApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

CDocverterApp theApp;

BOOL CDocverterApp::InitInstance() {
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    CDocverterDlg dialog(nullptr);
    m_pMainWnd = &dialog;

    CCmdLine commandLine;
    ParseCommandLine(commandLine);
    if (commandLine.m_bHasFile) {
        if (!IsSupportedDocument(commandLine.m_strFileName)) {
            AfxMessageBox(IDS_UNSUPPORTED, MB_OK);
            PostQuitMessage(0);
            return FALSE;
        }
        dialog.SetSourcePath(commandLine.m_strFileName);
    }
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
