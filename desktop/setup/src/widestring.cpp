/*
 * Implements a wide string whose copies share one counted heap buffer until one of them is
 * changed. m_data points at the text, and a header with the reference count, length and capacity
 * lies just before it. Empty strings point at one static value that is neither counted nor
 * written. Each change either works in place on an unshared buffer that is large enough, or builds
 * a new buffer, releases the old one and switches m_data. GetNarrow keeps a separate 8-bit copy
 * that the object owns.
 */
#include "setup/widestring.h"

#include <classlib/exceptions.h>
#include <classlib/heap.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The shared empty value: a header that says "never share, never free" and a NUL unit.
struct EmptyValue {
    // HeaderOf applied to text must land here, so these three fields have to match the layout of
    // Header.
    LONG references = -1;
    int length = 0;
    int capacity = 0;
    wchar_t text[1] = {0};
} g_empty;

int UnitsOf(const wchar_t* text) { return text ? static_cast<int>(wcslen(text)) : 0; }

}  // namespace

CWideString::Header* CWideString::HeaderOf(const wchar_t* data) {
    return reinterpret_cast<Header*>(const_cast<wchar_t*>(data)) - 1;
}

wchar_t* CWideString::EmptyData() { return g_empty.text; }

// Capacity is exactly the requested units, with one more unit allocated for the NUL. Zero or fewer
// units give the shared empty value, which callers must not write to.
wchar_t* CWideString::Allocate(int units) {
    if (units <= 0) return EmptyData();
    auto* header = static_cast<Header*>(
        classlib::HeapAllocate(sizeof(Header) + sizeof(wchar_t) * (static_cast<size_t>(units) + 1)));
    header->references = 1;
    header->length = units;
    header->capacity = units;
    auto* data = reinterpret_cast<wchar_t*>(header + 1);
    data[units] = 0;
    return data;
}

// Drops this object's reference and leaves it empty, so a caller can set m_data straight
// afterwards. The empty value is recognised by its address and its count is left alone.
void CWideString::Release() {
    if (m_data != EmptyData()) {
        Header* header = HeaderOf(m_data);
        if (InterlockedDecrement(&header->references) <= 0) classlib::HeapRelease(header);
    }
    m_data = EmptyData();
}

void CWideString::CopyBeforeWrite() {
    Header* header = HeaderOf(m_data);
    // The empty value's count of -1 also returns here, so callers that write must check for it
    // themselves.
    if (header->references < 2) return;
    int length = header->length;
    wchar_t* copy = Allocate(length);
    memcpy(copy, m_data, sizeof(wchar_t) * (static_cast<size_t>(length) + 1));
    Release();
    m_data = copy;
}

void CWideString::Share(const CWideString& other) {
    // A negative count marks a buffer that must not be shared, so its text is copied instead.
    if (HeaderOf(other.m_data)->references < 0) {
        Replace(other.m_data, other.GetLength());
        return;
    }
    InterlockedIncrement(&HeaderOf(other.m_data)->references);
    Release();
    m_data = other.m_data;
}

void CWideString::Replace(const wchar_t* text, int units) {
    Header* header = HeaderOf(m_data);
    if (header->references > 1 || header->capacity < units || m_data == EmptyData()) {
        // The new buffer is filled before the old one goes: `text` may lie inside it.
        wchar_t* fresh = Allocate(units);
        if (units > 0) memcpy(fresh, text, sizeof(wchar_t) * units);
        Release();
        m_data = fresh;
        return;
    }
    // The source may overlap this buffer, as when a string is assigned its own tail, hence
    // memmove.
    if (units > 0) memmove(m_data, text, sizeof(wchar_t) * units);
    header->length = units;
    m_data[units] = 0;
}

void CWideString::Append(const wchar_t* text, int units) {
    if (units <= 0) return;
    Header* header = HeaderOf(m_data);
    int length = header->length;
    // In place only for a sole owner with room: "abc" with capacity 8 takes "de" and gets length
    // 5. The empty value's -1 fails the test and goes on to a new buffer.
    if (header->references == 1 && header->capacity >= length + units) {
        memmove(m_data + length, text, sizeof(wchar_t) * units);
        header->length = length + units;
        m_data[length + units] = 0;
        return;
    }
    wchar_t* joined = Allocate(length + units);
    memcpy(joined, m_data, sizeof(wchar_t) * length);
    memcpy(joined + length, text, sizeof(wchar_t) * units);
    // Released only after both copies, because text may point into the old buffer, as in s += s.
    Release();
    m_data = joined;
}

wchar_t* CWideString::FromAnsi(const char* text) {
    int bytes = text ? static_cast<int>(strlen(text)) : 0;
    if (bytes == 0) return EmptyData();
    // One unit per byte is enough, since no character takes more UTF-16 units than ANSI bytes.
    // Double-byte characters leave spare room, so the length is measured again below.
    wchar_t* data = Allocate(bytes);
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, data, bytes + 1) == 0) {
        // The error code is read before HeapRelease, which could change it.
        HRESULT result = HRESULT_FROM_WIN32(GetLastError());
        classlib::HeapRelease(HeaderOf(data));
        AfxThrowOleException(result);
    }
    HeaderOf(data)->length = UnitsOf(data);
    return data;
}

CWideString::CWideString() : m_data(EmptyData()), m_narrow(nullptr) {}

