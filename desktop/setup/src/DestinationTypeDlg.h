// CDestinationTypeDlg: where a full installation goes, main memory or one of up to three storage
// cards, with the memory the components need and the space free there.
#pragma once
#include "BasePage.h"
#include "ColorStatic.h"

class CDestinationTypeDlg : public CBasePage {
public:
    CDestinationTypeDlg();

    CColorStatic m_needLabel;  // 1008 "Необходимо памяти:"
    CColorStatic m_needValue;  // 1007
    CStatic m_freeValue;       // 1010
    CListBox m_memoryList;     // 1005
    int m_nMemory = -1;        // the list's selection: 0 main memory, k card k

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    // Asks when main memory lacks space, then sets the components' folders for the place chosen.
    LRESULT OnWizardNext() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The free space of the place selected, and the red highlight when it is short.
    afx_msg void OnSelChangeMemory();

    DECLARE_MESSAGE_MAP()
};
