// CHtmlDisplay: the HTML view control ("htmlview.dll", class "DISPLAYCLASS") inside a
// placeholder control of a dialog, where the transcript is shown.
#pragma once
#include <windows.h>

#include "classlib/string.h"

class CHtmlDisplay {
public:
    CHtmlDisplay() = default;
    ~CHtmlDisplay();  // frees the library; the view goes with the placeholder's dialog
    CHtmlDisplay(const CHtmlDisplay&) = delete;
    CHtmlDisplay& operator=(const CHtmlDisplay&) = delete;

    // Loads the library and makes the view in the placeholder. FALSE when the library, its
    // registration or the window failed (the library is freed again), and on a second call,
    // which only records the new placeholder.
    BOOL Create(HWND placeholder);
    HWND GetHwnd() const { return m_hWnd; }
    // Shows a new document (the view is cleared first).
    void SetHtml(const CString& html);
    // Pages the view down to the end of the document.
    void ScrollToEnd();
    // Sizes the view to the placeholder's client area, its own scroll bar just outside it.
    void FitToParent();

    HMODULE m_hModule = nullptr;
    HWND m_hWnd = nullptr;
    HWND m_hWndParent = nullptr;
    CString m_strHtml;
};
