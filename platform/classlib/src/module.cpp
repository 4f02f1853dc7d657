// The module state: which module's resources the library's code uses.
//
// Every module (program or library) links its own copy of this library, so this copy's state
// belongs to the module that linked it: the module holding this very code.
#include "classlib/module.h"

namespace {
HMODULE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}
}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static AFX_MODULE_STATE state{ThisModule(), ThisModule(), {nullptr, nullptr}};
    return &state;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetStaticModuleState()->instance; }
HINSTANCE AfxGetResourceHandle() { return AfxGetStaticModuleState()->resources; }
void AfxSetResourceHandle(HINSTANCE resources) { AfxGetStaticModuleState()->resources = resources; }
