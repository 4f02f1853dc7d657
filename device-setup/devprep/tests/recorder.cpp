// Stands in for the uninstaller: waits until the event named by DEVPREP_RECORDER_GO is set, then
// writes its command line (UTF-8) to the file named by DEVPREP_RECORDER_LOG.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    wchar_t go[MAX_PATH] = {}, log[MAX_PATH] = {};
    GetEnvironmentVariableW(L"DEVPREP_RECORDER_GO", go, MAX_PATH);
    GetEnvironmentVariableW(L"DEVPREP_RECORDER_LOG", log, MAX_PATH);
    if (HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, go)) {
        WaitForSingleObject(event, 30000);
        CloseHandle(event);
    }
    char text[1024] = {};
    int length = WideCharToMultiByte(CP_UTF8, 0, arguments, -1, text, sizeof text, nullptr, nullptr) - 1;
    HANDLE file = CreateFileW(log, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        WriteFile(file, text, static_cast<DWORD>(length > 0 ? length : 0), &written, nullptr);
        CloseHandle(file);
    }
    return 0;
}
