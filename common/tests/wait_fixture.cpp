// Stands in for a program the starters run: waits a moment, then leaves a marker file
// ("\Temp\started-<its file name>.txt") and ends.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    Sleep(700);
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* name = wcsrchr(path, L'\\');
    wchar_t marker[MAX_PATH];
    wsprintfW(marker, L"\\Temp\\started-%s.txt", name ? name + 1 : path);
    HANDLE f = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    return 0;
}
