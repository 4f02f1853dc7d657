#include "RichInkCtrl.h"

#include <richedit.h>

#include "classlib/app.h"
#include "classlib/window.h"
#include "richink/richink.h"

namespace {

// The stream callbacks report a failed read or write as an error, which ends the stream and
// reaches the caller through the stream's error field.
DWORD CALLBACK ReadStreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    DWORD read = 0;
    BOOL ok = ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(count), &read, nullptr);
    *done = static_cast<LONG>(read);
    return ok ? 0 : (GetLastError() ? GetLastError() : ERROR_READ_FAULT);
}

DWORD CALLBACK WriteStreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    DWORD written = 0;
    BOOL ok = WriteFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(count), &written, nullptr);
    *done = static_cast<LONG>(written);
    if (!ok) return GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    return written == static_cast<DWORD>(count) ? 0 : ERROR_DISK_FULL;
}

}  // namespace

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
    SendMessageW(GetWindow(m_hWnd, GW_CHILD), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void CRichInkCtrl::GetText(CString& text) {
    text.Empty();
    if (!m_hWnd) return;
    int length = static_cast<int>(SendMessageW(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
    wchar_t* buffer = text.GetBuffer(length + 1);
    buffer[0] = L'\0';
    SendMessageW(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer();
}

BOOL CRichInkCtrl::StreamIn(DWORD format, const CString& path) {
    if (!m_hWnd) return FALSE;
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, ReadStreamCallback};
    SendMessageW(m_hWnd, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
    CloseHandle(file);
    return stream.dwError == 0;
}

BOOL CRichInkCtrl::StreamOut(DWORD format, const CString& path) {
    if (!m_hWnd) return FALSE;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, WriteStreamCallback};
    SendMessageW(m_hWnd, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
    BOOL closed = CloseHandle(file);
    return stream.dwError == 0 && closed;
}
