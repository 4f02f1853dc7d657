/*
 * Reads a whole text file into memory as UTF-16 and hands it out line by line, and writes text as
 * UTF-8 or little-endian UTF-16 behind a byte-order mark. Opening for reading closes any earlier
 * file, loads and decodes the content, and sets a position that ReadLine and Read both advance. A
 * failed load or write sets m_failed: a reader then gives no text, and a writer reports it from
 * Close, so callers must check what Close returns.
 */
#include "kits/textfile.h"

#include <vector>

namespace {

// The byte-order marks, longest first where one begins like another.
struct Mark {
    TextEncoding encoding;
    unsigned char bytes[3];
    DWORD length;
};
constexpr Mark kMarks[] = {
    {TextEncoding::Utf8, {0xEF, 0xBB, 0xBF}, 3},
    {TextEncoding::Utf16LE, {0xFF, 0xFE}, 2},
    {TextEncoding::Utf16BE, {0xFE, 0xFF}, 2},
};

// UTF-32 (FF FE 00 00, 00 00 FE FF), which this kit does not decode: read as UTF-16 its
// characters would become NULs and lose the text.
bool IsUtf32(const std::vector<unsigned char>& bytes) {
    static const unsigned char kLittle[] = {0xFF, 0xFE, 0, 0}, kBig[] = {0, 0, 0xFE, 0xFF};
    return bytes.size() >= 4 && (memcmp(bytes.data(), kLittle, 4) == 0 || memcmp(bytes.data(), kBig, 4) == 0);
}

const Mark* FindMark(const std::vector<unsigned char>& bytes) {
    for (const Mark& mark : kMarks)
        if (bytes.size() >= mark.length && memcmp(bytes.data(), mark.bytes, mark.length) == 0) return &mark;
    return nullptr;
}

// 8-bit text of `codePage` as UTF-16; UTF-8 that is not well formed is refused, not guessed.
BOOL Widen(UINT codePage, const unsigned char* bytes, int count, CString& text) {
    text.Empty();
    // MultiByteToWideChar fails on a length of zero, so an empty body is answered here as success.
    if (count == 0) return TRUE;
    const char* source = reinterpret_cast<const char*>(bytes);
    const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    // The first call only measures. The explicit count adds no terminator and lets NULs inside the
    // text through.
    int length = MultiByteToWideChar(codePage, flags, source, count, nullptr, 0);
    if (length <= 0) return FALSE;
    MultiByteToWideChar(codePage, flags, source, count, text.GetBufferSetLength(length), length);
    return TRUE;
}

}  // namespace

BOOL CTextFileRead::Open(LPCWSTR path) {
    Close();
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) return FALSE;
    // A file that opens but cannot be loaded stays open with m_failed set: Open still returns TRUE
    // and the reads return FALSE.
    if (!Load()) m_failed = TRUE;
    return TRUE;
}

void CTextFileRead::Close() {
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_encoding = TextEncoding::SystemCodePage;
    m_text.Empty();
    m_position = 0;
    m_failed = FALSE;
}

