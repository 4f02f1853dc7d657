/*
 * Allocates from the process heap and throws on failure, so callers get a usable block without
 * checking for null.
 */
#include "classlib/heap.h"

#include <windows.h>

#include "classlib/exceptions.h"

namespace classlib {

void* HeapAllocate(size_t bytes) {
    void* block = HeapAlloc(GetProcessHeap(), 0, bytes);
    if (!block) AfxThrowMemoryException();
    return block;
}

void* HeapReallocate(void* block, size_t bytes) {
    if (!block) return HeapAllocate(bytes);
    void* grown = HeapReAlloc(GetProcessHeap(), 0, block, bytes);
    // A failed HeapReAlloc leaves the old block valid, so the caller still owns it.
    if (!grown) AfxThrowMemoryException();
    return grown;
}

void HeapRelease(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace classlib
