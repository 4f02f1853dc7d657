// CtunedeskDlg: the translation settings. The user picks the current translation direction and
// its subject; "ОК" stores both in the shared settings ("pverdo"/"direction" and "thematic"),
// which every program reads when it next translates; "Отмена" stores nothing.
#pragma once
#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "common/engine_client.h"
#include "kits/cebutton.h"
#include "kits/label.h"

class CtunedeskDlg : public CDialog {
public:
    explicit CtunedeskDlg(CWnd* parent = nullptr);
    ~CtunedeskDlg() override;

    // Lists the installed directions and selects the stored one (none when it is out of range).
    // Without directions, or without the gateway, says "Словари не найдены." and posts the quit
    // message.
    void FillDirections();
    // The chosen direction's index; -1 when none is chosen.
    int GetSelectedDirection();
    // Lists the subjects of `direction` and selects the stored one (the first when the stored one
    // is beyond the list). FALSE when the list could not be read; running out of memory while
    // the gateway loaded the direction is told to the user.
    BOOL FillSubjects(int direction);

    afx_msg void OnSave();
    afx_msg void OnCancelButton();
    afx_msg void OnDirectionChange();
    // Size, activation and setting changes keep the dialog as the template made it.
    afx_msg void OnIgnoredMessage() {}

    CEngineClient m_engine;
    HICON m_hIcon;
    CComboBox m_cbDirections;
    CListBox m_lbSubjects;
    CLabel m_lblTitle;
    CCeButtonST m_btnOK;
    CCeButtonST m_btnCancel;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