BOOL CTextFileRead::Load() {
    LARGE_INTEGER size;
    // The limit of 1,073,741,823 bytes keeps the size within the DWORD and int casts below.
    if (!GetFileSizeEx(m_file, &size) || size.QuadPart > 0x3FFFFFFF) return FALSE;
    std::vector<unsigned char> bytes(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    for (size_t at = 0; at < bytes.size(); at += done) {
        // ReadFile may deliver less than asked, so the loop goes on at `at`. Zero bytes before the
        // expected end means the file became shorter; without that check the loop would not end.
        if (!ReadFile(m_file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &done, nullptr) || done == 0)
            return FALSE;
    }
    // Must come before FindMark: FF FE 00 00 also begins with the UTF-16LE mark.
    if (IsUtf32(bytes)) return FALSE;
    const Mark* mark = FindMark(bytes);
    m_encoding = mark ? mark->encoding : TextEncoding::SystemCodePage;
    const unsigned char* body = bytes.data() + (mark ? mark->length : 0);
    int count = static_cast<int>(bytes.size() - (mark ? mark->length : 0));
    switch (m_encoding) {
    case TextEncoding::SystemCodePage: return Widen(CP_ACP, body, count, m_text);
    case TextEncoding::Utf8: return Widen(CP_UTF8, body, count, m_text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        int length = count / 2;  // an odd last byte is no character
        wchar_t* p = m_text.GetBufferSetLength(length);
        for (int i = 0; i < length; ++i) {
            unsigned char first = body[2 * i], second = body[2 * i + 1];
            // Little-endian bytes 41 04 give 0x41 | 0x04 << 8 = 0x0441; big-endian text holds the
            // same character as 04 41.
            p[i] = m_encoding == TextEncoding::Utf16LE ? static_cast<wchar_t>(first | second << 8)
                                                       : static_cast<wchar_t>(second | first << 8);
        }
        return TRUE;
    }
    }
    return FALSE;
}

BOOL CTextFileRead::ReadLine(CString& line) {
    line.Empty();
    int length = m_text.GetLength();
    if (!IsOpen() || m_failed || m_position >= length) return FALSE;
    int end = m_position;
    while (end < length && m_text[end] != L'\r' && m_text[end] != L'\n') ++end;
    line = m_text.Mid(m_position, end - m_position);
    // CR LF counts as one break: in "a\r\nb" `end` goes from 1 to 3, in "a\nb" from 1 to 2.
    if (end < length) end += m_text[end] == L'\r' && end + 1 < length && m_text[end + 1] == L'\n' ? 2 : 1;
    m_position = end;
    return TRUE;
}

// Goes on from where ReadLine stopped. With nothing left it still returns TRUE, with empty text.
BOOL CTextFileRead::Read(CString& text) {
    text.Empty();
    if (!IsOpen() || m_failed) return FALSE;
    CString line;
    for (bool first = true; ReadLine(line); first = false) {
        if (!first) text += L"\r\n";
        text += line;
    }
    return TRUE;
}

BOOL CTextFileWrite::Open(LPCWSTR path, TextEncoding encoding) {
    Close();
    // Reset here and not in Close, whose result depends on it.
    m_failed = FALSE;
    // Checked before CREATE_ALWAYS can empty an existing file.
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf8) return FALSE;
    m_encoding = encoding;
    m_file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) return FALSE;
    for (const Mark& mark : kMarks)
        if (mark.encoding == encoding && WriteBytes(mark.bytes, mark.length)) return TRUE;
    Close();
    return FALSE;
}

BOOL CTextFileWrite::Write(const CString& text) { return Write(text.GetString(), text.GetLength()); }

BOOL CTextFileWrite::Write(LPCWSTR text, int length) {
    if (!IsOpen()) return FALSE;
    if (length <= 0) return TRUE;
    // Windows keeps wchar_t in little-endian order, so the text goes out as it lies in memory.
    if (m_encoding == TextEncoding::Utf16LE) return WriteBytes(text, static_cast<DWORD>(length) * sizeof(wchar_t));
    int count = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::vector<char> bytes(count > 0 ? count : 0);
    if (count <= 0 || WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), count, nullptr, nullptr) != count) {
        m_failed = TRUE;
        return FALSE;
    }
    return WriteBytes(bytes.data(), static_cast<DWORD>(count));
}

BOOL CTextFileWrite::WriteBytes(const void* bytes, DWORD count) {
    DWORD written = 0;
    if (!WriteFile(m_file, bytes, count, &written, nullptr) || written != count) {
        m_failed = TRUE;
        return FALSE;
    }
    return TRUE;
}

BOOL CTextFileWrite::Close() {
    if (m_file == INVALID_HANDLE_VALUE) return FALSE;
    BOOL closed = CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    return closed && !m_failed;
}
