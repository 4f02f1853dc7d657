/*
 * Implements the creation path shared by the component libraries, along with their live-object
 * count and text conversions. GetClassObject makes a factory for the one class a library owns, and
 * the factory's CreateInstance calls the library's create function. Both pass the new object to
 * HandOut, which leaves the caller holding the only reference. Objects and server locks raise the
 * same counter, and that counter decides whether the library may unload.
 */
#include "componentkit/com.h"

namespace componentkit {
namespace {
LONG g_inUse = 0;

class ClassFactory : public Object<IClassFactory> {
public:
    explicit ClassFactory(CreateFunction create) : create_(create) {}
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Objects here have no support for an outer object, so aggregation is refused before
        // anything is created.
        if (outer) return CLASS_E_NOAGGREGATION;
        IUnknown* object = create_();
        if (!object) return E_OUTOFMEMORY;
        return HandOut(object, iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) ModuleAddRef();
        else ModuleRelease();
        return S_OK;
    }

private:
    CreateFunction create_;
};
}  // namespace

void ModuleAddRef() { InterlockedIncrement(&g_inUse); }
void ModuleRelease() { InterlockedDecrement(&g_inUse); }
bool ModuleInUse() { return g_inUse != 0; }

// On success QueryInterface adds the receiver's reference and Release drops the creator's, taking
// a new object from 1 to 2 and back to 1. If the interface is refused, Release takes it from 1 to
// 0 and the object deletes itself, so a failure leaks nothing.
HRESULT HandOut(IUnknown* object, REFIID iid, void** out) {
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT GetClassObject(REFCLSID requested, REFCLSID own, REFIID iid, void** out, CreateFunction create) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (requested != own) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ClassFactory(create);
    if (!factory) return E_OUTOFMEMORY;
    return HandOut(factory, iid, out);
}

BSTR MakeBstr(std::wstring_view text) { return SysAllocStringLen(text.data(), UINT(text.size())); }

BSTR MakeEightBitBstr(std::string_view bytes) {
    // The first call only measures. Empty input skips it and still yields an allocated BSTR of
    // length 0, not null.
    int n = bytes.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    BSTR text = SysAllocStringLen(nullptr, UINT(n));
    if (text && n) MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), text, n);
    return text;
}

std::wstring Utf8ToWide(std::string_view text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace componentkit
