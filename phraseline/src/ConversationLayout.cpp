// The conversation dialog's layout, run whenever its size changes (rotation, the input panel
// shown or hidden): the tabs at the top, the transcript below them, the name, subject, input line
// and buttons along the bottom. Everything is placed in the dialog's client coordinates.
#include "InputPanel.h"
#include "TranslatorDlg.h"
#include "resource.h"

namespace {

// A control's rectangle in the dialog's client coordinates.
RECT ClientRectOf(HWND dialog, int id) {
    RECT rect{};
    HWND control = ::GetDlgItem(dialog, id);
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int HeightOf(HWND dialog, int id) {
    RECT rect = ClientRectOf(dialog, id);
    return rect.bottom - rect.top;
}

void Place(HWND dialog, int id, HWND after, int x, int y) {
    ::SetWindowPos(::GetDlgItem(dialog, id), after, x, y, 0, 0, SWP_NOSIZE);
}

void Move(HWND dialog, int id, int x, int y, int width, int height) {
    ::MoveWindow(::GetDlgItem(dialog, id), x, y, width, height, TRUE);
}

}  // namespace

void CBaseTranslatorDlg::OnSize(UINT type, int, int) {
    CDialog::OnSize(type, 0, 0);
    HWND dialog = m_hWnd;
    if (!::GetDlgItem(dialog, IDC_PLACEHOLDER)) return;
    // The base may have fitted the dialog to the screen meanwhile: lay out for the size it has.
    RECT client;
    ::GetClientRect(dialog, &client);
    const int cx = client.right, cy = client.bottom;
    const int hBack = HeightOf(dialog, IDC_BACK), hName = HeightOf(dialog, IDC_NAME);
    const int hCap = HeightOf(dialog, IDC_SUBJECT_CAPTION), hEdit = HeightOf(dialog, IDC_INPUT);
    // The Translate button is a square beside the input line, a little lower than the line so
    // that line, button and the buttons below never overlap at any density; it keeps the same
    // 2 pixels from the right edge as the line from the left, and 2 from the line.
    const int side = hEdit - 2;

    Place(dialog, IDC_NAME, HWND_NOTOPMOST, 2, cy - 6 - hBack - hName - hCap - side);
    const int captionY = cy - 6 - hBack - hName - side;
    Place(dialog, IDC_SUBJECT_CAPTION, HWND_NOTOPMOST, 2, captionY);
    Place(dialog, IDC_SUBJECT, HWND_NOTOPMOST, ClientRectOf(dialog, IDC_SUBJECT_CAPTION).right, captionY);
    Move(dialog, IDC_TRANSLATE, cx - 2 - side, cy - 6 - hBack - side, side, side);
    Move(dialog, IDC_INPUT, 2, cy - 6 - hBack - side, cx - 4 - side - 2, hEdit);
    // The transcript starts below the tabs: lying over its top they would hide its text once it
    // scrolls (its first, empty line is under them only while it fits).
    const int hTabs = HeightOf(dialog, IDC_TABS);
    Move(dialog, IDC_PLACEHOLDER, 2, 2 + hTabs, cx - 5, cy - 7 - hEdit - hCap - hBack - hName - hTabs);
    Place(dialog, IDC_BACK, HWND_TOPMOST, 2, cy - 4 - HeightOf(dialog, IDC_BACK));
    const RECT service = ClientRectOf(dialog, IDC_SERVICE);
    Place(dialog, IDC_SERVICE, HWND_TOPMOST, cx - 20 - (service.right - service.left),
          cy - 4 - (service.bottom - service.top));
    m_html.FitToParent();
    const RECT tabs = ClientRectOf(dialog, IDC_TABS);
    Place(dialog, IDC_TABS, HWND_NOTOPMOST, cx / 2 - 2 - (tabs.right - tabs.left) / 2, 2);
}

void CBaseTranslatorDlg::SwitchInputMethod() {
    CString typed;
    m_edtInput.GetWindowText(typed);
    TapLanguageKey();
    m_edtInput.SetWindowText(typed);
}
