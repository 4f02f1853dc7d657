// The installer's windows one at a time, for pictures: the wizard's pages with the information of
// a made-up device (no link is used), the message boxes of the pages and of the installation run
// over them, the about box, the certificate dialog and the splash.
//
//   setup_shots.exe type | maintenance | cancel | interrupted | destination | destination-short
//                   | components | components-maintenance | no-direction | memory-short
//                   | confirm | run | run-done | run-disk-full | run-link-lost | run-refused
//                   | run-no-answer | run-file-not-found | run-write-error
//                   | about | sign | splash
//
// The message boxes are the pages' and the run's own, shown by the code that shows them in a run.
#include <classlib/classlib.h>
#include <setup/installsteps.h>
#include <setup/run_strings.h>
#include <setup/texts.h>

#include "AboutDlg.h"
#include "InstallerApp.h"
#include "MainDlg.h"
#include "SignWM5Dlg.h"
#include "SplashWnd.h"
#include "resource.h"
#include "wizard_fixture.h"

namespace {

constexpr UINT WM_SHOT_BOX = WM_APP + 1;  // the page is there: show the box of the picture

MadeUpDevice DeviceFor(const CString& which) {
    MadeUpDevice device;
    if (which == "destination-short" || which == "memory-short") device.freeMain = 900 * 1024;
    if (which == "maintenance" || which == "components-maintenance") {
        for (int c : {kComponentMain, kComponentXY, kComponentExtraXY, kComponentHelp}) device.installed[c] = 1;
        device.installedFolder[kComponentMain] = "\\Storage Card\\VERDO Mobile";
        device.installedFolder[kComponentXY] = "\\Storage Card\\VERDO Mobile\\ER";
    }
    return device;
}

// The run's end as the installation worker reports it to the wizard.
struct RunEnd {
    const char* shot;
    InstallRunEnd end;
};
constexpr RunEnd kRunEnds[] = {
    {"run-done", InstallRunEnd::Completed},     {"run-disk-full", InstallRunEnd::DiskFull},
    {"run-link-lost", InstallRunEnd::LinkLost}, {"run-refused", InstallRunEnd::Refused},
    {"run-no-answer", InstallRunEnd::NoAnswer},
};

// The wizard on the page the picture is of.
class CShotSheet : public CWizardWithoutDevice {
public:
    explicit CShotSheet(const CString& which) : CWizardWithoutDevice(DeviceFor(which)), m_which(which) {}

    BOOL OnInitDialog() override {
        CWizardWithoutDevice::OnInitDialog();
        UINT page = 0;
        if (m_which.Left(11) == "destination") page = IDD_DESTINATION;
        if (m_which.Left(10) == "components" || m_which == "no-direction" || m_which == "memory-short")
            page = IDD_COMPONENTS;
        if (m_which == "confirm" || m_which.Left(3) == "run") {
            // What a full installation selects.
            for (ComponentEntry& entry : m_pageComponents.m_table.entries) entry.selected = true;
            page = IDD_CONFIRM;
        }
        if (page) PostMessage(PSM_SETCURSELID, 0, static_cast<LPARAM>(page));
        PostMessage(WM_SHOT_BOX);
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SHOT_BOX) {
            ShowShotBox();
            return 0;
        }
        return CWizardWithoutDevice::WindowProc(message, wParam, lParam);
    }

private:
    void ShowShotBox() {
        if (m_which == "cancel") {
            PressButton(PSBTN_CANCEL);
        } else if (m_which == "interrupted") {
            SuiteMessageBox(m_hWnd, LoadSetupText(IDS_RUN_INTERRUPTED_BEFORE), LoadSetupText(IDS_SETUP_TITLE),
                            MB_OK | MB_ICONINFORMATION);
        } else if (m_which == "no-direction") {
            // The user clears both directions.
            CInstallerDlg& page = m_pageComponents;
            for (int c : {kComponentXY, kComponentYX, kComponentExtraXY, kComponentExtraYX})
                if (page.m_items[c]) page.m_tree.SetCheck(page.m_items[c], FALSE);
            PressButton(PSBTN_NEXT);
        } else if (m_which == "memory-short") {
            PressButton(PSBTN_NEXT);
        } else if (m_which.Left(3) == "run") {
            ShowRunning();
        }
    }

    // The confirm page while the worker copies, and how the run ends.
    void ShowRunning() {
        CConfirmDlg& page = m_pageConfirm;
        PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_DISABLEDFINISH);  // after the page's own, as Finish does
        page.ShowStatus(LoadSetupText(IDS_COPYING_FILE) + "\\Program Files\\VERDO Mobile\\ER\\general.dic");
        page.SetProgressRange(100);
        page.SetProgressPos(40);
        for (const RunEnd& end : kRunEnds) {
            if (m_which != end.shot) continue;
            page.m_runEnd = end.end;
            page.m_bRunEnded = TRUE;
            PostMessage(WM_CLOSE, 1, 1);
        }
        if (m_which == "run-file-not-found") ShowFileNotFound(m_hWnd, GetSetupFolder() + "\\Pocket\\installER.ini");
        if (m_which == "run-write-error") ShowSetupError(nullptr, LoadSetupText(IDS_DEVICE_WRITE_ERROR_MEMORY));
    }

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
