/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives: TRUE reads the controls, FALSE fills them. PrepareCtrl remembers the control it looked
 * up, and the later check and Fail work on that one, so a DDV call belongs directly after the DDX
 * call for its control. Fail leaves by an exception, which CDialog::UpdateData turns into FALSE,
 * and OnOK then keeps the dialog open.
 */
#include "classlib/ddx.h"

#include "classlib/msgbox.h"

CLASSLIB_WIDTH_BEGIN

HWND CDataExchange::PrepareCtrl(int id) {
    m_lastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    ASSERT(m_lastControl);
    return m_lastControl;
}

void CDataExchange::Fail() {
    if (m_lastControl) {
        ::SetFocus(m_lastControl);
        ::SendMessage(m_lastControl, EM_SETSEL, 0, -1);
    }
    // The thrown pointer names a static object, so the catching code has nothing to free.
    static CUserException exception;
    throw &exception;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Subclassing happens on the first exchange only; later ones find the handle set and also skip
    // PrepareCtrl, leaving the remembered control as it was.
    if (!control.m_hWnd) control.SubclassWindow(dx->PrepareCtrl(id));
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowText(value);
    else
        ::SetWindowText(control, value);
}

namespace {
// A control whose state is an index or a check, read and written by one message each.
void ExchangeIndex(CDataExchange* dx, int id, int& value, UINT get, UINT set) {
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control, get, 0, 0));
    else
        ::SendMessage(control, set, static_cast<WPARAM>(value), 0);
}
}  // namespace

void DDX_Check(CDataExchange* dx, int id, int& value) { ExchangeIndex(dx, id, value, BM_GETCHECK, BM_SETCHECK); }
// No selection reads as -1, and writing -1 clears the selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& value) { ExchangeIndex(dx, id, value, CB_GETCURSEL, CB_SETCURSEL); }
void DDX_LBIndex(CDataExchange* dx, int id, int& value) { ExchangeIndex(dx, id, value, LB_GETCURSEL, LB_SETCURSEL); }

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND button = dx->PrepareCtrl(id);
    // Stays -1 when no button is checked. In a group of three with the second checked the value
    // becomes 1; writing 1 checks the second and unchecks the others.
    if (dx->m_bSaveAndValidate) value = -1;
    // The group runs from `id` to the next control with WS_GROUP.
    for (int index = 0; button; ++index) {
        if (dx->m_bSaveAndValidate) {
            if (::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        button = ::GetWindow(button, GW_HWNDNEXT);
        // Tested after stepping on, so the WS_GROUP style of the first button does not end the
        // loop.
        if (button && (::GetWindowLong(button, GWL_STYLE) & WS_GROUP)) break;
    }
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    if (!dx->m_bSaveAndValidate) {
        ::SendMessage(dx->LastControl(), EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    // Exactly maxChars characters still pass.
    if (value.GetLength() <= maxChars) return;
    CStringW wide;
    wide.Format(L"Введите не более %d символов.", maxChars);
    CString text;
    if constexpr (sizeof(TCHAR) == sizeof(wchar_t)) {
        text = reinterpret_cast<const TCHAR*>(wide.GetString());
    } else {  // the 8-bit build speaks the system code page
        // The first call only measures; with the length given, no terminator is counted.
        int bytes = WideCharToMultiByte(CP_ACP, 0, wide, wide.GetLength(), nullptr, 0, nullptr, nullptr);
        WideCharToMultiByte(CP_ACP, 0, wide, wide.GetLength(), reinterpret_cast<char*>(text.GetBufferSetLength(bytes)),
                            bytes, nullptr, nullptr);
    }
    // Shown before Fail, which throws and does not return.
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
}

CLASSLIB_WIDTH_END
