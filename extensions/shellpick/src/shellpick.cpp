// shellpick.dll: the file explorer's context-menu handler for the file translator's documents.
// Plain component objects: a class factory and the menu object with its two faces (the menu and
// the site it is given by the explorer, which hands over the chosen files).
#include <windows.h>
#include <ocidl.h>
#include <shlobj.h>

#include <new>
#include <string>

#include "device/registry.h"
#include "extension/menu_object.h"
#include "device/shell_extensions.h"
#include "device/system.h"
#include "shellpick/shellpick.h"

using namespace shellpick;

namespace {

HMODULE g_module = nullptr;
LONG g_moduleCount = 0;            // live factories and menu objects
UINT_PTR g_commandId = 0;          // the first identifier offered by the last QueryContextMenu

constexpr wchar_t kExtensionName[] = L"Pocket VERDO Extension";
// The settings store's section "pverdo", whose "path" is the install folder.
constexpr wchar_t kSuiteSectionKey[] = L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";
constexpr wchar_t kInstallPathValue[] = L"path";
constexpr wchar_t kTranslator[] = L"\\docverter.exe";
constexpr HRESULT kNoDataObject = static_cast<HRESULT>(0x800004E1);

void ShowError(const wchar_t* text) { MessageBoxW(nullptr, text, L"Error", MB_OK); }

// The files the explorer's selection holds: its CF_HDROP data, fetched from the site.
class DroppedFiles {
public:
    explicit DroppedFiles(IObjectWithSite* site) {
        if (FAILED(site->GetSite(IID_IDataObject, reinterpret_cast<void**>(&data_))) || !data_) {
            data_ = nullptr;
            result_ = kNoDataObject;
            return;
        }
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (FAILED(data_->GetData(&format, &medium_))) {
            result_ = STG_E_INVALIDPARAMETER;
            return;
        }
        held_ = true;
        result_ = S_OK;
    }
    ~DroppedFiles() {
        if (held_) ReleaseStgMedium(&medium_);
        if (data_) data_->Release();
    }
    DroppedFiles(const DroppedFiles&) = delete;
    DroppedFiles& operator=(const DroppedFiles&) = delete;

    HRESULT Result() const { return result_; }

    // The first file of the list ("" when the list is empty or damaged).
    std::wstring First() const {
        if (!held_ || medium_.tymed != TYMED_HGLOBAL || !medium_.hGlobal) return L"";
        SIZE_T size = GlobalSize(medium_.hGlobal);
        auto* block = static_cast<const BYTE*>(GlobalLock(medium_.hGlobal));
        if (!block) return L"";
        std::wstring name;
        const auto* drop = reinterpret_cast<const DROPFILES*>(block);
        if (size >= sizeof(DROPFILES) && drop->pFiles < size) {
            // The list ends inside the block, whatever the block says.
            if (drop->fWide) {
                const auto* text = reinterpret_cast<const wchar_t*>(block + drop->pFiles);
                size_t limit = (size - drop->pFiles) / sizeof(wchar_t);
                name.assign(text, wcsnlen(text, limit));
            } else {
                const auto* text = reinterpret_cast<const char*>(block + drop->pFiles);
                int length = static_cast<int>(strnlen(text, size - drop->pFiles));
                int wide = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
                name.resize(wide);
                MultiByteToWideChar(CP_ACP, 0, text, length, name.data(), wide);
            }
        }
        GlobalUnlock(medium_.hGlobal);
        return name;
    }

private:
    IDataObject* data_ = nullptr;
    STGMEDIUM medium_{};
    bool held_ = false;
    HRESULT result_ = E_FAIL;
};

// The install folder as the settings store keeps it; "" when it is not there.
std::wstring InstallFolder() {
    HKEY key;
    if (DevRegOpenKeyExW(HKEY_CURRENT_USER, kSuiteSectionKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return L"";
    DWORD size = 0, type = 0;
    std::wstring folder;
    if (RegQueryValueExW(key, kInstallPathValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0 &&
        type == REG_SZ) {
        // One character more than the value, so the text ends even when the value does not.
        folder.assign(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, kInstallPathValue, nullptr, nullptr, reinterpret_cast<BYTE*>(folder.data()),
                             &size) == ERROR_SUCCESS)
            folder.resize(wcslen(folder.c_str()));
        else
            folder.clear();
    }
    RegCloseKey(key);
    return folder;
}

class CContextMenu final : public extension::MenuObject {
public:
    CContextMenu() : MenuObject(g_moduleCount) {}

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT) override {
        if (lastId < firstId) return E_INVALIDARG;
        DroppedFiles files(this);
        if (FAILED(files.Result())) return files.Result();
        wchar_t text[260] = {};
        LoadStringW(g_module, kMenuTextId, text, 260);
        g_commandId = firstId;
        BOOL inserted = InsertMenuW(menu, index, MF_BYPOSITION | MF_STRING, firstId, text);
        return inserted ? 1 : 0;
    }
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* info) override {
        if (!info) return E_POINTER;
        if (!IsInvokeCommandInfoSize(info->cbSize)) return E_INVALIDARG;
        DroppedFiles files(this);
        if (FAILED(files.Result())) return files.Result();
        std::wstring folder = InstallFolder();
        if (folder.empty()) return E_FAIL;
        std::wstring program = folder + kTranslator;
        std::wstring parameters = L"\"" + files.First() + L"\"";
        SHELLEXECUTEINFOW start{};
        start.cbSize = sizeof start;
        // A failed start is told by a beep alone: the desktop's own error box is kept out.
        start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        start.lpFile = program.c_str();
        start.lpParameters = parameters.c_str();
        start.nShow = SW_SHOWNORMAL;
        if (ShellExecuteExW(&start)) {
            if (start.hProcess) CloseHandle(start.hProcess);  // started, not waited for
        } else {
            MessageBeep(0);
        }
        return S_OK;
    }
    STDMETHODIMP GetCommandString(UINT_PTR command, UINT type, UINT*, CHAR* name, UINT size) override {
        switch (type) {
        case GCS_VERBA:
            if (command != g_commandId) return E_FAIL;
            if (name) strncpy(name, "", size);
            return S_OK;
        case GCS_HELPTEXTA:
            if (name && size) name[0] = '\0';
            return S_OK;
        case GCS_VALIDATEA:
            return g_commandId != 0 && command == g_commandId ? S_OK : S_FALSE;
        default:
            return E_NOTIMPL;
        }
    }

    // IObjectWithSite
    STDMETHODIMP SetSite(IUnknown* site) override {
        if (site) site->AddRef();
        if (site_) site_->Release();
        site_ = site;
        return S_OK;
    }
    STDMETHODIMP GetSite(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (!site_) {
            *out = nullptr;
            return E_FAIL;
        }
        return site_->QueryInterface(iid, out);
    }

private:
    ~CContextMenu() override = default;
};

class CContextMenuClassFactory final : public extension::ClassFactoryObject {
public:
    CContextMenuClassFactory() : ClassFactoryObject(&g_moduleCount) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* menu = new (std::nothrow) CContextMenu;
        if (!menu) return E_OUTOFMEMORY;
        return extension::HandOut(static_cast<IContextMenu*>(menu), iid, out);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ~CContextMenuClassFactory() override = default;
};

LONG CreateKey(HKEY root, const std::wstring& path, HKEY* key) {
    return DevRegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key, nullptr);
}

