/*
 * Shows a text in a rich-ink control laid over a plain edit frame and copies the selection or the
 * whole text to the clipboard as plain text. The caller fills m_strText and m_strCaption before
 * DoModal, because OnInitDialog reads them once while it builds the ink view. The copy commands
 * then read from the ink's inner text window, pass the text through the frame and copy it from
 * there.
 */
#include "result_dialog.h"

#include <initializer_list>

#include "classlib/module.h"
#include "richink/richink.h"
#include "resource.h"

using namespace richink;

BEGIN_MESSAGE_MAP(CNonFSDialog, CDialog)
    ON_WM_ACTIVATE()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogDlg, CNonFSDialog)
    ON_COMMAND(IDC_COPY, &CDialogDlg::OnCopy)
    ON_COMMAND(IDC_COPY_ALL, &CDialogDlg::OnCopyAll)
    ON_COMMAND(IDC_CLOSE, &CDialogDlg::OnClose)
END_MESSAGE_MAP()

namespace {

// The rich-ink control's library, found by name like the device's own; registers "InkX".
bool InitInk() {
    // Looked up once per process: later windows reuse the pointer, and a failed lookup is
    // remembered as well. The library is not freed here, so the pointer stays usable.
    static PFNINITINKX init = [] {
        HMODULE ink = LoadLibraryW(kLibraryName);
        return ink ? reinterpret_cast<PFNINITINKX>(reinterpret_cast<void*>(GetProcAddress(ink, kInitInkXName))) : nullptr;
    }();
    return init && init();
}

}  // namespace

CDialogDlg::CDialogDlg(CWnd* parent)
    : CNonFSDialog(IDD_RESULT, parent),
      m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_RESULT))),
      m_hInkWnd(nullptr),
      m_hInkText(nullptr) {}

void CDialogDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_TEXT_FRAME, m_edit);
    DDX_Control(dx, IDC_COPY, m_btnCopy);
    DDX_Control(dx, IDC_COPY_ALL, m_btnCopyAll);
    DDX_Control(dx, IDC_CLOSE, m_btnClose);
}

BOOL CDialogDlg::OnInitDialog() {
    CNonFSDialog::OnInitDialog();
    Sleep(500);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0, SWP_FRAMECHANGED);  // "Закрыть" closes it, not a title-bar OK
    RedrawWindow();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    for (CCeButtonST* button : {&m_btnCopy, &m_btnCopyAll, &m_btnClose}) button->SetFlat(FALSE, TRUE);

    // The ink view covers the frame; the frame stays underneath and carries plain text to and
    // from the clipboard.
    if (InitInk()) {
        // The rectangle is in screen coordinates, so only its differences are used; the ink view
        // is a child of the frame and starts at 0, 0.
        RECT frame;
        m_edit.GetWindowRect(&frame);
        m_hInkWnd = CreateWindowExW(0, kInkClass, nullptr, 0x50A00000, 0, 0, frame.right - frame.left,
                                    frame.bottom - frame.top, m_edit.m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    }
    if (m_hInkWnd) {
        m_hInkText = reinterpret_cast<HWND>(::SendMessageW(m_hInkWnd, kInkGetTextWindow, 0, 0));
        ::SendMessageW(m_hInkWnd, kInkSetViewMode, 5, 0);
        ::SendMessageW(m_hInkWnd, kInkSetPageStyle, 0, 0);
        ::SendMessageW(m_hInkWnd, kInkSetWrap, 1, 0);
        ::SendMessageW(m_hInkWnd, kInkSetInkLayer, 16, 0);
        ::SendMessageW(m_hInkWnd, kInkSetZoom, 0, 100);
        ::SendMessageW(m_hInkWnd, EM_SETSEL, 0, 0);
        if (m_hInkText) ::SendMessageW(m_hInkText, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(m_strText)));
    }
    // Without both handles the window ends here, so the copy commands can send to m_hInkText
    // without checking it.
    if (!m_hInkWnd || !m_hInkText) {
        EndDialog(-1);
        return FALSE;
    }
    SetWindowText(m_strCaption);
    return TRUE;
}

// IDC_COPY is 1, the same value as IDOK, so an OK command copies and leaves the window open.
void CDialogDlg::OnCopy() {
    ::SendMessageW(m_hInkText, WM_COPY, 0, 0);
    // The frame carries the selection as plain text; its default limit would cut a long one.
    m_edit.SendMessage(EM_SETLIMITTEXT, 0);
    // If the paste brings nothing, the frame is then empty instead of still holding an earlier
    // copy.
    m_edit.SetWindowText(L"");
    m_edit.SendMessage(WM_PASTE);
    m_edit.SendMessage(EM_SETSEL, 0, -1);
    m_edit.SendMessage(EM_SCROLLCARET);
    m_edit.SendMessage(WM_COPY);
}

void CDialogDlg::OnCopyAll() {
    int length = static_cast<int>(::SendMessageW(m_hInkText, WM_GETTEXTLENGTH, 0, 0));
    // With no text the clipboard keeps what it had.
    if (length == 0) return;
    CString text;
    // WM_GETTEXT counts the terminating null: 5 characters need a buffer of 6. ReleaseBuffer then
    // measures the text really received, which may be shorter than the length reported.
    LPWSTR buffer = text.GetBuffer(length + 1);
    ::SendMessageW(m_hInkText, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer();
    m_edit.SendMessage(EM_SETLIMITTEXT, 0);
    m_edit.SetWindowText(text);
    m_edit.SendMessage(EM_SETSEL, 0, text.GetLength());
    m_edit.SendMessage(WM_COPY);
}

void CDialogDlg::OnClose() { EndDialog(-1); }
