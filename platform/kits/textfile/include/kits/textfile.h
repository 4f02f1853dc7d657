// Whole text files in the encodings the device's programs meet: UTF-16 in either byte order and
// UTF-8, each known by its byte-order mark, and 8-bit text in the system code page (1251 on a
// Russian device) when a file has no mark.
#pragma once
#include <windows.h>

#include "classlib/string.h"

enum class TextEncoding {
    SystemCodePage,  // 8-bit, no byte-order mark
    Utf8,            // EF BB BF
    Utf16LE,         // FF FE
    Utf16BE,         // FE FF
};

// Reads a text file: the encoding is decided by its byte-order mark when it is opened. A file it
// cannot decode (UTF-32, marked FF FE 00 00 or 00 00 FE FF; UTF-8 that is not well formed) opens
// but reads nothing: ReadLine and Read answer FALSE. Every character decoded is kept, NULs too.
class CTextFileRead {
public:
    CTextFileRead() = default;
    explicit CTextFileRead(LPCWSTR path) { Open(path); }
    ~CTextFileRead() { Close(); }
    CTextFileRead(const CTextFileRead&) = delete;
    CTextFileRead& operator=(const CTextFileRead&) = delete;

    // Opens the file for reading (others may read it meanwhile); FALSE when it cannot be opened.
    BOOL Open(LPCWSTR path);
    BOOL IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    void Close();
    // The encoding found when the file was opened.
    TextEncoding GetEncoding() const { return m_encoding; }

    // The next line, without its line break (CR LF, LF or a lone CR); FALSE at the end of the file.
    // A line break at the very end of the file ends the last line and starts none.
    BOOL ReadLine(CString& line);
    // The rest of the file: its lines joined by "\r\n" (between lines, none after the last).
    // FALSE when the file is not open or reading fails.
    BOOL Read(CString& text);

private:
    BOOL Load();  // decodes the whole file into m_text

    HANDLE m_file = INVALID_HANDLE_VALUE;
    TextEncoding m_encoding = TextEncoding::SystemCodePage;
    CString m_text;      // the decoded file
    int m_position = 0;  // where the next line starts
    BOOL m_failed = FALSE;
};

// Writes a text file from the start: UTF-16 little endian or UTF-8, each with its byte-order
// mark. Text is written as given (line breaks are not changed). Every failure is reported.
class CTextFileWrite {
public:
    CTextFileWrite() = default;
    CTextFileWrite(LPCWSTR path, TextEncoding encoding) { Open(path, encoding); }
    ~CTextFileWrite() { Close(); }
    CTextFileWrite(const CTextFileWrite&) = delete;
    CTextFileWrite& operator=(const CTextFileWrite&) = delete;

    // Creates the file, or empties an existing one, and writes the byte-order mark. Only
    // TextEncoding::Utf16LE and TextEncoding::Utf8 are written; FALSE for the others.
    BOOL Open(LPCWSTR path, TextEncoding encoding);
    BOOL IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // FALSE when the file is not open or not every byte was written (the disk is full, ...).
    BOOL Write(const CString& text);
    BOOL Write(LPCWSTR text, int length);
    // FALSE when an earlier write failed or the file could not be closed cleanly.
    BOOL Close();

private:
    BOOL WriteBytes(const void* bytes, DWORD count);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    TextEncoding m_encoding = TextEncoding::Utf16LE;
    BOOL m_failed = FALSE;
};
