// Another program of the device using the settings store by name:
//   setstore_probe write SECTION KEY VALUE   -> 0 when Write succeeded
//   setstore_probe read SECTION KEY EXPECTED -> 0 when Read gave EXPECTED, 1 when it failed, 2 when it differed
// The store's library is loaded from the install folder; 3 when it or an export is missing.
#include <windows.h>

#include "common/paths.h"
#include "device/system.h"
#include "setstore/setstore.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc != 5) return 4;
    HMODULE store = LoadLibraryW(CombinePath(GetInstallPath(), L"setstore.dll"));
    if (!store) return 3;
    auto read = ExportAs<PFNSETTINGSREAD>(GetProcAddress(store, "Read"));
    auto write = ExportAs<PFNSETTINGSWRITE>(GetProcAddress(store, "Write"));
    if (!read || !write) return 3;
    CString file(L"ignored"), section(argv[2]), key(argv[3]), value(argv[4]);
    int result;
    if (lstrcmpW(argv[1], L"write") == 0) {
        result = write(&file, &section, &key, &value) ? 0 : 1;
    } else {
        CString got(L"<untouched>");
        result = !read(&file, &section, &key, &got) ? 1 : got == value ? 0 : 2;
    }
    FreeLibrary(store);
    return result;
}
