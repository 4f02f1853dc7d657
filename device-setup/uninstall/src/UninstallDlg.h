// The removal dialog: the installed components as a tree with check boxes (the main files, the
// help below them and one entry per translation direction); "Удалить" removes the checked ones,
// and everything else of the suite once all are gone. In the remove-all mode it removes
// everything without a question and closes by itself.
#pragma once
#include "classlib/collections.h"
#include "classlib/controls.h"
#include "classlib/dialog.h"
#include "classlib/string.h"

struct structMyModule {
    CString m_strName;    // the text in the tree
    CString m_strPath;    // the component's folder ("Path" of its key)
    CString m_strRegKey;  // its key below HKEY_CURRENT_USER
    CString m_strPrefix;  // a direction's Prefix; empty for the others
    HTREEITEM m_hItem = nullptr;  // none when the component is not listed
};

class CUninstallDlg : public CDialog {
public:
    explicit CUninstallDlg(BOOL removeAll, CWnd* parent = nullptr);

    // How long the programs that host the plug-ins are given to close.
    DWORD m_hostTimeoutMs = 10000;

    // The components in list order (tests read them).
    const CArray<structMyModule, const structMyModule&>& Components() const { return m_modules; }
    CTreeCtrl& Tree() { return m_tree; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    void RunUninstall(BOOL noPrompt);
    void RemoveComponent(const structMyModule& module, int kind);
    BOOL IsFullUninstall() const;
    void FitToScreen();

private:
    BOOL m_bRemoveAll;
    CTreeCtrl m_tree;
    CImageList m_images;
    HICON m_hIcon = nullptr;
    CArray<structMyModule, const structMyModule&> m_modules;

    DECLARE_MESSAGE_MAP()
};
