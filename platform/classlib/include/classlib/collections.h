// CArray<T, ARG>: a growable array of T, indexed from 0; ARG is how elements are passed in.
// CStringArray, CPtrArray and CWordArray are its common forms.
//
// Like string texts, the elements live in the process heap (classlib/heap.h): a module may fill
// an array its caller owns. Indexes are the caller's to check (ASSERTed in development builds).
#pragma once
#include <new>
#include <utility>

#include "classlib/heap.h"
#include "classlib/string.h"
#include "classlib/width.h"

template <typename T, typename ARG = const T&>
class CArray {
public:
    CArray() = default;
    ~CArray() { RemoveAll(); }
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return m_size; }
    INT_PTR GetCount() const { return m_size; }
    INT_PTR GetUpperBound() const { return m_size - 1; }
    bool IsEmpty() const { return m_size == 0; }

    const T& GetAt(INT_PTR index) const { ASSERT(index >= 0 && index < m_size); return m_data[index]; }
    T& ElementAt(INT_PTR index) { ASSERT(index >= 0 && index < m_size); return m_data[index]; }
    const T& operator[](INT_PTR index) const { return GetAt(index); }
    T& operator[](INT_PTR index) { return ElementAt(index); }
    void SetAt(INT_PTR index, ARG element) { ElementAt(index) = element; }
    const T* GetData() const { return m_data; }
    T* GetData() { return m_data; }

    // Adds at the end; returns the new element's index.
    INT_PTR Add(ARG element) {
        InsertAt(m_size, element);
        return m_size - 1;
    }
    // Inserts `count` copies of `element` before `index` (at the end when index == size).
    void InsertAt(INT_PTR index, ARG element, INT_PTR count = 1) {
        ASSERT(index >= 0 && index <= m_size && count >= 0);
        T copy(element);  // `element` may live inside this array
        Reserve(m_size + count);
        for (INT_PTR i = m_size - 1; i >= index; --i) {
            new (&m_data[i + count]) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        for (INT_PTR i = 0; i < count; ++i) new (&m_data[index + i]) T(copy);
        m_size += count;
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        ASSERT(index >= 0 && count >= 0 && index + count <= m_size);
        for (INT_PTR i = index; i < index + count; ++i) m_data[i].~T();
        for (INT_PTR i = index + count; i < m_size; ++i) {
            new (&m_data[i - count]) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        m_size -= count;
    }
    void RemoveAll() {
        for (INT_PTR i = 0; i < m_size; ++i) m_data[i].~T();
        classlib::HeapRelease(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
    }
    // Makes this array a copy of `source`.
    void Copy(const CArray& source) {
        if (&source == this) return;
        RemoveAll();
        Append(source);
    }
    // Adds the elements of `source` at the end; returns the index of the first one added.
    INT_PTR Append(const CArray& source) {
        INT_PTR first = m_size, count = source.m_size;
        Reserve(m_size + count);
        for (INT_PTR i = 0; i < count; ++i) new (&m_data[m_size + i]) T(source.m_data[i]);
        m_size += count;
        return first;
    }

private:
    void Reserve(INT_PTR capacity) {
        if (capacity <= m_capacity) return;
        INT_PTR grown = m_capacity + m_capacity / 2;
        if (grown < capacity) grown = capacity < 4 ? 4 : capacity;
        T* data = static_cast<T*>(classlib::HeapAllocate(static_cast<size_t>(grown) * sizeof(T)));
        for (INT_PTR i = 0; i < m_size; ++i) {
            new (&data[i]) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        classlib::HeapRelease(m_data);
        m_data = data;
        m_capacity = grown;
    }

    T* m_data = nullptr;
    INT_PTR m_size = 0;
    INT_PTR m_capacity = 0;
};

CLASSLIB_WIDTH_BEGIN
class CStringArray : public CArray<CString, const CString&> {};
class CPtrArray : public CArray<void*, void*> {};
class CWordArray : public CArray<WORD, WORD> {};

CLASSLIB_WIDTH_END
