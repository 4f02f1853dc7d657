// The one allocator behind every buffer that may cross a module boundary (string texts, array
// elements). Every module of the suite links its own copy of the library, and one module may grow
// a buffer that another frees, also after the first was unloaded: so buffers come from the
// process heap, which all modules share, never from a module's own C runtime heap.
#pragma once
#include <cstddef>

namespace classlib {

// Throws CMemoryException* when the heap cannot give `bytes`.
void* HeapAllocate(size_t bytes);
// Keeps the contents up to the smaller size; `block` may be nullptr.
void* HeapReallocate(void* block, size_t bytes);
void HeapRelease(void* block);

}  // namespace classlib
