// CStringT: a growable, zero-terminated text of wide (CStringW) or 8-bit (CStringA) characters.
// CString is the width of the build (UTF-16 with UNICODE, which every device module uses).
//
// The text lives in one block of the process heap (classlib/heap.h), so a string that another
// module assigned into or grew is freed safely by its owner. An empty string owns no block.
// The only exception thrown is CMemoryException*, when memory runs out.
#pragma once
#include <windows.h>
#include <tchar.h>
#include <cstdarg>
#include <type_traits>

#include "classlib/exceptions.h"
#include "classlib/heap.h"

HINSTANCE AfxGetResourceHandle();

template <typename Ch>
class CStringT;

namespace classlib::chars {

// What differs between the two widths (string.cpp): one overload for each.
int Length(const wchar_t* text);
int Length(const char* text);
int CompareOrdinal(const wchar_t* a, const wchar_t* b);
int CompareOrdinal(const char* a, const char* b);
wchar_t Upper(wchar_t c);
char Upper(char c);
wchar_t Lower(wchar_t c);
char Lower(char c);
bool IsSpace(wchar_t c);
bool IsSpace(char c);
// The length `format` gives with `args`; -1 when the format is invalid.
int FormattedLength(const wchar_t* format, va_list args);
int FormattedLength(const char* format, va_list args);
void FormatInto(wchar_t* buffer, int length, const wchar_t* format, va_list args);
void FormatInto(char* buffer, int length, const char* format, va_list args);
// String `id` of `module`'s string table into `text`; false when it has none.
bool Load(HINSTANCE module, UINT id, CStringT<wchar_t>& text);
bool Load(HINSTANCE module, UINT id, CStringT<char>& text);
inline const wchar_t* EmptyText(wchar_t) { return L""; }
inline const char* EmptyText(char) { return ""; }

}  // namespace classlib::chars

template <typename Ch>
class CStringT {
public:
    using XCHAR = Ch;
    using PCXSTR = const Ch*;