CWideString::CWideString(const wchar_t* text) : m_data(Allocate(UnitsOf(text))), m_narrow(nullptr) {
    // For an empty text GetLength is 0, so nothing is copied into the shared empty value.
    if (text) memcpy(m_data, text, sizeof(wchar_t) * GetLength());
}

CWideString::CWideString(const char* text) : m_data(FromAnsi(text)), m_narrow(nullptr) {}

CWideString::CWideString(const CWideString& other) : m_data(EmptyData()), m_narrow(nullptr) {
    Share(other);
}

CWideString::~CWideString() {
    Release();
    free(m_narrow);
}

CWideString& CWideString::operator=(const CWideString& other) {
    if (m_data != other.m_data) Share(other);
    return *this;
}

CWideString& CWideString::operator=(const wchar_t* text) {
    Replace(text, UnitsOf(text));
    return *this;
}

CWideString& CWideString::operator=(const char* text) {
    // Converted before the old value is released, so a failed conversion throws with the string
    // unchanged.
    wchar_t* converted = FromAnsi(text);
    Release();
    m_data = converted;
    return *this;
}

CWideString& CWideString::operator+=(const wchar_t* text) {
    Append(text, UnitsOf(text));
    return *this;
}

CWideString& CWideString::operator+=(wchar_t unit) {
    Append(&unit, 1);
    return *this;
}

CWideString& CWideString::operator+=(const char* text) {
    CWideString converted(text);
    Append(converted.m_data, converted.GetLength());
    return *this;
}

CWideString& CWideString::operator+=(const CWideString& other) {
    Append(other.m_data, other.GetLength());
    return *this;
}

CWideString operator+(const CWideString& a, const CWideString& b) {
    // The copy normally shares a's buffer, so the append finds a count above 1 and builds a new
    // one, leaving a untouched.
    CWideString joined(a);
    joined += b;
    return joined;
}

CWideString operator+(const CWideString& a, const wchar_t* b) {
    CWideString joined(a);
    joined += b;
    return joined;
}

int CWideString::GetLength() const { return HeaderOf(m_data)->length; }

wchar_t CWideString::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) return 0;
    return m_data[index];
}

// Returns a zero-based unit index or -1. An empty text is found at 0, and the search ends at the
// first NUL, even if the stored length goes further.
int CWideString::Find(const wchar_t* text) const {
    if (!text) return -1;
    const wchar_t* found = wcsstr(m_data, text);
    return found ? static_cast<int>(found - m_data) : -1;
}

wchar_t* CWideString::GetBuffer(int minCapacity) {
    CopyBeforeWrite();
    Header* header = HeaderOf(m_data);
    if (minCapacity < 1) minCapacity = 1;  // the empty value is never handed out for writing
    if (m_data == EmptyData() || header->capacity < minCapacity) {
        int length = header->length;
        int capacity = minCapacity > length ? minCapacity : length;
        wchar_t* grown = Allocate(capacity);
        memcpy(grown, m_data, sizeof(wchar_t) * (static_cast<size_t>(length) + 1));
        // Allocate set the length to the full capacity; the text is still the old one.
        // GetBuffer(10) on "abc" gives capacity 10 and length 3.
        HeaderOf(grown)->length = length;
        Release();
        m_data = grown;
    }
    return m_data;
}

void CWideString::ReleaseBuffer(int newLength) {
    CopyBeforeWrite();
    if (m_data == EmptyData()) return;
    Header* header = HeaderOf(m_data);
    // A negative or too large length means measuring up to the first NUL, never beyond the
    // capacity.
    if (newLength < 0 || newLength > header->capacity) newLength = static_cast<int>(wcsnlen(m_data, header->capacity));
    header->length = newLength;
    m_data[newLength] = 0;
}

// The returned pointer belongs to this object and lasts until the next GetNarrow call or the
// destructor.
const char* CWideString::GetNarrow() {
    free(m_narrow);
    m_narrow = nullptr;
    int length = GetLength();
    size_t size = static_cast<size_t>(length) + 1;
    m_narrow = static_cast<char*>(malloc(size));
    if (!m_narrow) AfxThrowMemoryException();
    size_t converted = wcstombs(m_narrow, m_data, size);
    // A result equal to size means the bytes filled the buffer and left no room for the NUL.
    if (converted == static_cast<size_t>(-1) || converted >= size) {
        // The C library's locale cannot hold the text (the "C" locale knows no Cyrillic): the
        // program's 8-bit texts are in the ANSI code page, so that is what the copy gets.
        int needed = WideCharToMultiByte(CP_ACP, 0, m_data, -1, nullptr, 0, nullptr, nullptr);
        // Three letters give size 4; in a code page with two bytes for each, needed is 7 and the
        // buffer grows.
        if (needed > static_cast<int>(size)) {
            char* larger = static_cast<char*>(realloc(m_narrow, needed));
            // When realloc fails the old block is still in m_narrow, and the destructor frees it.
            if (!larger) AfxThrowMemoryException();
            m_narrow = larger;
            size = needed;
        }
        if (WideCharToMultiByte(CP_ACP, 0, m_data, -1, m_narrow, static_cast<int>(size), nullptr, nullptr) == 0)
            m_narrow[0] = 0;
    }
    m_narrow[size - 1] = 0;
    return m_narrow;
}
