// A library with the self-registration exports of a component library, built under the names of
// the suite's extensions and of the maker's mail extension. Each call appends one line, "<its file
// name> <export>", to the file the environment variable UNINSTALL_FIXTURE_LOG names.
#include <windows.h>

namespace {

HINSTANCE g_self = nullptr;

void Record(const char* call) {
    wchar_t log[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"UNINSTALL_FIXTURE_LOG", log, MAX_PATH)) return;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(g_self, path, MAX_PATH);
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    char line[MAX_PATH * 2] = {};
    int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, line, MAX_PATH, nullptr, nullptr) - 1;
    length += wsprintfA(line + length, " %s\n", call);
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) g_self = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
    Record("DllRegisterServer");
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
    Record("DllUnregisterServer");
    return S_OK;
}
