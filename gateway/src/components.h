// Component objects made from a library path, without registration, and the last-error value
// those loads leave for GetLastTransError.
#pragma once
#include <windows.h>

#include <atomic>

#include "classlib/string.h"

// The last-error value GetLastTransError reports: 0 after a component library loaded, the
// system error of the last one that failed to load, 14 when loading a direction raised an error.
extern std::atomic<DWORD> g_dwLastError;
constexpr DWORD kLoadRaisedError = 14;  // ERROR_OUTOFMEMORY

// Makes a component object from a library given by full path, without registration: `direct`
// takes the class object itself (asked for as `classObjectIid`), otherwise the class object is
// a class factory that creates the object as `iid`. A library that gave no object is let go.
HRESULT CreateObjectFromDll(LPCWSTR libraryPath, REFCLSID clsid, REFIID iid, void** object, BOOL direct,
                            REFIID classObjectIid);

// The engine class of a direction Prefix (compared without regard to case); FALSE and a zero id
// for a Prefix no engine serves.
BOOL GetEngineClsid(const CString& prefix, CLSID* clsid);

template <class T>
void ReleaseInterface(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// When the process is ending the component libraries may already have been shut down: their
// objects are then left alone.
bool ProcessEnding();
