#include "MainDlg.h"

#include <shellapi.h>

#include <algorithm>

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
    // The wizard buttons move right, into the room the readme button leaves when it goes to the
    // left: never beyond the right edge of the rightmost button before the move (where the
    // platform puts the Help button at the right end; where it does not, they stay).
    // The layout's pixels are those of a 96-dpi screen; a denser screen gets them scaled.
    HDC screen = ::GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    WORD language = GetResourceLanguage();
    int offset = scaled(language == 1036 ? 61 : language == 1031 ? 68 : 75);
    auto placeOf = [this](int id) {
        CRect rect;
        if (CWnd* button = GetDlgItem(id)) {
            button->GetWindowRect(rect);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        }
        return rect;
    };
    const int wizardButtons[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL};
    int rightmost = placeOf(IDC_README).right, movedRightmost = 0;
    for (int id : wizardButtons) {
        rightmost = std::max(rightmost, static_cast<int>(placeOf(id).right));
        movedRightmost = std::max(movedRightmost, static_cast<int>(placeOf(id).right));
    }
    offset = std::max(0, std::min(offset, rightmost - movedRightmost));
    for (int id : wizardButtons) {
        CWnd* button = GetDlgItem(id);
        if (!button) continue;
        CRect rect = placeOf(id);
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
        readme->SetWindowPos(nullptr, scaled(10), rect.top, scaled(150), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        CString caption;
        caption.LoadString(IDS_README);
        readme->SetWindowText(caption);
    }
    EnableReadme();
}

void CMainDlg::EnableReadme() {
    if (CWnd* readme = GetDlgItem(IDC_README)) readme->EnableWindow(FileExists(ReadmePath()));
}

LRESULT CMainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
    // The platform's sheet enables its Help button anew with every page it shows.
    if (m_hWnd && (message == WM_COMMAND || message == PSM_PRESSBUTTON || message == PSM_SETCURSEL ||
                   message == PSM_SETCURSELID || message == PSM_SETWIZBUTTONS))
        EnableReadme();
    return result;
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
    // The close box before a run is the user's Cancel, with its question.
    if (!m_pageConfirm.m_bRunEnded) {
        Default();
        return;
    }
    SetForegroundWindow(m_hWnd);
    // The run's end as it was: completion only when the run went through.
    InstallRunEnd end = m_pageConfirm.m_runEnd;
    CString text, caption;
    text.LoadString(InstallRunEndText(end));
    caption.LoadString(end == InstallRunEnd::Completed ? IDS_SETUP_TITLE : IDS_SETUP_ERROR);
    SuiteMessageBox(m_hWnd, text, caption, MB_OK | (end == InstallRunEnd::Completed ? MB_ICONEXCLAMATION : MB_ICONSTOP));
    m_bClosing = TRUE;
    CPropertySheet::OnClose();  // Cancel, which the confirm page lets pass now
}
