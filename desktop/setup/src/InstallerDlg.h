// CInstallerDlg: the wizard's component page (custom installation and maintenance), and the owner
// of the component table and the device information every other part of the installer reads.
#pragma once
#include <setup/components.h>

#include "BasePage.h"

class CInstallerDlg : public CBasePage {
public:
    CInstallerDlg();

    // The bytes a full installation needs.
    int GetTotalSize() const;

    // --- device information (collected at start-up) ---
    DWORD m_dwMajVer = 0;
    CString m_strCardName3, m_strCardName2, m_strCardName1;  // storage cards as the device names them
    int m_nCardTotal = 0;  // bytes the selection adds to a storage card (negative when it frees space)
    int m_nMainTotal = 0;  // bytes the selection adds to main memory
    int m_nFreeMain = 0;   // free bytes of the device's object store
    CImageList m_imageList;
    ComponentTable m_table;  // the components: folders, selected and installed flags, sizes
    HTREEITEM m_items[kComponentCount] = {};
    CString m_strPlt, m_strCpu;
    CString m_strCardFolder1, m_strCardFolder2, m_strCardFolder3;  // lower case; "..." when absent
    BOOL m_bLog = FALSE;
    CTreeCtrl m_tree;
    CString m_strFolder, m_strCpuText, m_strOsText, m_strMainNeed, m_strCardNeed, m_strFree;
    BOOL m_bInited = FALSE;
    CString m_strDefaultFolder;
};
