/*
 * Lets the user choose between main memory and a storage card, and turns the choice into the
 * components' folders. The list holds main memory as item 0 and the named cards after it. Each
 * selection change compares the space needed with the space free and colours the figures, without
 * blocking the choice. OnWizardNext reads the selection again, asks for consent if main memory is
 * too small, and only then writes the folders into the component page's table, where the later
 * installation finds them.
 */
#include "DestinationTypeDlg.h"

#include <setup/widestring.h>
#include <synclink/rapi.h>

#include "InstallerApp.h"
#include "MainDlg.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDestinationTypeDlg, CBasePage)
    ON_LBN_SELCHANGE(IDC_MEMORY_LIST, &CDestinationTypeDlg::OnSelChangeMemory)
END_MESSAGE_MAP()

CDestinationTypeDlg::CDestinationTypeDlg() : CBasePage(IDD_DESTINATION) {
    m_needLabel.SetTextColor(RGB(255, 0, 0));
    m_needValue.SetTextColor(RGB(255, 0, 0));
}

void CDestinationTypeDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_NEED_LABEL, m_needLabel);
    DDX_Control(dx, IDC_NEED_VALUE, m_needValue);
    DDX_Control(dx, IDC_FREE_VALUE, m_freeValue);
    DDX_Control(dx, IDC_MEMORY_LIST, m_memoryList);
    DDX_LBIndex(dx, IDC_MEMORY_LIST, m_nMemory);
}

BOOL CDestinationTypeDlg::OnInitDialog() {
    CBasePage::OnInitDialog();
    CInstallerDlg& components = GetSheet()->m_pageComponents;
    m_nMemory = 0;
    m_memoryList.ResetContent();
    CString mainMemory;
    mainMemory.LoadString(IDS_MAIN_MEMORY);
    m_memoryList.AddString(mainMemory);
    for (const CString& card : components.m_strCardName)
        if (!card.IsEmpty()) m_memoryList.AddString(card);
    // Selects item 0 in the list, so that the handler called next finds a selection to measure.
    UpdateData(FALSE);
    OnSelChangeMemory();
    CString need;
    // Whole kilobytes, rounded down: 2047 bytes show as 1K. The comparisons elsewhere use the
    // bytes.
    need.Format("%dK", components.GetTotalSize() / 1024);
    m_needValue.SetWindowText(need);
    return TRUE;
}

BOOL CDestinationTypeDlg::OnSetActive() {
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    m_memoryList.SetCurSel(m_nMemory);
    return CBasePage::OnSetActive();
}

void CDestinationTypeDlg::OnSelChangeMemory() {
    CInstallerDlg& components = GetSheet()->m_pageComponents;
    const int need = components.GetTotalSize();
    const int item = m_memoryList.GetCurSel();
    CString free;
    BOOL shortOfSpace = FALSE;
    // GetCurSel gives -1 without a selection, which counts as main memory here too.
    if (item <= 0) {  // main memory
        free.Format("%dK", components.m_nFreeMain / 1024);
        shortOfSpace = components.m_nFreeMain < need;
    } else {
        CString card;
        m_memoryList.GetText(item, card);
        card = card.Left(255);
        ULARGE_INTEGER toCaller{}, total{}, totalFree{};
        if (CeGetDiskFreeSpaceEx(CWideString(card.GetString()), &toCaller, &total, &totalFree)) {
            free.Format("%dK", static_cast<int>(static_cast<DWORD>(toCaller.QuadPart / 1024)));
            // Only the low 32 bits are compared, so a nonzero high part (4 GB or more) must rule
            // out a shortage first: 5 GB free has a high part of 1 and a low part of just 1 GB.
            shortOfSpace = toCaller.HighPart == 0 && static_cast<DWORD>(need) >= toCaller.LowPart;
        } else {
            // A failed query leaves shortOfSpace FALSE, so an unknown size is not highlighted.
            CString unknown;
            unknown.LoadString(IDS_UNKNOWN);
            free = "<< " + unknown + " >>";
        }
    }
    m_freeValue.SetWindowText(free);
    m_needLabel.SetHighlight(shortOfSpace);
    m_needValue.SetHighlight(shortOfSpace);
}

LRESULT CDestinationTypeDlg::OnWizardBack() { return IDD_INSTALL_TYPE; }

LRESULT CDestinationTypeDlg::OnWizardNext() {
    UpdateData(TRUE);
    // Keeps the card index below within 0 to 2.
    if (m_nMemory < 0 || m_nMemory > 3) m_nMemory = 0;  // nothing chosen: main memory
    CInstallerDlg& page = GetSheet()->m_pageComponents;
    const int need = page.GetTotalSize();
    if (m_nMemory == 0 && page.m_nFreeMain < need) {
        CString format, text, caption;
        format.LoadString(IDS_NOT_ENOUGH_MEMORY);
        text.Format(format, need / 1024, page.m_nFreeMain / 1024);
        caption.LoadString(IDS_NOT_ENOUGH_MEMORY_CAPTION);
        // Returning -1 keeps the wizard on this page, with no folder changed yet.
        if (SuiteMessageBox(GetParent()->m_hWnd, text, caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return -1;
    }
    CString folder;
    if (m_nMemory == 0) {
        folder = page.m_strDefaultFolder;
    } else {
        // Item 1 uses m_strCardFolder[0]; a folder named "Card" gives "\Card\VERDO Mobile".
        folder = "\\" + page.m_strCardFolder[m_nMemory - 1] + "\\VERDO Mobile";
    }
    ComponentEntry* components = page.m_table.entries;
    components[kComponentMain].folder = folder;
    components[kComponentXY].folder = folder + "\\" + GetDirectionXY();
    components[kComponentYX].folder = folder + "\\" + GetDirectionYX();
    // Extra dictionaries share their direction's folder, so the two direction folders must be set
    // first.
    components[kComponentExtraXY].folder = g_bExtraDicts ? components[kComponentXY].folder : CString();
    components[kComponentExtraYX].folder = g_bExtraDicts ? components[kComponentYX].folder : CString();
    // The help goes to this folder whichever memory was chosen.
    components[kComponentHelp].folder = "\\Windows";
    return IDD_CONFIRM;
}
