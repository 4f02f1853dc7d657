// Component objects made from a library path, without registration.
#include "translator.h"

#include "device/system.h"

// Atomic because GetLastTransError reads and clears it without the gateway's lock, possibly while
// another thread is loading a direction.
std::atomic<DWORD> g_dwLastError{0};

HRESULT CreateObjectFromDll(LPCWSTR libraryPath, REFCLSID clsid, REFIID iid, void** object, BOOL direct,
                            REFIID classObjectIid) {
    *object = nullptr;
    HMODULE library = LoadLibraryW(libraryPath);
    if (!library) {
        DWORD error = GetLastError();
        g_dwLastError = error;
        return HRESULT_FROM_WIN32(error);
    }
    // Clears the error of an earlier load. The failures below do not set it again; they show only
    // in the returned HRESULT.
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
    // A success code without an object counts as a failure too, reported as E_UNEXPECTED.
    if (FAILED(hr) || !classObject) {
        FreeLibrary(library);
        return FAILED(hr) ? hr : E_UNEXPECTED;
    }
    // Here iid plays no part: the caller gets the class object in the interface it named as
    // classObjectIid.
    if (direct) {
        *object = classObject;
        return S_OK;
    }
    // The cast holds only when classObjectIid is IID_IClassFactory, which is what CDirection::Load
    // passes.
    auto* factory = static_cast<IClassFactory*>(classObject);
    hr = factory->CreateInstance(nullptr, iid, object);
    factory->Release();
    return FAILED(hr) ? hr : S_OK;
}

BOOL GetEngineClsid(const CString& prefix, CLSID* clsid) {
    static const struct {
        const wchar_t* prefix;
        const CLSID& clsid;
    } engines[] = {
        {L"ER", engine::CLSID_EngineER}, {L"FR", engine::CLSID_EngineFR}, {L"GR", engine::CLSID_EngineGR},
        {L"RE", engine::CLSID_EngineRE}, {L"RF", engine::CLSID_EngineRF}, {L"RG", engine::CLSID_EngineRG},
    };
    // The whole prefix must match: "er" finds ER, "ERX" finds nothing and ends in the zero id.
    for (const auto& e : engines) {
        if (prefix.CompareNoCase(e.prefix) == 0) {
            *clsid = e.clsid;
            return TRUE;
        }
    }
    *clsid = CLSID{};
    return FALSE;
}
