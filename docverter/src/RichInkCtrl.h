// CRichInkCtrl: the device's rich-ink document control, used to read word-processor and Rich
// Text documents as plain text and to write a text back out as Rich Text. One object serves one
// document read or written: it creates the control's window and closes it again.
#pragma once
#include <windows.h>

#include "classlib/string.h"
#include "richink/richink.h"

class CRichInkCtrl {
public:
    CRichInkCtrl();
    ~CRichInkCtrl();
    CRichInkCtrl(const CRichInkCtrl&) = delete;
    CRichInkCtrl& operator=(const CRichInkCtrl&) = delete;

    // Loads the control's library and creates its window; FALSE when either is missing.
    BOOL Create();
    BOOL IsCreated() const { return m_hWnd != nullptr; }

    // The stream format for a document extension (without the dot, any case); 0 when the
    // extension is not a document the translator handles.
    static DWORD GetStreamFormat(const CString& extension);

    void SetText(const CString& text);
    void GetText(CString& text);
    // Load a file into the control / write the control's content into a file (created or
    // emptied). FALSE when there is no control, the file cannot be opened, or the control or the
    // file reported an error while streaming (no half-written file is left).
    BOOL StreamIn(DWORD format, const CString& path);
    BOOL StreamOut(DWORD format, const CString& path);

    HWND m_hWnd;
    HMODULE m_hRichInk;
};

inline constexpr DWORD kStreamPocketWord = richink::kInkStreamDocument;
inline constexpr DWORD kStreamRichText = 2;
inline constexpr DWORD kStreamUnicodeText = 0x11;
