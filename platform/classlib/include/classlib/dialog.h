// CDialog: a dialog from a template of the current module's resources, modal with the library's
// own message loop (DoModal) or modeless (Create).
//
// The modal loop disables the owner, offers each message to PreTranslateMessage (the base
// CDialog::PreTranslateMessage is where dialog keyboard navigation happens, so an override
// that does not call it switches navigation off), ends with EndDialog, and ends on the quit
// message too, which it posts again for the loop outside. A dialog may run on any thread.
//
// Full-screen dialogs: as on the device, a top-level dialog is enlarged to the screen's work area
// (the device profile's screen below the navigation bar) and gets the title-bar OK unless it
// clears m_bFullScreen before the base OnInitDialog runs. The enlarging is the base's handling of
// WM_SIZE (which the base OnInitDialog sends once), of WM_ACTIVATE (when the dialog becomes active)
// and of WM_SETTINGCHANGE (when the screen changes): a dialog keeps its own size when its own
// handlers of all three do nothing, or when it removes its title-bar OK (a full-screen dialog is
// one that has it). A dialog that keeps only the size handling out is still fitted when shown.
// The 8-bit build serves the desktop: there m_bFullScreen starts clear.
//
// The title-bar OK is the extended style WS_EX_CAPTIONOKBTN: the library draws an "OK" button at
// the right of the caption of any dialog that has it and sends the dialog IDOK when it is
// clicked. Removing the style (ModifyStyleEx with SWP_FRAMECHANGED) removes the button; a
// template may carry the style itself.
#pragma once
#include "classlib/width.h"
#include "classlib/window.h"

CLASSLIB_WIDTH_BEGIN

#ifndef WS_EX_CAPTIONOKBTN
#define WS_EX_CAPTIONOKBTN 0x80000000L
#endif
// What the title bar's hit test answers over the title-bar OK.
inline constexpr LRESULT HTCAPTIONOK = HTOBJECT;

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

    // Full-screen treatment (above); clear it before the base OnInitDialog to keep the
    // template's size and caption.
#ifdef UNICODE
    BOOL m_bFullScreen = TRUE;
#else
    BOOL m_bFullScreen = FALSE;  // the 8-bit build serves the desktop, whose dialogs keep their size
#endif

    // --- override these ---
    // The base runs UpdateData(FALSE); TRUE lets the dialog set the first focus.
    virtual BOOL OnInitDialog();
    // The base runs UpdateData(TRUE) and, when that succeeds, EndDialog(IDOK).
    virtual void OnOK();
    // The base runs EndDialog(IDCANCEL).
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The base fits a full-screen dialog to the work area.
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    HWND CreateFromTemplate(HWND owner);
    void FitToWorkArea();

    // The full-screen treatment applies from the base OnInitDialog on (the size messages of the
    // window's creation come before the dialog could clear the flag).
    bool m_fullScreenApplied = false;
    bool m_captionOkPressed = false;

    bool m_modalRunning = false;
    int m_modalResult = -1;
};

CLASSLIB_WIDTH_END
