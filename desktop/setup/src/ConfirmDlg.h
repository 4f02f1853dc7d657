// CConfirmDlg: the wizard's last page: what the run will install and remove; Finish starts the
// installation worker (InstallThreadProc), which changes the device and closes the wizard.
//
// The page is the worker's view of the wizard: its status line, its progress bar and the user's
// cancel request. A confirmed Cancel while the worker runs keeps the wizard until the worker has
// stopped (before its next file or registry line), so nothing the worker reads goes away under it.
#pragma once
#include <setup/installsteps.h>

#include "BasePage.h"

class CInstallerDlg;

class CConfirmDlg : public CBasePage, public InstallRunView {
public:
    CConfirmDlg();
    ~CConfirmDlg() override;

    CInstallerDlg* m_pComponentPage = nullptr;
    volatile LONG m_bCancel = FALSE;  // the user confirmed Cancel; read by the worker
    BOOL m_bLog = FALSE;
    HANDLE m_pWorker = nullptr;       // the installation worker, once started
    CEdit m_editInfo;
    CProgressCtrl m_progress;
    CString m_strStatus;
    // How the worker's run ended, set before the worker closes the sheet.
    InstallRunEnd m_runEnd = InstallRunEnd::Completed;
    BOOL m_bRunEnded = FALSE;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnQueryCancel() override;
    BOOL OnWizardFinish() override;

    // What the page shows: components to install, then components to remove (empty when the
    // wizard changes nothing).
    CString BuildSummary() const;

    // --- the worker's view (InstallRunView), called on the worker's thread ---
    bool IsCancelled() const override { return m_bCancel != 0; }
    void ShowStatus(const CStringA& text) override;
    HWND MessageOwner() const override;
    bool IsLogging() const override { return m_bLog != FALSE; }
    void SetProgressRange(int upper) override;
    void SetProgressPos(int position) override;

private:
    // Waits for the worker to end, keeping the wizard's messages flowing meanwhile (the worker
    // sends to it).
    void WaitForWorker();
};

// The installation worker: its argument is the confirm page.
DWORD WINAPI InstallThreadProc(LPVOID page);
