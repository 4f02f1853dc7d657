/*
 * Runs the start dialog from the first check of the installed directions to the launch of a
 * conversation. OnInitDialog refuses to start without a reversible direction, then fills the
 * language lists and restores the kept names. OnNext validates the names, turns the chosen
 * languages back into direction indexes and runs the conversation modally. Each of these steps
 * opens its own CEngineClient and unloads it when done, while m_settings is shared by the code
 * that restores, focuses and stores names.
 */
#include "PhraselineDlg.h"

#include "Conversation.h"
#include "Help.h"
#include "Messages.h"
#include "Settings.h"
#include "SetupDlg.h"
#include "TranslatorDlg.h"
#include "classlib/module.h"
#include "classlib/msgbox.h"
#include "common/paths.h"
#include "common/starters.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CPhraselineDlg, CDialog)
    ON_COMMAND(IDC_NEXT, &CPhraselineDlg::OnNext)
    ON_COMMAND(IDC_CLOSE_PROGRAM, &CPhraselineDlg::OnCloseProgram)
    ON_COMMAND(IDC_SETTINGS, &CPhraselineDlg::OnSettings)
    ON_COMMAND(IDC_ABOUT, &CPhraselineDlg::OnAbout)
    ON_EN_KILLFOCUS(IDC_NAME1, &CPhraselineDlg::OnName1KillFocus)
    ON_EN_KILLFOCUS(IDC_NAME2, &CPhraselineDlg::OnName2KillFocus)
    ON_CBN_SELCHANGE(IDC_LANGUAGE1, &CPhraselineDlg::OnLanguage1Changed)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kLongestName = 9;
const wchar_t* const kForbiddenNameChars[] = {L"\\", L"/", L":", L"*", L"?", L"\"", L"<", L">", L"|"};

void SayToProgram(HWND owner, UINT textId) { ShowProgramMessage(owner, textId, MB_OK | MB_ICONEXCLAMATION); }

// Gives empty text when nothing is selected, so the list is never asked for a negative index.
CString SelectedText(const CComboBox& list) {
    CString text;
    int selected = list.GetCurSel();
    if (selected >= 0) list.GetLBText(selected, text);
    return text;
}

}  // namespace

// The order of the checks decides which message the user sees: two empty names report the first
// one missing, and a 10-character name containing a slash is reported as too long. The result is a
// string id, so 0 is free to mean accepted.
UINT CheckNames(const CString& name1, const CString& name2) {
    if (name1.IsEmpty()) return IDS_NO_NAME1;
    if (name2.IsEmpty()) return IDS_NO_NAME2;
    if (name1.GetLength() > kLongestName || name2.GetLength() > kLongestName) return IDS_NAME_TOO_LONG;
    for (const wchar_t* forbidden : kForbiddenNameChars)
        if (name1.Find(forbidden) >= 0 || name2.Find(forbidden) >= 0) return IDS_BAD_NAME_CHARS;
    return 0;
}

// FindReverseDirection answers -1 when there is no reverse. With no directions at all the loop
// does not run and the result is FALSE.
BOOL HasReversibleDirection(CEngineClient& gateway) {
    int count = gateway.GetDirCount();
    for (int i = 0; i < count; ++i)
        if (gateway.FindReverseDirection(i) != -1) return TRUE;
    return FALSE;
}

CPhraselineDlg::CPhraselineDlg(CWnd* parent)
    : CDialog(IDD_PHRASELINE, parent), m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

void CPhraselineDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CLOSE_PROGRAM, m_btnClose);
    DDX_Control(dx, IDC_NEXT, m_btnNext);
    DDX_Control(dx, IDC_HELP_LINK, m_lblHelp);
    DDX_Control(dx, IDC_NAME1, m_edtName1);
    DDX_Control(dx, IDC_NAME2, m_edtName2);
    DDX_Control(dx, IDC_SETTINGS, m_btnSettings);
    DDX_Control(dx, IDC_ABOUT, m_btnAbout);
    DDX_Control(dx, IDC_LANGUAGE1, m_cmbLanguage1);
    DDX_Control(dx, IDC_LANGUAGE2, m_cmbLanguage2);
}

