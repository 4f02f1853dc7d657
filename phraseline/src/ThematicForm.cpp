/*
 * Offers a list of subjects and hands the choice back through its members. The caller runs
 * SetSubjects, then DoModal, and takes GetSelected only if m_bAccepted is TRUE, because
 * m_nSelected follows each choice in the list, even when the dialog is cancelled afterwards.
 */
#include "ThematicForm.h"

#include "classlib/module.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CThematicForm, CDialog)
    ON_COMMAND(IDC_OK, &CThematicForm::OnSubjectOK)
    ON_COMMAND(IDC_CANCEL, &CThematicForm::OnSubjectCancel)
    ON_CBN_SELCHANGE(IDC_SUBJECT_LIST, &CThematicForm::OnSubjectSelChange)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CThematicForm::CThematicForm(CWnd* parent)
    : CDialog(IDD_SUBJECT, parent), m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

// Call this before the dialog opens: the names are put in the list only by OnInitDialog. The index
// is not checked against the names.
void CThematicForm::SetSubjects(const CStringArray& names, int selected) {
    m_subjectNames.Copy(names);
    m_nSelected = selected;
}

void CThematicForm::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_OK, m_btnOK);
    DDX_Control(dx, IDC_SUBJECT_LIST, m_cmbSubject);
}

BOOL CThematicForm::OnInitDialog() {
    // A small window over the conversation: it keeps its own size and has no title-bar OK.
    m_bFullScreen = FALSE;
    // The base call binds m_cmbSubject, so the list can be filled only after it.
    CDialog::OnInitDialog();
    m_bAccepted = FALSE;
    SetWindowPos(nullptr, 30, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_btnCancel.SetFlat(FALSE);
    m_btnCancel.SetIcon(IDI_CANCEL16, 16, 16);
    m_btnOK.SetFlat(FALSE);
    m_btnOK.SetIcon(IDI_OK16, 16, 16);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    for (INT_PTR i = 0; i < m_subjectNames.GetSize(); ++i) m_cmbSubject.AddString(m_subjectNames[i]);
    m_cmbSubject.SetCurSel(m_nSelected);
    return TRUE;
}

void CThematicForm::OnSubjectSelChange() {
    // Text typed into the edit field selects nothing: the last item chosen stays.
    int selected = m_cmbSubject.GetCurSel();
    if (selected >= 0) m_nSelected = selected;
}

void CThematicForm::OnSubjectOK() {
    m_bAccepted = TRUE;
    CDialog::OnOK();
}

void CThematicForm::OnSubjectCancel() {
    m_bAccepted = FALSE;
    CDialog::OnCancel();
}
