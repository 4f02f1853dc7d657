// An extension library of the device's install folder, loaded by a test as a shell program loads
// it, with its four exports; freed again when the object goes. And the reading of a shell
// program's open menu.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "uiauto/menu_reader.h"

namespace extensiontest {

class InstalledExtension {
    HMODULE library_;  // first: the exports below are looked up in it

public:
    using GetClassObjectFunction = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    using PlainFunction = HRESULT(WINAPI*)();

    explicit InstalledExtension(const wchar_t* fileName)
        : library_(LoadLibraryW((std::wstring(L"C:\\Program Files\\VERDO Mobile\\") + fileName).c_str())),
          getClassObject(Export<GetClassObjectFunction>("DllGetClassObject")),
          canUnloadNow(Export<PlainFunction>("DllCanUnloadNow")),
          registerServer(Export<PlainFunction>("DllRegisterServer")),
          unregisterServer(Export<PlainFunction>("DllUnregisterServer")) {}
    ~InstalledExtension() {
        if (library_) FreeLibrary(library_);
    }
    InstalledExtension(const InstalledExtension&) = delete;
    InstalledExtension& operator=(const InstalledExtension&) = delete;

    // Loaded, with every export.
    bool Complete() const { return library_ && getClassObject && canUnloadNow && registerServer && unregisterServer; }

    const GetClassObjectFunction getClassObject;
    const PlainFunction canUnloadNow, registerServer, unregisterServer;

private:
    template <typename F>
    F Export(const char* name) const {
        return library_ ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library_, name))) : nullptr;
    }
};

// Registers the installed extension as an installation does; whether it reported success.
inline bool RegisterInstalled(const wchar_t* fileName) {
    InstalledExtension extension(fileName);
    return extension.Complete() && extension.registerServer() == S_OK;
}

// The items of an open popup menu as (identifier, text) pairs; a separator is (0, "").
using MenuItems = std::vector<std::pair<UINT, std::wstring>>;
inline MenuItems ReadOpenMenu(HWND popup) {
    std::vector<uiauto::MenuItem> items;
    MenuItems listed;
    if (!popup || !uiauto::ReadPopupMenu(popup, items)) return listed;
    for (const auto& item : items) listed.emplace_back(item.id, item.text);
    return listed;
}

}  // namespace extensiontest
