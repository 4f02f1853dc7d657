/*
 * Shows what a run will change, starts it on a worker thread and displays its progress.
 * OnWizardFinish keeps the sheet open and hands the page to InstallThreadProc, which calls back
 * through the view methods while it works. Those calls send messages to the page's controls, so
 * the user-interface thread must go on handling messages until the worker ends. A finished run
 * stores its result and then closes the sheet; a cancel runs the other way, with OnQueryCancel
 * setting the flag and waiting for the thread.
 */
#include "ConfirmDlg.h"

#include <setup/run_strings.h>
#include <setup/timelog.h>

#include "InstallerApp.h"
#include "MainDlg.h"
#include "resource.h"

CConfirmDlg::CConfirmDlg() : CBasePage(IDD_CONFIRM) {}

CConfirmDlg::~CConfirmDlg() {
    if (m_pWorker) CloseHandle(m_pWorker);
}

void CConfirmDlg::DoDataExchange(CDataExchange* dx) {
    CBasePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SUMMARY, m_editInfo);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    DDX_Text(dx, IDC_STATUS, m_strStatus);
}

// A component whose selection matches its installed state appears in neither list, so a selected
// one that is already installed is not mentioned.
CString CConfirmDlg::BuildSummary() const {
    const ComponentTable& table = GetSheet()->m_pageComponents.m_table;
    CString text;
    bool first = true;
    for (int c = 0; c < kComponentCount; ++c) {
        if (!ComponentOffered(c, g_bExtraDicts) || !table.entries[c].selected || table.installed[c]) continue;
        if (first) text += "\r\n" + LoadSetupText(IDS_WILL_INSTALL) + "\r\n";
        first = false;
        text += " - " + ComponentLabel(c, g_chPrefix) + "\r\n";
    }
    first = true;
    for (int c = 0; c < kComponentCount; ++c) {
        if (!ComponentOffered(c, g_bExtraDicts) || table.entries[c].selected || !table.installed[c]) continue;
        if (first) {
            if (!text.IsEmpty()) text += "\r\n";
            text += "\r\n" + LoadSetupText(IDS_WILL_REMOVE) + "\r\n";
        }
        first = false;
        text += " - " + ComponentLabel(c, g_chPrefix) + "\r\n";
    }
    return text;
}

BOOL CConfirmDlg::OnSetActive() {
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    m_progress.SendMessage(PBM_SETRANGE32, 0, 100);
    m_bCancel = FALSE;
    m_editInfo.SetWindowText(BuildSummary());
    m_editInfo.SetSel(0, 0);
    m_editInfo.SendMessage(EM_SCROLLCARET);
    return CBasePage::OnSetActive();
}

// For type 0, a first installation goes back to the destination page and maintenance to the
// component page. For other types they go back to the component page and the type page.
LRESULT CConfirmDlg::OnWizardBack() {
    const CInstallType& type = GetSheet()->m_pageType;
    if (!type.m_bMaintenance) return type.m_nType == 0 ? IDD_DESTINATION : IDD_COMPONENTS;
    return type.m_nType == 0 ? IDD_COMPONENTS : IDD_INSTALL_TYPE;
}

BOOL CConfirmDlg::OnQueryCancel() {
    if (GetSheet()->m_bClosing) return TRUE;
    BOOL answer = CBasePage::OnQueryCancel();
    // A No stores FALSE, so a running worker carries on.
    InterlockedExchange(&m_bCancel, answer ? TRUE : FALSE);
    // The worker stops before its next file or registry line; the wizard (whose pages it reads)
    // stays until then.
    if (answer) WaitForWorker();
    return answer;
}

void CConfirmDlg::WaitForWorker() {
    if (!m_pWorker) return;
    // WAIT_OBJECT_0 + 1 means that messages are waiting; the thread's end gives WAIT_OBJECT_0 and
    // leaves the loop. A plain wait could deadlock, since the worker's SendMessage calls return
    // only once this thread handles them.
    while (MsgWaitForMultipleObjects(1, &m_pWorker, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

BOOL CConfirmDlg::OnWizardFinish() {
    CMainDlg* sheet = GetSheet();
    m_bLog = sheet->m_bLog;
    sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_DISABLEDFINISH);
    // Must precede CreateThread, because the worker copies this table when it starts.
    sheet->m_pageComponents.m_table.CopyExtraFolders();
    m_pComponentPage = &sheet->m_pageComponents;
    m_pWorker = CreateThread(nullptr, 0, InstallThreadProc, this, 0, nullptr);
    return FALSE;
}

void CConfirmDlg::ShowStatus(const CStringA& text) {
    m_strStatus = text;
    ::SetDlgItemTextA(m_hWnd, IDC_STATUS, text.GetString());
}

HWND CConfirmDlg::MessageOwner() const { return ::GetParent(m_hWnd); }

void CConfirmDlg::SetProgressRange(int upper) { m_progress.SendMessage(PBM_SETRANGE32, 0, upper); }

void CConfirmDlg::SetProgressPos(int position) { m_progress.SendMessage(PBM_SETPOS, position); }

DWORD WINAPI InstallThreadProc(LPVOID argument) {
    CConfirmDlg* page = static_cast<CConfirmDlg*>(argument);
    HWND sheet = ::GetParent(page->m_hWnd);
    CInstallerDlg* components = page->m_pComponentPage;
    InstallRunSettings settings;
    settings.platformFolder = components->GetInstallFolder();
    settings.xy = g_chPrefix;
    settings.extraDicts = g_bExtraDicts;
    settings.language = LanguageFromLetter(LoadSetupText(IDS_LANGUAGE_LETTER));
    // The run works on its own copy of the table: the wizard's pages may change under a run only
    // by a cancel, which the run answers before its next step.
    ComponentTable table = components->m_table;
    InstallRunEnd end = RunInstallation(*page, table, settings);
    // Sending WM_CLOSE here would block, as the receiving thread sits in WaitForWorker.
    if (end == InstallRunEnd::Cancelled) return 0;  // the wizard is closing already
    page->m_runEnd = end;
    page->m_bRunEnded = TRUE;
    ::SendMessage(sheet, WM_CLOSE, 1, 1);
    return 0;
}
