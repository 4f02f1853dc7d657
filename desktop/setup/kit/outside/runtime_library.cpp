// A runtime library of the handheld's platform ("MFC80U.DLL", "msvcr80.dll", "atl80.DLL") as the
// kit carries it for devices that lack it: the installation copies these into \Windows after a
// fresh installation of the main files. The suite's programs are built without them, so the
// kit's copies only stand in their place: a library that loads and exports nothing.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
