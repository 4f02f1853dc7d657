// A program that records how it was started: the arguments of its command line (what follows
// the program's name), as UTF-16 into "<its own path>.txt", closed by one "\n" byte once complete.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    std::wstring line = GetCommandLineW();
    size_t end = line[0] == L'"' ? line.find(L'"', 1) + 1 : line.find(L' ');
    std::wstring arguments = end >= line.size() ? L"" : line.substr(end);
    arguments.erase(0, arguments.find_first_not_of(L' '));
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::string bytes(reinterpret_cast<const char*>(arguments.data()), arguments.size() * sizeof(wchar_t));
    bytes += '\n';
    HANDLE file = CreateFileW((std::wstring(self) + L".txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
