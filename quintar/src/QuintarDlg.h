// CPVerdoQuintarDlg: the suite's integrations (plug-ins into the platform's programs, menu
// extensions) switched on and off. It lists the sections named in the shared settings'
// "pverdo"/"wm2005" (from 5.0) or "wm2003" list, each with its check box ("enabled"), icon and
// description; "Применить" writes each check box as its section's "enabled". The integrations
// read the switch when they are next attached or asked.
#pragma once
#include "CeListCtrlEx.h"
#include "SortStringArray.h"

#include <utility>
#include <vector>

#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "common/settings_access.h"
#include "kits/cebutton.h"

class CPVerdoQuintarDlg : public CDialog {
public:
    explicit CPVerdoQuintarDlg(CWnd* parent = nullptr);
    ~CPVerdoQuintarDlg() override;

    // Splits a section list value (names separated by ';', spaces around a name ignored, empty
    // names skipped) and orders the names descending, without regard to case.
    static void ParseSectionList(const CString& value, CSortStringArray& sections);
    // The section list of this system's version.
    void ReadSectionList(CSortStringArray& sections);
    CString ReadDescription(const CString& section);
    int ReadEnabled(const CString& section);
    int ReadIcon(const CString& section);
    void BuildImageList();
    void ShowIntegrationHelp();
    // The help request (WM_HELP) shows the help; every other message is dispatched as it comes,
    // without the dialog manager's keyboard navigation.
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg void OnApply();
    afx_msg void OnCancelButton();
    afx_msg void OnItemChanging(NMHDR* header, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);
    void FitColumn();

    CSettingsAccess m_settings;
    CCeButtonST m_btnApply;
    CCeButtonST m_btnCancel;
    CCeListCtrlEx m_list;
    CImageList m_imageList;
    HICON m_hIcon;
    // The section of each list entry, in the order shown: "Применить" writes each switch to
    // the section its entry was read from.
    CSortStringArray m_shownSections;
    // The list's height and the tops of the controls below it as the template places them: on
    // a screen too low for them (a screen on its side) the list gives up height to them.
    int m_listDesignHeight = 0;
    std::vector<std::pair<HWND, int>> m_designTopsBelowList;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
