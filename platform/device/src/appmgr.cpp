/*
 * Runs a setup library's uninstall exports in the calling process: both must be found before
 * either is called, and the exit step runs only when the init step answers continue.
 */
#include "device/setup_library.h"

#include "device/system.h"

ProductRemoval DevRemoveProduct(LPCWSTR setupLibrary, LPCWSTR installDir) {
    ProductRemoval removal;
    HMODULE library = LoadLibraryW(setupLibrary);
    if (!library) return removal;
    auto init = ExportAs<UninstallInitFunction>(GetProcAddress(library, "Uninstall_Init"));
    auto exit = ExportAs<UninstallExitFunction>(GetProcAddress(library, "Uninstall_Exit"));
    if (init && exit) {
        removal.loaded = true;
        removal.initResult = init(nullptr, installDir);
        if (removal.initResult == codeUNINSTALL_INIT_CONTINUE) removal.exitResult = exit(nullptr);
    }
    FreeLibrary(library);
    return removal;
}
