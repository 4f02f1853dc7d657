// CConfirmDlg: the wizard's last page: what the run will install and remove; Finish starts the
// installation worker.
#pragma once
#include "BasePage.h"

class CInstallerDlg;

class CConfirmDlg : public CBasePage {
public:
    CConfirmDlg();

    CInstallerDlg* m_pComponentPage = nullptr;
    BOOL m_bCancel = FALSE;
    BOOL m_bLog = FALSE;
    CEdit m_editInfo;
    CProgressCtrl m_progress;
    CString m_strStatus;
};
