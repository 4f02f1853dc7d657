#include "classlib/dialog.h"

#include "classlib/app.h"
#include "classlib/ddx.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

// The dialog procedure under the library's window procedure: the dialog's own procedure passes
// it what the message map left, and of that only WM_INITDIALOG is the dialog object's.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    auto dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

HWND CDialog::CreateFromTemplate(HWND owner) {
    HINSTANCE resources = AfxGetResourceHandle();
    HRSRC found = FindResourceW(resources, MAKEINTRESOURCEW(m_nIDTemplate), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    auto dialogTemplate = found ? static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(resources, found))) : nullptr;
    if (!dialogTemplate) return nullptr;
    HookWindowCreate(this);
    HWND hwnd = CreateDialogIndirectParamW(resources, dialogTemplate, owner, AfxDlgProc, 0);
    UnhookWindowCreate();
    return hwnd;
}

INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this) owner = main->m_hWnd;
    }
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    // The owner is disabled only on its own thread: disabling a window of another thread waits
    // for that thread, which may be waiting for this dialog.
    bool ownerDisabled = owner && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId() &&
                         ::IsWindowEnabled(owner);
    if (ownerDisabled) ::EnableWindow(owner, FALSE);

    m_modalResult = -1;
    m_modalRunning = true;
    if (CreateFromTemplate(owner) && m_modalRunning && m_hWnd) {
        if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
        MSG msg;
        while (m_modalRunning && m_hWnd) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) DeleteTempObjects();
            BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == -1) break;
            if (got == 0) {  // the quit message ends the dialog and is left for the loop outside
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!WalkPreTranslateTree(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    m_modalRunning = false;
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (ownerDisabled) {
        ::EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    if (m_hWnd) DestroyWindow();
    return m_modalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    if (!CreateFromTemplate(parent ? parent->m_hWnd : nullptr) || !m_hWnd) return FALSE;
    m_ownsWindow = true;  // destroyed with the object at the latest
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_modalResult = result;
    if (m_modalRunning) {
        m_modalRunning = false;
        if (m_hWnd) PostMessage(WM_NULL);  // wakes the loop when called from another thread
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (CUserException*) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control) { SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    return msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd && ::IsDialogMessageW(m_hWnd, msg);
}
