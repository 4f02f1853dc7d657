/*
 * Hosts the HTML control and drives it with window messages. Create has to succeed before SetHtml
 * and ScrollToEnd have a window to send to, while FitToParent copes without one. The module handle
 * doubles as the sign that Create has already succeeded.
 */
#include "HtmlDisplay.h"

#include "classlib/module.h"
#include "device/system.h"
#include "htmlview/htmlview.h"

namespace {

constexpr int kViewId = 12321;
constexpr int kPagesToEnd = 200;  // how far ScrollToEnd reaches

}  // namespace

CHtmlDisplay::~CHtmlDisplay() {
    if (m_hModule) FreeLibrary(m_hModule);
}

BOOL CHtmlDisplay::Create(HWND placeholder) {
    m_hWndParent = placeholder;
    if (m_hModule) return FALSE;
    m_hModule = LoadLibraryW(kHtmlViewLibrary);
    if (!m_hModule) return FALSE;
    // Clearing the handle after freeing keeps the destructor from freeing it again and lets a
    // later Create start over.
    auto fail = [this] {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
        return FALSE;
    };
    auto init = ExportAs<PFNINITHTMLCONTROL>(GetProcAddress(m_hModule, kInitHtmlControlExport));
    // Registers the view's window class, so it has to run before CreateWindowExW.
    if (!init || !init(AfxGetInstanceHandle())) return fail();

    RECT client, window;
    ::GetClientRect(placeholder, &client);
    ::GetWindowRect(placeholder, &window);
    m_hWnd = CreateWindowExW(0, kHtmlViewClass, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, client.left, client.top,
                             client.right + 13, window.bottom - 40, placeholder, nullptr, m_hModule, nullptr);
    if (!m_hWnd) return fail();
    SetWindowLongW(m_hWnd, GWL_ID, kViewId);
    ::SetFocus(m_hWnd);
    SendMessageW(m_hWnd, DTM_ENABLESHRINK, 0, -1);
    SendMessageW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    return TRUE;
}

void CHtmlDisplay::SetHtml(const CString& html) {
    m_strHtml = html;
    // Without this clearing, DTM_ADDTEXTW would add to the document already shown.
    SendMessageW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    SendMessageW(m_hWnd, DTM_ADDTEXTW, FALSE, reinterpret_cast<LPARAM>(m_strHtml.GetString()));
    SendMessageW(m_hWnd, DTM_ENDOFSOURCE, 0, 0);
}

void CHtmlDisplay::ScrollToEnd() {
    for (int i = 0; i < kPagesToEnd; ++i) SendMessageW(GetWindow(m_hWnd, GW_CHILD), WM_VSCROLL, SB_PAGEDOWN, 0);
}

void CHtmlDisplay::FitToParent() {
    // The dialog's OnSize checks only for the placeholder, so the view may not exist yet.
    if (!m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWndParent, &client);
    ::MoveWindow(m_hWnd, client.left, client.top, client.right - client.left + GetSystemMetrics(SM_CXVSCROLL),
                 client.bottom - client.top, TRUE);
}