std::wstring ClassKey() { return std::wstring(L"\\") + kClassIdKey + L"\\" + kClassIdText; }
std::wstring HandlerKey(const wchar_t* type) {
    return std::wstring(type) + L"\\" + kFileMenuHandlersKey + L"\\" + kClassIdText;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        g_module = instance;
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!IsEqualCLSID(classId, kClassId)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) CContextMenuClassFactory;
    if (!factory) return E_OUTOFMEMORY;
    return extension::HandOut(factory, iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_moduleCount == 0 ? S_OK : S_FALSE; }

// The class with its library, and the handler for each of the four document types. The library
// is registered by its full path, so the explorer loads this very file and never one found along
// the search path.
extern "C" HRESULT WINAPI DllRegisterServer() {
    HKEY classKey = nullptr, serverKey = nullptr;
    if (CreateKey(HKEY_CLASSES_ROOT, ClassKey(), &classKey) != ERROR_SUCCESS ||
        extension::SetStringValue(classKey, nullptr, kExtensionName) != ERROR_SUCCESS ||
        CreateKey(classKey, kInprocServerKey, &serverKey) != ERROR_SUCCESS) {
        if (classKey) RegCloseKey(classKey);
        ShowError(L"Error !");
        return E_FAIL;
    }
    wchar_t library[MAX_PATH + 1] = {};
    bool named = DevGetModuleFileNameW(g_module, library, MAX_PATH + 1) != 0;
    if (!named || extension::SetStringValue(serverKey, nullptr, library) != ERROR_SUCCESS) {
        RegCloseKey(serverKey);
        RegCloseKey(classKey);
        return E_FAIL;
    }
    LONG threading = extension::SetStringValue(serverKey, L"ThreadingModel", L"Free");
    RegCloseKey(serverKey);
    RegCloseKey(classKey);
    if (threading != ERROR_SUCCESS) {
        ShowError(L"Error !");
        return E_FAIL;
    }
    // Every type is tried; a type whose handler could not be written fails the registration.
    HRESULT result = S_OK;
    for (const wchar_t* type : kFileTypes) {
        HKEY handler = nullptr;
        if (CreateKey(HKEY_CLASSES_ROOT, HandlerKey(type), &handler) != ERROR_SUCCESS ||
            extension::SetStringValue(handler, nullptr, kExtensionName) != ERROR_SUCCESS)
            result = E_FAIL;
        if (handler) RegCloseKey(handler);
    }
    return result;
}

// Removes the library and the four handlers; the class key itself stays.
extern "C" HRESULT WINAPI DllUnregisterServer() {
    std::wstring keys[1 + std::size(kFileTypes)];
    keys[0] = std::wstring(kClassIdKey) + L"\\" + kClassIdText + L"\\" + kInprocServerKey;
    for (size_t i = 0; i < std::size(kFileTypes); ++i) keys[i + 1] = HandlerKey(kFileTypes[i]);
    for (const std::wstring& key : keys) {
        LONG result = DevRegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
        if (result != ERROR_SUCCESS) {
            ShowError(L"Error Unregistering shellpick.dll!");
            return result;  // the registry's own error code
        }
    }
    return S_OK;
}
