/*
 * Lets the user pick a translation direction and one of its subjects, and stores both through
 * m_engine. OnInitDialog fills the directions first, because the subjects listed depend on the
 * direction selected there. A later change of direction refills the subjects, and OnSave stores
 * the selected positions of both lists as numbers.
 */
#include "TunedeskDlg.h"

#include "classlib/module.h"
#include "classlib/msgbox.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CtunedeskDlg, CDialog)
    ON_COMMAND(IDC_SAVE, &CtunedeskDlg::OnSave)
    ON_COMMAND(IDC_CANCEL_BUTTON, &CtunedeskDlg::OnCancelButton)
    ON_CBN_SELCHANGE(IDC_DIRECTIONS, &CtunedeskDlg::OnDirectionChange)
    AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, self->OnIgnoredMessage())
    AFX_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0, self->OnIgnoredMessage())
    AFX_MSG_ENTRY(WM_SETTINGCHANGE, 0, 0, 0, self->OnIgnoredMessage())
END_MESSAGE_MAP()

namespace {

// What the gateway's last error says when loading a direction raised an error (out of memory
// among them).
constexpr DWORD kLoadRaisedError = 14;

// A system icon 32 pixels wide counts as normal and gives FALSE; 64 gives TRUE and so the larger
// button icons.
BOOL IsHighResolution() { return GetSystemMetrics(SM_CXICON) > 32; }

}  // namespace

CtunedeskDlg::CtunedeskDlg(CWnd* parent)
    : CDialog(IDD_TUNEDESK, parent), m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

CtunedeskDlg::~CtunedeskDlg() = default;

// Ties the members to the template's controls. This must have happened before OnInitDialog sets
// icons and fills the lists.
void CtunedeskDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DIRECTIONS, m_cbDirections);
    DDX_Control(dx, IDC_SUBJECTS, m_lbSubjects);
    DDX_Control(dx, IDC_TITLE, m_lblTitle);
    DDX_Control(dx, IDC_SAVE, m_btnOK);
    DDX_Control(dx, IDC_CANCEL_BUTTON, m_btnCancel);
}

BOOL CtunedeskDlg::OnInitDialog() {
    m_bFullScreen = FALSE;
    CDialog::OnInitDialog();
    // Takes the OK button off the title bar; SWP_FRAMECHANGED makes the window recompute its
    // frame, without which the old one could stay.
    ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0, SWP_FRAMECHANGED);
    RedrawWindow();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_lblTitle.SetFontBold(TRUE);

    BOOL high = IsHighResolution();
    int size = high ? 32 : 16;
    m_btnCancel.SetFlat(FALSE);
    m_btnCancel.SetIcon(high ? IDI_CANCEL32 : IDI_CANCEL16, size, size);
    m_btnCancel.DrawBorder(TRUE);
    m_btnOK.SetFlat(FALSE);
    m_btnOK.SetIcon(high ? IDI_OK32 : IDI_OK16, size, size);

    FillDirections();
    int direction = GetSelectedDirection();
    // Also reached when FillDirections found nothing, since posting the quit message does not stop
    // this method and the empty list gives -1.
    if (direction == -1) AfxMessageBox(IDS_ERROR, MB_OK);
    else FillSubjects(direction);
    return TRUE;
}

void CtunedeskDlg::FillDirections() {
    CStringArray names;
    if (!m_engine.GetDirNames(names)) {
        AfxMessageBox(IDS_NO_DICTIONARIES, MB_OK);
        PostQuitMessage(0);
        return;
    }
    for (int i = 0; i < names.GetSize(); ++i) m_cbDirections.AddString(names[i]);
    // An index outside the list clears the selection: with 3 directions, a stored 3 or -1 selects
    // none.
    m_cbDirections.SetCurSel(m_engine.GetCurrentDirection());
}

// The list holds the directions in the gateway's order, unsorted, so the entry's place is the
// direction's index: two directions that carry the same name stay apart.
int CtunedeskDlg::GetSelectedDirection() {
    int selected = m_cbDirections.GetCurSel();
    return selected == CB_ERR ? -1 : selected;
}

BOOL CtunedeskDlg::FillSubjects(int direction) {
    // Entry 0 is deleted as many times as there are entries, as the rest move up each time.
    for (int count = m_lbSubjects.GetCount(); count > 0; --count) m_lbSubjects.DeleteString(0);
    int stored = m_engine.GetCurrentThematic();
    CStringArray names;
    if (m_engine.GetThematicNames(direction, names)) {
        for (int i = 0; i < names.GetSize(); ++i) m_lbSubjects.AddString(names[i]);
        // With 3 subjects a stored 5 is above 2 and becomes 0; a stored -1 passes through and
        // selects none.
        m_lbSubjects.SetCurSel(stored > m_lbSubjects.GetCount() - 1 ? 0 : stored);
        return TRUE;
    }
    if (m_engine.GetLastTransError() == kLoadRaisedError) {
        CString text;
        text.LoadString(IDS_NO_MEMORY);
        SuiteMessageBox(m_hWnd, text, L"VERDO Mobile", MB_ICONHAND);
    }
    return FALSE;
}

void CtunedeskDlg::OnDirectionChange() {
    BeginWaitCursor();
    FillSubjects(m_cbDirections.GetCurSel());
    EndWaitCursor();
    // Replaces the stored subject that FillSubjects has just selected, as that number was chosen
    // for the stored direction and not for this one.
    m_lbSubjects.SetCurSel(0);
}

void CtunedeskDlg::OnSave() {
    int direction = GetSelectedDirection();
    // Without a chosen direction the stored settings stay as they are: storing -1 would leave
    // every program of the suite without a direction.
    if (direction != -1) {
        int subject = m_lbSubjects.GetCurSel();
        // No subject is selected after a negative stored one, or when the list is empty; 0 is
        // stored then.
        if (subject == LB_ERR) subject = 0;
        if (!m_engine.SetCurrentDirection(direction)) AfxMessageBox(IDS_SAVE_FAILED, MB_OK);
        if (!m_engine.SetCurrentThematic(subject)) AfxMessageBox(IDS_SAVE_FAILED, MB_OK);
    }
    CDialog::OnOK();
}

// Closes through the same base call as OnSave but writes nothing, so the dialog's result does not
// tell the two buttons apart.
void CtunedeskDlg::OnCancelButton() { CDialog::OnOK(); }