    CStringT() = default;
    CStringT(const CStringT& other) { Assign(other.m_text, other.GetLength()); }
    CStringT(CStringT&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
    CStringT(const Ch* text) { Assign(text, text ? classlib::chars::Length(text) : 0); }
    CStringT(const Ch* text, int length) { Assign(text, length); }
    CStringT(Ch c, int repeat = 1) {
        if (repeat > 0) {
            Ch* p = Reserve(repeat, false);
            for (int i = 0; i < repeat; ++i) p[i] = c;
            SetLength(repeat);
        }
    }
    ~CStringT() { Free(); }

    CStringT& operator=(const CStringT& other) {
        if (this != &other) Assign(other.m_text, other.GetLength());
        return *this;
    }
    CStringT& operator=(CStringT&& other) noexcept {
        if (this != &other) {
            Free();
            m_text = other.m_text;
            other.m_text = nullptr;
        }
        return *this;
    }
    CStringT& operator=(const Ch* text) { return Assign(text, text ? classlib::chars::Length(text) : 0); }
    CStringT& operator=(Ch c) { return Assign(&c, 1); }

    // --- size and characters ---
    int GetLength() const { return m_text ? Header()->length : 0; }
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty() { Free(); }
    Ch GetAt(int index) const { return m_text[index]; }
    Ch operator[](int index) const { return m_text[index]; }
    void SetAt(int index, Ch c) { m_text[index] = c; }
    const Ch* GetString() const { return m_text ? m_text : classlib::chars::EmptyText(Ch()); }
    operator const Ch*() const { return GetString(); }

    // --- joining ---
    CStringT& operator+=(const CStringT& text) { return Append(text.m_text, text.GetLength()); }
    CStringT& operator+=(const Ch* text) { return Append(text, text ? classlib::chars::Length(text) : 0); }
    CStringT& operator+=(Ch c) { return Append(&c, 1); }
    CStringT& Append(const Ch* text, int length) {
        if (length <= 0) return *this;
        int old = GetLength();
        if (m_text && text >= m_text && text <= m_text + old) {  // appending a piece of itself
            CStringT copy(text, length);
            return Append(copy.m_text, length);
        }
        Ch* p = Reserve(old + length, true);
        CopyChars(p + old, text, length);
        SetLength(old + length);
        return *this;
    }

    // --- comparison: ordinal, by character code; CompareNoCase folds case first ---
    int Compare(const Ch* text) const { return classlib::chars::CompareOrdinal(GetString(), text ? text : classlib::chars::EmptyText(Ch())); }
    int CompareNoCase(const Ch* text) const {
        const Ch* a = GetString();
        const Ch* b = text ? text : classlib::chars::EmptyText(Ch());
        for (;; ++a, ++b) {
            Ch ca = classlib::chars::Upper(*a), cb = classlib::chars::Upper(*b);
            if (ca != cb) return Unsigned(ca) < Unsigned(cb) ? -1 : 1;
            if (!ca) return 0;
        }
    }

    // --- pieces (counts and positions are clamped to the text) ---
    CStringT Mid(int first) const { return Mid(first, GetLength()); }
    CStringT Mid(int first, int count) const {
        int length = GetLength();
        if (first < 0) first = 0;
        if (first > length) first = length;
        if (count < 0) count = 0;
        if (count > length - first) count = length - first;
        return CStringT(GetString() + first, count);
    }
    CStringT Left(int count) const { return Mid(0, count); }
    CStringT Right(int count) const {
        int length = GetLength();
        if (count < 0) count = 0;
        return count >= length ? *this : Mid(length - count, count);
    }

    // --- searching: positions from 0, -1 when not found ---
    int Find(Ch c, int start = 0) const {
        for (int i = start < 0 ? 0 : start; i < GetLength(); ++i)
            if (m_text[i] == c) return i;
        return -1;
    }
    int Find(const Ch* text, int start = 0) const {
        int length = GetLength(), n = text ? classlib::chars::Length(text) : 0;
        if (start < 0) start = 0;
        if (n == 0) return start <= length ? start : -1;
        for (int i = start; i + n <= length; ++i)
            if (EqualChars(m_text + i, text, n)) return i;
        return -1;
    }
    int ReverseFind(Ch c) const {
        for (int i = GetLength() - 1; i >= 0; --i)
            if (m_text[i] == c) return i;
        return -1;
    }
    int FindOneOf(const Ch* characters) const {
        for (int i = 0; i < GetLength(); ++i)
            if (Contains(characters, m_text[i])) return i;
        return -1;
    }

    // --- changing in place; each returns what the name says ---
    int Replace(Ch from, Ch to) {
        int count = 0;
        for (int i = 0; i < GetLength(); ++i)
            if (m_text[i] == from) m_text[i] = to, ++count;
        return count;
    }
    // Replaces every occurrence of `from`, left to right, without rescanning what was put in.
    int Replace(const Ch* from, const Ch* to) {
        int n = from ? classlib::chars::Length(from) : 0;
        if (n == 0) return 0;
        int count = 0;
        CStringT result;
        int done = 0;
        for (int at = Find(from); at >= 0; at = Find(from, at + n), ++count) {
            result.Append(m_text + done, at - done);
            result += to;
            done = at + n;
        }
        if (count) {
            result.Append(m_text + done, GetLength() - done);
            *this = static_cast<CStringT&&>(result);
        }
        return count;
    }
    int Remove(Ch c) {
        int kept = 0, length = GetLength();
        for (int i = 0; i < length; ++i)
            if (m_text[i] != c) m_text[kept++] = m_text[i];
        if (m_text) SetLength(kept);
        return length - kept;
    }
    // Returns the new length; a position past the end appends.
    int Insert(int index, const Ch* text) {
        int length = GetLength(), n = text ? classlib::chars::Length(text) : 0;
        if (index < 0) index = 0;
        if (index > length) index = length;
        if (n > 0) *this = Left(index) + CStringT(text, n) + Mid(index);
        return GetLength();
    }
    int Insert(int index, Ch c) {
        Ch text[2] = {c, 0};
        return Insert(index, text);
    }
    // Returns the new length.
    int Delete(int index, int count = 1) {
        int length = GetLength();
        if (index < 0) index = 0;
        if (count > length - index) count = length - index;
        if (count > 0) {
            MoveChars(m_text + index, m_text + index + count, length - index - count);
            SetLength(length - count);
        }
        return GetLength();
    }
    CStringT& MakeUpper() {
        for (int i = 0; i < GetLength(); ++i) m_text[i] = classlib::chars::Upper(m_text[i]);
        return *this;
    }
    CStringT& MakeLower() {
        for (int i = 0; i < GetLength(); ++i) m_text[i] = classlib::chars::Lower(m_text[i]);
        return *this;
    }

    // Trimming: white space, one character, or any of a set of characters.
    CStringT& TrimLeft() { return TrimLeftWhile([](Ch c) { return classlib::chars::IsSpace(c); }); }
    CStringT& TrimLeft(Ch target) { return TrimLeftWhile([target](Ch c) { return c == target; }); }
    CStringT& TrimLeft(const Ch* targets) { return TrimLeftWhile([targets](Ch c) { return Contains(targets, c); }); }
    CStringT& TrimRight() { return TrimRightWhile([](Ch c) { return classlib::chars::IsSpace(c); }); }
    CStringT& TrimRight(Ch target) { return TrimRightWhile([target](Ch c) { return c == target; }); }
    CStringT& TrimRight(const Ch* targets) { return TrimRightWhile([targets](Ch c) { return Contains(targets, c); }); }
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& Trim(Ch target) { return TrimRight(target).TrimLeft(target); }
    CStringT& Trim(const Ch* targets) { return TrimRight(targets).TrimLeft(targets); }

    // --- formatting with printf rules (in the wide form "%s" takes a wide text) ---
    // A CStringT argument is passed as its text; other class objects do not compile.
    template <typename... Args>
    void Format(const Ch* format, const Args&... args) {
        Empty();
        AppendFormat(format, args...);
    }
    template <typename... Args>
    void AppendFormat(const Ch* format, const Args&... args) {
        AppendFormatArgs(format, Pass(args)...);
    }
    void FormatV(const Ch* format, va_list args) {
        Empty();
        AppendFormatV(format, args);
    }
    void AppendFormatV(const Ch* format, va_list args) {
        va_list measure;
        va_copy(measure, args);
        int n = classlib::chars::FormattedLength(format, measure);
        va_end(measure);
        if (n <= 0) return;
        int old = GetLength();
        Ch* p = Reserve(old + n, true);
        classlib::chars::FormatInto(p + old, n, format, args);
        SetLength(old + n);
    }

    // Loads string `id` from the string table of the module this code belongs to (or of the
    // module the current module state names). False, with the string unchanged, when absent.
    BOOL LoadString(UINT id) { return LoadString(AfxGetResourceHandle(), id); }
    BOOL LoadString(HINSTANCE module, UINT id) { return classlib::chars::Load(module, id, *this); }

    // --- direct access to the buffer ---
    // A writable buffer of at least `minLength` characters (plus the terminator), holding the
    // text so far. Call ReleaseBuffer before using the string again.
    Ch* GetBuffer(int minLength = 0) {
        int length = GetLength();
        Ch* p = Reserve(minLength > length ? minLength : length, true);
        SetLength(length);
        return p;
    }
    Ch* GetBufferSetLength(int length) {
        Ch* p = Reserve(length < 0 ? 0 : length, true);
        SetLength(length < 0 ? 0 : length);
        return p;
    }
    // Takes the new length, or -1 for "up to the first zero character".
    void ReleaseBuffer(int newLength = -1) {
        if (!m_text) return;
        int capacity = Header()->capacity;
        if (newLength < 0) {
            newLength = 0;
            while (newLength < capacity && m_text[newLength]) ++newLength;
        }
        SetLength(newLength > capacity ? capacity : newLength);
    }

    // --- joining into a new string ---
    friend CStringT operator+(const CStringT& a, const CStringT& b) { return Join(a.GetString(), a.GetLength(), b.GetString(), b.GetLength()); }
    friend CStringT operator+(const CStringT& a, const Ch* b) { return Join(a.GetString(), a.GetLength(), b, b ? classlib::chars::Length(b) : 0); }
    friend CStringT operator+(const Ch* a, const CStringT& b) { return Join(a, a ? classlib::chars::Length(a) : 0, b.GetString(), b.GetLength()); }
    friend CStringT operator+(const CStringT& a, Ch b) { return Join(a.GetString(), a.GetLength(), &b, 1); }
    friend CStringT operator+(Ch a, const CStringT& b) { return Join(&a, 1, b.GetString(), b.GetLength()); }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.GetLength() == b.GetLength() && a.Compare(b) == 0; }
    friend bool operator==(const CStringT& a, const Ch* b) { return a.Compare(b) == 0; }
    friend bool operator==(const Ch* a, const CStringT& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, const Ch* b) { return a.Compare(b) != 0; }
    friend bool operator!=(const Ch* a, const CStringT& b) { return b.Compare(a) != 0; }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b) < 0; }
    friend bool operator<(const CStringT& a, const Ch* b) { return a.Compare(b) < 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b) > 0; }
    friend bool operator>(const CStringT& a, const Ch* b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b) >= 0; }

