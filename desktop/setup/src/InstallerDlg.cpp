#include "InstallerDlg.h"

#include "InstallerApp.h"
#include "resource.h"

CInstallerDlg::CInstallerDlg() : CBasePage(IDD_COMPONENTS) {}

int CInstallerDlg::GetTotalSize() const { return TotalComponentSize(m_table, g_bExtraDicts); }
