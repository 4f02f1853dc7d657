// The wizard without the start-up checks: the sheet set up and decorated as the installer does,
// with the information of a made-up device (one storage card, sizes that add up to 9,000 K, and
// the components it says are installed) in place of what the checks read from a cradled one. For
// the pages' tests and their pictures.
#pragma once
#include "InstallerApp.h"
#include "MainDlg.h"

struct MadeUpDevice {
    int freeMain = 24 * 1024 * 1024;
    const char* card1 = "Storage Card";
    const char* card2 = "";
    const char* card3 = "";
    // What the device's registry says is installed, and where (components 0 to 2).
    int installed[kComponentCount] = {};
    const char* installedFolder[kComponentYX + 1] = {"\\Program Files\\VERDO Mobile", "\\Program Files\\VERDO Mobile\\ER",
                                                     "\\Program Files\\VERDO Mobile\\RE"};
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
        const char* cards[3] = {m_device.card1, m_device.card2, m_device.card3};
        for (int i = 0; i < 3; ++i) {
            page.m_strCardName[i] = cards[i];
            page.m_strCardFolder[i] = cards[i];
            page.m_strCardFolder[i].MakeLower();
            if (page.m_strCardFolder[i].IsEmpty()) page.m_strCardFolder[i] = "...";
        }
        page.m_strProgramFolder = "\\Program Files";
        page.m_strDefaultFolder = "\\Program Files\\VERDO Mobile";
        page.m_table.SetDefaultFolders(page.m_strDefaultFolder, g_chPrefix);
        page.m_dwMajVer = 5;
        page.m_strCpuText = "XScale\\ARM";
        page.m_strOsText = "5.1";
        for (int i = 0; i < kComponentCount; ++i) page.m_table.entries[i].size = kMadeUpSizes[i];
        ScanInstalledComponents(nullptr);
        if (page.m_table.AnyInstalled()) m_pageType.SetMode(TRUE);
        return TRUE;
    }

    // What the scan of the device's registry finds on the made-up device.
    void ScanInstalledComponents(HWND) override {
        ComponentTable& table = m_pageComponents.m_table;
        for (int c = 0; c < kComponentCount; ++c) {
            table.installed[c] = m_device.installed[c];
            if (c <= kComponentYX && m_device.installed[c]) table.entries[c].folder = m_device.installedFolder[c];
        }
        table.CopyExtraFolders();
    }

private:
    MadeUpDevice m_device;
};