private:
    static const Ch* Pass(const CStringT& text) { return text.GetString(); }
    template <typename T>
    static const T& Pass(const T& value) {
        static_assert(!std::is_class_v<T>, "only numbers, characters, pointers and texts can be formatted");
        return value;
    }
    void AppendFormatArgs(const Ch* format, ...) {
        va_list args;
        va_start(args, format);
        AppendFormatV(format, args);
        va_end(args);
    }

    // The block: this header, then capacity + 1 characters; m_text points at the characters.
    struct Block {
        int length;
        int capacity;
    };
    Block* Header() const { return reinterpret_cast<Block*>(m_text) - 1; }
    void SetLength(int length) {
        Header()->length = length;
        m_text[length] = 0;
    }
    // Room for `capacity` characters; keeps the text when `keep`, else its contents are undefined.
    Ch* Reserve(int capacity, bool keep) {
        if (m_text && Header()->capacity >= capacity) return m_text;
        if (capacity < 0 || capacity > 0x3FFFFFF0) AfxThrowMemoryException();
        int grown = m_text ? Header()->capacity + Header()->capacity / 2 : 0;
        if (grown > capacity) capacity = grown;
        size_t bytes = sizeof(Block) + (static_cast<size_t>(capacity) + 1) * sizeof(Ch);
        Block* block;
        if (m_text && keep) {
            block = static_cast<Block*>(classlib::HeapReallocate(Header(), bytes));
        } else {
            block = static_cast<Block*>(classlib::HeapAllocate(bytes));
            Free();
            block->length = 0;
        }
        block->capacity = capacity;
        m_text = reinterpret_cast<Ch*>(block + 1);
        m_text[block->length] = 0;
        return m_text;
    }
    CStringT& Assign(const Ch* text, int length) {
        if (length <= 0 || !text) {
            if (m_text) SetLength(0);
            return *this;
        }
        if (m_text && text >= m_text && text <= m_text + GetLength()) {  // a piece of itself
            MoveChars(m_text, text, length);
        } else {
            CopyChars(Reserve(length, false), text, length);
        }
        SetLength(length);
        return *this;
    }
    void Free() {
        if (m_text) classlib::HeapRelease(Header());
        m_text = nullptr;
    }
    static CStringT Join(const Ch* a, int na, const Ch* b, int nb) {
        CStringT result;
        if (na + nb > 0) result.Reserve(na + nb, false);
        result.Append(a, na);
        result.Append(b, nb);
        return result;
    }
    template <typename Pred>
    CStringT& TrimLeftWhile(Pred trim) {
        int i = 0;
        while (i < GetLength() && trim(m_text[i])) ++i;
        return i ? (Delete(0, i), *this) : *this;
    }
    template <typename Pred>
    CStringT& TrimRightWhile(Pred trim) {
        int n = GetLength();
        while (n > 0 && trim(m_text[n - 1])) --n;
        if (n < GetLength()) SetLength(n);
        return *this;
    }
    static bool Contains(const Ch* set, Ch c) {
        for (; set && *set; ++set)
            if (*set == c) return true;
        return false;
    }
    static bool EqualChars(const Ch* a, const Ch* b, int n) {
        for (int i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    static void CopyChars(Ch* to, const Ch* from, int n) {
        for (int i = 0; i < n; ++i) to[i] = from[i];
    }
    static void MoveChars(Ch* to, const Ch* from, int n) {
        if (to < from)
            for (int i = 0; i < n; ++i) to[i] = from[i];
        else
            for (int i = n - 1; i >= 0; --i) to[i] = from[i];
    }
    static unsigned Unsigned(Ch c) { return static_cast<unsigned>(static_cast<std::make_unsigned_t<Ch>>(c)); }

    Ch* m_text = nullptr;
};

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CString = CStringT<TCHAR>;
