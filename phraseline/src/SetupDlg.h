// CSetupDlg: the program's settings (colours of the participants' names, date and time in the
// messages, the keyboard following the turn, keeping the names). OK writes every setting.
#pragma once
#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "common/settings_access.h"
#include "kits/cebutton.h"

class CSetupDlg : public CDialog {
public:
    explicit CSetupDlg(CWnd* parent = nullptr);

    void OnOK() override;

    HICON m_hIcon;
    CCeButtonST m_btnCancel;
    CCeButtonST m_btnOK;
    CSettingsAccess m_settings;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT, int, int) {}
    afx_msg void OnColorChange() {}
    afx_msg void OnCancelButton() { CDialog::OnCancel(); }
    DECLARE_MESSAGE_MAP()

private:
    void ShowProgress(int step);
};
