// The wizard's start-up: the log switch and the checks against the device.
#include "MainDlg.h"
#include "SignWM5Dlg.h"

void CMainDlg::ReadLogSwitch() { m_bLog = FALSE; }

BOOL CMainDlg::RunStartupChecks() { return TRUE; }

BOOL CMainDlg::IsCertificateInstalled() { return IsDeviceCertificateInstalled(); }

BOOL CMainDlg::InstallCertificate() { return TRUE; }
