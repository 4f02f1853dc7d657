/*
 * Starts the suite's installed programs through the shell and shows message windows from
 * notelift.dll. The Run functions join the install folder and a fixed file name and end in Start;
 * the AndWait ones hold the process handle it hands back until the program ends. The two message
 * clients load the library when constructed and look up its export on each call, so without the
 * library they return 0 or FALSE.
 */
#include "common/starters.h"

#include <shellapi.h>

#include "common/paths.h"
#include "device/system.h"
#include "notelift/notelift.h"

namespace {

CString NoteliftPath() { return CombinePath(GetInstallPath(), L"notelift.dll"); }

// Starts the program; on success hands back its process handle (or closes it when not wanted).
BOOL Start(LPCWSTR path, HANDLE* process) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The starters report a failed start by their result only; the desktop shell would also show
    // its own error box, which the device's does not.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.nShow = SW_SHOWNORMAL;
    info.lpFile = path;
    if (!ShellExecuteExW(&info)) return FALSE;
    if (process) *process = info.hProcess;
    else if (info.hProcess) CloseHandle(info.hProcess);
    return TRUE;
}

BOOL RunInstalled(LPCWSTR file) { return LaunchProgram(CombinePath(GetInstallPath(), file)); }

BOOL RunInstalledAndWait(LPCWSTR file) {
    HANDLE process = nullptr;
    if (!Start(CombinePath(GetInstallPath(), file), &process)) return FALSE;
    // The shell can succeed without giving a process handle; there is then nothing to wait for,
    // and the start still counts as done.
    if (process) {
        // Blocks the calling thread without a time limit, and no window messages are dispatched
        // meanwhile.
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    return TRUE;
}

}  // namespace

BOOL LaunchProgram(LPCWSTR path) { return Start(path, nullptr); }
BOOL RunPVerdoQuintar() { return RunInstalled(L"PVerdoQuintar.exe"); }
BOOL RunDocverter() { return RunInstalled(L"docverter.exe"); }
BOOL RunPhraseline() { return RunInstalled(L"phraseline.exe"); }
BOOL RunTunedesk() { return RunInstalled(L"tunedesk.exe"); }
BOOL RunPverdoabout() { return RunInstalled(L"pverdoabout.exe"); }
BOOL RunTunedeskAndWait() { return RunInstalledAndWait(L"tunedesk.exe"); }
BOOL RunPverdoaboutAndWait() { return RunInstalledAndWait(L"pverdoabout.exe"); }

CMessageClient::CMessageClient() : m_hModule(LoadLibraryByFullPath(NoteliftPath())) {}

CMessageClient::~CMessageClient() {
    if (m_hModule) FreeLibrary(m_hModule);
}

int CMessageClient::Message(HWND owner) {
    if (!m_hModule) return 0;
    auto message = ExportAs<PFNNOTELIFTMESSAGE>(GetProcAddressW(m_hModule, L"Message"));
    return message ? message(&m_strCaption, &m_strText, owner) : 0;
}

CWaitMessageClient::CWaitMessageClient() : m_hModule(LoadLibraryByFullPath(NoteliftPath())), m_hWnd(nullptr) {}

BOOL CWaitMessageClient::WaitMessage(CEngineClient* engine, BOOL showProgress) {
    if (!m_hModule) return FALSE;
    auto wait = ExportAs<PFNNOTELIFTWAITMESSAGE>(GetProcAddressW(m_hModule, L"WaitMessage"));
    if (!wait) return FALSE;
    // Kept for Close, which does nothing while the handle is null.
    m_hWnd = wait(&m_strCaption, &m_strText, engine, showProgress);
    return TRUE;
}

void CWaitMessageClient::Close() {
    if (!m_hWnd) return;
    // Hidden first, so the window leaves the screen before it is closed; SendMessageW returns only
    // once WM_CLOSE has been handled.
    ShowWindow(m_hWnd, SW_HIDE);
    SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
}
