#include "classlib/dialog.h"

#include "classlib/app.h"
#include "classlib/ddx.h"
#include "device/system.h"

CLASSLIB_WIDTH_BEGIN

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

namespace {

bool HasCaptionOk(HWND hwnd) {
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    return (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) && (style & WS_CAPTION) == WS_CAPTION;
}

// Where the title-bar OK sits, in window coordinates: at the right of the caption, left of the
// close box when the window has one, as high as the caption's own buttons.
RECT CaptionOkRect(HWND hwnd) {
    TITLEBARINFO bar{sizeof bar};
    RECT window;
    if (!GetTitleBarInfo(hwnd, &bar) || !GetWindowRect(hwnd, &window)) return RECT{};
    OffsetRect(&bar.rcTitleBar, -window.left, -window.top);
    const int height = GetSystemMetrics(SM_CYSIZE) - 4;
    const int width = height * 2;
    int right = bar.rcTitleBar.right - 2;
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU) right -= GetSystemMetrics(SM_CXSIZE);
    int top = bar.rcTitleBar.top + (bar.rcTitleBar.bottom - bar.rcTitleBar.top - height) / 2;
    return RECT{right - width, top, right, top + height};
}

void DrawCaptionOk(HWND hwnd, bool pressed) {
    RECT button = CaptionOkRect(hwnd);
    if (IsRectEmpty(&button)) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    NONCLIENTMETRICS metrics{sizeof metrics};
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfCaptionFont.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirect(&metrics.lfCaptionFont);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (pressed) OffsetRect(&button, 1, 1);
    DrawText(dc, _T("OK"), 2, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(hwnd, dc);
}

bool OverCaptionOk(HWND hwnd, LPARAM screenPoint) {
    RECT window, button = CaptionOkRect(hwnd);
    GetWindowRect(hwnd, &window);
    POINT at{static_cast<short>(LOWORD(screenPoint)) - window.left, static_cast<short>(HIWORD(screenPoint)) - window.top};
    return PtInRect(&button, at);
}

}  // namespace

// The dialog procedure under the library's window procedure: the dialog's own procedure passes
// it what the message map left, and of that only WM_INITDIALOG is the dialog object's.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    auto dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

HWND CDialog::CreateFromTemplate(HWND owner) {
    HINSTANCE resources = AfxGetResourceHandle();
    HRSRC found = FindResource(resources, MAKEINTRESOURCE(m_nIDTemplate), MAKEINTRESOURCE(5) /* RT_DIALOG */);
    auto dialogTemplate = found ? static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(resources, found))) : nullptr;
    if (!dialogTemplate) return nullptr;
    HookWindowCreate(this);
    HWND hwnd = CreateDialogIndirectParam(resources, dialogTemplate, owner, AfxDlgProc, 0);
    UnhookWindowCreate();
    return hwnd;
}

INT_PTR CDialog::DoModal() {
    m_modalResult = -1;
    m_modalRunning = true;
    {
        CModalOwnerLock lock(ModalOwner(m_pParentWnd));
        if (CreateFromTemplate(ModalOwner(m_pParentWnd)) && m_modalRunning && m_hWnd) {
            if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
            RunModalLoop([this] { return m_modalRunning; });
        }
        m_modalRunning = false;
        if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    // The handheld's captions show no program icon. Here a top-level window with a system menu
    // and no icon of its own would show the desktop's default icon; the modal-frame style is
    // what keeps that default away (an icon the program sets later is still drawn).
    if (!(GetStyle() & WS_CHILD) && (GetStyle() & WS_SYSMENU) && !SendMessage(WM_GETICON, ICON_SMALL, 0) &&
        !SendMessage(WM_GETICON, ICON_BIG, 0) && !GetClassLongPtr(m_hWnd, GCLP_HICON))
        ModifyStyleEx(0, WS_EX_DLGMODALFRAME, SWP_FRAMECHANGED);
    if (m_bFullScreen && !(GetStyle() & WS_CHILD)) {
        m_fullScreenApplied = true;
        ModifyStyleEx(0, WS_EX_CAPTIONOKBTN, SWP_FRAMECHANGED);
        // The dialog's size handling fits it (the base's; a dialog may have its own).
        RECT client;
        GetClientRect(&client);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    return TRUE;
}

void CDialog::OnSize(UINT, int, int) { FitToWorkArea(); }

void CDialog::OnActivate(UINT state, CWnd*, BOOL) {
    Default();  // the dialog's own handling gives the focus back to its control
    if (state != WA_INACTIVE) FitToWorkArea();
}

void CDialog::OnSettingChange(UINT, LPCTSTR) { FitToWorkArea(); }

void CDialog::FitToWorkArea() {
    if (!m_fullScreenApplied || !m_bFullScreen || !HasCaptionOk(m_hWnd)) return;
    RECT area = DevGetWorkArea(), now;
    GetWindowRect(&now);
    if (EqualRect(&area, &now)) return;
    SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd || !HasCaptionOk(m_hWnd)) {
        m_captionOkPressed = false;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    switch (message) {
    case WM_NCHITTEST:
        if (OverCaptionOk(m_hWnd, lParam)) return HTCAPTIONOK;
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam != HTCAPTIONOK) break;
        m_captionOkPressed = true;
        DrawCaptionOk(m_hWnd, true);
        return 0;
    case WM_NCLBUTTONUP:
        if (!m_captionOkPressed) break;
        m_captionOkPressed = false;
        DrawCaptionOk(m_hWnd, false);
        // As the device's own OK: the command IDOK, after the click is over.
        if (wParam == HTCAPTIONOK) PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    case WM_NCMOUSEMOVE:
        if (m_captionOkPressed && wParam != HTCAPTIONOK) {  // pressed, then moved off: no OK
            m_captionOkPressed = false;
            DrawCaptionOk(m_hWnd, false);
        }
        break;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT: {  // the default handling paints the caption over the button
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (m_hWnd && HasCaptionOk(m_hWnd)) DrawCaptionOk(m_hWnd, m_captionOkPressed);
        return result;
    }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    return msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd && ::IsDialogMessage(m_hWnd, msg);
}

CLASSLIB_WIDTH_END
