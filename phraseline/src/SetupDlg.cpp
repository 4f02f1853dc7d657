/*
 * Moves the stored settings into the dialog's controls when it opens and back to the store when it
 * is accepted. OnInitDialog fills the controls through m_settings, and nothing is written until
 * OnOK reads them again, so Cancel leaves the store untouched. Both colour lists are filled in the
 * order of g_colors, so a list index doubles as a table index when loading and saving. That holds
 * only while the lists do not sort their items.
 */
#include "SetupDlg.h"

#include "Conversation.h"
#include "Help.h"
#include "Settings.h"
#include "classlib/module.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSetupDlg, CDialog)
    ON_COMMAND(IDC_OK, &CSetupDlg::OnOK)
    ON_COMMAND(IDC_CANCEL, &CSetupDlg::OnCancelButton)
    ON_WM_SIZE()
    ON_CBN_SELCHANGE(IDC_COLOR2, &CSetupDlg::OnColorChange)
END_MESSAGE_MAP()

namespace {

constexpr int kProgressSteps = 8;

}  // namespace

CSetupDlg::CSetupDlg(CWnd* parent)
    : CDialog(IDD_SETUP, parent), m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

void CSetupDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_OK, m_btnOK);
}

BOOL CSetupDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds the two buttons; they cannot be given icons
    // before it.
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // Only an icon width above 32 selects the large pictures: 32 gives 16-pixel icons, 48 gives
    // 32-pixel ones.
    BOOL high = GetSystemMetrics(SM_CXICON) > 32;
    int size = high ? 32 : 16;
    m_btnCancel.SetFlat(FALSE);
    m_btnCancel.SetIcon(high ? IDI_CANCEL32 : IDI_CANCEL16, size, size);
    m_btnOK.SetFlat(FALSE);
    m_btnOK.SetIcon(high ? IDI_OK32 : IDI_OK16, size, size);

    HWND list1 = ::GetDlgItem(m_hWnd, IDC_COLOR1), list2 = ::GetDlgItem(m_hWnd, IDC_COLOR2);
    if (list1 && list2) {
        CString color1 = ReadColor1(m_settings), color2 = ReadColor2(m_settings);
        LoadColorNames();
        // A stored colour that matches no table entry leaves index 0, so the first colour is shown
        // as selected.
        int selected1 = 0, selected2 = 0;
        for (int i = 0; g_colors[i].htmlName; ++i) {
            ::SendMessageW(list1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_colors[i].displayName.GetString()));
            ::SendMessageW(list2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_colors[i].displayName.GetString()));
            if (color1 == g_colors[i].htmlName) selected1 = i;
            if (color2 == g_colors[i].htmlName) selected2 = i;
        }
        ::SendMessageW(list1, CB_SETCURSEL, selected1, 0);
        ::SendMessageW(list2, CB_SETCURSEL, selected2, 0);
    }
    const struct {
        int id;
        int value;
    } checks[] = {{IDC_SHOW_DATE, ReadShowDate(m_settings)}, {IDC_SHOW_TIME, ReadShowTime(m_settings)},
                  {IDC_LAYOUT, ReadLayout(m_settings)},      {IDC_KEEP_NAME1, ReadName1Save(m_settings)},
                  {IDC_KEEP_NAME2, ReadName2Save(m_settings)}};
    for (const auto& check : checks) ::SendDlgItemMessageW(m_hWnd, check.id, BM_SETCHECK, check.value, 0);
    return TRUE;
}

void CSetupDlg::ShowProgress(int step) {
    HWND bar = ::GetDlgItem(m_hWnd, IDC_PROGRESS);
    ::ShowWindow(bar, SW_SHOW);
    ::SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, kProgressSteps));
    ::SendMessageW(bar, PBM_SETPOS, step, 0);
    UpdateWindow();
}

// Reads the controls while their windows still exist and closes the dialog last. Each setting is
// written on its own, with the progress bar moved between writes.
void CSetupDlg::OnOK() {
    auto checked = [this](int id) { return static_cast<int>(::SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0)); };
    ShowProgress(1);
    ShowProgress(2);
    WriteShowDate(m_settings, checked(IDC_SHOW_DATE));
    ShowProgress(3);
    WriteShowTime(m_settings, checked(IDC_SHOW_TIME));
    ShowProgress(4);
    WriteLayout(m_settings, checked(IDC_LAYOUT));
    ShowProgress(5);
    int keep1 = checked(IDC_KEEP_NAME1), keep2 = checked(IDC_KEEP_NAME2);
    WriteName1Save(m_settings, keep1);
    // A name the user no longer wants kept is not left in the store either.
    if (!keep1) WriteName1(m_settings, CString());
    ShowProgress(6);
    WriteName2Save(m_settings, keep2);
    if (!keep2) WriteName2(m_settings, CString());
    ShowProgress(7);
    HWND list1 = ::GetDlgItem(m_hWnd, IDC_COLOR1), list2 = ::GetDlgItem(m_hWnd, IDC_COLOR2);
    if (list1 && list2) {
        // Turns a list's selection into the HTML colour name to store. CB_GETCURSEL gives -1 when
        // nothing is selected; that, or an index past the null-terminated table, falls back to the
        // first colour.
        auto chosen = [](HWND list) {
            int index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
            int count = 0;
            while (g_colors[count].htmlName) ++count;
            return CString(index >= 0 && index < count ? g_colors[index].htmlName : g_colors[0].htmlName);
        };
        WriteColor1(m_settings, chosen(list1));
        ShowProgress(8);
        WriteColor2(m_settings, chosen(list2));
        ShowProgress(9);
        ShowProgress(10);
    } else {
        ShowProgress(8);
    }
    CDialog::OnOK();
}

BOOL CSetupDlg::PreTranslateMessage(MSG* msg) {
    // Enter is taken before it reaches the focused control, so it accepts the settings wherever
    // the focus is.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        OnOK();
        return TRUE;
    }
    if (ShowHelpOnRequest(msg->message)) return TRUE;
    return FALSE;
}

// Sent messages reach the window procedure without passing through PreTranslateMessage, so the
// help request is checked here too.
LRESULT CSetupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (ShowHelpOnRequest(message)) return TRUE;
    return CDialog::WindowProc(message, wParam, lParam);
}
