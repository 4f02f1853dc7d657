// CPhraselineDlg: the start dialog. The participants' names and languages are entered here,
// checked, matched to a pair of installed directions (one each way) and a conversation is run
// for them; the dialog stays for the next conversation until the user closes it.
#pragma once
#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "common/engine_client.h"
#include "common/settings_access.h"
#include "kits/cebutton.h"
#include "kits/label.h"

// The string that refuses the two names (first failure in the order the user is told), 0 when
// both are accepted: 1 to 9 characters each, none of \ / : * ? " < > |, no trimming.
UINT CheckNames(const CString& name1, const CString& name2);

// TRUE when some installed direction has its reverse installed too.
BOOL HasReversibleDirection(CEngineClient& gateway);

class CPhraselineDlg : public CDialog {
public:
    explicit CPhraselineDlg(CWnd* parent = nullptr);

    // Refills the language lists: the first once with every language that starts a pair, the
    // second with the first language's partners. FALSE (the user was told, the program ends)
    // when the gateway names no direction.
    BOOL FillLanguageLists();
    afx_msg void OnNext();

    CCeButtonST m_btnClose;
    CCeButtonST m_btnNext;
    CLabel m_lblHelp;
    CEdit m_edtName1;
    CEdit m_edtName2;
    CCeButtonST m_btnSettings;
    CCeButtonST m_btnAbout;
    CComboBox m_cmbLanguage1;
    CComboBox m_cmbLanguage2;
    CSettingsAccess m_settings;
    HICON m_hIcon;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnCloseProgram();
    afx_msg void OnSettings();
    afx_msg void OnAbout();
    afx_msg void OnName1KillFocus();
    afx_msg void OnName2KillFocus();
    afx_msg void OnLanguage1Changed();
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void InitStartControls();
    void RestoreNames();
    void FocusFirstName();
    static void OnHelpClick(void*);
};
