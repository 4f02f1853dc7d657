// CColorStatic: a static text that shows its text in a colour of its own while highlighted (the
// destination page's memory figures turn red when the device lacks space), and the dialog's own
// colours otherwise.
#pragma once
#include <classlib/classlib.h>

class CColorStatic : public CStatic {
public:
    CColorStatic();

    void SetTextColor(COLORREF color) { m_textColor = color; }
    // Redraws the control at once when its window exists.
    void SetHighlight(BOOL highlight);
    BOOL IsHighlighted() const { return m_bHighlight; }

    // The reflected control colour: highlighted, the text colour on a transparent background;
    // otherwise nothing, so the parent's colours apply.
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

private:
    HBRUSH m_brush;  // the stock null brush
    COLORREF m_textColor = RGB(0, 0, 0);
    BOOL m_bHighlight = FALSE;

    DECLARE_MESSAGE_MAP()
};
