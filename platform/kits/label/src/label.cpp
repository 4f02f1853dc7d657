/*
 * Keeps a label's colours, font and flash state, and hands them over when the parent's colour
 * request is reflected back to the control. The font setters each change one field of a shared
 * LOGFONTW and rebuild the font from it, so their effects add up in any order. Text and background
 * flashing share one timer and one state flag, with m_nFlashType telling OnTimer and CtlColor
 * which is in use. The label owns its font and two brushes.
 */
#include "kits/label.h"

#include <cwchar>

namespace {

// The device's system-colour indexes carry a flag bit that the desktop does not know (it would
// answer black): the colour is that of the plain index.
constexpr int kSysColorIndexFlag = 0x40000000;
// Clearing the flag turns 0x4000000F into 15, an index that GetSysColor knows.
COLORREF SysColor(int deviceIndex) { return GetSysColor(deviceIndex & ~kSysColorIndexFlag); }

constexpr UINT_PTR kFlashTimer = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CLabel::CLabel()
    : m_pfnClick(nullptr),
      m_pClickContext(nullptr),
      m_crText(SysColor(0x40000001)),
      m_hBackBrush(CreateSolidBrush(SysColor(0x40000005))),
      m_hFlashBrush(CreateSolidBrush(SysColor(0x4000000F))),
      m_lf{},
      m_bFlashState(FALSE),
      m_bTimerOn(FALSE),
      m_nFlashType(0),
      m_hLinkCursor(nullptr) {
    // Starts from a complete font description, so a setter that changes one field leaves usable
    // values in the others.
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof m_lf, &m_lf);
    m_font.CreateFontIndirect(&m_lf);
}

CLabel::~CLabel() {
    m_font.DeleteObject();
    if (m_hBackBrush) DeleteObject(m_hBackBrush);
    if (m_hFlashBrush) DeleteObject(m_hFlashBrush);
}

void CLabel::Redraw() {
    if (m_hWnd) RedrawWindow(nullptr, nullptr, 0);
}

void CLabel::ReconstructFont() {
    // The old font object must be released before the CFont can take a new one.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
}

CLabel& CLabel::SetText(const CString& text) {
    SetWindowText(text);
    return *this;
}

CLabel& CLabel::SetTextColor(COLORREF color) {
    m_crText = color;
    Redraw();
    return *this;
}

CLabel& CLabel::SetFontBold(BOOL bold) {
    m_lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    ReconstructFont();
    Redraw();
    return *this;
}

CLabel& CLabel::SetFontUnderline(BOOL underline) {
    m_lf.lfUnderline = static_cast<BYTE>(underline);
    ReconstructFont();
    Redraw();
    return *this;
}

CLabel& CLabel::SetFontItalic(BOOL italic) {
    m_lf.lfItalic = static_cast<BYTE>(italic);
    ReconstructFont();
    Redraw();
    return *this;
}

CLabel& CLabel::SetFontSize(int size) {
    // A negative height asks for character height rather than cell height: size 12 is stored as
    // -12.
    m_lf.lfHeight = -size;
    ReconstructFont();
    Redraw();
    return *this;
}

CLabel& CLabel::SetFontName(const CString& name) {
    // Copies at most 31 characters. wcsncpy adds no terminator when the name fills that space, so
    // the next line sets it.
    wcsncpy(m_lf.lfFaceName, name, LF_FACESIZE - 1);
    m_lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
    ReconstructFont();
    Redraw();
    return *this;
}

CLabel& CLabel::SetBkColor(COLORREF color) {
    // The label owns this brush, so the old one is freed before its handle is overwritten.
    if (m_hBackBrush) DeleteObject(m_hBackBrush);
    m_hBackBrush = CreateSolidBrush(color);
    return *this;
}

CLabel& CLabel::SetSunken(BOOL sunken) {
    // SWP_DRAWFRAME makes the window recalculate its frame; a changed edge style would otherwise
    // not show.
    if (sunken) ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_DRAWFRAME);
    else ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_DRAWFRAME);
    return *this;
}

CLabel& CLabel::SetBorder(BOOL border) {
    if (border) ModifyStyle(0, WS_BORDER, SWP_DRAWFRAME);
    else ModifyStyle(WS_BORDER, 0, SWP_DRAWFRAME);
    return *this;
}

CLabel& CLabel::SetLink(BOOL link) {
    if (link) ModifyStyle(0, SS_NOTIFY);
    else ModifyStyle(SS_NOTIFY, 0);
    return *this;
}

// A static control without SS_NOTIFY lets clicks and the cursor query pass through to its
// parent, so a label that acts on them takes the style.
CLabel& CLabel::SetClickCallback(PFNLABELCLICK callback, void* context) {
    m_pfnClick = callback;
    m_pClickContext = context;
    if (m_hWnd && callback) ModifyStyle(0, SS_NOTIFY);
    return *this;
}

CLabel& CLabel::SetLinkCursor(HCURSOR cursor) {
    // The cursor stays the caller's: the label does not destroy it, so it must remain valid while
    // set.
    m_hLinkCursor = cursor;
    if (m_hWnd && cursor) ModifyStyle(0, SS_NOTIFY);
    return *this;
}

CLabel& CLabel::FlashText(BOOL on) {
    if (m_bTimerOn) {
        // Puts the saved text back before it is read again below. Otherwise a restart during the
        // blank phase would save an empty string as the label's text.
        SetWindowText(m_strSavedText);
        KillTimer(kFlashTimer);
    }
    if (on) {
        GetWindowText(m_strSavedText);
        m_bFlashState = FALSE;
        m_bTimerOn = TRUE;
        // The state flips every 500 ms, so a full cycle takes one second.
        SetTimer(kFlashTimer, 500);
        m_nFlashType = 1;
    }
    return *this;
}

CLabel& CLabel::FlashBackground(BOOL on) {
    if (m_bTimerOn) KillTimer(kFlashTimer);
    if (on) {
        m_bFlashState = FALSE;
        m_bTimerOn = TRUE;
        SetTimer(kFlashTimer, 500);
        m_nFlashType = 2;
    }
    return *this;
}

HBRUSH CLabel::CtlColor(CDC* dc, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SelectObject(&m_font);
        dc->SetTextColor(m_crText);
        // Lets the background brush returned below show behind the letters.
        dc->SetBkMode(TRANSPARENT);
    }
    // The state starts as FALSE, so background flashing begins with the flash brush and the first
    // tick switches to the normal one. The caller only borrows the brush.
    return (m_nFlashType == 2 && !m_bFlashState) ? m_hFlashBrush : m_hBackBrush;
}

void CLabel::OnTimer(UINT_PTR) {
    // The timer id is not checked, so any WM_TIMER handled here advances the flash. For text, the
    // first tick blanks it and the second brings it back.
    m_bFlashState = !m_bFlashState;
    if (m_nFlashType == 1) {
        SetWindowText(m_bFlashState ? CString() : m_strSavedText);
    } else if (m_nFlashType == 2) {
        Invalidate(FALSE);
        // Repaints at once, which makes the parent ask for the colours again and so picks the
        // other brush.
        UpdateWindow();
    }
    Default();
}

void CLabel::OnLButtonDown(UINT, CPoint) {
    // A callback set with a null context is never called, so a client with no data must still pass
    // some non-null pointer.
    if (m_pfnClick && m_pClickContext) m_pfnClick(m_pClickContext);
    Default();
}

BOOL CLabel::OnSetCursor(CWnd*, UINT, UINT) {
    if (m_hLinkCursor) {
        ::SetCursor(m_hLinkCursor);
        // TRUE ends the cursor handling, so default processing does not replace the link cursor.
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}
