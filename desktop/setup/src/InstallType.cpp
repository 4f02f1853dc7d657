/*
 * Words one pair of radio buttons for two situations and turns the user's choice into the
 * identifier of the next page. SetMode stores the situation, and OnWizardNext combines it with the
 * radio index that UpdateData fetches. Full and Remove all write their selection straight into the
 * component page's table; the other choices leave the table alone and open that page.
 */
#include "InstallType.h"

#include "InstallerApp.h"
#include "MainDlg.h"
#include "resource.h"

CInstallType::CInstallType() : CBasePage(IDD_INSTALL_TYPE) {}

void CInstallType::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_TYPE_SECOND_TEXT, m_secondText);
    DDX_Control(dx, IDC_TYPE_FIRST_TEXT, m_firstText);
    DDX_Radio(dx, IDC_TYPE_FIRST, m_nType);
}

namespace {
// The button's own font, bold, kept in `font` and set back on the button.
void MakeBold(CWnd* button, CFont& font) {
    LOGFONT logFont;
    if (!button || !button->GetFont() || !button->GetFont()->GetLogFont(&logFont)) return;
    logFont.lfWeight = FW_BOLD;
    // The control uses the font handle without copying it, so the CFont has to live as long as the
    // button.
    if (font.CreateFontIndirect(&logFont)) button->SetFont(&font);
}
}  // namespace

BOOL CInstallType::OnInitDialog() {
    CBasePage::OnInitDialog();
    MakeBold(GetDlgItem(IDC_TYPE_FIRST), m_firstFont);
    MakeBold(GetDlgItem(IDC_TYPE_SECOND), m_secondFont);
    // The page starts as a fresh installation, so maintenance has to be set after this has run or
    // it is overwritten here.
    SetMode(FALSE);
    return TRUE;
}

void CInstallType::SetMode(BOOL maintenance) {
    struct Texts {
        int control;
        UINT fresh, maintenance;
    };
    static const Texts texts[] = {
        {IDC_TYPE_FIRST, IDS_FULL, IDS_ADD_REMOVE},
        {IDC_TYPE_SECOND, IDS_CUSTOM, IDS_REMOVE_ALL},
        {IDC_TYPE_FIRST_TEXT, IDS_FULL_TEXT, IDS_ADD_REMOVE_TEXT},
        {IDC_TYPE_SECOND_TEXT, IDS_CUSTOM_TEXT, IDS_REMOVE_ALL_TEXT},
    };
    for (const Texts& t : texts) {
        CString text;
        text.LoadString(maintenance ? t.maintenance : t.fresh);
        if (CWnd* control = GetDlgItem(t.control)) control->SetWindowText(text);
    }
    m_bMaintenance = maintenance;
}

BOOL CInstallType::OnSetActive() {
    // Posted, not sent, so that it is handled after the page change in progress.
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    return CBasePage::OnSetActive();
}

LRESULT CInstallType::OnWizardNext() {
    UpdateData(TRUE);
    ComponentEntry* components = GetSheet()->m_pageComponents.m_table.entries;
    if (!m_bMaintenance && m_nType == 0) {  // Full
        for (int i : {kComponentMain, kComponentXY, kComponentYX, kComponentHelp}) components[i].selected = true;
        // Without extra dictionaries in the kit their flags stay untouched.
        if (g_bExtraDicts) components[kComponentExtraXY].selected = components[kComponentExtraYX].selected = true;
        return IDD_DESTINATION;
    }
    if (m_bMaintenance && m_nType == 1) {  // Remove all
        for (int i = 0; i < kComponentCount; ++i) components[i].selected = false;
        return IDD_CONFIRM;
    }
    return IDD_COMPONENTS;  // Custom, Add/Remove
}
