/*
 * Adds the about command to a window's system menu, checking menu and text first so no lone
 * separator appears.
 */
#include "AboutDlg.h"

#include "resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

void AppendAboutItem(CWnd* window) {
    HMENU menu = GetSystemMenu(window->m_hWnd, FALSE);
    CString text;
    text.LoadString(IDS_ABOUT_ITEM);
    if (!menu || text.IsEmpty()) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, IDM_ABOUT, text);
}
