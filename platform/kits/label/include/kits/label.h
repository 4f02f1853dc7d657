// CLabel: a static text control that draws its text in a colour and font of its own, can be a
// clickable link (a callback on a left click, a cursor over it) and can flash its text or its
// background. A dialog binds it to one of its static controls with DDX_Control.
#pragma once
#include "classlib/controls.h"
#include "classlib/gdi.h"
#include "classlib/msgmap.h"

typedef void (*PFNLABELCLICK)(void* context);

class CLabel : public CStatic {
public:
    CLabel();
    ~CLabel() override;

    // Used by the suite's dialogs.
    CLabel& SetText(const CString& text);
    CLabel& SetTextColor(COLORREF color);
    CLabel& SetFontBold(BOOL bold);
    CLabel& SetFontUnderline(BOOL underline);
    CLabel& SetFontSize(int size);
    CLabel& SetClickCallback(PFNLABELCLICK callback, void* context);

    // Available for other uses.
    CLabel& SetFontItalic(BOOL italic);
    CLabel& SetFontName(const CString& name);
    CLabel& SetBkColor(COLORREF color);
    CLabel& SetSunken(BOOL sunken);
    CLabel& SetBorder(BOOL border);
    CLabel& SetLink(BOOL link);  // the control reports clicks (SS_NOTIFY)
    CLabel& SetLinkCursor(HCURSOR cursor);
    CLabel& FlashText(BOOL on);
    CLabel& FlashBackground(BOOL on);
    void ReconstructFont();

    // Handlers.
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    PFNLABELCLICK m_pfnClick;
    void* m_pClickContext;
    COLORREF m_crText;
    HBRUSH m_hBackBrush;
    HBRUSH m_hFlashBrush;
    LOGFONTW m_lf;
    CFont m_font;
    CString m_strSavedText;
    BOOL m_bFlashState;
    BOOL m_bTimerOn;
    int m_nFlashType;
    HCURSOR m_hLinkCursor;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Redraw();
};
