// 8-bit texts: what the engine reads and writes, and what the segmenter cuts.
#pragma once
#include "classlib/string.h"

// An 8-bit text with its terminating NUL; it may hold NUL bytes before its end.
class CAsciiString {
public:
    CAsciiString(const CString& text) : CAsciiString(text.GetString(), text.GetLength()) {}
    CAsciiString(const wchar_t* text, int count);  // through WideToByte
    CAsciiString(const char* bytes, int count);
    virtual ~CAsciiString() = default;

    char* GetBuffer() { return m_bytes.GetBuffer(); }
    const char* GetString() const { return m_bytes.GetString(); }
    int GetLength() const;  // up to the first NUL
    // The first position of `word` at or after `start`, ignoring case; -1 when there is none.
    int FindNoCase(const char* word, int start) const;

private:
    CStringA m_bytes;
};

// 8-bit data with a length, as the segmenter cuts it.
class CByteString {
public:
    CByteString(const char* data, int length) : m_data(data), m_length(length) {}
    int Find(char byte, int from) const;
    char GetAt(int index) const { return m_data[index]; }
    int GetLength() const { return m_length; }
    // The bytes from `start`, at most `count` of them (`count` <= 0: to the end).
    CStringA Mid(int start, int count) const;

private:
    const char* m_data;
    int m_length;
};
