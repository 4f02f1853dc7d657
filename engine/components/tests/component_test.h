// What the component tests share: the device's install folder, component libraries loaded from
// it by file name, and small owners for interface pointers and BSTRs.
#pragma once
#include <engine/glottacore.h>
#include <engine/interfaces.h>
#include <gtest/gtest.h>

#include <string>

namespace componenttest {

// The install folder as the suite's registry names it, with a trailing backslash.
std::wstring InstallFolder();

// An owned interface pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** put() { Reset(); return &p_; }
    void** put_void() { return reinterpret_cast<void**>(put()); }

private:
    T* p_ = nullptr;
};

struct Bstr {
    BSTR p = nullptr;
    ~Bstr() { SysFreeString(p); }
    std::wstring str() const { return p ? std::wstring(p, SysStringLen(p)) : std::wstring(); }
};

// A component library loaded by its path (relative to the install folder).
class Library {
public:
    explicit Library(const std::wstring& relativePath);
    ~Library();
    bool Loaded() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) const;
    // A new object of class `clsid` through its class factory.
    HRESULT Create(REFCLSID clsid, REFIID iid, void** out) const;
    // An export by name, as a pointer to function type F (null when missing).
    template <class F>
    F Proc(const char* name) const {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_ = nullptr;
};

// glottacore.dll's conversions, loaded from the install folder.
struct Glottacore : GlottacoreFunctions {
    Glottacore();
    Library library{L"glottacore.dll"};

    std::string ToBytes(const std::wstring& text) const;
    std::wstring FromBytes(unsigned language, const std::string& bytes) const;
    // A text handed out as 8-bit Russian in a BSTR, read back as the gateway reads it.
    std::wstring FromEightBitBstr(const std::wstring& text) const;
};

}  // namespace componenttest
