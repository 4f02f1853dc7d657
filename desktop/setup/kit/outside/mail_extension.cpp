// "VerdoOutlook5.dll": the maker's mail extension for systems from 5.0, which lies outside the
// suite. The uninstaller's "/add:Reg" and "/del:Reg" call its self-registration there, and a
// library missing from the install folder fails the whole registration, so the kit carries one of
// that name. It registers nothing: the mail client of a 5.0 device gets no translation commands
// from it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }

extern "C" __declspec(dllexport) HRESULT WINAPI DllRegisterServer() { return S_OK; }

extern "C" __declspec(dllexport) HRESULT WINAPI DllUnregisterServer() { return S_OK; }
