// A library that exports nothing: a component library without its self-registration, and a
// module for a process to hold.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
