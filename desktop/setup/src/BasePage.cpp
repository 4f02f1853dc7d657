/*
 * Puts a question before a wizard page's cancel and passes every answer but No to the base class.
 * GetSheet casts unchecked, so the parent must be a CMainDlg.
 */
#include "BasePage.h"

#include "MainDlg.h"
#include "resource.h"

BOOL CBasePage::OnQueryCancel() {
    CString text, caption;
    text.LoadString(IDS_CONFIRM_CANCEL);
    caption.LoadString(IDS_SETUP_TITLE);
    CWnd* sheet = GetParent();
    int answer = SuiteMessageBox(sheet ? sheet->m_hWnd : nullptr, text, caption, MB_YESNO | MB_DEFBUTTON2);
    if (answer == IDNO) return FALSE;
    return CPropertyPage::OnQueryCancel();
}

CMainDlg* CBasePage::GetSheet() const { return static_cast<CMainDlg*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))); }
