/*
 * Lists the installed components in a tree and removes those chosen. OnInitDialog fills m_modules
 * and gives each component it can read a tree item; RunUninstall later walks the same array, so a
 * component's position decides how it is removed and a null m_hItem keeps it out of the removal.
 * In remove-all mode the removal starts from OnInitDialog itself, otherwise from OnOK. The removal
 * first has running programs closed, then removes the components one by one, and finishes with the
 * rest of the suite when no listed component is left unchecked.
 */
#include "UninstallDlg.h"

#include <string>

#include "classlib/ddx.h"
#include "classlib/msgbox.h"
#include "removal.h"
#include "resource.h"
#include "setup_info.h"

namespace {

enum ComponentKind { kMainFiles = 0, kHelp = 1, kDirection = 2 };

// Relies on the order in which OnInitDialog fills m_modules: 0 is the main files, 1 the help, and
// every later position, such as 4, a direction.
int KindAt(INT_PTR position) { return position == 0 ? kMainFiles : position == 1 ? kHelp : kDirection; }

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CUninstallDlg, CDialog)
    ON_COMMAND(IDOK, &CUninstallDlg::OnOK)
END_MESSAGE_MAP()

CUninstallDlg::CUninstallDlg(BOOL removeAll, CWnd* parent)
    : CDialog(IDD_UNINSTALL, parent),
      m_bRemoveAll(removeAll),
      m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_UNINSTALL))) {}

// Ties m_tree to the dialog's tree control; filling, resizing and reading the check marks all go
// through it.
void CUninstallDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_COMPONENTS, m_tree);
}

BOOL CUninstallDlg::OnInitDialog() {
    // Comes first because everything below needs the controls, and m_tree bound to its own.
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // The tree control does not own its image list, so the list is a member and lives as long as
    // the dialog.
    if (m_images.Create(IDB_COMPONENTS, 16, 4, RGB(255, 255, 255))) m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    FitToScreen();

    // Main files, help, then the directions in DirID order.
    CString installDir = GetInstallDir();
    structMyModule main, help;
    main.m_strName = LoadText(IDS_MAIN_FILES);
    main.m_strRegKey = kSuiteKey;
    help.m_strName = LoadText(IDS_HELP);
    help.m_strRegKey = kHelpKey;
    // Both are added even when they are not installed, which keeps positions 0 and 1 fixed for
    // KindAt.
    m_modules.Add(main);
    m_modules.Add(help);
    for (const InstalledDirection& direction : ReadInstalledDirections()) {
        structMyModule module;
        module.m_strName = LoadText(IDS_DIRECTION) + L" " + direction.keyName;
        module.m_strRegKey = CString(kDirectionsKey) + L"\\" + direction.keyName;
        module.m_strPrefix = direction.prefix;
        m_modules.Add(module);
    }

    // A component whose key or "Path" cannot be read is not listed.
    HTREEITEM root = nullptr;
    for (INT_PTR i = 0; i < m_modules.GetSize(); ++i) {
        // A reference, so the folder and the tree item set below are stored in the array itself.
        structMyModule& module = m_modules.ElementAt(i);
        CString path;
        // Skipping leaves m_hItem null, which RunUninstall and IsFullUninstall take as "not
        // listed".
        if (!ReadPathValue(module.m_strRegKey, path)) continue;
        int kind = KindAt(i);
        // A direction without a folder of its own has its files where the gateway looks for them.
        module.m_strPath = kind == kDirection ? DirectionFolder(path, installDir, module.m_strPrefix) : path;
        if (kind == kMainFiles) {
            // The main files come first in the array, so `root` is set before any other component
            // needs it as its parent. If they cannot be read, nothing else gets an item either.
            module.m_hItem = root = m_tree.InsertItem(module.m_strName, IMAGE_MAIN_FILES, IMAGE_MAIN_FILES);
        } else if (root) {
            int image = kind == kHelp ? IMAGE_HELP : IMAGE_DIRECTION;
            module.m_hItem = m_tree.InsertItem(module.m_strName, image, image, root);
        }
    }

    // This has to follow the filling of the list, since RunUninstall works from m_modules. With
    // TRUE it takes every listed component, whatever its check mark.
    if (m_bRemoveAll) {
        RunUninstall(TRUE);
        EndDialog(1);
        return TRUE;
    }
    if (root) m_tree.Expand(root, TVE_EXPAND);
    return TRUE;
}

