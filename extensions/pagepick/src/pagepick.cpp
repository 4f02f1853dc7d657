// pagepick.dll: the browser's document-menu extension: its class factory, its menu object and
// its registration.
#include <windows.h>
#include <ocidl.h>
#include <shlobj.h>

#include <cwchar>
#include <new>
#include <string>

#include "common/settings_access.h"
#include "common/paths.h"
#include "common/starters.h"
#include "device/registry.h"
#include "device/shell_extensions.h"
#include "device/system.h"
#include "extension/menu_object.h"
#include "module.h"
#include "pagepick/pagepick.h"
#include "resource.h"

using namespace pagepick;

HMODULE g_module = nullptr;
LONG g_moduleCount = 0;

namespace {

constexpr wchar_t kExtensionName[] = L"Pocket VERDO Extension";

// The switch, read afresh at every request: "enabled" of section "pagepick"; missing or empty is 0.
int IsExtensionEnabled() {
    CSettingsAccess settings(CombinePath(GetInstallPath(), L"pverdo.ini"));
    return static_cast<int>(_wtol(settings.GetValue(kSection, kEnabledKey)));
}

class CPageMenu final : public extension::MenuObject {
public:
    CPageMenu() : MenuObject(g_moduleCount) {}

    // From index on, the menu shows "Настройка перевода", "Перевести" and a separator; nothing
    // on systems up to 4.20.
    STDMETHODIMP QueryContextMenu(HMENU menu, UINT index, UINT, UINT, UINT) override {
        if (static_cast<double>(GetOSVersionNumber()) <= 4.2) return 0;
        wchar_t text[256];
        InsertMenuW(menu, index, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        LoadStringW(g_module, IDS_TRANSLATE_ITEM, text, 256);
        InsertMenuW(menu, index, MF_BYPOSITION | MF_STRING, kCommandTranslate, text);
        LoadStringW(g_module, IDS_SETTINGS_ITEM, text, 256);
        InsertMenuW(menu, index, MF_BYPOSITION | MF_STRING, kCommandSettings, text);
        return 0;
    }
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* info) override {
        if (!info) return E_POINTER;
        return IsInvokeCommandInfoSize(info->cbSize) ? S_OK : E_INVALIDARG;
    }
    // The browser asks for a command's string when the command is chosen: this runs it.
    STDMETHODIMP GetCommandString(UINT_PTR command, UINT, UINT*, CHAR*, UINT) override {
        if (command == kCommandTranslate) StartTranslateSelection();
        else if (command == kCommandSettings) RunTunedesk();
        return S_OK;
    }

    STDMETHODIMP SetSite(IUnknown*) override { return S_OK; }
    STDMETHODIMP GetSite(REFIID, void** out) override {
        if (out) *out = nullptr;
        return E_FAIL;
    }

private:
    ~CPageMenu() override = default;  // the browser's site is never kept
};

// Its objects count in the library's count, not the factory itself.
class CPageMenuClassFactory final : public extension::ClassFactoryObject {
public:
    CPageMenuClassFactory() : ClassFactoryObject(nullptr) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_INVALIDARG;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* menu = new (std::nothrow) CPageMenu;
        if (!menu) return E_OUTOFMEMORY;
        return extension::HandOut(static_cast<IContextMenu*>(menu), iid, out);
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock) InterlockedIncrement(&g_moduleCount);
        else InterlockedDecrement(&g_moduleCount);
        return S_OK;
    }

private:
    ~CPageMenuClassFactory() override = default;
};

// Creates the key and sets its default value; the key stays open in *key when it was made.
bool MakeKey(HKEY root, const std::wstring& path, const wchar_t* value, HKEY* key) {
    *key = nullptr;
    if (DevRegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key, nullptr) != ERROR_SUCCESS) {
        *key = nullptr;
        return false;
    }
    return !value || extension::SetStringValue(*key, nullptr, value) == ERROR_SUCCESS;
}

std::wstring ClassKey() { return std::wstring(kClassIdKey) + L"\\" + kClassIdText; }
std::wstring DocumentMenuKey() { return std::wstring(kBrowserDocumentMenuKey) + L"\\" + kClassIdText; }

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
    if (!IsExtensionEnabled()) {
        if (out) *out = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!IsEqualCLSID(classId, kClassId)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) CPageMenuClassFactory;
    if (!factory) return E_OUTOFMEMORY;
    // The caller's reference is the factory's only one, so its Release ends the factory.
    return extension::HandOut(factory, iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_moduleCount == 0 ? S_OK : S_FALSE; }

// The class with its library (by full path), its ProgID, and the browser's document menu.
// The first create or write that fails ends it with E_FAIL.
extern "C" HRESULT WINAPI DllRegisterServer() {
    HKEY classKey = nullptr, serverKey = nullptr, progIdKey = nullptr, menuKey = nullptr;
    bool done = MakeKey(HKEY_CLASSES_ROOT, L"\\" + ClassKey(), kExtensionName, &classKey) &&
                MakeKey(classKey, kInprocServerKey, nullptr, &serverKey);
    if (done) {
        wchar_t library[261] = {};
        // Without its own path the library is registered without one, and the rest goes on.
        if (DevGetModuleFileNameW(g_module, library, 261)) done = extension::SetStringValue(serverKey, nullptr, library) == ERROR_SUCCESS;
    }
    done = done && MakeKey(classKey, L"ProgID", kProgId, &progIdKey);
    for (HKEY key : {progIdKey, serverKey, classKey})
        if (key) RegCloseKey(key);
    done = done && MakeKey(HKEY_LOCAL_MACHINE, DocumentMenuKey(), kExtensionName, &menuKey);
    if (menuKey) RegCloseKey(menuKey);
    return done ? S_OK : E_FAIL;
}

// Removes the library, the ProgID and the document-menu entry; the class key itself stays. The
// first deletion that fails ends it with the registry's error code.
extern "C" HRESULT WINAPI DllUnregisterServer() {
    const std::pair<HKEY, std::wstring> keys[] = {
        {HKEY_CLASSES_ROOT, ClassKey() + L"\\" + kInprocServerKey},
        {HKEY_CLASSES_ROOT, ClassKey() + L"\\ProgID"},
        {HKEY_LOCAL_MACHINE, DocumentMenuKey()},
    };
    for (const auto& [root, path] : keys) {
        LONG result = DevRegDeleteKeyW(root, path.c_str());
        if (result != ERROR_SUCCESS) return result;
    }
    return S_OK;
}