BOOL CPhraselineDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    {
        // The block ends this client's life before FillLanguageLists creates its own, and the
        // unload comes before the message box waits for the user.
        CEngineClient gateway;
        BOOL usable = HasReversibleDirection(gateway);
        gateway.Unload();
        if (!usable) {
            SayToProgram(m_hWnd, IDS_NO_PAIR);
            EndDialog(IDCANCEL);
            PostQuitMessage(0);
            return FALSE;
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // RestoreNames and FocusFirstName read through m_settings, so the path has to be set before
    // them.
    m_settings.m_strIniPath = GetInstallPath() + L"\\pverdo.ini";
    if (!FillLanguageLists()) return FALSE;
    InitStartControls();
    RestoreNames();
    FocusFirstName();
    // FALSE tells the system that the focus is already set; TRUE would move it away from the field
    // FocusFirstName chose.
    return FALSE;
}

// Runs at start and again on each change of the first language. The second list is rebuilt every
// time from the first list's current selection.
BOOL CPhraselineDlg::FillLanguageLists() {
    CEngineClient gateway;
    CStringArray names;
    if (!gateway.GetDirNames(names) || names.GetSize() == 0) {
        SayToProgram(m_hWnd, IDS_NO_DICTIONARIES);
        PostQuitMessage(0);
        return FALSE;
    }
    m_cmbLanguage2.ResetContent();
    // Filled only while empty, so a rerun after a selection change keeps the user's choice.
    if (m_cmbLanguage1.GetCount() == 0) {
        CStringArray starting;
        for (int i = 0; i < names.GetSize(); ++i) {
            if (gateway.FindReverseDirection(i) == -1) continue;
            CString source = DirLanguages(gateway.GetDirID(i)).SourceName();
            bool known = false;
            // A language can be the source of several directions but is listed once: sources A, B,
            // A, C give A, B, C.
            for (INT_PTR j = 0; j < starting.GetSize() && !known; ++j) known = starting[j] == source;
            if (!known) starting.Add(source);
        }
        for (INT_PTR j = 0; j < starting.GetSize(); ++j) m_cmbLanguage1.AddString(starting[j]);
        m_cmbLanguage1.SetCurSel(0);
    }
    // On a rerun the first list is not rebuilt, so no DirLanguages has loaded the names during
    // this call; the lookup by name below needs them.
    LoadLanguageNames();
    int code = LanguageCodeFromName(SelectedText(m_cmbLanguage1));
    int count = gateway.GetDirCount();
    for (int i = 0; i < count; ++i) {
        DWORD dirId = gateway.GetDirID(i);
        // Looks for directions into the chosen language, whose sources are then its possible
        // partners. With code 2 chosen, 0x00020001 (from 1 to 2) passes, and language 1 is added
        // if the reverse 0x00010002 is found too.
        if (static_cast<int>(HIWORD(dirId)) != code) continue;
        DWORD reverse = MAKELONG(HIWORD(dirId), LOWORD(dirId));
        for (int j = 0; j < count; ++j) {
            if (gateway.GetDirID(j) != reverse) continue;
            m_cmbLanguage2.AddString(DirLanguages(dirId).SourceName());
            // One match is enough; going on could add the same partner again for this direction.
            break;
        }
    }
    m_cmbLanguage2.SetCurSel(0);
    ::SetWindowPos(m_cmbLanguage2.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    gateway.Unload();
    return TRUE;
}

void CPhraselineDlg::InitStartControls() {
    for (int id : {IDC_LANGUAGE1_CAPTION, IDC_LANGUAGE2_CAPTION})
        ::SetWindowPos(::GetDlgItem(m_hWnd, id), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const struct {
        CCeButtonST* button;
        UINT icon;
    } buttons[] = {{&m_btnClose, IDI_CLOSE16}, {&m_btnNext, IDI_NEXT16}, {&m_btnSettings, IDI_SETTINGS16},
                   {&m_btnAbout, IDI_ABOUT16}};
    for (const auto& b : buttons) {
        b.button->SetFlat(FALSE);
        b.button->SetIcon(b.icon, 16, 16);
    }
    m_lblHelp.SetFontUnderline(TRUE).SetTextColor(RGB(0, 0, 255)).SetFontSize(11);
    // The label calls back a static function, which needs no dialog because the help topic is
    // fixed.
    m_lblHelp.SetClickCallback(&CPhraselineDlg::OnHelpClick, this);
}

void CPhraselineDlg::OnHelpClick(void*) { ShowDialogHelp(); }

// A name whose keep setting is off is shown as empty, even if the store still holds one.
void CPhraselineDlg::RestoreNames() {
    m_edtName1.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_edtName1.SetWindowText(ReadName1Save(m_settings) ? ReadName1(m_settings) : CString());
    m_edtName2.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_edtName2.SetWindowText(ReadName2Save(m_settings) ? ReadName2(m_settings) : CString());
}

void CPhraselineDlg::FocusFirstName() {
    // With participant 1's name kept and participant 2's not, the second name is the one to type.
    if (ReadName1Save(m_settings) && !ReadName2Save(m_settings)) m_edtName2.SetFocus();
    else m_edtName1.SetFocus();
}

BOOL CPhraselineDlg::PreTranslateMessage(MSG* msg) {
    // Returning TRUE swallows the key before it is dispatched.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;  // Enter presses nothing
    if (ShowHelpOnRequest(msg->message)) return TRUE;
    return FALSE;
}

LRESULT CPhraselineDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (ShowHelpOnRequest(message)) return TRUE;
    return CDialog::WindowProc(message, wParam, lParam);
}

void CPhraselineDlg::OnNext() {
    CString name1, name2;
    m_edtName1.GetWindowText(name1);
    m_edtName2.GetWindowText(name2);
    // A non-zero result is the id of the message to show, and the dialog stays open for
    // correction.
    if (UINT refusal = CheckNames(name1, name2)) {
        SuiteMessageBox(m_hWnd, LoadedString(refusal), LoadedString(IDS_ERROR), MB_OK | MB_ICONSTOP);
        return;
    }
    LoadLanguageNames();
    int code1 = LanguageCodeFromName(SelectedText(m_cmbLanguage1));
    int code2 = LanguageCodeFromName(SelectedText(m_cmbLanguage2));
    if (!code1 || !code2) {
        SayToProgram(m_hWnd, IDS_NO_PAIR);
        return;
    }
    CEngineClient gateway;
    // Source goes in the low word and target in the high word, as in a DirID: codes 1 and 2 give
    // 0x00020001.
    DWORD wanted = MAKELONG(code1, code2);
    int count = gateway.GetDirCount(), direction = -1;
    for (int i = 0; i < count && direction < 0; ++i)
        if (gateway.GetDirID(i) == wanted) direction = i;
    // The reverse is looked up only for a direction that was found, so both failures end in the
    // same refusal.
    int reverse = direction < 0 ? -1 : gateway.FindReverseDirection(direction);
    if (reverse == -1) {
        gateway.Unload();
        SayToProgram(m_hWnd, IDS_NO_PAIR);
        return;
    }
    // The conversation gets a pointer to this local client, so the unload has to wait until
    // DoModal returns.
    CBaseTranslatorDlg conversation(nullptr, name1, name2, direction, reverse, 0, 0, &gateway);
    conversation.DoModal();
    gateway.Unload();
}

void CPhraselineDlg::OnCloseProgram() { PostQuitMessage(0); }

void CPhraselineDlg::OnSettings() {
    CSetupDlg settings(this);
    settings.DoModal();
}

void CPhraselineDlg::OnAbout() { RunPverdoaboutAndWait(); }

// The first list is no longer empty, so only the partners in the second list change.
void CPhraselineDlg::OnLanguage1Changed() { FillLanguageLists(); }

// Saves the name as soon as the field is left, without the checks OnNext makes.
void CPhraselineDlg::OnName1KillFocus() {
    CString name;
    m_edtName1.GetWindowText(name);
    StoreName1IfKept(m_settings, name);
}

void CPhraselineDlg::OnName2KillFocus() {
    CString name;
    m_edtName2.GetWindowText(name);
    StoreName2IfKept(m_settings, name);
}

void CPhraselineDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // The base may have fitted the dialog to the screen meanwhile: lay out for the size it has.
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    cx = client.right;
    HWND list = ::GetDlgItem(m_hWnd, IDC_LANGUAGE1), group = ::GetDlgItem(m_hWnd, IDC_GROUP1);
    // A size change can arrive before the controls exist or are attached to their members.
    if (!list || !group || !m_edtName1.m_hWnd) return;
    RECT listRect, groupRect;
    ::GetWindowRect(list, &listRect);
    ::GetWindowRect(group, &groupRect);
    // The dialog's own coordinates: the dialog need not sit at the screen's left edge.
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&listRect), 2);
    // The fields reach to 10 pixels from the right edge if they start where the list does: a
    // client width of 240 and a list at 80 give 150. Their height is copied from the list.
    for (CEdit* edit : {&m_edtName1, &m_edtName2})
        ::SetWindowPos(edit->m_hWnd, HWND_TOPMOST, 0, 0, cx - listRect.left - 10, listRect.bottom - listRect.top,
                       SWP_NOMOVE);
    // Only the height of groupRect is used, so it can stay in screen coordinates.
    for (int id : {IDC_GROUP1, IDC_GROUP2})
        ::SetWindowPos(::GetDlgItem(m_hWnd, id), HWND_NOTOPMOST, 0, 0, cx - 14, groupRect.bottom - groupRect.top,
                       SWP_NOMOVE);
    FocusFirstName();
}
