// CMainDlg: the installer's wizard, a property sheet in wizard mode with four pages. Its
// OnInitDialog decorates the sheet and runs the start-up checks against the device; a refusal
// ends the sheet before it is shown.
#pragma once
#include "ConfirmDlg.h"
#include "DestinationTypeDlg.h"
#include "InstallType.h"
#include "InstallerDlg.h"

class CMainDlg : public CPropertySheet {
public:
    CMainDlg();

    CInstallType m_pageType;                // template 103, page 0
    CInstallerDlg m_pageComponents;         // template 102
    CDestinationTypeDlg m_pageDestination;  // template 106
    CConfirmDlg m_pageConfirm;              // template 107
    BOOL m_bLog = FALSE;      // "/log" on the command line: the timing log is written
    BOOL m_bClosing = FALSE;  // set by OnClose just before the sheet closes itself
    HICON m_hIcon;

    // The base's set-up (makes the first page), the log switch, the decoration, then the
    // start-up checks; FALSE when a check ended the sheet.
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The component page's installed flags (and the folders of installed components) from the
    // device; a registry file missing from the kit shows its message (owner `owner`, or the
    // foreground window).
    virtual void ScanInstalledComponents(HWND owner);

    // --- start-up checks (StartupChecks.cpp) ---
    BOOL IsCertificateInstalled();
    // FALSE: the wizard must end.
    BOOL InstallCertificate();

protected:
    // "/log" in the command line: m_bLog, a fresh log file and its first line.
    void ReadLogSwitch();
    // Button offsets, the about item, the icons and the readme button.
    void DecorateSheet();
    // The readme button usable only while "readme.txt" lies beside the program.
    void EnableReadme();
    // The splash, the connection and every check on the device; FALSE after ending the sheet.
    BOOL RunStartupChecks();

    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnReadme();

    DECLARE_MESSAGE_MAP()
};
