// CDialog: a dialog from a template of the current module's resources, modal with the library's
// own message loop (DoModal) or modeless (Create).
//
// The modal loop disables the owner, offers each message to PreTranslateMessage (the base
// CDialog::PreTranslateMessage is where dialog keyboard navigation happens, so an override
// that does not call it switches navigation off), ends with EndDialog, and ends on the quit
// message too, which it posts again for the loop outside. A dialog may run on any thread.
#pragma once
#include "classlib/window.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    // --- call these ---
    // Runs the dialog modally; returns what EndDialog was given (IDOK, IDCANCEL ...), or -1
    // when the dialog could not be made or ended without EndDialog (the quit message).
    virtual INT_PTR DoModal();
    // Makes the dialog modeless; it stays until DestroyWindow.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    // Moves the data between the controls and the members: into the members with TRUE.
    // FALSE when a check failed (the user was told; the focus is on the control).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void GotoDlgCtrl(CWnd* control);

    // The device shows dialogs full-screen unless this is cleared. Here dialogs always keep
    // their template's size; the flag is kept only for the code that clears it.
    BOOL m_bFullScreen = TRUE;

    // --- override these ---
    // The base runs UpdateData(FALSE); TRUE lets the dialog set the first focus.
    virtual BOOL OnInitDialog();
    // The base runs UpdateData(TRUE) and, when that succeeds, EndDialog(IDOK).
    virtual void OnOK();
    // The base runs EndDialog(IDCANCEL).
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    HWND CreateFromTemplate(HWND owner);

    bool m_modalRunning = false;
    int m_modalResult = -1;
};
