/*
 * Paints a push button entirely from stored settings while the base class keeps handling its
 * input. The setters record a value and invalidate the window, and the next WM_PAINT draws from
 * those values and the button's current state. Messages that change the look go to the base class
 * first and then cause a repaint. The object owns its icon and menu, replacing them in the setters
 * and freeing them in the destructor.
 */
#include "kits/cebutton.h"

#include "classlib/module.h"

// Flat with a border means that an edge shows only while pressed. The pressed colour starts as the
// normal text colour, so pressing changes no colour until SetColor is called.
CCeButtonST::CCeButtonST()
    : m_bFlat(TRUE), m_bDrawBorder(TRUE), m_hIcon(nullptr), m_cxIcon(0), m_cyIcon(0),
      m_crPressedText(GetSysColor(COLOR_BTNTEXT)), m_hMenu(nullptr), m_hMenuOwner(nullptr) {}

CCeButtonST::~CCeButtonST() {
    if (m_hIcon) DestroyIcon(m_hIcon);
    if (m_hMenu) DestroyMenu(m_hMenu);
}

void CCeButtonST::PreSubclassWindow() {
    // The button keeps its push-button behaviour; only the painting is ours.
}

void CCeButtonST::SetFlat(BOOL flat, BOOL repaint) {
    m_bFlat = flat;
    // The window check lets settings be made before the control is bound; they show at its first
    // paint.
    if (repaint && m_hWnd) Invalidate();
}

BOOL CCeButtonST::SetIcon(UINT iconId, int cx, int cy) {
    // The old icon goes before the new one is loaded, so a failed load leaves no icon and Paint
    // draws the text alone.
    if (m_hIcon) DestroyIcon(m_hIcon);
    m_hIcon = static_cast<HICON>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, cx, cy, 0));
    m_cxIcon = cx;
    m_cyIcon = cy;
    if (m_hWnd) Invalidate();
    return m_hIcon != nullptr;
}

void CCeButtonST::SetColor(int slot, COLORREF color, BOOL repaint) {
    if (slot == BTNST_COLOR_FG_IN) m_crPressedText = color;
    if (repaint && m_hWnd) Invalidate();
}

void CCeButtonST::DrawBorder(BOOL border, BOOL repaint) {
    m_bDrawBorder = border;
    if (repaint && m_hWnd) Invalidate();
}

BOOL CCeButtonST::SetMenu(UINT menuId, HWND owner) {
    if (m_hMenu) DestroyMenu(m_hMenu);
    m_hMenu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
    m_hMenuOwner = owner;
    return m_hMenu != nullptr;
}

void CCeButtonST::ShowMenu() {
    // The popup belongs to m_hMenu and is destroyed with it, so it is not freed here.
    HMENU popup = GetSubMenu(m_hMenu, 0);
    if (!popup) return;
    RECT r;
    GetWindowRect(&r);
    // Opens at the button's lower left corner in screen coordinates, and returns once the menu has
    // closed. Without an owner the parent window gets the commands.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom, 0, m_hMenuOwner ? m_hMenuOwner : ::GetParent(m_hWnd), nullptr);
}

void CCeButtonST::Paint(HDC dc) {
    RECT r;
    GetClientRect(&r);
    const bool pressed = (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0;
    const bool enabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    // The whole client area is filled here because WM_ERASEBKGND erases nothing.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (m_bDrawBorder) {
        if (pressed) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        else if (!m_bFlat) DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    RECT content = r;
    InflateRect(&content, -3, -2);
    if (pressed) OffsetRect(&content, 1, 1);

    CString text;
    GetWindowText(text);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, text.GetLength(), &extent);
    const int gap = (m_hIcon && !text.IsEmpty()) ? 3 : 0;
    // Icon, gap and text are centred as one block. With a client width of 96, content runs from 3
    // to 93; a 16 pixel icon, gap 3 and text of 41 make 60, so x is 3 + 15 = 18 and the text
    // starts at 37.
    const int width = (m_hIcon ? m_cxIcon : 0) + gap + extent.cx;
    int x = content.left + ((content.right - content.left) - width) / 2;
    // A block wider than the content starts at the left edge, so the excess is cut off on the
    // right.
    if (x < content.left) x = content.left;
    if (m_hIcon) {
        int y = content.top + ((content.bottom - content.top) - m_cyIcon) / 2;
        DrawIconEx(dc, x, y, m_hIcon, m_cxIcon, m_cyIcon, 0, nullptr, DI_NORMAL);
        x += m_cxIcon + gap;
    }
    RECT textRect{x, content.top, content.right, content.bottom};
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : pressed ? m_crPressedText : GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, text, text.GetLength(), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (GetFocus() == m_hWnd) {
        RECT focus = r;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
    if (oldFont) SelectObject(dc, oldFont);
}

LRESULT CCeButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m_hWnd, &ps);
            Paint(dc);
            EndPaint(m_hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Reports the background as erased, which avoids a flicker before Paint fills it.
            return 1;
        case BM_SETSTATE:
        case WM_ENABLE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // The base class updates the state first, so the repaint reads the new one and covers
            // anything the base drew itself.
            LRESULT result = CButton::WindowProc(message, wParam, lParam);
            Invalidate(FALSE);
            return result;
        }
        case WM_LBUTTONUP:
            if (m_hMenu) {
                // The base class finishes the click and releases the mouse capture before the menu
                // starts its own message loop.
                LRESULT result = CButton::WindowProc(message, wParam, lParam);
                ShowMenu();
                return result;
            }
            break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
