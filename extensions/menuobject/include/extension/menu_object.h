// What the suite's context-menu extensions' objects share: the menu object's two faces (the menu
// and the site a shell program gives it) with their reference count, the library's count of live
// objects, and handing an object out for a requested interface.
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <shlobj.h>

namespace extension {

// Asks a fresh object for the caller's interface: the caller's reference is the object's only
// one, and an interface the object lacks leaves nothing alive.
template <typename Object>
HRESULT HandOut(Object* object, REFIID iid, void** out) {
    object->AddRef();
    HRESULT result = object->QueryInterface(iid, out);
    object->Release();
    return result;
}

inline LONG SetStringValue(HKEY key, const wchar_t* name, const wchar_t* text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
}

// A menu object: IContextMenu with IObjectWithSite. It counts in the library's count while it
// lives and releases its site (site_, kept by the derived class if it keeps one) when it goes.
class MenuObject : public IContextMenu, public IObjectWithSite {
public:
    explicit MenuObject(LONG& moduleCount) : moduleCount_(moduleCount) { InterlockedIncrement(&moduleCount_); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IContextMenu))
            *out = static_cast<IContextMenu*>(this);
        else if (IsEqualIID(iid, IID_IObjectWithSite))
            *out = static_cast<IObjectWithSite*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            if (site_) site_->Release();
            InterlockedDecrement(&moduleCount_);
            delete this;
        }
        return left;
    }

protected:
    virtual ~MenuObject() = default;
    IUnknown* site_ = nullptr;

private:
    LONG references_ = 0;
    LONG& moduleCount_;
};

// A class factory: IClassFactory's own face and reference count; it counts in the library's count
// while it lives when given one. Made with no reference: hand it out with HandOut.
class ClassFactoryObject : public IClassFactory {
public:
    explicit ClassFactoryObject(LONG* moduleCount) : moduleCount_(moduleCount) {
        if (moduleCount_) InterlockedIncrement(moduleCount_);
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            if (moduleCount_) InterlockedDecrement(moduleCount_);
            delete this;
        }
        return left;
    }

protected:
    virtual ~ClassFactoryObject() = default;

private:
    LONG references_ = 0;
    LONG* moduleCount_;
};

}  // namespace extension
