// CInstallerDlg: the wizard's component page (custom installation and maintenance), and the owner
// of the component table and the device information every other part of the installer reads.
#pragma once
#include "BasePage.h"

// The six components, in table order.
enum Component {
    kComponentMain = 0,      // main files
    kComponentXY = 1,        // XY direction components
    kComponentYX = 2,        // YX direction components
    kComponentExtraXY = 3,   // XY extra dictionaries (only with g_bExtraDicts)
    kComponentExtraYX = 4,   // YX extra dictionaries (only with g_bExtraDicts)
    kComponentHelp = 5,      // help
    kComponentCount = 6
};

struct ComponentEntry {
    CString folder;         // device folder the component's files go to (or are removed from)
    bool selected = false;  // wanted after this run
    int size = 0;           // bytes of its files on the desktop
};

class CInstallerDlg : public CBasePage {
public:
    CInstallerDlg();

    // The bytes all components need (their sizes added up).
    int GetTotalSize() const;

    // --- device information (collected at start-up) ---
    DWORD m_dwMajVer = 0;
    CString m_strCardName3, m_strCardName2, m_strCardName1;  // storage cards as the device names them
    int m_nCardTotal = 0;  // bytes the selection adds to a storage card (negative when it frees space)
    int m_nMainTotal = 0;  // bytes the selection adds to main memory
    int m_nFreeMain = 0;   // free bytes of the device's object store
    CImageList m_imageList;
    int m_installed[kComponentCount] = {};  // nonzero: the component is on the device
    ComponentEntry m_components[kComponentCount];
    HTREEITEM m_items[kComponentCount] = {};
    CString m_strPlt, m_strCpu;
    CString m_strCardFolder1, m_strCardFolder2, m_strCardFolder3;  // lower case; "..." when absent
    BOOL m_bLog = FALSE;
    CTreeCtrl m_tree;
    CString m_strFolder, m_strCpuText, m_strOsText, m_strMainNeed, m_strCardNeed, m_strFree;
    BOOL m_bInited = FALSE;
    CString m_strDefaultFolder;
};
