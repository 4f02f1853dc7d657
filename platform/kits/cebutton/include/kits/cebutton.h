// CCeButtonST: a push button that draws itself: an icon beside its text, a flat or raised look,
// its own text colour while pressed, and optionally a menu that drops down when it is clicked
// (the menu's commands go to the owner window). A dialog binds it with DDX_Control.
#pragma once
#include "classlib/controls.h"

class CCeButtonST : public CButton {
public:
    enum { BTNST_COLOR_FG_IN = 1 };  // colour slots: 1 = text colour while pressed

    CCeButtonST();
    ~CCeButtonST() override;

    void SetFlat(BOOL flat, BOOL repaint = TRUE);
    // The icon (a resource of the module's own) drawn in every state, at cx x cy pixels.
    BOOL SetIcon(UINT iconId, int cx, int cy);
    void SetColor(int slot, COLORREF color, BOOL repaint = TRUE);
    void DrawBorder(BOOL border, BOOL repaint = TRUE);
    // A click drops down this menu (resource, first popup); its commands go to `owner`.
    BOOL SetMenu(UINT menuId, HWND owner);

    BOOL IsFlat() const { return m_bFlat; }
    HICON GetIcon() const { return m_hIcon; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);
    void ShowMenu();

    BOOL m_bFlat;
    BOOL m_bDrawBorder;
    HICON m_hIcon;
    int m_cxIcon, m_cyIcon;
    COLORREF m_crPressedText;
    HMENU m_hMenu;
    HWND m_hMenuOwner;
};
