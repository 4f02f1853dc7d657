// CBasePage: the wizard's pages share the cancel question.
#pragma once
#include <classlib/classlib.h>

class CMainDlg;

class CBasePage : public CPropertyPage {
public:
    explicit CBasePage(UINT templateId) : CPropertyPage(templateId) {}

    // "Вы уверены, что хотите отменить процесс установки?" (Yes/No, No the default): FALSE on No.
    BOOL OnQueryCancel() override;
    // The sheet the page belongs to (the page's parent window).
    CMainDlg* GetSheet() const;
};
