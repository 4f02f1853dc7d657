// 8-bit texts.
#include "bytetext.h"

#include <cctype>
#include <cstring>

#include "glotta.h"

CAsciiString::CAsciiString(const wchar_t* text, int count) {
    // The buffer gets its full length first because the conversion writes straight into it.
    char* p = m_bytes.GetBufferSetLength(count);
    if (count > 0) glotta::WideToByte(text, p, count);
}

CAsciiString::CAsciiString(const char* bytes, int count) : m_bytes(bytes, count) {}

// May be less than the count given to the constructor when the text holds a NUL.
int CAsciiString::GetLength() const { return static_cast<int>(strlen(m_bytes.GetString())); }

int CAsciiString::FindNoCase(const char* word, int start) const {
    int length = GetLength();
    // A start equal to the length passes, so an empty word is found there.
    if (start > length) return -1;
    int n = static_cast<int>(strlen(word));
    auto upper = [](char c) { return static_cast<char>(toupper(static_cast<unsigned char>(c))); };
    for (int i = start < 0 ? 0 : start; i + n <= length; ++i) {
        int k = 0;
        while (k < n && upper(m_bytes[i + k]) == upper(word[k])) ++k;
        if (k == n) return i;
    }
    return -1;
}

int CByteString::Find(char byte, int from) const {
    if (from < 0) from = 0;
    for (int i = from; i < m_length; ++i)
        if (m_data[i] == byte) return i;
    return -1;
}

CStringA CByteString::Mid(int start, int count) const {
    if (start < 0) start = 0;
    if (start > m_length) start = m_length;
    // Compared with what is left rather than by adding start and count, which could overflow. With
    // length 10, start 7 and count 5, three bytes are returned.
    if (count <= 0 || count > m_length - start) count = m_length - start;
    return CStringA(m_data + start, count);
}

