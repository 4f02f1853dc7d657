// Drawing objects: CDC (a device context the library hands to drawing handlers) and CFont.
#pragma once
#include "classlib/width.h"
#include <windows.h>

CLASSLIB_WIDTH_BEGIN

class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL DeleteObject();
    BOOL GetLogFont(LOGFONT* logFont) const {
        return ::GetObject(m_hObject, sizeof(LOGFONT), logFont) == sizeof(LOGFONT);
    }
    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }
    // A temporary object for a font the caller does not own (until the thread is next idle).
    static CFont* FromHandle(HFONT font);

    HFONT m_hObject = nullptr;

private:
    bool m_temporary = false;
    friend void DeleteTemporaryGdiObjects();
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A temporary object for a device context the caller got from the platform.
    static CDC* FromHandle(HDC dc);
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    // Returns the font that was selected before.
    CFont* SelectObject(CFont* font) {
        return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->GetSafeHandle())));
    }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }

    // State saved and restored as a whole (colours, clipping, selected objects).
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    // Drawing is clipped to the rectangle (and whatever clipping there already is).
    int IntersectClipRect(LPCRECT rect) { return ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    // Drawing is clipped to the rectangle alone.
    int SetClipRect(LPCRECT rect);
    void FillRect(LPCRECT rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }
    // With the platform's brush of system colour `index` (COLOR_WINDOW ...).
    void FillSysColorRect(LPCRECT rect, int index) { ::FillRect(m_hDC, rect, ::GetSysColorBrush(index)); }
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    int DrawText(LPCTSTR text, int length, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, length, rect, format); }
    // The extent of the text in the selected font.
    SIZE GetTextExtent(LPCTSTR text, int length) const;

    HDC m_hDC = nullptr;
};

// Ends the temporary CDC and CFont objects of this thread (the message loops call it when idle).
void DeleteTemporaryGdiObjects();

CLASSLIB_WIDTH_END
