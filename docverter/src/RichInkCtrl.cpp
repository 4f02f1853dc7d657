/*
 * Loads the rich-ink library, keeps one window of its class and passes documents through that
 * window, either as file streams or as one whole text. The constructor already runs Create, so a
 * failed load or window shows only as a null m_hWnd, which SetText and GetText check before they
 * send anything. The destructor closes the window before it frees the library, because the window
 * still runs that library's code.
 */
#include "RichInkCtrl.h"

#include <richedit.h>

#include "classlib/app.h"
#include "classlib/window.h"
#include "richink/ink_stream.h"
#include "richink/richink.h"

CRichInkCtrl::CRichInkCtrl() : m_hWnd(nullptr), m_hRichInk(nullptr) { Create(); }

CRichInkCtrl::~CRichInkCtrl() {
    if (m_hWnd) SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
    if (m_hRichInk) FreeLibrary(m_hRichInk);
}

BOOL CRichInkCtrl::Create() {
    m_hRichInk = LoadLibraryW(richink::kLibraryName);
    if (!m_hRichInk) return FALSE;
    auto init = reinterpret_cast<richink::PFNINITINKX>(
        reinterpret_cast<void*>(GetProcAddress(m_hRichInk, richink::kInitInkXName)));
    if (!init) return FALSE;
    // Registers the control's window class, so it has to run before CreateWindowExW asks for that
    // class.
    init();
    CWnd* main = AfxGetMainWnd();
    m_hWnd = CreateWindowExW(0, richink::kInkClass, nullptr, WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                             main ? main->GetSafeHwnd() : nullptr, nullptr, m_hRichInk, nullptr);
    if (!m_hWnd) return FALSE;
    // Nobody sees this window: it only reads and writes documents. Laid out without wrapping, a
    // paragraph costs time in proportion to its length; wrapped in the narrow window, to its square.
    SendMessageW(m_hWnd, EM_SETTARGETDEVICE, 0, 1);
    return TRUE;
}

DWORD CRichInkCtrl::GetStreamFormat(const CString& extension) {
    CString upper = extension;
    upper.MakeUpper();
    if (upper == L"PWI" || upper == L"PSW" || upper == L"DOC") return kStreamPocketWord;
    if (upper == L"RTF") return kStreamRichText;
    if (upper == L"TXT") return kStreamUnicodeText;
    return 0;
}

void CRichInkCtrl::SetText(const CString& text) {
    if (!m_hWnd) return;
    // The text goes to the first child window, while GetText asks the outer one.
    SendMessageW(GetWindow(m_hWnd, GW_CHILD), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void CRichInkCtrl::GetText(CString& text) {
    text.Empty();
    if (!m_hWnd) return;
    int length = static_cast<int>(SendMessageW(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
    wchar_t* buffer = text.GetBuffer(length + 1);
    // If the control copies nothing, this terminator makes ReleaseBuffer measure an empty text
    // instead of leftover memory.
    buffer[0] = L'\0';
    SendMessageW(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer();
}

BOOL CRichInkCtrl::StreamIn(DWORD format, const CString& path) { return richink::StreamFileIn(m_hWnd, format, path); }

BOOL CRichInkCtrl::StreamOut(DWORD format, const CString& path) { return richink::StreamFileOut(m_hWnd, format, path); }
