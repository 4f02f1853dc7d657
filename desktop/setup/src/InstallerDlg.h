// CInstallerDlg: the wizard's component page (custom installation and maintenance), and the owner
// of the component table and the device information every other part of the installer reads (the
// device information and its start-up collection are CDeviceInformation's).
//
// The page shows the components as a tree with check boxes and keeps two running totals of what
// the ticked components need: in main memory and on a storage card (negative when the selection
// frees space). A folder lies on a card when its lower-case text holds the folder name of card 1
// or 2 followed by "\" or "/"; anything else is main memory. The user may change the folder of
// the main files and of the two directions (not of an installed component); the extra
// dictionaries always live in their direction's folder, the help in "\Windows".
//
// Ticking a component ticks the main files; unticking the main files unticks everything; an
// extra dictionary needs its direction, so ticking it ticks the direction and unticking the
// direction unticks it. A click on a box and the space bar on the selected item work alike.
#pragma once
#include <setup/components.h>
#include <setup/deviceinfo.h>

#include "BasePage.h"

class CInstallerDlg : public CBasePage, public CDeviceInformation {
public:
    CInstallerDlg();

    // The components' sizes from their list files in the platform folder; unless `silent`, one
    // message per missing list or listed file (owned by the page).
    void ReadComponentSizes(BOOL silent);
    // The bytes a full installation needs (the sizes read silently first).
    int GetTotalSize();

    int m_nCardTotal = 0;  // bytes the selection adds to a storage card (negative when it frees space)
    int m_nMainTotal = 0;  // bytes the selection adds to main memory
    CImageList m_imageList;
    ComponentTable m_table;  // the components: folders, selected and installed flags, sizes
    HTREEITEM m_items[kComponentCount] = {};  // nullptr for the extra dictionaries of a kit without them
    CTreeCtrl m_tree;
    CString m_strFolder;    // edit 1000
    CString m_strMainNeed;  // 1008
    CString m_strCardNeed;  // 1009
    CString m_strFree;      // 1010

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // 107 when the selection holds a direction (or removes the main files) and main memory has
    // room, or the user wants to go on without; a selection of the main files without any
    // direction is refused.
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    BOOL OnQueryCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The component's box is about to change from its current state: its selected flag and the
    // total of where its folder lies follow (the box itself is not changed).
    void ToggleComponent(HTREEITEM item, int component);
    // Whether a folder lies on storage card 1 or 2.
    BOOL IsOnCard(const CString& folder) const;

protected:
    afx_msg void OnTreeClick(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeKeyDown(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnFolderChange();

    DECLARE_MESSAGE_MAP()

private:
    // Folders of the table from the page's own folders (the program folder + "\VERDO Mobile" and
    // the directions below it, or what the user typed here), then the folders of the installed
    // components from the device.
    void PutPageFolders();
    int ComponentOf(HTREEITEM item) const;
    BOOL IsBoxTicked(int component) const;
    void SetBox(int component, BOOL ticked);
    // A click or the space bar is about to flip `component`'s box: the toggle and the rules
    // between the components.
    void BoxChanging(int component);
    void ShowMainTotal();
    void ShowCardTotal(const char* format);
    void SetFolderReadOnly(BOOL readOnly);

    // The folders of the main files and the two directions as this page sets them.
    CString m_pageFolder[kComponentYX + 1];
};
