// The result window: a translation shown in the rich-ink view, with commands to copy the
// selection or the whole text as plain text.
#pragma once
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "kits/cebutton.h"

// A dialog that keeps its own size: activation, size and setting changes do nothing.
class CNonFSDialog : public CDialog {
public:
    CNonFSDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    afx_msg void OnActivate(UINT, CWnd*, BOOL) {}
    afx_msg void OnSize(UINT, int, int) {}
    afx_msg void OnSettingChange(UINT, LPCTSTR) {}

protected:
    void DoDataExchange(CDataExchange*) override {}
    DECLARE_MESSAGE_MAP()
};

class CDialogDlg : public CNonFSDialog {
public:
    explicit CDialogDlg(CWnd* parent);

    CString m_strText;
    CString m_strCaption;
    HICON m_hIcon;
    CEdit m_edit;
    CCeButtonST m_btnCopy, m_btnCopyAll, m_btnClose;
    HWND m_hInkWnd;
    HWND m_hInkText;

    afx_msg void OnCopy();
    afx_msg void OnCopyAll();
    afx_msg void OnClose();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()
};
