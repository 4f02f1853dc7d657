// CWideString: the desktop installer's UTF-16 text, for everything it says to the device over the
// synchronisation link (paths, registry names, remote-call arguments) and reads back from it.
//
// The installer itself is an 8-bit program, so the string converts from 8-bit text (the system's
// ANSI code page) and keeps an 8-bit copy of itself for handing results back (GetNarrow).
//
// Texts are reference counted and copied on write: a copy shares its source's buffer until one of
// them changes. A buffer is preceded by a header {reference count, length, capacity} (32-bit
// each, in UTF-16 units without the terminator) and always ends with a NUL unit. Every empty
// string points at one shared empty value (count -1) that is never written and never freed, so
// empty strings allocate nothing. Counts change with interlocked operations: objects on two
// threads may share a buffer; one object is not to be used by two threads at once.
//
// Buffers come from the class library's allocator, which throws CMemoryException* when memory
// runs out; a failed 8-bit conversion throws COleException* with the system's error.
#pragma once
#include <windows.h>

class CWideString {
public:
    CWideString();
    CWideString(const wchar_t* text);  // NULL or "" gives the empty value
    CWideString(const char* text);     // converted with the ANSI code page
    CWideString(const CWideString& other);  // shares the other's buffer; not its 8-bit copy
    ~CWideString();

    CWideString& operator=(const CWideString& other);
    CWideString& operator=(const wchar_t* text);
    CWideString& operator=(const char* text);

    CWideString& operator+=(const wchar_t* text);
    CWideString& operator+=(wchar_t unit);
    CWideString& operator+=(const char* text);
    CWideString& operator+=(const CWideString& other);
    friend CWideString operator+(const CWideString& a, const CWideString& b);
    friend CWideString operator+(const CWideString& a, const wchar_t* b);

    int GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    // The unit at `index`; 0 outside 0 .. length - 1.
    wchar_t GetAt(int index) const;
    // Index of the first occurrence of `text`, or -1.
    int Find(const wchar_t* text) const;

    // A writable buffer of at least `minCapacity` units (and at least one), holding the text; the
    // buffer becomes this object's own. ReleaseBuffer sets the length: `newLength`, or with -1 up
    // to the first NUL (never beyond the capacity).
    wchar_t* GetBuffer(int minCapacity);
    void ReleaseBuffer(int newLength = -1);

    // The text in 8-bit characters (the C library's conversion of the current locale, the ANSI
    // code page where that cannot convert it), NUL-terminated. Valid until the next call or the
    // object's end.
    const char* GetNarrow();

    // The UTF-16 text, never NULL.
    const wchar_t* GetString() const { return m_data; }
    operator const wchar_t*() const { return m_data; }

private:
    struct Header {
        LONG references;  // below 0: never shared (only the empty value)
        int length;
        int capacity;
    };
    static Header* HeaderOf(const wchar_t* data);
    static wchar_t* EmptyData();
    static wchar_t* Allocate(int units);  // count 1, length = capacity = units
    void Release();                       // drop the buffer, point at the empty value
    void CopyBeforeWrite();
    void Share(const CWideString& other);
    void Replace(const wchar_t* text, int units);
    void Append(const wchar_t* text, int units);
    static wchar_t* FromAnsi(const char* text);  // a new buffer (or the empty value)

    wchar_t* m_data;
    char* m_narrow;
};
