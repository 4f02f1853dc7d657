// The wizard's start-up: the log switch and the checks against the device. Each refusal is one
// message box, after which the sheet ends before it was ever shown.
#include <setup/deviceinfo.h>
#include <setup/installsteps.h>
#include <setup/modulepath.h>
#include <setup/run_strings.h>
#include <setup/timelog.h>

#include "InstallerApp.h"
#include "MainDlg.h"
#include "SignWM5Dlg.h"
#include "SplashWnd.h"
#include "resource.h"

// The search covers the whole command line and heeds case, so "/LOG" leaves logging off.
void CMainDlg::ReadLogSwitch() {
    CString line = GetCommandLineA();
    line.TrimRight();
    m_bLog = line.Find("/log") >= 0;
    if (!m_bLog) return;
    DeleteFileA(g_log.GetPath());
    g_log.Start("Start new log");
}

// The order matters: the connection comes first because the later steps talk to the device, and
// CollectDeviceSysInfo must precede the support test and the scan, which use the platform, version
// and processor it stores.
BOOL CMainDlg::RunStartupChecks() {
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(IDB_SPLASH, this);

    DeviceRefusal refusal = CheckDeviceBeforeWizard(m_bLog);
    // This path ends the sheet without ShowRefusal, as `refusal` is still None.
    if (refusal == DeviceRefusal::None && !InstallCertificate()) {
        EndDialog(0);
        return FALSE;
    }
    CInstallerDlg& components = m_pageComponents;
    if (refusal == DeviceRefusal::None) {
        components.CollectDeviceSysInfo();
        components.m_table.SetDefaultFolders(components.m_strDefaultFolder, g_chPrefix);
        if (m_bLog) g_log.Write("CollectDeviceSysInfo...");
        components.m_bLog = m_bLog;
        if (!components.IsSupportedDevice()) refusal = DeviceRefusal::Unsupported;
        else if (IsOldProductInstalled()) refusal = DeviceRefusal::OlderProduct;
    }
    if (refusal != DeviceRefusal::None) {
        ShowRefusal(m_hWnd, refusal);
        EndDialog(0);
        return FALSE;
    }
    ScanInstalledComponents(nullptr);
    // One installed component is enough to switch the first page's mode.
    if (components.m_table.AnyInstalled()) m_pageType.SetMode(TRUE);
    // A run that was cut short left the device half changed: this run puts it right.
    if (WasPreviousRunInterrupted())
        SetupMessageBox(m_hWnd, LoadSetupText(IDS_RUN_INTERRUPTED_BEFORE), LoadSetupText(IDS_SETUP_TITLE),
                        MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CMainDlg::ScanInstalledComponents(HWND owner) {
    CInstallerDlg& components = m_pageComponents;
    ::ScanInstalledComponents(components.m_table, components.GetInstallFolder(), g_chPrefix, owner);
}

BOOL CMainDlg::IsCertificateInstalled() { return IsDeviceCertificateInstalled(); }

// Starts the kit on the device, then waits in the dialog. Leaving by "Next >>" is not proof
// enough: the device is asked once more, and if the certificate is not reported the kit is deleted
// and the wizard ends.
BOOL CMainDlg::InstallCertificate() {
    if (IsCertificateInstalled()) return TRUE;
    CModulePath program;
    program.FromModuleName("");
    CString cab = program.SetFileName("pverdo.cab");
    CStringA deviceFile;
    if (!StartCertificateInstall(cab, deviceFile)) return FALSE;
    CSignWM5Dlg dialog(this);
    if (dialog.DoModal() == IDCANCEL) return FALSE;
    if (IsCertificateInstalled()) return TRUE;
    DeleteCertificateKit(deviceFile);
    return FALSE;
}
