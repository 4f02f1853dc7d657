/*
 * Keeps the user waiting until the certificate is there: OnOK asks the device anew on every press
 * and closes the dialog on a positive answer alone, while OnCancel closes it after a question.
 * DoModal hands the caller IDOK or IDCANCEL accordingly.
 */
#include "SignWM5Dlg.h"

#include <setup/deviceinfo.h>

#include "AboutDlg.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSignWM5Dlg, CDialog)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CSignWM5Dlg::CSignWM5Dlg(CWnd* parent) : CDialog(IDD_SIGN, parent) {
    m_hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SETUP));
}

BOOL CSignWM5Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AppendAboutItem(this);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

void CSignWM5Dlg::OnSysCommand(UINT id, LPARAM) {
    if (id == IDM_ABOUT) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    Default();
}

void CSignWM5Dlg::OnOK() {
    if (IsDeviceCertificateInstalled()) {
        EndDialog(IDOK);
        return;
    }
    CString text, caption;
    text.LoadString(IDS_CERTIFICATE_MISSING);
    caption.LoadString(IDS_SETUP_TITLE);
    SuiteMessageBox(m_hWnd, text, caption, MB_OK | MB_ICONSTOP);
}

void CSignWM5Dlg::OnCancel() {
    CString text, caption;
    text.LoadString(IDS_CONFIRM_CANCEL);
    caption.LoadString(IDS_SETUP_TITLE);
    // No is the default button, so a stray Enter keeps the dialog open.
    if (SuiteMessageBox(m_hWnd, text, caption, MB_YESNO | MB_DEFBUTTON2) != IDNO) EndDialog(IDCANCEL);
}
