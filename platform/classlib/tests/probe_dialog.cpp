/*
 * Connects the probe dialog's members to its controls and turns messages into counters and result
 * codes that a caller reads once the dialog has closed. OnInitDialog fills the lists, then the
 * base class runs DoDataExchange to attach the control objects and show the values; OK runs the
 * same exchange in the other direction. Handlers read the knobs as they run, and some of them end
 * the dialog.
 */
#include "probe_dialog.h"

#include "fixture_ids.h"

BEGIN_MESSAGE_MAP(CColorLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

HBRUSH CColorLabel::CtlColor(CDC* dc, UINT ctlColor) {
    m_seenType = ctlColor;
    dc->SetTextColor(RGB(0, 0, 255));
    return m_brush;
}

BEGIN_MESSAGE_MAP(CSelfButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CSelfButton::OnClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
    ON_BN_CLICKED(IDC_GO, &CProbeDlg::OnGo)
    ON_BN_CLICKED(IDC_SELF, &CProbeDlg::OnSelf)
    ON_CBN_SELCHANGE(IDC_LANGUAGE, &CProbeDlg::OnLanguageChanged)
    ON_COMMAND(IDC_PROBE_FOCUS, &CProbeDlg::OnProbeFocus)
END_MESSAGE_MAP()

void CProbeDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_NAME, m_edit);
    DDX_Control(dx, IDC_LANGUAGE, m_combo);
    DDX_Control(dx, IDC_LABEL, m_label);
    DDX_Control(dx, IDC_SELF, m_self);
    DDX_Text(dx, IDC_NAME, m_name);
    DDV_MaxChars(dx, m_name, m_maxName);
    DDX_CBIndex(dx, IDC_LANGUAGE, m_language);
    DDX_Check(dx, IDC_CHECK, m_check);
    // Names the first button of the group; m_radio counts from zero, so 2 means IDC_RADIO3.
    DDX_Radio(dx, IDC_RADIO1, m_radio);
    DDX_LBIndex(dx, IDC_LIST, m_list);
}

BOOL CProbeDlg::OnInitDialog() {
    m_thread = GetCurrentThreadId();
    if (m_onInit) return m_onInit(*this);
    // The lists are filled before the base exchanges the data, so the indexes find their items.
    for (const wchar_t* language : {L"Английский", L"Немецкий", L"Французский"})
        SendDlgItemMessageW(m_hWnd, IDC_LANGUAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language));
    for (const wchar_t* item : {L"первый", L"второй"})
        SendDlgItemMessageW(m_hWnd, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CDialog::OnInitDialog();
    GotoDlgCtrl(&m_edit);
    return FALSE;  // the focus is set
}

BOOL CProbeDlg::PreTranslateMessage(MSG* msg) {
    // Counted before the base runs, because the base may consume a Tab as navigation.
    if (msg->message == WM_KEYDOWN) ++m_keysSeen;
    return m_navigate ? CDialog::PreTranslateMessage(msg) : FALSE;
}

void CProbeDlg::OnGo() {
    ++m_goClicks;
    if (m_goShowsName) {
        CString name;
        m_edit.GetWindowText(name);
        AfxMessageBox(L"Пуск: " + name);
    }
    if (m_goResult) EndDialog(m_goResult);
}

void CProbeDlg::OnLanguageChanged() {
    ++m_languageChanges;
    // The offset keeps the result apart from IDOK and IDCANCEL: the third language, index 2, gives
    // 302.
    EndDialog(300 + m_combo.GetCurSel());
}

void CProbeDlg::OnProbeFocus() {
    // GetFocus answers for the calling thread only, so this has to run in a handler on the
    // dialog's own thread.
    m_focusAtProbe = ::GetDlgCtrlID(::GetFocus());
    EndDialog(IDOK);
}
