/*
 * Throws pointers to static objects, so raising an exception allocates nothing and a handler must
 * not delete what it catches.
 */
#include "classlib/exceptions.h"

#include <cstdio>
#include <cstdlib>

void AfxThrowMemoryException() {
    static CMemoryException exception;
    throw &exception;
}

void AfxThrowInvalidArgException() {
    static CInvalidArgException exception;
    throw &exception;
}

void AfxThrowOleException(HRESULT result) {
    // One object per thread: a thread's handler reads its own code.
    static thread_local COleException exception;
    exception.m_sc = result;
    throw &exception;
}

#ifndef NDEBUG
void AfxAssertFailed(const char* expression, const char* file, int line) {
    fprintf(stderr, "ASSERT failed: %s (%s:%d)\n", expression, file, line);
    // Stops in a debugger, if one is attached, before abort ends the process.
    if (IsDebuggerPresent()) DebugBreak();
    abort();
}
#endif
