#include "classlib/propsheet.h"

#include "classlib/app.h"

CLASSLIB_WIDTH_BEGIN

// --- pages ---

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
    m_psp = PROPSHEETPAGE{};
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.hInstance = AfxGetResourceHandle();
    // By id, so that the template id a wizard page returns is what the platform looks pages up by.
    m_psp.pszTemplate = MAKEINTRESOURCE(templateId);
    m_psp.pfnDlgProc = PageDlgProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (captionId && m_caption.LoadString(captionId)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_caption;
    }
}

// The page's dialog procedure: the platform's sheet passes the page record with WM_INITDIALOG,
// which ties the page's object to its window; after that the object sees every message first.
INT_PTR CALLBACK CPropertyPage::PageDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto page = reinterpret_cast<CPropertyPage*>(reinterpret_cast<const PROPSHEETPAGE*>(lParam)->lParam);
    if (!page || !page->SubclassWindow(hwnd)) return TRUE;
    page->m_firstSetActive = true;
    return page->OnInitDialog();
}

BOOL CPropertyPage::OnSetActive() {
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

LRESULT CPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The sheet's notifications (they come from the sheet, not from a control of the page).
    if (message == WM_NOTIFY && m_hWnd && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == ::GetParent(m_hWnd)) {
        LRESULT result;
        switch (reinterpret_cast<NMHDR*>(lParam)->code) {
        case PSN_SETACTIVE: result = OnSetActive() ? 0 : -1; break;
        case PSN_KILLACTIVE: result = OnKillActive() ? FALSE : TRUE; break;
        case PSN_WIZNEXT: result = OnWizardNext(); break;
        case PSN_WIZBACK: result = OnWizardBack(); break;
        case PSN_WIZFINISH: result = OnWizardFinish() ? FALSE : TRUE; break;
        case PSN_QUERYCANCEL: result = OnQueryCancel() ? FALSE : TRUE; break;
        default: return CDialog::WindowProc(message, wParam, lParam);
        }
        ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, result);
        return result;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// --- the sheet ---

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

// The platform's sheet would cancel on the close message and once more on the Cancel command the
// default dialog handling of the same message posts.
void CPropertySheet::OnClose() {
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) {
    if (captionId) m_caption.LoadString(captionId);
    Construct(parent, selectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage) {
    if (caption) m_caption = caption;
    Construct(parent, selectPage);
}

void CPropertySheet::Construct(CWnd* parent, UINT selectPage) {
    m_pParentWnd = parent;
    m_psh = PROPSHEETHEADER{};
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.nStartPage = selectPage;
    m_psh.pfnCallback = SheetCallback;
}

void CPropertySheet::AddPage(CPropertyPage* page) { m_pages.push_back(page); }

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return static_cast<int>(i);
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    if (!m_hWnd) return m_pages.empty() ? nullptr : m_pages[m_psh.nStartPage < m_pages.size() ? m_psh.nStartPage : 0];
    HWND current = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd && page->m_hWnd == current) return page;
    return nullptr;
}

// Before the sheet's window is made: it is made hidden, so that a sheet ended by its own
// OnInitDialog never shows (DoModal shows it afterwards).
int CALLBACK CPropertySheet::SheetCallback(HWND, UINT message, LPARAM lParam) {
    if (message == PSCB_PRECREATE && lParam) {
        auto words = reinterpret_cast<WORD*>(lParam);
        // An extended template (signature 0xFFFF) keeps its style after version, signature,
        // help id and extended style.
        auto style = reinterpret_cast<DWORD*>(words[1] == 0xFFFF ? words + 6 : words);
        *style &= ~WS_VISIBLE;
    }
    return 0;
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty()) return -1;
    std::vector<PROPSHEETPAGE> pages;
    for (CPropertyPage* page : m_pages) {
        PROPSHEETPAGE record = page->m_psp;
        if (AfxGetApp() && AfxGetApp()->HandlesCommand(ID_HELP)) record.dwFlags |= PSP_HASHELP;
        pages.push_back(record);
    }
    if (AfxGetApp() && AfxGetApp()->HandlesCommand(ID_HELP)) m_psh.dwFlags |= PSH_HASHELP;
    m_psh.dwFlags |= PSH_MODELESS;
    m_psh.nPages = static_cast<UINT>(pages.size());
    m_psh.ppsp = pages.data();
    if (!m_caption.IsEmpty()) m_psh.pszCaption = m_caption;

    m_modalResult = -1;
    m_ended = false;
    m_lastButton = 0;
    m_modalRunning = true;
    {
        CModalOwnerLock lock(ModalOwner(m_pParentWnd));
        m_psh.hwndParent = ModalOwner(m_pParentWnd);
        HookWindowCreate(this);
        HWND hwnd = reinterpret_cast<HWND>(::PropertySheet(&m_psh));
        UnhookWindowCreate();
        if (hwnd && !m_ended && m_hWnd) {
            ShowWindow(SW_SHOWNORMAL);
            // The platform's sheet has ended when it has no current page any more.
            RunModalLoop([this] {
                if (m_modalRunning && !SendMessage(PSM_GETCURRENTPAGEHWND)) {
                    m_modalResult = m_lastButton ? m_lastButton : IDCANCEL;
                    m_modalRunning = false;
                }
                return m_modalRunning;
            });
        } else if (!hwnd) {
            m_modalResult = -1;
        }
        m_modalRunning = false;
        if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_hWnd) DestroyWindow();
    m_psh.ppsp = nullptr;
    return m_modalResult;
}

void CPropertySheet::EndDialog(int result) {
    m_modalResult = result;
    m_ended = true;
    if (m_modalRunning) {
        m_modalRunning = false;
        if (m_hWnd) PostMessage(WM_NULL);  // wakes the loop when called from another thread
    }
}

BOOL CPropertySheet::OnInitDialog() { return static_cast<BOOL>(Default()); }

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    if (message == WM_COMMAND) {  // a button, or the same pressed by PSM_PRESSBUTTON (no control)
        UINT id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL || id == ID_WIZFINISH) m_lastButton = static_cast<int>(id);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
    return msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd &&
           SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg));
}

CLASSLIB_WIDTH_END
