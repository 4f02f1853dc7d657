/*
 * Keeps the tree's check boxes, the selected flags in m_table and the two memory totals in step
 * while the user ticks components and edits folders. OnInitDialog fills the tree, folders, sizes
 * and first ticks. After that a click or the space bar goes through BoxChanging, which does its
 * sums before the control flips the box, and a folder edit moves sizes from one total to the
 * other. What the user types is also kept in m_pageFolder, from which PutPageFolders restores the
 * table after another page has changed it. OnWizardNext takes the final ticks and weighs the main
 * total against the free memory.
 */
#include "InstallerDlg.h"

#include <setup/texts.h>
#include <setup/timelog.h>

#include "InstallerApp.h"
#include "MainDlg.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CInstallerDlg, CBasePage)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CInstallerDlg::OnTreeSelChanged)
    ON_NOTIFY(NM_CLICK, IDC_TREE, &CInstallerDlg::OnTreeClick)
    ON_NOTIFY(TVN_KEYDOWN, IDC_TREE, &CInstallerDlg::OnTreeKeyDown)
    ON_EN_CHANGE(IDC_FOLDER, &CInstallerDlg::OnFolderChange)
END_MESSAGE_MAP()

namespace {

constexpr int kFolderChars = 50;  // the folder edit takes no more

CString Kilobytes(const char* format, int bytes) {
    CString text;
    // The division drops the remainder towards zero: 1536 bytes show as 1, -1536 as -1, and
    // anything below 1024 as 0.
    text.Format(format, bytes / 1024);
    return text;
}

// The tree: each component's image and parent (-1 the root), in the order the items are added.
struct TreeNode {
    int component, image, parent;
};
// A parent has to stand before its children, because the insertion loop looks up the parent's
// handle in m_items.
constexpr TreeNode kTree[kComponentCount] = {
    {kComponentMain, 0, -1},           {kComponentXY, 1, kComponentMain},    {kComponentYX, 1, kComponentMain},
    {kComponentExtraXY, 2, kComponentXY}, {kComponentExtraYX, 2, kComponentYX}, {kComponentHelp, 3, kComponentMain},
};

// The extra dictionaries of a direction, and the direction of extra dictionaries; -1 for none.
int ExtraOf(int component) {
    return component == kComponentXY ? kComponentExtraXY : component == kComponentYX ? kComponentExtraYX : -1;
}

}  // namespace

CInstallerDlg::CInstallerDlg() : CBasePage(IDD_COMPONENTS) {
    m_strMainNeed = m_strCardNeed = "0 K";
    m_table.SetDefaultFolders(m_strDefaultFolder, g_chPrefix);
}

void CInstallerDlg::ReadComponentSizes(BOOL silent) {
    CString kit = GetInstallFolder();
    if (kit.IsEmpty()) return;  // no kit for this device (it was refused at start-up)
    ::ReadComponentSizes(m_table, kit, g_chPrefix, m_hWnd, silent);
}

// Reading the sizes here makes the result independent of whether the component page has been
// opened.
int CInstallerDlg::GetTotalSize() {
    ReadComponentSizes(TRUE);
    return TotalComponentSize(m_table, g_bExtraDicts);
}

void CInstallerDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_TREE, m_tree);
    // The limit is the edit's own (set once); a longer folder read from the device is shown and
    // kept as it is.
    DDX_Text(dx, IDC_FOLDER, m_strFolder);
    // Copies, because UpdateData(TRUE) writes the controls' text back into the variables; the
    // device's own texts stay as they were collected.
    CString cpu = m_strCpuText, os = m_strOsText;
    DDX_Text(dx, IDC_CPU, cpu);
    DDX_Text(dx, IDC_OS, os);
    DDX_Text(dx, IDC_MAIN_NEED, m_strMainNeed);
    DDX_Text(dx, IDC_CARD_NEED, m_strCardNeed);
    DDX_Text(dx, IDC_MAIN_FREE, m_strFree);
}

// Only the folder is lowered, so the card names must already be in lower case. With a card named
// "storage card", "\Storage Card\Dict" is on the card, but "\Storage Card" without a separator
// after it counts as main memory.
BOOL CInstallerDlg::IsOnCard(const CString& folder) const {
    CString lower = folder;
    lower.MakeLower();
    for (int card = 0; card < 2; ++card) {
        // An absent card's folder name is "...", which no folder of a card-less device is on.
        if (m_strCardName[card].IsEmpty()) continue;
        const CString& name = m_strCardFolder[card];
        if (lower.Find(name + "\\") >= 0 || lower.Find(name + "/") >= 0) return TRUE;
    }
    return FALSE;
}

