#include "hosts/menu_extensions.h"

#include "device/registry.h"
#include "device/shell_extensions.h"
#include "device/system.h"

namespace hosts::menuext {

namespace {

using GetClassObjectFunction = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT(WINAPI*)();

// Libraries given up but not yet freed (one entry per load).
std::vector<HMODULE> g_givenUp;

bool CanUnloadNow(HMODULE library) {
    auto canUnload = ExportAs<CanUnloadNowFunction>(GetProcAddress(library, "DllCanUnloadNow"));
    return !canUnload || canUnload() == S_OK;
}

std::wstring DefaultValue(HKEY root, const std::wstring& path) {
    HKEY key;
    if (DevRegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return L"";
    wchar_t value[MAX_PATH + 1] = {};
    DWORD size = sizeof value - sizeof(wchar_t), type = 0;
    LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? value : L"";
}

class FileSelection final : public IDataObject {
public:
    explicit FileSelection(const std::vector<std::wstring>& paths) : paths_(paths) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDataObject)) return E_NOINTERFACE;
        *out = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        // DROPFILES, then the names, each ending with a zero, and one zero more.
        SIZE_T size = sizeof(DROPFILES) + sizeof(wchar_t);
        for (const std::wstring& path : paths_) size += (path.size() + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        if (!block) return E_OUTOFMEMORY;
        auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES));
        for (const std::wstring& path : paths_) {
            memcpy(names, path.c_str(), path.size() * sizeof(wchar_t));
            names += path.size() + 1;
        }
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override {
        return format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) &&
                       format->dwAspect == DVASPECT_CONTENT
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    ~FileSelection() = default;
    LONG references_ = 1;
    std::vector<std::wstring> paths_;
};

}  // namespace

std::vector<CLSID> RegisteredExtensions(HKEY root, const wchar_t* path) {
    std::vector<CLSID> found;
    HKEY key;
    if (DevRegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return found;
    wchar_t name[256];
    for (DWORD i = 0; RegEnumKeyW(key, i, name, 256) == ERROR_SUCCESS; ++i) {
        CLSID classId;
        if (name[0] == L'{' && SUCCEEDED(CLSIDFromString(name, &classId))) found.push_back(classId);
    }
    RegCloseKey(key);
    return found;
}

std::wstring ExtensionLibrary(const CLSID& classId) {
    wchar_t text[64] = {};
    StringFromGUID2(classId, text, 64);
    std::wstring library =
        DefaultValue(HKEY_CLASSES_ROOT, std::wstring(kClassIdKey) + L"\\" + text + L"\\" + kInprocServerKey);
    if (!library.empty() && library.find_first_of(L"\\/") == std::wstring::npos) library = L"\\Windows\\" + library;
    return library;
}

ExtensionMenu::~ExtensionMenu() {
    if (menu_) menu_->Release();
    if (library_) {
        g_givenUp.push_back(library_);
        FreeUnusedExtensions();
    }
}

HRESULT ExtensionMenu::Load(const CLSID& classId) {
    std::wstring path = ExtensionLibrary(classId);
    if (path.empty()) return REGDB_E_CLASSNOTREG;
    library_ = LoadLibraryW(path.c_str());
    if (!library_) return HRESULT_FROM_WIN32(GetLastError());
    auto getClassObject = ExportAs<GetClassObjectFunction>(GetProcAddress(library_, "DllGetClassObject"));
    if (!getClassObject) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    IClassFactory* factory = nullptr;
    HRESULT result = getClassObject(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(result) || !factory) return FAILED(result) ? result : E_POINTER;
    result = factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu_));
    factory->Release();
    if (FAILED(result)) menu_ = nullptr;
    return result;
}

void ExtensionMenu::SetSite(IUnknown* site) {
    IObjectWithSite* withSite = nullptr;
    if (menu_ && SUCCEEDED(menu_->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite)))) {
        withSite->SetSite(site);
        withSite->Release();
    }
}

HRESULT ExtensionMenu::InvokeCommand(HWND owner, UINT offset) {
    if (!menu_) return E_UNEXPECTED;
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = owner;
    invoke.lpVerb = MAKEINTRESOURCEA(offset);
    invoke.nShow = SW_SHOWNORMAL;
    return menu_->InvokeCommand(&invoke);
}

void FreeUnusedExtensions() {
    for (auto it = g_givenUp.begin(); it != g_givenUp.end();) {
        if (CanUnloadNow(*it)) {
            FreeLibrary(*it);
            it = g_givenUp.erase(it);
        } else {
            ++it;
        }
    }
}

IDataObject* MakeFileSelection(const std::vector<std::wstring>& paths) { return new FileSelection(paths); }

}  // namespace hosts::menuext
