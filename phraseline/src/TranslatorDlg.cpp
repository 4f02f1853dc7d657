/*
 * Runs a two-person conversation from a single log that holds each message as its writer typed it.
 * OnTranslate logs the input, turns to the other tab and goes through PassTurn to
 * RenderConversation; a tab picked by hand joins the same path in OnTabChange. The whole
 * transcript is translated again on each render, so the log stays the only source. m_nActive
 * counts from 1 and must stay equal to the tab index plus one. m_bSaved drops with each message
 * sent and decides whether closing asks first.
 */
#include "TranslatorDlg.h"

#include "Help.h"
#include "Messages.h"
#include "Settings.h"
#include "SetupDlg.h"
#include "ThematicForm.h"
#include "classlib/filedialog.h"
#include "classlib/module.h"
#include "common/paths.h"
#include "kits/textfile.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CBaseTranslatorDlg, CDialog)
    ON_WM_SIZE()
    ON_COMMAND(IDOK, &CBaseTranslatorDlg::OnTitleOK)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, &CBaseTranslatorDlg::OnTabChange)
    ON_COMMAND(IDC_TRANSLATE, &CBaseTranslatorDlg::OnTranslate)
    ON_COMMAND(IDC_BACK, &CBaseTranslatorDlg::OnOK)
    ON_COMMAND(ID_SAVE_TRANSCRIPT, &CBaseTranslatorDlg::OnSaveTranscript)
    ON_COMMAND(ID_CONVERSATION_SETTINGS, &CBaseTranslatorDlg::OnConversationSettings)
    ON_EN_KILLFOCUS(IDC_INPUT, &CBaseTranslatorDlg::OnInputKillFocus)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kLinkColor = RGB(0, 0, 255);
// Pairs of label and pattern, each ended by a null. The literal's own terminator supplies the
// second null that ends the list.
constexpr wchar_t kTranscriptFilter[] = L"HTML (*.html)\0  *.html\0";

}  // namespace

// The gateway is borrowed, not owned: it must be non-null and outlive the dialog, which uses it
// from OnInitDialog until closing.
CBaseTranslatorDlg::CBaseTranslatorDlg(CWnd* parent, const CString& name1, const CString& name2, int direction1,
                                       int direction2, int subject1, int subject2, CEngineClient* gateway)
    : CDialog(IDD_CONVERSATION, parent),
      m_pGatewayClient(gateway),
      m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {
    SetParticipants(name1, name2, direction1, direction2, subject1, subject2, gateway);
}

void CBaseTranslatorDlg::SetParticipants(const CString& name1, const CString& name2, int direction1, int direction2,
                                         int subject1, int subject2, CEngineClient* gateway) {
    m_pGatewayClient = gateway;
    m_nActive = 1;
    m_participant1 = {name1, direction1, subject1};
    m_participant2 = {name2, direction2, subject2};
    m_log.SetName1(name1);
    m_log.SetName2(name2);
}

void CBaseTranslatorDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SUBJECT_CAPTION, m_lblSubjectCaption);
    DDX_Control(dx, IDC_INPUT, m_edtInput);
    DDX_Control(dx, IDC_NAME, m_stcName);
    DDX_Control(dx, IDC_TABS, m_tab);
    DDX_Control(dx, IDC_TRANSLATE, m_btnTranslate);
    DDX_Control(dx, IDC_BACK, m_btnBack);
    DDX_Control(dx, IDC_SERVICE, m_btnService);
    DDX_Control(dx, IDC_SUBJECT, m_lblSubject);
    DDX_Control(dx, IDC_PLACEHOLDER, m_wndPlaceholder);
}

BOOL CBaseTranslatorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_bSaved = TRUE;
    m_bRefocused = FALSE;
    InitConversationControls();
    // Without the view there is no conversation to show, so the user is told and WM_QUIT is posted
    // to end the message loop.
    if (!m_html.Create(m_wndPlaceholder.m_hWnd)) {
        ShowProgramMessage(m_hWnd, IDS_VIEW_FAILED, MB_OK | MB_ICONEXCLAMATION);
        PostQuitMessage(0);
        return TRUE;
    }
    // The view is made after the dialog took its size: it is fitted to its placeholder now.
    m_html.FitToParent();
    LoadDialogSettings();
    m_edtInput.SetFocus();
    // FALSE tells the dialog manager that the focus was already set; TRUE would let it move the
    // focus away from the input.
    return FALSE;
}