int CInstallerDlg::ComponentOf(HTREEITEM item) const {
    // The test of `item` keeps a null handle from matching the null entry of a component that is
    // not in the tree.
    for (int c = 0; item && c < kComponentCount; ++c)
        if (m_items[c] == item) return c;
    return -1;
}

BOOL CInstallerDlg::IsBoxTicked(int component) const { return m_items[component] && m_tree.GetCheck(m_items[component]); }

void CInstallerDlg::SetBox(int component, BOOL ticked) {
    if (m_items[component]) m_tree.SetCheck(m_items[component], ticked);
}

void CInstallerDlg::ShowMainTotal() {
    // The text goes into the member as well as the control, so a later UpdateData(FALSE) does not
    // bring back an old total.
    m_strMainNeed = Kilobytes(" %d K", m_nMainTotal);
    ::SetDlgItemText(m_hWnd, IDC_MAIN_NEED, m_strMainNeed);
}

void CInstallerDlg::ShowCardTotal(const char* format) {
    m_strCardNeed = Kilobytes(format, m_nCardTotal);
    ::SetDlgItemText(m_hWnd, IDC_CARD_NEED, m_strCardNeed);
}

void CInstallerDlg::SetFolderReadOnly(BOOL readOnly) { SendDlgItemMessage(m_hWnd, IDC_FOLDER, EM_SETREADONLY, readOnly, 0); }

void CInstallerDlg::PutPageFolders() {
    ComponentEntry* entries = m_table.entries;
    // The order matters: the extra dictionaries copy their directions' folders, so those come
    // first, and the scan comes last so that an installed component's real folder replaces the
    // page's.
    for (int c = kComponentMain; c <= kComponentYX; ++c) entries[c].folder = m_pageFolder[c];
    m_table.CopyExtraFolders();
    entries[kComponentHelp].folder = "\\Windows";
    GetSheet()->ScanInstalledComponents(nullptr);
}

BOOL CInstallerDlg::OnInitDialog() {
    CBasePage::OnInitDialog();
    if (m_bLog) g_log.Start("CInstallerDlg::OnInitDialog");
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    SendDlgItemMessage(m_hWnd, IDC_FOLDER, EM_LIMITTEXT, kFolderChars, 0);

    m_nMainTotal = m_nCardTotal = 0;
    ShowMainTotal();
    ShowCardTotal(" %d K");
    m_strFree = Kilobytes(" %d K", m_nFreeMain);

    for (ComponentEntry& entry : m_table.entries) entry.selected = false;
    // The page starts from the device's program folder, whatever the destination page chose.
    const CString programFolder = ProgramFolder() + "\\VERDO Mobile";
    m_pageFolder[kComponentMain] = programFolder;
    m_pageFolder[kComponentXY] = programFolder + "\\" + GetDirectionXY();
    m_pageFolder[kComponentYX] = programFolder + "\\" + GetDirectionYX();

    // The check boxes' images are made when the style is set on the control that exists, not
    // when the template names it: set it again before the items go in.
    m_tree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_tree.ModifyStyle(0, TVS_CHECKBOXES);
    m_imageList.Create(IDB_COMPONENTS, 16, 4, RGB(255, 255, 255));
    m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);
    for (const TreeNode& node : kTree) {
        // A component that is not offered keeps a null handle, which the box helpers and the loops
        // below test for.
        if (!ComponentOffered(node.component, g_bExtraDicts)) continue;
        HTREEITEM parent = node.parent < 0 ? TVI_ROOT : m_items[node.parent];
        m_items[node.component] =
            m_tree.InsertItem(ComponentLabel(node.component, g_chPrefix), node.image, node.image, parent, TVI_LAST);
    }
    // Expanded only now, since an item without children has nothing to expand.
    for (int c : {kComponentMain, kComponentXY, kComponentYX})
        if (m_items[c]) m_tree.Expand(m_items[c], TVE_EXPAND);

    // The folders before the first selection shows one of them.
    PutPageFolders();
    m_strFolder = m_table.entries[kComponentMain].folder;
    // Selecting sends TVN_SELCHANGED at once, so OnTreeSelChanged runs here and needs the folders
    // already in the table.
    m_tree.SelectItem(m_items[kComponentMain]);

    for (int c = 0; c < kComponentCount; ++c) {
        SetBox(c, m_table.installed[c] != 0);
        m_table.entries[c].selected = m_table.installed[c] != 0;
    }
    // The sizes must be known before the toggles below, which add them to the totals.
    ReadComponentSizes(FALSE);
    SetFolderReadOnly(m_table.installed[kComponentMain] != 0);

    // The totals count changes against what the device holds, so installed components start at
    // zero; unticking an installed one of 2048 bytes later gives -2048.
    m_nMainTotal = m_nCardTotal = 0;
    // A fresh installation starts with everything the kit offers; maintenance with what is there.
    if (!GetSheet()->m_pageType.m_bMaintenance) {
        for (int c = 0; c < kComponentCount; ++c) {
            if (!m_items[c]) continue;
            // The toggle comes before the tick: it takes the box's present state as the old one,
            // and in the other order it would subtract the size.
            ToggleComponent(m_items[c], c);
            SetBox(c, TRUE);
        }
    }
    ShowMainTotal();
    ShowCardTotal(" %d K");
    UpdateData(FALSE);
    return TRUE;
}

