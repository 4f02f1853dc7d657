/*
 * Fills the dialog once, when it opens, and afterwards changes nothing but two widths.
 * OnInitDialog first lets the base attach the controls, then copies products and direction texts
 * out of the gateway client, with ComposeInfo joining the texts. OnSize later stretches the list
 * and the information box to the client width.
 */
#include "AboutDlg.h"

#include "classlib/module.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CpverdoAboutDlg, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CpverdoAboutDlg::CpverdoAboutDlg(CEngineClient& engine, CWnd* parent)
    : CDialog(IDD_PVERDOABOUT, parent),
      m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_engine(engine) {}

CpverdoAboutDlg::~CpverdoAboutDlg() = default;

void CpverdoAboutDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TITLE, m_lblTitle);
    DDX_Control(dx, IDC_INFO, m_editInfo);
    DDX_Control(dx, IDC_PRODUCTS, m_lbProducts);
    DDX_Control(dx, IDC_INFO_CAPTION, m_lblInfoCaption);
    DDX_Control(dx, IDC_PRODUCTS_CAPTION, m_lblProductsCaption);
    DDX_Control(dx, IDC_NOTICE, m_lblNotice);
}

CString CpverdoAboutDlg::ComposeInfo(const CString& publisher, const CStringArray& directions) {
    // An empty result, even with a publisher text present, is what makes OnInitDialog show its
    // no-directions string instead.
    if (directions.GetSize() == 0) return CString();
    CString text = publisher;
    text.Replace(L"\n", L"\r\n");
    text += L"\r\n\r\n";
    for (INT_PTR k = 0; k < directions.GetSize(); ++k) text += directions[k] + L"\r\n";
    return text;
}

BOOL CpverdoAboutDlg::OnInitDialog() {
    // Must come first: the control members used below have no window until the base has run the
    // data exchange.
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    CString title;
    title.LoadString(IDS_TITLE);
    m_lblTitle.SetFontBold(TRUE);
    m_lblTitle.SetText(title);

    // The catalogue's order stays: the list is not sorted.
    const int products = m_engine.GetProductCount();
    for (int p = 0; p < products; ++p) m_lbProducts.AddString(m_engine.GetProductName(p));
    // On an empty list this selects nothing.
    m_lbProducts.SetCurSel(0);
    ::SetWindowPos(m_lbProducts.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    CStringArray directions;
    const int count = m_engine.GetDirCount();
    for (int k = 0; k < count; ++k) directions.Add(m_engine.GetDirCopyright(k));
    CString info = ComposeInfo(count > 0 ? m_engine.GetProductPublisherInfo(0) : CString(), directions);
    if (info.IsEmpty()) info.LoadString(IDS_NO_DIRECTIONS);
    m_editInfo.SetWindowText(info);

    if (products < 1) {
        CString notice;
        notice.LoadString(IDS_NO_PRODUCTS);
        m_lblNotice.SetText(notice);
    }
    return TRUE;
}

// The base fits the dialog to the work area again when it was given another size (with a size
// message of its own): the width to follow is the client's as it is now, not `cx`.
void CpverdoAboutDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // Size messages can arrive before the controls are attached.
    if (!m_lbProducts.m_hWnd || !m_editInfo.m_hWnd) return;
    // Icons 32 pixels wide give a margin of 20, so a 240-pixel client makes both controls 220
    // wide.
    const int margin = GetSystemMetrics(SM_CXICON) < 33 ? 20 : 35;
    CRect client;
    GetClientRect(client);
    for (CWnd* control : {static_cast<CWnd*>(&m_lbProducts), static_cast<CWnd*>(&m_editInfo)}) {
        CRect rect;
        control->GetWindowRect(rect);
        // Position is kept and the height passed back unchanged, so screen coordinates need no
        // mapping.
        control->SetWindowPos(nullptr, 0, 0, client.Width() - margin, rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
}
