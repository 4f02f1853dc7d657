#include "InstallerDlg.h"

#include "resource.h"

CInstallerDlg::CInstallerDlg() : CBasePage(IDD_COMPONENTS) {}

int CInstallerDlg::GetTotalSize() const {
    int total = 0;
    for (const ComponentEntry& component : m_components) total += component.size;
    return total;
}
