// How the device's shell programs (the browser and the file explorer imitations) offer the
// context-menu extensions registered for a menu (device/shell_extensions.h says where): each
// extension's library is loaded for one showing of the menu, its menu object made through its
// class factory and given the menu to fill, and afterwards released. A library is freed only
// when it says it can be (DllCanUnloadNow); until then it stays loaded and the program asks it
// again from time to time (FreeUnusedExtensions).
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace hosts::menuext {

// The class ids registered as subkeys ("{...}") of the key; names that are no class id are passed by.
std::vector<CLSID> RegisteredExtensions(HKEY root, const wchar_t* key);

// The library registered for a class id (HKEY_CLASSES_ROOT "CLSID\{id}\InprocServer32"), as a
// path to load: a bare file name is taken from \Windows, as the device's shell does; "" when none
// is registered.
std::wstring ExtensionLibrary(const CLSID& classId);

// One extension's menu object for one showing of a menu.
class ExtensionMenu {
public:
    ExtensionMenu() = default;
    ~ExtensionMenu();  // releases the object, then the library as FreeUnusedExtensions does
    ExtensionMenu(const ExtensionMenu&) = delete;
    ExtensionMenu& operator=(const ExtensionMenu&) = delete;

    // Loads the library and makes the menu object; the result of the first failing step
    // (CLASS_E_CLASSNOTAVAILABLE: the extension hands out no object, and offers no items).
    HRESULT Load(const CLSID& classId);
    // Gives the object its site (IObjectWithSite), when it has that face.
    void SetSite(IUnknown* site);
    // Runs the object's command `offset` (counted from the first id its menu was given) for the
    // window `owner`, shown normally.
    HRESULT InvokeCommand(HWND owner, UINT offset);
    IContextMenu* Menu() const { return menu_; }

private:
    HMODULE library_ = nullptr;
    IContextMenu* menu_ = nullptr;
};

// The chosen files as the file explorer hands them to its extensions: an object that answers
// IID_IDataObject with their CF_HDROP data (DROPFILES, wide names). Made with one reference.
IDataObject* MakeFileSelection(const std::vector<std::wstring>& paths);

// Frees every library given up whose DllCanUnloadNow says S_OK; the others are asked again at
// the next call.
void FreeUnusedExtensions();

}  // namespace hosts::menuext
