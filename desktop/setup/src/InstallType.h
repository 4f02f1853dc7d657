// CInstallType: the wizard's first page, what kind of installation: Full or Custom on a fresh
// device, Add/Remove or Remove all when components are installed already (maintenance).
#pragma once
#include "BasePage.h"

class CInstallType : public CBasePage {
public:
    CInstallType();

    // Maintenance mode (TRUE) or a fresh installation: the radio buttons' and descriptions' texts.
    void SetMode(BOOL maintenance);

    BOOL m_bMaintenance = FALSE;
    CStatic m_secondText;  // 1004
    CStatic m_firstText;   // 1003
    int m_nType = 0;       // 0 the first radio (Full, Add/Remove), 1 the second (Custom, Remove all)

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The next page by the kind chosen; Full and Remove all also set the components' selection.
    LRESULT OnWizardNext() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CFont m_firstFont, m_secondFont;  // the radio buttons' bold fonts
};