// The dialog fills the screen: the tree takes its width and the height down to the button, which
// stays at the bottom, so the components' names are not cut.
void CUninstallDlg::FitToScreen() {
    CWnd* button = GetDlgItem(IDOK);
    if (!button || !m_tree.m_hWnd) return;
    CRect client, tree, ok;
    GetClientRect(&client);
    m_tree.GetWindowRect(&tree);
    button->GetWindowRect(&ok);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&tree), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&ok), 2);
    // Both rectangles are in client coordinates by now. The tree's left edge serves as the margin
    // at the sides and the bottom, and the designed gap above the button is kept. With a client
    // height of 320, margin 8, button height 20, gap 6 and tree top 30, the button goes to 292 and
    // the tree becomes 256 high, ending at 286.
    int margin = tree.left, gap = ok.top - tree.bottom;
    int okTop = client.bottom - margin - ok.Height();
    button->MoveWindow((client.Width() - ok.Width()) / 2, okTop, ok.Width(), ok.Height());
    m_tree.MoveWindow(margin, tree.top, client.Width() - 2 * margin, okTop - gap - tree.top);
    if (CWnd* prompt = GetDlgItem(IDC_PROMPT)) {
        CRect text;
        prompt->GetWindowRect(&text);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&text), 2);
        // Only the left edge and the width change; the tree's top stays put as well, so the two
        // keep their distance.
        prompt->MoveWindow(margin, text.top, client.Width() - 2 * margin, text.Height());
    }
}

// RunUninstall reports nothing back, so the dialog closes in the same way after a removal and
// after a No to its question.
void CUninstallDlg::OnOK() {
    RunUninstall(FALSE);
    CDialog::OnOK();
}

void CUninstallDlg::RunUninstall(BOOL noPrompt) {
    CWaitCursor wait;
    CString folders;
    // Starts at 1 because the question names only the folders of the help and the directions. With
    // just the main files checked, `folders` stays empty and no question is asked.
    for (INT_PTR i = 1; i < m_modules.GetSize(); ++i) {
        const structMyModule& module = m_modules[i];
        if (module.m_hItem && m_tree.GetCheck(module.m_hItem)) folders += module.m_strPath + L"\n";
    }
    if (!folders.IsEmpty() && !noPrompt &&
        AfxMessageBox(LoadText(IDS_CONFIRM_FOLDERS) + folders + LoadText(IDS_CONFIRM_QUESTION), MB_YESNO) != IDYES)
        return;

    // Done before any removal, because files that a running program has loaded cannot be deleted.
    // The names returned are kept for the message at the end.
    std::vector<std::wstring> stayed = EndRunningPrograms(m_hostTimeoutMs);

    // Read before the first component goes, so RunFullRemoval gets the folder as it was at the
    // start.
    CString installDir = GetInstallDir();
    for (INT_PTR i = 0; i < m_modules.GetSize(); ++i) {
        const structMyModule& module = m_modules[i];
        if (module.m_hItem && (noPrompt || m_tree.GetCheck(module.m_hItem))) RemoveComponent(module, KindAt(i));
    }
    if (IsFullUninstall()) RunFullRemoval(installDir);

    // Nobody's work is lost by force: the user hears which programs kept running.
    if (!stayed.empty()) {
        CString names;
        for (const std::wstring& name : stayed) names += CString(name.c_str()) + L"\n";
        AfxMessageBox(LoadText(IDS_NOT_CLOSED) + names + LoadText(IDS_NOT_CLOSED_ADVICE), MB_OK);
    }
}

// Only a direction needs the data in `module`; the main files and the help are removed without it.
void CUninstallDlg::RemoveComponent(const structMyModule& module, int kind) {
    switch (kind) {
    case kMainFiles: RemoveMainFilesComponent(); break;
    case kHelp: RemoveHelpComponent(); break;
    default: RemoveDirectionComponent(module.m_strRegKey, module.m_strPath, module.m_strPrefix, GetInstallDir()); break;
    }
}

// Components without a tree item do not count. With the main files and the help checked and a
// direction not listed, the answer is TRUE; clearing the help makes it FALSE. An empty list gives
// TRUE.
BOOL CUninstallDlg::IsFullUninstall() const {
    if (m_bRemoveAll) return TRUE;
    for (INT_PTR i = 0; i < m_modules.GetSize(); ++i)
        if (m_modules[i].m_hItem && !m_tree.GetCheck(m_modules[i].m_hItem)) return FALSE;
    return TRUE;
}
