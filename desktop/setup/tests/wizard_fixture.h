// The wizard without the start-up checks: the sheet set up and decorated as the installer does,
// with the information of a made-up device (one storage card, sizes that add up to 8.8 MB) in
// place of what the checks read from a cradled one. For the pages' tests and their pictures.
#pragma once
#include "InstallerApp.h"
#include "MainDlg.h"

struct MadeUpDevice {
    int freeMain = 24 * 1024 * 1024;
    const char* card1 = "Storage Card";
};

// The component sizes of the made-up kit: a full installation needs their sum (with both extra
// dictionaries: 9,000 K).
inline constexpr int kMadeUpSizes[kComponentCount] = {1800 * 1024, 2600 * 1024, 2400 * 1024,
                                                     900 * 1024,  1000 * 1024, 300 * 1024};

class CWizardWithoutDevice : public CMainDlg {
public:
    explicit CWizardWithoutDevice(MadeUpDevice device = {}) : m_device(device) {}

    BOOL OnInitDialog() override {
        CPropertySheet::OnInitDialog();
        DecorateSheet();
        CInstallerDlg& page = m_pageComponents;
        page.m_nFreeMain = m_device.freeMain;
        page.m_strCardName[0] = m_device.card1;
        page.m_strCardFolder[0] = m_device.card1;
        page.m_strCardFolder[0].MakeLower();
        page.m_strCardFolder[1] = page.m_strCardFolder[2] = "...";
        page.m_strDefaultFolder = "\\Program Files\\VERDO Mobile";
        page.m_dwMajVer = 5;
        for (int i = 0; i < kComponentCount; ++i) page.m_table.entries[i].size = kMadeUpSizes[i];
        return TRUE;
    }

private:
    MadeUpDevice m_device;
};
