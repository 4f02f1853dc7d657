// Component objects made from a library path, without registration.
#include "components.h"

#include <engine/directions.h>
#include <engine/interfaces.h>

#include "common/paths.h"
#include "device/system.h"

std::atomic<DWORD> g_dwLastError{0};

HRESULT CreateObjectFromDll(LPCWSTR libraryPath, REFCLSID clsid, REFIID iid, void** object, BOOL direct,
                            REFIID classObjectIid) {
    *object = nullptr;
    HMODULE library = LoadLibraryByFullPath(libraryPath);
    if (!library) {
        DWORD error = GetLastError();
        g_dwLastError = error;
        return HRESULT_FROM_WIN32(error);
    }
    g_dwLastError = 0;
    using PFNGETCLASSOBJECT = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject = ExportAs<PFNGETCLASSOBJECT>(GetProcAddressW(library, L"DllGetClassObject"));
    if (!getClassObject) {
        // Nothing of the library is in use: let it go rather than retry against a loaded copy.
        FreeLibrary(library);
        return E_UNEXPECTED;
    }
    void* classObject = nullptr;
    HRESULT hr = getClassObject(clsid, classObjectIid, &classObject);
    if (FAILED(hr) || !classObject) {
        FreeLibrary(library);
        return FAILED(hr) ? hr : E_UNEXPECTED;
    }
    if (direct) {
        *object = classObject;
        return S_OK;
    }
    auto* factory = static_cast<IClassFactory*>(classObject);
    hr = factory->CreateInstance(nullptr, iid, object);
    factory->Release();
    if (SUCCEEDED(hr) && *object) return S_OK;
    // The factory made nothing: no object of the library is alive, so it goes with this load.
    *object = nullptr;
    FreeLibrary(library);
    return FAILED(hr) ? hr : E_UNEXPECTED;
}

BOOL GetEngineClsid(const CString& prefix, CLSID* clsid) {
    const engine::ShippedDirection* direction = engine::FindShippedDirection(prefix);
    *clsid = direction ? *direction->engineClass : CLSID{};
    return direction != nullptr;
}

bool ProcessEnding() {
    using PFNSHUTDOWN = BOOLEAN(WINAPI*)();
    static auto shutdown = ExportAs<PFNSHUTDOWN>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlDllShutdownInProgress"));
    return shutdown && shutdown();
}
