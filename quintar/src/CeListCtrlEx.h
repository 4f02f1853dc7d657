// CCeListCtrlEx: a one-column report list without header whose rows it draws itself: the row
// is highlighted from its text to the right edge (the check box and icon keep the window
// colour), check-box state images and item images are drawn at their places, and a text too
// long for the column is cut with "...". Its owner gives it the check-box extended style and a
// small-image list.
#pragma once
#include "classlib/controls.h"

class CCeListCtrlEx : public CListCtrl {
public:
    ~CCeListCtrlEx() override;

    // Report view, single selection, owner-drawn fixed rows, no header; one column as wide as
    // the list.
    void SetupList();
    // Repaints the rows that show the focus or (unless the list always shows it) the selection.
    void RepaintSelectedItems();
    // Draws the text whole when it fits the rectangle's width, else its longest beginning that
    // with "..." is narrower than the width ("..." alone when none is). The DrawText result.
    static int DrawFittedText(CDC* dc, const CString& text, LPRECT rect, UINT format);
    static int GetTextWidth(CDC* dc, const CString& text);
    // The text DrawFittedText draws for a rectangle `width` wide.
    static CString FitText(CDC* dc, const CString& text, int width);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* lost);
    afx_msg void OnKillFocus(CWnd* gets);
    afx_msg BOOL OnSwallowedNotify(NMHDR* header, LRESULT* result);

protected:
    void PreSubclassWindow() override;
    DECLARE_MESSAGE_MAP()

private:
    // After a focus change: rows repaint unless the focus moved within the list.
    void RepaintAfterFocus(CWnd* other);
};