BOOL CInstallerDlg::OnSetActive() {
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    // Another page may have put its own folders into the table (the destination page does): the
    // run uses the ones this page shows and its totals were counted with.
    PutPageFolders();
    if (m_bLog) g_log.Start("CInstallerDlg::OnSetActive");
    int selected = ComponentOf(m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr);
    if (selected >= 0) m_strFolder = m_table.entries[selected].folder;
    return CBasePage::OnSetActive();
}

// Takes the old state from the box, so it must run before the box changes. For an unticked
// component of 307200 bytes in a card folder it sets the flag and adds 307200 to m_nCardTotal; for
// a ticked one it clears the flag and subtracts the same amount.
void CInstallerDlg::ToggleComponent(HTREEITEM item, int component) {
    const BOOL old = item && m_tree.GetCheck(item);
    ComponentEntry& entry = m_table.entries[component];
    entry.selected = !old;
    const int change = old ? -entry.size : entry.size;
    // The folder at this moment picks the total, which is why OnFolderChange has to move the sizes
    // of ticked components when a folder crosses over.
    if (IsOnCard(entry.folder)) {
        m_nCardTotal += change;
        ShowCardTotal("%d K");
    } else {
        m_nMainTotal += change;
        ShowMainTotal();
    }
}

// The tree flips the box of `component` itself afterwards, so only the boxes of other components
// are set here. After the first toggle the flag holds the new state while the box still shows the
// old one. Ticking an extra dictionary with nothing else ticked toggles the extra, then the main
// files, then its direction, so three sizes are added.
void CInstallerDlg::BoxChanging(int component) {
    ToggleComponent(m_items[component], component);
    const ComponentEntry* entries = m_table.entries;
    if (component == kComponentMain && !entries[kComponentMain].selected) {
        for (int c = kComponentMain + 1; c < kComponentCount; ++c) {
            // A toggle on an unticked box would select it and add its size, so those are passed
            // over.
            if (!IsBoxTicked(c)) continue;
            ToggleComponent(m_items[c], c);
            SetBox(c, FALSE);
        }
    }
    if (component != kComponentMain && entries[component].selected && !IsBoxTicked(kComponentMain)) {
        ToggleComponent(m_items[kComponentMain], kComponentMain);
        SetBox(kComponentMain, TRUE);
    }
    for (int direction : {kComponentXY, kComponentYX}) {
        const int extra = ExtraOf(direction);
        if (!m_items[extra]) continue;
        if (component == extra && entries[extra].selected) {
            // The flag is tested so that a direction already selected is not toggled off and its
            // size subtracted.
            if (!entries[direction].selected) ToggleComponent(m_items[direction], direction);
            SetBox(direction, TRUE);
        }
        if (component == direction && !entries[direction].selected) {
            if (entries[extra].selected) ToggleComponent(m_items[extra], extra);
            SetBox(extra, FALSE);
        }
    }
}

void CInstallerDlg::OnTreeClick(NMHDR*, LRESULT* result) {
    *result = 0;  // the tree then flips the clicked box itself
    POINT point{};
    GetCursorPos(&point);
    ::ScreenToClient(m_tree.m_hWnd, &point);
    UINT flags = 0;
    // The notification carries no position, hence the cursor's. Only a hit on the check box
    // counts; a click on the label or image just selects the item.
    int component = ComponentOf(m_tree.HitTest(point, &flags));
    if (component >= 0 && (flags & TVHT_ONITEMSTATEICON)) BoxChanging(component);
}

// The space bar flips the selected item's box as a click does: the same totals and rules.
void CInstallerDlg::OnTreeKeyDown(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey != VK_SPACE) return;
    int component = ComponentOf(m_tree.GetSelectedItem());
    if (component >= 0) BoxChanging(component);
}

