// A program made of an application object only: the library's program entry runs it. It shows
// what its command line gave and ends with the exit code it posted.
#include "classlib/classlib.h"

class CProbeCommandLine : public CCommandLineInfo {
public:
    void ParseParam(const TCHAR* param, BOOL isSwitch, BOOL isLast) override {
        m_seen.AppendFormat(L"[%s|%d|%d]", param, isSwitch, isLast);
        CCommandLineInfo::ParseParam(param, isSwitch, isLast);
    }
    CString m_seen;
};

class CProbeApp : public CWinApp {
public:
    BOOL InitInstance() override {
        SetRegistryKey(L"Local AppWizard-Generated Applications");
        CProbeCommandLine commandLine;
        ParseCommandLine(commandLine);
        AfxMessageBox(commandLine.m_seen + L" file=" + commandLine.m_strFileName + L" key=" + m_pszRegistryKey);
        PostQuitMessage(7);
        return FALSE;
    }
};

CProbeApp theApp;
