// The library's exceptions, thrown as pointers to objects that callers end with Delete().
// The string and collection classes throw only CMemoryException, when memory runs out.
#pragma once
#include <windows.h>

class CException {
public:
    virtual ~CException() = default;
    // Ends the exception after a catch; the library's exceptions are static objects.
    void Delete() {}
};

class CMemoryException : public CException {};
class CInvalidArgException : public CException {};
// A system call that failed with a result code (an HRESULT, or a Win32 error made into one).
class COleException : public CException {
public:
    HRESULT m_sc = S_OK;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowOleException(HRESULT result);

// Development-build checks: a failed ASSERT breaks into the debugger (or ends the program with
// the failed expression on stderr); VERIFY keeps its expression in every build.
#ifdef NDEBUG
#define ASSERT(expr) ((void)0)
#define VERIFY(expr) ((void)(expr))
#else
void AfxAssertFailed(const char* expression, const char* file, int line);
#define ASSERT(expr) ((expr) ? (void)0 : AfxAssertFailed(#expr, __FILE__, __LINE__))
#define VERIFY(expr) ASSERT(expr)
#endif
