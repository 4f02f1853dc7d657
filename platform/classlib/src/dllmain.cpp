// The entry of a library linked with this library: its application object, if it has one,
// starts when the library loads and ends when it unloads. The linker takes it from the library
// only when the library defines no DllMain of its own.
#include "classlib/app.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    CWinApp* app = AfxGetApp();
    if (!app) return TRUE;
    if (reason == DLL_PROCESS_ATTACH) {
        app->Attach(instance, GetCommandLine(), SW_SHOWNORMAL, true);
        return app->InitInstance();
    }
    if (reason == DLL_PROCESS_DETACH) app->ExitInstance();
    return TRUE;
}
