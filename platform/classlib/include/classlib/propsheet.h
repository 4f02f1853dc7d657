// CPropertySheet and CPropertyPage: the platform's property sheet (also in wizard mode) with one
// object per page.
//
// A page is built on a dialog template of the current module's resources. Its object is tied to
// its window when the sheet first shows it (OnInitDialog runs then), and the sheet's
// notifications become the page's virtual functions. In wizard mode OnWizardNext and
// OnWizardBack return where to go: 0 the neighbouring page, -1 stay, or the template id of the
// page to show.
//
// DoModal makes the sheet modeless and runs the library's own modal loop, so EndDialog may be
// called from the sheet's OnInitDialog: the sheet then ends before it is ever shown, without
// asking any page whether it may be cancelled. The sheet is shown once OnInitDialog returns.
//
// Help: when the application handles the command ID_HELP, every page gets the platform's Help
// button (control id IDHELP, 9); the sheet may move it, retitle it and handle the command itself.
#pragma once
#include "classlib/width.h"
#include "classlib/dialog.h"

#include <prsht.h>

#include <vector>

// The wizard's buttons, as control ids of the sheet.
#ifndef ID_WIZBACK
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#endif

CLASSLIB_WIDTH_BEGIN

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    // --- override these ---
    // Each time the page becomes the current one; FALSE refuses. From the second activation on
    // the base copies the members into the controls (UpdateData(FALSE)).
    virtual BOOL OnSetActive();
    // Before another page becomes current; the base reads the controls (UpdateData(TRUE)).
    virtual BOOL OnKillActive();
    // Wizard buttons: 0 goes to the neighbouring page, -1 stays, a template id goes to that page.
    virtual LRESULT OnWizardNext() { return 0; }
    virtual LRESULT OnWizardBack() { return 0; }
    // Finish: FALSE keeps the sheet open.
    virtual BOOL OnWizardFinish() { return TRUE; }
    // Cancel (button, close box, Escape): FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel() { return TRUE; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keyboard navigation is the sheet's (it spans the page and the sheet's buttons).
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // --- internal ---
    PROPSHEETPAGE m_psp;  // the page as the platform's sheet gets it

private:
    static INT_PTR CALLBACK PageDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool m_firstSetActive = true;
    CString m_caption;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(UINT captionId = 0, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

    // --- call these ---
    void AddPage(CPropertyPage* page);
    // Wizard mode: Back, Next and Finish instead of OK, Cancel and Apply, and no tabs.
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    // Runs the sheet modally: ID_WIZFINISH, IDOK or IDCANCEL for the button that ended it, what
    // EndDialog was given, or -1 when the sheet could not be made.
    virtual INT_PTR DoModal();
    // Ends the sheet with `result` (also from its OnInitDialog, before it is shown).
    void EndDialog(int result);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    BOOL SetActivePage(int index) { return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index))); }
    // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH.
    void SetWizardButtons(DWORD flags) { SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags)); }
    // PSBTN_NEXT, PSBTN_BACK, PSBTN_FINISH, PSBTN_CANCEL ...
    BOOL PressButton(int button) { return PostMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button)); }

    // --- override these ---
    // The base runs the platform's own set-up (which makes and shows the first page); TRUE.
    virtual BOOL OnInitDialog();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    PROPSHEETHEADER m_psh;  // the sheet as the platform gets it (flags, caption, icon ...)

protected:
    // The close box: Cancel, pressed once (the current page is asked once).
    afx_msg void OnClose();

    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    void Construct(CWnd* parent, UINT selectPage);
    static int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM lParam);

    std::vector<CPropertyPage*> m_pages;
    CString m_caption;
    bool m_modalRunning = false;
    bool m_ended = false;     // EndDialog was called
    int m_modalResult = -1;
    int m_lastButton = 0;     // the command of the button that last ended a page turn (IDOK, ID_WIZFINISH, IDCANCEL)
};

CLASSLIB_WIDTH_END
