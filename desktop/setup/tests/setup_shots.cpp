// The installer's windows one at a time, for pictures: the wizard's pages with the information of
// a made-up device (no link is used), the about box, the certificate dialog and the splash.
//
//   setup_shots.exe type | maintenance | destination | destination-short | components | confirm
//                   | about | sign | splash
#include <classlib/classlib.h>

#include "AboutDlg.h"
#include "InstallerApp.h"
#include "MainDlg.h"
#include "SignWM5Dlg.h"
#include "SplashWnd.h"
#include "wizard_fixture.h"
#include "resource.h"

namespace {

// The wizard on the page the picture is of.
class CShotSheet : public CWizardWithoutDevice {
public:
    explicit CShotSheet(const CString& which)
        : CWizardWithoutDevice(MadeUpDevice{which == "destination-short" ? 900 * 1024 : 24 * 1024 * 1024}), m_which(which) {}

    BOOL OnInitDialog() override {
        CWizardWithoutDevice::OnInitDialog();
        if (m_which == "maintenance") m_pageType.SetMode(TRUE);
        UINT page = m_which.Left(11) == "destination" ? IDD_DESTINATION
                    : m_which == "components"          ? IDD_COMPONENTS
                    : m_which == "confirm"             ? IDD_CONFIRM
                                                       : 0;
        if (page) PostMessage(PSM_SETCURSELID, 0, static_cast<LPARAM>(page));
        return TRUE;
    }

private:
    CString m_which;
};

class CShotApp : public CWinApp {
public:
    BOOL InitInstance() override {
        g_chPrefix[0] = 'E';
        g_chPrefix[1] = 'R';
        g_bExtraDicts = 1;
        CString which = m_lpCmdLine;
        which.Trim();
        if (which == "about") {
            CAboutDlg().DoModal();
        } else if (which == "sign") {
            CSignWM5Dlg().DoModal();
        } else if (which == "splash") {
            CSplashWnd::EnableSplashScreen(TRUE);
            CSplashWnd::ShowSplashScreen(IDB_SPLASH, nullptr);
            if (CSplashWnd* splash = CSplashWnd::GetSplash()) {
                splash->KillTimer(1);  // kept for the picture
                MSG msg;
                while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
            }
        } else {
            CShotSheet(which).DoModal();
        }
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CShotApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CShotApp theApp;

}  // namespace
