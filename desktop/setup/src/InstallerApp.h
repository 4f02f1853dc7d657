// The desktop installer's application object and what it learns for the whole run.
//
// Before any window shows, the application reads "setup.ini" beside the program (section "Info":
// the letters of the shipped directions' two languages and whether the kit carries the extra
// dictionaries), makes sure only one installer runs, and runs the wizard (CMainDlg) modally.
#pragma once
#include <classlib/classlib.h>

// The language letters X and Y of "setup.ini" ("PrefixX", "PrefixY"): element 0 is X, element 1
// is Y, the rest NUL, so the array is also the direction code XY as a text.
extern char g_chPrefix[4];
// "ExtraDicts" of "setup.ini": nonzero when the kit holds the two extra-dictionary components.
extern int g_bExtraDicts;

// The direction code XY (g_chPrefix as a text) and YX (the letters the other way round).
CString GetDirectionXY();
CString GetDirectionYX();

// The folder of the running program, without a trailing "\" (any thread).
CString GetSetupFolder();
// The language of the program's first string table (its first language entry); 0 without one.
WORD GetResourceLanguage();

class CInstallerApp : public CWinApp {
public:
    CInstallerApp();

    // COM, "setup.ini", the single-instance test, then the wizard. Always FALSE: the program
    // ends when the wizard closes.
    BOOL InitInstance() override;

    // TRUE, with m_strIniPath set, when "setup.ini" lies beside the program.
    BOOL FindSetupIni();
    // TRUE when both letters were read from m_strIniPath; fills g_chPrefix and g_bExtraDicts.
    BOOL ReadSetupIni();

    CString m_strIniPath;

    DECLARE_MESSAGE_MAP()
};
