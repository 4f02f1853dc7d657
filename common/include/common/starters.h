// Program starters: the suite's other programs, started from the install folder without
// arguments, and the clients of notelift's result and wait windows.
#pragma once
#include <windows.h>

#include "classlib/string.h"

class CEngineClient;

BOOL LaunchProgram(LPCWSTR path);
BOOL RunPVerdoQuintar();
BOOL RunDocverter();
BOOL RunPhraseline();
BOOL RunTunedesk();
BOOL RunPverdoabout();
// These two block the calling thread until the started program has ended.
BOOL RunTunedeskAndWait();
BOOL RunPverdoaboutAndWait();

// The result window: fill caption and text, then Message.
class CMessageClient {
public:
    CMessageClient();
    ~CMessageClient();
    CMessageClient(const CMessageClient&) = delete;
    CMessageClient& operator=(const CMessageClient&) = delete;
    int Message(HWND owner);  // 1 once the window was closed; 0 when notelift is missing

    CString m_strCaption;
    CString m_strText;
    HMODULE m_hModule;
};

// The wait window: fill caption and text, WaitMessage, translate, Close. notelift stays loaded
// for the rest of the process: the window runs on a thread of its own inside it.
class CWaitMessageClient {
public:
    CWaitMessageClient();
    ~CWaitMessageClient() = default;
    CWaitMessageClient(const CWaitMessageClient&) = delete;
    CWaitMessageClient& operator=(const CWaitMessageClient&) = delete;
    BOOL WaitMessage(CEngineClient* engine, BOOL showProgress);
    void Close();

    CString m_strCaption;
    CString m_strText;
    HMODULE m_hModule;
    HWND m_hWnd;
};
