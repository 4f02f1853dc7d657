#include "wait_dialog.h"

#include <atomic>

#include "device/system.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CWaitDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

namespace {

// One wait window at a time per process. The gateway's worker reads the bar and the flag while
// the window's own thread may be ending the window: it gets plain values, never the object.
std::atomic<HWND> g_progressBar{nullptr};
std::atomic<int*> g_currentFlag{nullptr};
// The window whose progress function and flag the gateway holds.
std::atomic<CWaitDialog*> g_registrant{nullptr};
// Taking the registrations and giving them back are each one step: a window that is closing
// (on its own thread) must never clear what a newer window is registering meanwhile.
SRWLOCK g_registration = SRWLOCK_INIT;

void Register(HMODULE gateway, PFNTRANSLATEPROGRESS progress, int* flag) {
    if (!gateway) return;
    if (auto callBack = ExportAs<PFNREGISTERCALLBACK>(GetProcAddress(gateway, "RegisterCallBack"))) callBack(progress);
    if (auto breakVar = ExportAs<PFNREGISTERBREAKVAR>(GetProcAddress(gateway, "RegisterBreakVar"))) breakVar(flag);
}

}  // namespace

CWaitDialog::CWaitDialog(HMODULE gateway, BOOL showProgress)
    : CDialog(IDD_WAIT, nullptr),
      m_hGateway(gateway),
      // The gateway may still read the flag after the window is gone (a run that took it can
      // outlast the window), so it is never freed: a few bytes per wait window.
      m_pCancelFlag(new int(0)),
      m_bShowProgress(showProgress),
      m_pSetUp(nullptr) {}

BOOL CWaitDialog::OnInitDialog() {
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 30, 50, 0, 0, SWP_NOSIZE);
    HWND bar = ::GetDlgItem(m_hWnd, IDC_WAIT_PROGRESS);
    if (!m_bShowProgress) ::ShowWindow(bar, SW_HIDE);
    CDialog::OnInitDialog();
    ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0, SWP_FRAMECHANGED);  // the wait ends by cancelling only
    RedrawWindow();
    SetWindowText(m_strCaption);
    ::SetDlgItemTextW(m_hWnd, IDC_WAIT_TEXT, m_strText);
    // Shown before the caller gets the handle: the caller's close (hide, then close) must never
    // be followed by the modal loop showing the window again.
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
    BringWindowToTop(m_hWnd);

    AcquireSRWLockExclusive(&g_registration);
    g_progressBar = m_bShowProgress ? bar : nullptr;
    g_currentFlag = m_pCancelFlag;
    Register(m_hGateway, &OnEngineProgress, m_pCancelFlag);
    g_registrant = this;
    ReleaseSRWLockExclusive(&g_registration);

    if (SetUp* setUp = m_pSetUp) {
        m_pSetUp = nullptr;
        setUp->window = m_hWnd;
        SetEvent(setUp->done);
    }
    return TRUE;
}

void CWaitDialog::OnCancel() {
    // The caller ends the window by hiding it and closing it once its translation is over: that
    // is no cancel, and nobody would clear the flag. A visible window is cancelled by the user.
    if (::IsWindowVisible(m_hWnd)) {
        InterlockedExchange(reinterpret_cast<volatile LONG*>(m_pCancelFlag), 1);
        for (int i = 0; i < 60 && InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(m_pCancelFlag), 0, 0) != 0; ++i)
            Sleep(100);
    }
    CDialog::OnCancel();
}

void CWaitDialog::Unregister() {
    // Only the window the gateway holds takes the registrations back: a newer wait window of the
    // same process keeps its own.
    AcquireSRWLockExclusive(&g_registration);
    if (g_registrant == this) {
        g_progressBar = nullptr;
        g_currentFlag = nullptr;
        Register(m_hGateway, nullptr, nullptr);
        g_registrant = nullptr;
    }
    ReleaseSRWLockExclusive(&g_registration);
}

void OnEngineProgress(int done, int total) {
    HWND bar = g_progressBar;
    int* flag = g_currentFlag;
    if (!bar || !flag || InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(flag), 0, 0) != 0) return;
    // Posted: the window's thread may be busy ending the window, and must never wait for us.
    PostMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, total));
    PostMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

DWORD WINAPI WaitDialogThread(LPVOID parameter) {
    auto* dialog = static_cast<CWaitDialog*>(parameter);
    dialog->DoModal();
    dialog->Unregister();
    HMODULE gateway = dialog->m_hGateway;
    delete dialog;
    if (gateway) FreeLibrary(gateway);  // the hold WaitMessage took
    return 0;
}
