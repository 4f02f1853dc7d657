/*
 * Answers the reflected colour message: a null handle leaves the colours to the parent, while the
 * stock null brush paints nothing behind highlighted text and needs no deletion.
 */
#include "ColorStatic.h"

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() : m_brush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) {}

void CColorStatic::SetHighlight(BOOL highlight) {
    m_bHighlight = highlight;
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

HBRUSH CColorStatic::CtlColor(CDC* dc, UINT) {
    if (!m_bHighlight) return nullptr;
    dc->SetTextColor(m_textColor);
    dc->SetBkMode(TRANSPARENT);
    return m_brush;
}
