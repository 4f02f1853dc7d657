// CThematicForm: the subject dialog, a small window over the conversation where the active
// participant picks the subject its messages are translated with.
#pragma once
#include "classlib/collections.h"
#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "kits/cebutton.h"

class CThematicForm : public CDialog {
public:
    explicit CThematicForm(CWnd* parent = nullptr);

    // The subjects to offer and the index selected at first.
    void SetSubjects(const CStringArray& names, int selected);
    int GetSelected() const { return m_nSelected; }

    BOOL m_bAccepted = FALSE;  // TRUE only when OK closed the dialog
    HICON m_hIcon;
    CStringArray m_subjectNames;
    CCeButtonST m_btnCancel;
    CCeButtonST m_btnOK;
    CComboBox m_cmbSubject;
    int m_nSelected = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSubjectOK();
    afx_msg void OnSubjectCancel();
    afx_msg void OnSubjectSelChange();
    afx_msg void OnSize(UINT, int, int) {}
    DECLARE_MESSAGE_MAP()
};
