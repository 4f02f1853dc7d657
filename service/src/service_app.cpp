// pverdoservice.exe: the resident plug-in service. A hidden window titled "PVERDOSERVICE" whose
// timer looks for the host programs' windows every 800 ms and offers each new one to its plug-in.
#include <windows.h>

#include "classlib/app.h"
#include "plugin_manager.h"
#include "resource.h"
#include "service.h"

namespace {

// The plug-ins are gathered once the window serves messages, so a WM_CLOSE is never held up
// by a slow start.
constexpr UINT WM_GATHER_PLUGINS = WM_APP + 1;

PluginManager* g_pPluginManager = nullptr;

}  // namespace

INT_PTR CALLBACK ServiceDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextW(window, kServiceWindowTitle);
        SetParent(window, GetDesktopWindow());
        PostMessageW(window, WM_GATHER_PLUGINS, 0, 0);
        SetTimer(window, PLUGIN_POLL_TIMER, kPollIntervalMs, nullptr);
        return FALSE;
    case WM_GATHER_PLUGINS:
        if (!g_pPluginManager) g_pPluginManager = new PluginManager();
        return TRUE;
    case WM_SHOWWINDOW:
        if (wParam) ShowWindow(window, SW_HIDE);
        return FALSE;
    case WM_TIMER:
        if (g_pPluginManager) g_pPluginManager->PollHostWindows();
        return FALSE;
    case WM_CLOSE:
        KillTimer(window, PLUGIN_POLL_TIMER);
        DestroyWindow(window);
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

class CPVerdoServiceApp : public CWinApp {
public:
    CPVerdoServiceApp() : CWinApp(nullptr) {}

    BOOL InitInstance() override {
        SetRegistryKey(L"Local AppWizard-Generated Applications");
        // One service at a time: a second start brings the running one forward and ends.
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        for (wchar_t* c = program; *c; ++c)
            if (*c == L'\\') *c = L'/';
        HANDLE instance = CreateMutexW(nullptr, FALSE, program);
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            if (HWND running = FindWindowW(nullptr, kServiceWindowTitle)) SetForegroundWindow(running);
            if (instance) CloseHandle(instance);
            return FALSE;
        }
        HWND window = CreateDialogParamW(m_hInstance, MAKEINTRESOURCEW(IDD_SERVICE), nullptr, ServiceDlgProc, 0);
        if (!window) return FALSE;
        ShowWindow(window, SW_HIDE);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (IsWindow(window) && IsDialogMessageW(window, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (g_pPluginManager) {
            // No host window keeps code of a service that is gone.
            g_pPluginManager->DetachPlugins();
            delete g_pPluginManager;
            g_pPluginManager = nullptr;
        }
        CloseHandle(instance);
        return FALSE;
    }
};

CPVerdoServiceApp theApp;
