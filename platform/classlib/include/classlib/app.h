// The application object and the command line.
//
// A program declares one global object of a CWinApp subclass; the library's program entry runs
// its InitInstance (FALSE ends the program at once, TRUE runs the message loop until the quit
// message). Inside a library, the object's InitInstance runs when the library loads. A program
// with its own WinMain and no application object uses the rest of the library all the same.
// (The library's program and library entries are taken only by modules that define no WinMain
// or DllMain of their own; a library with its own DllMain starts its application object itself.)
#pragma once
#include "classlib/width.h"
#include <windows.h>

#include "classlib/collections.h"
#include "classlib/module.h"
#include "classlib/msgmap.h"
#include "classlib/string.h"

CLASSLIB_WIDTH_BEGIN

// The string id of the program's title, used when the application object is given no name.
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
// The help command; an application that maps it (ON_COMMAND(ID_HELP, &CWinApp::OnHelp)) gives
// its property pages a Help button.
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

// Receives the program's arguments one by one (CWinApp::ParseCommandLine).
class CCommandLineInfo {
public:
    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // Override: called once per argument, in order. `param` has its quotes and, for a switch
    // (`isSwitch`), its one leading '-' or '/' removed; `isLast` marks the last argument.
    // The base takes the first argument that is not a switch as the file name.
    virtual void ParseParam(const TCHAR* param, BOOL isSwitch, BOOL isLast);

    CString m_strFileName;
};

// Where this width's application object is kept in the module state.
inline constexpr int kAppSlot = sizeof(TCHAR) == 1 ? 1 : 0;

class CWinApp : public CCmdTarget {
public:
    // `appName`: the title; without one it is the module's string 57344, else its file name.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // --- override these ---
    virtual BOOL InitInstance() { return TRUE; }
    // Returns the program's exit code.
    virtual int ExitInstance() { return m_exitCode; }
    // The message loop after a successful InitInstance; returns ExitInstance's code.
    virtual int Run();
    // Sees every message the loop takes before it is dispatched; TRUE when it was handled.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // --- call these ---
    // Splits the command line into arguments and hands each to `info.ParseParam`.
    void ParseCommandLine(CCommandLineInfo& info);
    // Records the registry key under which the application's settings belong.
    void SetRegistryKey(LPCTSTR key);
    void SetRegistryKey(UINT id);
    // The help command's handler (the suite's programs bring no help of their own here).
    afx_msg void OnHelp() {}

    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;  // the arguments after the program name
    int m_nCmdShow = SW_SHOWNORMAL;
    // The main window; the program ends (quit message) when it is destroyed.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    CWnd* m_pMainWnd = nullptr;

    // --- internal: the library's program and library entries ---
    void Attach(HINSTANCE instance, LPTSTR commandLine, int showCommand, bool library);
    bool IsLibrary() const { return m_library; }
    int m_exitCode = 0;

private:
    CString m_appName, m_registryKey, m_commandLine;
    bool m_library = false;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();

// Splits a command line the way ParseCommandLine does: a double-quoted run belongs to one
// argument and loses its quotes; white space outside quotes separates arguments.
void AfxSplitCommandLine(LPCTSTR commandLine, CStringArray& arguments);

CLASSLIB_WIDTH_END

// The library's program entry: runs the application object of the program.
namespace classlib {
int RunProgram(HINSTANCE instance, LPTSTR commandLine, int showCommand);
}
