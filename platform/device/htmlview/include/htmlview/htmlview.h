// The HTML view control, "htmlview.dll": a window of class "DISPLAYCLASS" that shows an HTML
// document. InitHTMLControl registers the class as a global class, so a caller creates the view
// with the library's instance handle or its own.
//
// The view keeps the document it was given: WM_GETTEXT and WM_GETTEXTLENGTH answer with that
// HTML, so another program (a test) can read exactly what the view shows. The document is shown
// as readable text in the view's one child window, a read-only rich-edit control (colours, bold
// and line breaks kept, markup removed), which also takes the scroll messages (WM_VSCROLL).
#pragma once
#include <windows.h>

inline constexpr wchar_t kHtmlViewLibrary[] = L"htmlview.dll";
inline constexpr wchar_t kHtmlViewClass[] = L"DISPLAYCLASS";
inline constexpr char kInitHtmlControlExport[] = "InitHTMLControl";

// wParam: TRUE when lParam (a wide text) is plain text, FALSE when it is HTML; the text is added
// to the end of the document.
inline constexpr UINT DTM_ADDTEXTW = WM_USER + 102;
// The document is complete: the view shows it.
inline constexpr UINT DTM_ENDOFSOURCE = WM_USER + 104;
// lParam non-zero: wide content is shrunk to the view's width (the text view always wraps).
inline constexpr UINT DTM_ENABLESHRINK = WM_USER + 107;

// Registers "DISPLAYCLASS"; TRUE on success (also when it is registered already).
typedef BOOL(WINAPI* PFNINITHTMLCONTROL)(HINSTANCE instance);
