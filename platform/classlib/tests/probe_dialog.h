// The probe dialog: a dialog class written against the library the way the suite's dialogs are,
// with knobs for the tests and a record of what its handlers saw.
#pragma once
#include <functional>

#include "classlib/classlib.h"

// A static that colours itself through the reflected control-colour message.
class CColorLabel : public CStatic {
public:
    HBRUSH m_brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    UINT m_seenType = UINT(-1);

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    DECLARE_MESSAGE_MAP()
};

// A button that handles its own clicks (the parent never sees them).
class CSelfButton : public CButton {
public:
    int m_clicks = 0;

protected:
    afx_msg void OnClicked() { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

class CProbeDlg : public CDialog {
public:
    explicit CProbeDlg(CWnd* parent = nullptr) : CDialog(200 /* IDD_PROBE */, parent) {}

    // The data.
    CString m_name = L"Иван";
    int m_check = 1;
    int m_radio = 2;
    int m_language = 1;
    int m_list = -1;
    int m_maxName = 40;

    // The controls.
    CEdit m_edit;
    CComboBox m_combo;
    CColorLabel m_label;
    CSelfButton m_self;

    // Knobs.
    std::function<BOOL(CProbeDlg&)> m_onInit;  // replaces the rest of OnInitDialog when set
    bool m_navigate = true;                    // false: PreTranslateMessage skips the base
    int m_goResult = 0;                        // non-zero: "Пуск" ends the dialog with it
    bool m_goShowsName = false;                // "Пуск" shows the name in a message box

    // What happened.
    DWORD m_thread = 0;
    int m_goClicks = 0;
    int m_selfClicksSeenByParent = 0;
    int m_languageChanges = 0;
    int m_focusAtProbe = 0;
    int m_keysSeen = 0;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnGo();
    afx_msg void OnSelf() { ++m_selfClicksSeenByParent; }
    afx_msg void OnLanguageChanged();
    afx_msg void OnProbeFocus();
    DECLARE_MESSAGE_MAP()
};
