// A dialog program as the suite's programs are made: the application object runs the probe
// dialog modally and ends with its result.
#include "probe_dialog.h"

class CDialogApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CProbeDlg dialog;
        dialog.m_goShowsName = true;
        m_pMainWnd = &dialog;
        PostQuitMessage(static_cast<int>(dialog.DoModal()));
        return FALSE;
    }
};

CDialogApp theApp;
