/*
 * Gives the tests their access to the installed libraries: it finds the install folder in the
 * registry, loads a library from there and creates objects through the library's exported
 * class-object function. Glottacore adds string wrappers around the conversion exports, sizing
 * each result from its input because those exports convert one element to one element.
 */
#include "component_test.h"

namespace componenttest {

std::wstring InstallFolder() {
    wchar_t path[MAX_PATH] = L"";
    // RegGetValueW counts in bytes, not characters. If the value is absent, path keeps its initial
    // empty text and so does the result.
    DWORD size = sizeof(path);
    RegGetValueW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO", L"Path", RRF_RT_REG_SZ, nullptr, path, &size);
    std::wstring folder = path;
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

// A failed load leaves module_ null and raises nothing, so tests check Loaded or the result of a
// later call.
Library::Library(const std::wstring& relativePath) {
    module_ = LoadLibraryW((InstallFolder() + relativePath).c_str());
}
Library::~Library() {
    if (module_) FreeLibrary(module_);
}

HRESULT Library::GetClassObject(REFCLSID clsid, REFIID iid, void** out) const {
    auto get = Proc<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    return get ? get(clsid, iid, out) : E_UNEXPECTED;
}

HRESULT Library::Create(REFCLSID clsid, REFIID iid, void** out) const {
    Ref<IClassFactory> factory;
    HRESULT hr = GetClassObject(clsid, IID_IClassFactory, factory.put_void());
    // The factory is released on return; the created object carries its own reference in out.
    return FAILED(hr) ? hr : factory->CreateInstance(nullptr, iid, out);
}

// The library member is initialised before this body runs, so its module is already loaded when
// the functions are bound.
Glottacore::Glottacore() { Bind(library.Module()); }

std::string Glottacore::ToBytes(const std::wstring& text) const {
    std::string bytes(text.size(), '\0');
    wideToByte(text.data(), bytes.data(), int(text.size()));
    return bytes;
}

std::wstring Glottacore::FromBytes(unsigned language, const std::string& bytes) const {
    std::wstring text(bytes.size(), L'\0');
    byteToWide(language, bytes.data(), text.data(), int(bytes.size()));
    return text;
}

// Undoes MakeEightBitBstr: the system code page turns the characters back into the original bytes,
// which are then read in the 8-bit code. Both sides must use the same system code page.
std::wstring Glottacore::FromEightBitBstr(const std::wstring& text) const {
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
    return FromBytes(engine::TLANG_RUSSIAN, bytes);
}

}  // namespace componenttest
