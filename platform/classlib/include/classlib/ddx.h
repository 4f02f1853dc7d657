// Dialog data exchange: DoDataExchange lists, per control, how its contents and a member of the
// dialog correspond; UpdateData(FALSE) fills the controls, UpdateData(TRUE) reads them back.
#pragma once
#include "classlib/width.h"
#include "classlib/window.h"

CLASSLIB_WIDTH_BEGIN

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // The control `id` of the dialog (remembered for Fail).
    HWND PrepareCtrl(int id);
    // Ends the exchange: the focus goes to the last prepared control, and UpdateData fails.
    [[noreturn]] void Fail();
    HWND LastControl() const { return m_lastControl; }

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to members

private:
    HWND m_lastControl = nullptr;
};

// Thrown by CDataExchange::Fail, caught by UpdateData.
class CUserException : public CException {};

// Ties `control` to the dialog's control `id` the first time (it subclasses the control).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// `id` is the first radio button of a group: `value` is the index of the checked one, or -1.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& value);
// Limits an edit control to `maxChars` characters; on reading, a longer text fails the exchange.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);

CLASSLIB_WIDTH_END