void CInstallerDlg::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    SetFolderReadOnly(FALSE);
    m_strFolder.Empty();
    // An extra dictionary's item then shows its direction's current folder.
    m_table.CopyExtraFolders();
    int component = ComponentOf(m_tree.GetSelectedItem());
    if (component >= 0) m_strFolder = m_table.entries[component].folder;
    // Writing the edit can trigger OnFolderChange, which stores the text as the selected
    // component's folder. m_strFolder must therefore already hold that component's own folder; the
    // old and new places then agree and no total moves.
    UpdateData(FALSE);
    // With no known item selected the index is -1; the test before the array access guards against
    // it, and the edit stays writable.
    SetFolderReadOnly(component == kComponentExtraXY || component == kComponentExtraYX ||
                      component == kComponentHelp || (component >= 0 && m_table.installed[component]));
}

void CInstallerDlg::OnFolderChange() {
    char text[255] = {};
    ::GetDlgItemText(m_hWnd, IDC_FOLDER, text, sizeof text);
    const CString typed = text;
    m_strFolder = typed;
    const int component = ComponentOf(m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr);
    // Text shown for an extra dictionary or the help is not stored. The range relies on the main
    // files and the two directions being neighbours in the numbering, as the size of m_pageFolder
    // does.
    if (component < kComponentMain || component > kComponentYX) return;

    // The ticked sizes that go from main memory to a card, or back.
    const BOOL toCard = IsOnCard(typed);
    // Compares the folder before the edit with the new text, so the table must not be updated
    // until the sizes have moved. This runs with each change of the text, and the crossing comes
    // when the separator after the card's name appears or goes.
    if (IsOnCard(m_table.entries[component].folder) != toCard) {
        int moved = IsBoxTicked(component) ? m_table.entries[component].size : 0;
        const int extra = ExtraOf(component);
        // The extra dictionary follows its direction's folder, so its size moves too. With a
        // ticked direction of 400 KB and a ticked extra of 100 KB, going to a card adds 500 KB to
        // the card total and takes 500 KB from the main total.
        if (extra >= 0 && m_items[extra] && IsBoxTicked(extra)) moved += m_table.entries[extra].size;
        if (moved) {
            m_nCardTotal += toCard ? moved : -moved;
            m_nMainTotal += toCard ? -moved : moved;
            ShowCardTotal("%d K");
            ShowMainTotal();
        }
    }
    m_table.entries[component].folder = typed;
    // The second copy is what PutPageFolders puts back when the page is shown again.
    m_pageFolder[component] = typed;
    m_table.CopyExtraFolders();
}

LRESULT CInstallerDlg::OnWizardNext() {
    UpdateData(TRUE);
    if (m_bLog) {
        g_log.Write("Version Windows CE: %s", m_strOsText.GetString());
        g_log.Write("CPU TYPE: %s", m_strCpuText.GetString());
        g_log.Write("Installation Target: %s", m_strFolder.GetString());
        g_log.Write("Need Main Memory: %s", m_strMainNeed.GetString());
        g_log.Write("Need Flash Memory: %s", m_strCardNeed.GetString());
        g_log.Write("Memory Available: %s", m_strFree.GetString());
    }
    // The boxes have the last word over the flags kept during the toggles; a component without an
    // item counts as not selected.
    for (int c = 0; c < kComponentCount; ++c) m_table.entries[c].selected = IsBoxTicked(c) != FALSE;
    const ComponentEntry* entries = m_table.entries;
    HWND sheet = GetParent()->m_hWnd;
    // Unticked main files pass without a direction, since that selection is a removal.
    if (entries[kComponentXY].selected || entries[kComponentYX].selected || !entries[kComponentMain].selected) {
        // Both values are bytes. A need of 3145728 against 2097152 free asks the user, with 3072
        // and 2048 put into the text; a negative need passes whenever the free figure is not
        // negative.
        if (m_nFreeMain >= m_nMainTotal) return IDD_CONFIRM;
        CString text;
        text.Format(LoadSetupText(IDS_NOT_ENOUGH_MEMORY), m_nMainTotal / 1024, m_nFreeMain / 1024);
        int answer = SuiteMessageBox(sheet, text, LoadSetupText(IDS_NOT_ENOUGH_MEMORY_CAPTION), MB_YESNO | MB_ICONQUESTION);
        // -1 keeps the wizard on this page.
        return answer == IDYES ? IDD_CONFIRM : -1;
    }
    SuiteMessageBox(sheet, LoadSetupText(IDS_NO_DIRECTION), LoadSetupText(IDS_NO_DIRECTION_CAPTION), MB_OK | MB_ICONSTOP);
    return -1;
}

// Named outright, because the destination page stands between the two in the sheet's order and a
// default step back would land there.
LRESULT CInstallerDlg::OnWizardBack() { return IDD_INSTALL_TYPE; }

BOOL CInstallerDlg::OnQueryCancel() {
    if (m_bLog) g_log.Start("CInstallerDlg::OnQueryCancel()");
    return CBasePage::OnQueryCancel();
}