void CBaseTranslatorDlg::InitConversationControls() {
    // The first participant's direction names both tabs: with English to Russian, tab 0 is English
    // and tab 1 Russian.
    DirLanguages languages(m_pGatewayClient->GetDirID(m_participant1.directionIndex));
    m_tab.InsertItem(0, languages.SourceName());
    m_tab.InsertItem(1, languages.TargetName());
    m_edtInput.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_btnTranslate.SetIcon(IDI_TRANSLATE16, 16, 16);
    m_btnTranslate.SetColor(CCeButtonST::BTNST_COLOR_FG_IN, RGB(0, 0, 0));
    m_stcName.SetWindowText(m_participant1.name);
    m_tab.SetMinTabWidth(80);
    ::SetWindowPos(m_tab.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_wndPlaceholder.ModifyStyle(WS_VSCROLL, 0);
    m_wndPlaceholder.ModifyStyle(WS_HSCROLL, 0);
    m_btnBack.SetFlat(FALSE);
    m_btnBack.SetIcon(IDI_BACK16, 16, 16);
    m_btnService.SetFlat(FALSE);
    m_btnService.SetIcon(IDI_SETTINGS16, 16, 16);
    m_btnService.SetMenu(IDR_SERVICE_MENU, m_hWnd);
    m_lblSubjectCaption.SetFontSize(10);
    m_lblSubject.SetFontUnderline(TRUE).SetTextColor(kLinkColor).SetFontSize(10);
    m_lblSubject.SetText(SubjectName(m_participant1));
    // The callback is static, so the dialog passes itself as the context to get back to its
    // members.
    m_lblSubject.SetClickCallback(&CBaseTranslatorDlg::OnSubjectClick, this);
}

CString CBaseTranslatorDlg::SubjectName(const Participant& participant) {
    CString name;
    m_pGatewayClient->GetThematicName(participant.directionIndex, participant.subjectIndex, name);
    return name;
}

void CBaseTranslatorDlg::LoadDialogSettings() {
    CSettingsAccess settings;
    m_strColor1 = ReadColor1(settings);
    m_bLayout = ReadLayout(settings);
    m_strColor2 = ReadColor2(settings);
    m_bShowTime = ReadShowTime(settings);
    m_bShowDate = ReadShowDate(settings);
}

BOOL CBaseTranslatorDlg::PreTranslateMessage(MSG* msg) {
    // Returning TRUE swallows the key, so Enter sends the message and never reaches the edit
    // field.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        OnTranslate();
        return TRUE;
    }
    if (ShowHelpOnRequest(msg->message)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CBaseTranslatorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (ShowHelpOnRequest(message)) return TRUE;
    return CDialog::WindowProc(message, wParam, lParam);
}

Participant& CBaseTranslatorDlg::GetTabParticipant() {
    return m_tab.GetCurSel() == 0 ? m_participant1 : m_participant2;
}

void CBaseTranslatorDlg::UpdateParticipantLabels() {
    Participant& participant = GetTabParticipant();
    m_lblSubject.SetText(SubjectName(participant));
    m_stcName.SetWindowText(participant.name);
}

void CBaseTranslatorDlg::OnTranslate() {
    CString text;
    m_edtInput.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty()) {
        ShowProgramMessage(m_hWnd, IDS_EMPTY_MESSAGE, MB_OK | MB_ICONSTOP);
        m_edtInput.SetFocus();
        return;
    }
    if (m_bLayout) SwitchInputMethod();
    m_edtInput.EnableWindow(FALSE);
    m_edtInput.SetWindowText(LoadedString(IDS_TRANSLATING));
    // Logged before the turn changes; after it, m_nActive would credit the message to its reader.
    m_log.AddMessage(m_nActive, text);
    // Setting the tab from code sends no TCN_SELCHANGE, so OnTabChange does not run and the turn
    // is passed here. From tab 0, the selection becomes 1, m_nActive becomes 2 and the transcript
    // is built for participant 2.
    m_tab.SetCurSel(m_tab.GetCurSel() == 0 ? 1 : 0);
    m_nActive = m_tab.GetCurSel() + 1;
    PassTurn();
    // Set even if the translation failed, because the message is in the log by then.
    m_bSaved = FALSE;
}

// Finishes a turn for the participant whose tab is now selected. A failed render does not stop it:
// the input is still emptied and enabled, which must come before SetFocus because a disabled
// window cannot take the focus.
void CBaseTranslatorDlg::PassTurn() {
    UpdateParticipantLabels();
    RenderConversation(m_nActive);
    m_edtInput.SetWindowText(L"");
    m_edtInput.EnableWindow(TRUE);
    m_edtInput.SetFocus();
}

void CBaseTranslatorDlg::OnTabChange(NMHDR*, LRESULT* result) {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    m_edtInput.EnableWindow(FALSE);
    // The keyboard follows the participant only when the user asked for it.
    if (m_bLayout) SwitchInputMethod();
    // The notification comes after the selection has changed, so this is the new tab. Text typed
    // but not sent is dropped by PassTurn.
    m_nActive = m_tab.GetCurSel() + 1;
    PassTurn();
    *result = 0;
    SetCursor(previous);
}

