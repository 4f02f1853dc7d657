// What every component library needs to hand out objects without registration: reference
// counting, QueryInterface over the interfaces an object implements, a class factory, and the
// module's count of live objects for DllCanUnloadNow.
#pragma once
#include <engine/interfaces.h>

#include <new>
#include <tuple>
#include <string>
#include <string_view>

namespace componentkit {

template <class I> struct Iid;
#define COMPONENTKIT_IID(I, id) template <> struct Iid<I> { static constexpr const IID& value = id; }
COMPONENTKIT_IID(IUnknown, IID_IUnknown);
COMPONENTKIT_IID(IClassFactory, IID_IClassFactory);
COMPONENTKIT_IID(engine::IEngineTranslator, engine::IID_IEngineTranslator);
COMPONENTKIT_IID(engine::IEngineTranslatorW, engine::IID_IEngineTranslatorW);
COMPONENTKIT_IID(engine::IDictionaryBase2, engine::IID_IDictionaryBase2);
COMPONENTKIT_IID(engine::IDictionarySelection, engine::IID_IDictionarySelection);
COMPONENTKIT_IID(engine::IProductCatalog, engine::IID_IProductCatalog);
COMPONENTKIT_IID(engine::IProductCollection, engine::IID_IProductCollection);
COMPONENTKIT_IID(engine::IProduct, engine::IID_IProduct);
COMPONENTKIT_IID(engine::IProductPublisher, engine::IID_IProductPublisher);
COMPONENTKIT_IID(engine::IProductDirections, engine::IID_IProductDirections);
COMPONENTKIT_IID(engine::IDirIdList, engine::IID_IDirIdList);
COMPONENTKIT_IID(engine::IDirInfoSource, engine::IID_IDirInfoSource);
COMPONENTKIT_IID(engine::IDirInfoStore, engine::IID_IDirInfoStore);
COMPONENTKIT_IID(engine::IDirInfoCollection, engine::IID_IDirInfoCollection);
COMPONENTKIT_IID(engine::IDirInfoItem, engine::IID_IDirInfoItem);
#undef COMPONENTKIT_IID

// Live objects and server locks of this library.
void ModuleAddRef();
void ModuleRelease();
bool ModuleInUse();

// An object implementing the interfaces `Is...` (the first also answers IUnknown). It starts
// with one reference, which its creator owns.
template <class... Is>
class Object : public Is... {
public:
    Object() { ModuleAddRef(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = Find(iid);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return ULONG(n);
    }

protected:
    virtual ~Object() { ModuleRelease(); }
    // The interface pointer for `iid`, or null; objects that answer more ids extend it.
    virtual void* Find(REFIID iid) {
        void* found = nullptr;
        ((found = found ? found : (iid == Iid<Is>::value ? static_cast<Is*>(this) : nullptr)), ...);
        if (!found && iid == IID_IUnknown) found = static_cast<First*>(this);
        return found;
    }

private:
    using First = std::tuple_element_t<0, std::tuple<Is...>>;
    LONG refs_ = 1;
};

// Hands `object` (one reference, owned by the caller) out as `iid`, then drops the caller's reference.
HRESULT HandOut(IUnknown* object, REFIID iid, void** out);

// A class factory making objects with `create` (which returns one owned reference, or null).
using CreateFunction = IUnknown* (*)();
HRESULT GetClassObject(REFCLSID requested, REFCLSID own, REFIID iid, void** out, CreateFunction create);

// Texts.
BSTR MakeBstr(std::wstring_view text);
// 8-bit text handed out as a BSTR: each byte read in the system code page.
BSTR MakeEightBitBstr(std::string_view bytes);
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace componentkit
