/*
 * Takes a module's application object from start to exit. RunProgram finds the object in the
 * module state slot, hands it the instance, arguments and show command through Attach, and lets
 * InitInstance choose between the message loop in Run and an immediate end; both ways finish with
 * ExitInstance. Attach has to come before ParseCommandLine, which splits the argument text that
 * Attach stored.
 */
#include "classlib/app.h"

#include "classlib/window.h"

CLASSLIB_WIDTH_BEGIN

namespace {

// The module's title when its application object has no name (or it has no such object).
CString ModuleTitle(HINSTANCE module) {
    // The title resource wins; otherwise the module's file name is used without folder and
    // extension, so "C:\Tools\view.exe" gives "view". A name whose only dot comes first is kept
    // whole.
    CString title;
    if (title.LoadString(module, AFX_IDS_APP_TITLE)) return title;
    TCHAR path[MAX_PATH];
    DWORD n = GetModuleFileName(module, path, MAX_PATH);
    title = CString(path, static_cast<int>(n));
    title = title.Mid(title.ReverseFind(_T('\\')) + 1);
    int dot = title.ReverseFind(_T('.'));
    return dot > 0 ? title.Left(dot) : title;
}

// The command line after the program name.
LPTSTR ArgumentsOf(LPTSTR commandLine) {
    // Spaces inside quotes do not end the program name: from "C:\My App\a.exe" /x in quotes as
    // shown by the shell, the result points at /x. It points into the caller's buffer, nothing is
    // copied.
    bool quoted = false;
    for (; *commandLine && (quoted || (*commandLine != _T(' ') && *commandLine != _T('\t'))); ++commandLine)
        if (*commandLine == _T('"')) quoted = !quoted;
    while (*commandLine == _T(' ') || *commandLine == _T('\t')) ++commandLine;
    return commandLine;
}

}  // namespace

void CCommandLineInfo::ParseParam(const TCHAR* param, BOOL isSwitch, BOOL) {
    if (!isSwitch && m_strFileName.IsEmpty()) m_strFileName = param;
}

CWinApp::~CWinApp() {
    // The slot is cleared only while it still names this object, so a later object that took it
    // over stays registered.
    if (AfxGetStaticModuleState()->app[kAppSlot] == this) AfxGetStaticModuleState()->app[kAppSlot] = nullptr;
}

void CWinApp::Attach(HINSTANCE instance, LPTSTR commandLine, int showCommand, bool library) {
    m_hInstance = instance;
    m_library = library;
    m_commandLine = ArgumentsOf(commandLine);
    // Points into m_commandLine, so that string must stay unchanged while m_lpCmdLine is in use.
    m_lpCmdLine = const_cast<LPTSTR>(m_commandLine.GetString());
    m_nCmdShow = showCommand;
    if (!m_pszAppName) {
        m_appName = ModuleTitle(instance);
        m_pszAppName = m_appName;
    }
}

int CWinApp::Run() {
    MSG msg;
    for (;;) {
        // An empty queue means idle: temporary objects from FromHandle end here, before GetMessage
        // blocks, so their pointers must not be kept across messages.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) CWnd::DeleteTempObjects();  // idle
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The loop also ends when GetMessage fails with -1; the exit code is taken only from a quit
    // message.
    if (msg.message == WM_QUIT) m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWnd::WalkPreTranslateTree(msg); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    CStringArray arguments;
    AfxSplitCommandLine(m_lpCmdLine, arguments);
    for (INT_PTR i = 0; i < arguments.GetSize(); ++i) {
        const CString& argument = arguments[i];
        BOOL isSwitch = !argument.IsEmpty() && (argument[0] == _T('-') || argument[0] == _T('/'));
        // The switch mark is cut off: "/a file" arrives as "a" (switch, not last), then "file" (no
        // switch, last).
        info.ParseParam(argument.GetString() + (isSwitch ? 1 : 0), isSwitch, i == arguments.GetSize() - 1);
    }
}

void AfxSplitCommandLine(LPCTSTR commandLine, CStringArray& arguments) {
    arguments.RemoveAll();
    const TCHAR* p = commandLine ? commandLine : _T("");
    for (;;) {
        while (*p == _T(' ') || *p == _T('\t')) ++p;
        if (!*p) return;
        CString argument;
        bool quoted = false;
        // Quotes are dropped and only toggle whether blanks separate, so a"b c"d becomes the one
        // argument ab cd, and an empty pair of quotes still adds an empty argument.
        for (; *p && (quoted || (*p != _T(' ') && *p != _T('\t'))); ++p) {
            if (*p == _T('"'))
                quoted = !quoted;
            else
                argument += *p;
        }
        arguments.Add(argument);
    }
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
    m_registryKey = key;
    m_pszRegistryKey = m_registryKey;
}

void CWinApp::SetRegistryKey(UINT id) {
    CString key;
    key.LoadString(id);
    SetRegistryKey(key);
}

CWinApp* AfxGetApp() { return static_cast<CWinApp*>(AfxGetStaticModuleState()->app[kAppSlot]); }

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName) return app->m_pszAppName;
    // Worked out once and kept in a static, so the returned pointer outlives the call.
    static const CString title = ModuleTitle(AfxGetInstanceHandle());
    return title;
}

CLASSLIB_WIDTH_END

int classlib::RunProgram(HINSTANCE instance, LPTSTR commandLine, int showCommand) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->Attach(instance, commandLine, showCommand, false);
    if (app->InitInstance()) return app->Run();
    // The window goes before the queue is searched, so a quit message posted during its
    // destruction is found too.
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    // A quit message that InitInstance posted carries the exit code.
    MSG msg;
    if (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) app->m_exitCode = static_cast<int>(msg.wParam);
    return app->ExitInstance();
}
