#include "MainDlg.h"

#include <shellapi.h>

#include "AboutDlg.h"
#include "InstallerApp.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CMainDlg, CPropertySheet)
    ON_WM_SYSCOMMAND()
    ON_WM_CLOSE()
    ON_COMMAND(IDC_README, &CMainDlg::OnReadme)
END_MESSAGE_MAP()

namespace {
CString ReadmePath() { return GetSetupFolder() + "\\readme.txt"; }
bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
}  // namespace

CMainDlg::CMainDlg() {
    m_hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SETUP));
    // The order of the pages' indexes; the pages themselves say where Next and Back go.
    AddPage(&m_pageType);
    AddPage(&m_pageDestination);
    AddPage(&m_pageComponents);
    AddPage(&m_pageConfirm);
    SetWizardMode();
}

BOOL CMainDlg::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    ReadLogSwitch();
    DecorateSheet();
    return RunStartupChecks();
}

void CMainDlg::DecorateSheet() {
    // The wizard buttons move right, into the room the readme button leaves at the right.
    WORD language = GetResourceLanguage();
    int offset = language == 1036 ? 61 : language == 1031 ? 68 : 75;
    for (int id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL}) {
        CWnd* button = GetDlgItem(id);
        if (!button) continue;
        CRect rect;
        button->GetWindowRect(rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        button->SetWindowPos(nullptr, rect.left + offset, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    AppendAboutItem(this);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The Help button becomes the readme button, at the left.
    if (CWnd* readme = GetDlgItem(IDC_README)) {
        CRect rect;
        readme->GetWindowRect(rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        readme->SetWindowPos(nullptr, 10, rect.top, 150, rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        CString caption;
        caption.LoadString(IDS_README);
        readme->SetWindowText(caption);
        readme->EnableWindow(FileExists(ReadmePath()));
    }
}

void CMainDlg::OnReadme() {
    CString path = ReadmePath();
    if (FileExists(path)) ShellExecuteA(m_hWnd, "open", path, nullptr, nullptr, SW_SHOWDEFAULT);
}

void CMainDlg::OnSysCommand(UINT id, LPARAM) {
    if (id == IDM_ABOUT) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    Default();
}

void CMainDlg::OnClose() {
    // The installation worker's last act; the sheet does not wait for it.
    SetForegroundWindow(m_hWnd);
    CString text, caption;
    text.LoadString(IDS_SETUP_DONE);
    caption.LoadString(IDS_SETUP_TITLE);
    SuiteMessageBox(m_hWnd, text, caption, MB_OK | MB_ICONEXCLAMATION);
    m_bClosing = TRUE;
    Default();  // the sheet's own close: Cancel, which the confirm page lets pass now
}
