// Started from a folder of the device: writes what GetInstallPath gives (UTF-16) to the file
// named on its command line.
#include <windows.h>

#include "common/paths.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    CString path = GetInstallPath();
    HANDLE out = CreateFileW(commandLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    WriteFile(out, static_cast<LPCWSTR>(path), path.GetLength() * sizeof(wchar_t), &written, nullptr);
    CloseHandle(out);
    return 0;
}