BOOL CBaseTranslatorDlg::RenderConversation(int viewer) {
    HWND view = m_html.GetHwnd();
    ::ShowWindow(view, SW_HIDE);
    // The messages to translate are the other participant's, so that side's direction and subject
    // apply: viewer 1 reads participant 2's messages through participant 2's direction.
    const Participant& other = viewer == 2 ? m_participant1 : m_participant2;
    CString transcript = kTranscriptStart;
    for (INT_PTR i = 0; i < m_log.GetCount(); ++i) {
        // This is a copy, so putting the translation into it below leaves the original text in the
        // log.
        ConversationMessage message = m_log.GetMessage(i);
        if (message.writer != static_cast<UINT32>(viewer)) {
            CString translation;
            if (!m_pGatewayClient->TranslateThematicText(other.directionIndex, other.subjectIndex, message.text,
                                                         translation)) {
                ShowProgramMessage(m_hWnd, IDS_TRANSLATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
                ::ShowWindow(view, SW_SHOW);
                return FALSE;
            }
            message.text = translation;
        }
        if (!message.text.IsEmpty())
            transcript += FormatMessageHtml(message, m_strColor1, m_strColor2, m_bShowDate, m_bShowTime);
    }
    // Assigned only once every translation has succeeded, so after a failure m_strTranscript still
    // matches the document on view.
    m_strTranscript = transcript;
    m_html.SetHtml(m_strTranscript);
    m_html.ScrollToEnd();
    ::ShowWindow(view, SW_SHOW);
    return TRUE;
}

void CBaseTranslatorDlg::OnSubjectClick(void* context) {
    auto* dialog = static_cast<CBaseTranslatorDlg*>(context);
    Participant& participant = dialog->ActiveParticipant();
    CStringArray names;
    dialog->m_pGatewayClient->GetThematicNames(participant.directionIndex, names);
    CThematicForm form(dialog);
    form.SetSubjects(names, participant.subjectIndex);
    form.DoModal();
    if (form.m_bAccepted) {
        // The reference changes the dialog's own participant. The transcript on view needs no
        // rebuild: it shows this participant's messages untranslated, and the new subject takes
        // effect, for earlier messages too, when the other tab is rendered.
        participant.subjectIndex = form.GetSelected();
        dialog->m_lblSubject.SetText(dialog->SubjectName(participant));
    }
    dialog->m_edtInput.SetFocus();
}

void CBaseTranslatorDlg::OnSaveTranscript() {
    // The selected tab's participant comes first in the proposed name: Ann and Ben give
    // "dialog[Ann-Ben]" on tab 0 and "dialog[Ben-Ann]" on tab 1.
    const Participant& first = m_tab.GetCurSel() == 1 ? m_participant2 : m_participant1;
    const Participant& second = m_tab.GetCurSel() == 1 ? m_participant1 : m_participant2;
    CString proposed = L"dialog[" + first.name + L"-" + second.name + L"]";
    CFileDialog picker(FALSE, L"html", proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
    picker.m_ofn.lpstrFilter = kTranscriptFilter;
    picker.m_ofn.nFilterIndex = 1;
    if (picker.DoModal() != IDOK) return;
    // What is saved is the whole conversation as the selected tab's participant reads it: built
    // anew, and not written at all when a translation fails (the user was told).
    if (!RenderConversation(m_tab.GetCurSel() + 1)) return;
    CString path = picker.GetPathName();
    CTextFileWrite file;
    BOOL written = file.Open(path, TextEncoding::Utf8);
    if (written) {
        written = file.Write(m_strTranscript);
        // Close is called first so that it runs even after a failed write; the file has to be
        // closed before it is deleted, and a failing Close counts as a failed save.
        written = file.Close() && written;
        if (!written) DeleteFileW(path);  // no half-written transcript is left behind
    }
    if (!written) {
        ShowProgramMessage(m_hWnd, IDS_WRITE_FAILED, MB_OK | MB_ICONSTOP | MB_TOPMOST);
        return;
    }
    ShowProgramMessage(m_hWnd, IDS_SAVED, MB_OK | MB_ICONINFORMATION);
    m_bSaved = TRUE;
}

void CBaseTranslatorDlg::OnConversationSettings() {
    CSetupDlg settings(this);
    settings.DoModal();
    // Done however the settings dialog was closed; after Cancel it reads the same values again.
    LoadDialogSettings();
    RenderConversation(m_nActive);
}

// Takes the focus back the first time the input loses it after the dialog opens. The flag then
// lets later moves through, so other controls can be used.
void CBaseTranslatorDlg::OnInputKillFocus() {
    if (m_bRefocused) return;
    m_edtInput.SetFocus();
    m_bRefocused = TRUE;
}

// Any answer but Yes keeps the conversation open. Otherwise the gateway is unloaded and DoModal
// returns IDOK, also when closing came through OnCancel.
void CBaseTranslatorDlg::OnOK() {
    if (!m_bSaved) {
        if (ShowProgramMessage(m_hWnd, IDS_NOT_SAVED, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    }
    m_pGatewayClient->Unload();
    EndDialog(IDOK);
}

void CBaseTranslatorDlg::OnCancel() { OnOK(); }

void CBaseTranslatorDlg::OnTitleOK() { OnOK(); }
