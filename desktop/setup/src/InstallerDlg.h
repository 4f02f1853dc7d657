// CInstallerDlg: the wizard's component page (custom installation and maintenance), and the owner
// of the component table and the device information every other part of the installer reads (the
// device information and its start-up collection are CDeviceInformation's).
#pragma once
#include <setup/components.h>
#include <setup/deviceinfo.h>

#include "BasePage.h"

class CInstallerDlg : public CBasePage, public CDeviceInformation {
public:
    CInstallerDlg();

    // The bytes a full installation needs.
    int GetTotalSize() const;

    int m_nCardTotal = 0;  // bytes the selection adds to a storage card (negative when it frees space)
    int m_nMainTotal = 0;  // bytes the selection adds to main memory
    CImageList m_imageList;
    ComponentTable m_table;  // the components: folders, selected and installed flags, sizes
    HTREEITEM m_items[kComponentCount] = {};
    CTreeCtrl m_tree;
    CString m_strFolder, m_strMainNeed, m_strCardNeed, m_strFree;
};
