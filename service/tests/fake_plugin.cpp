// A host plug-in as the service sees it, steered and watched through files beside the library:
//   NAME.find    the host window class and title it reports (two lines; a missing file: "", "")
//   NAME.answer  what Integrate answers ("1" or "0"; a missing file: 1)
//   NAME.log     one line per Integrate call: the window offered
//   NAME.detached  written by DeIntegrate
// (NAME: the library's base name, so copies of it under several names are told apart.)
#include <windows.h>

#include <fstream>
#include <string>

#include "classlib/string.h"

namespace {

HMODULE g_self = nullptr;

std::wstring Beside(const wchar_t* extension) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(g_self, path, MAX_PATH);
    std::wstring file = path;
    return file.substr(0, file.rfind(L'.')) + extension;
}

std::string ReadFile(const wchar_t* extension) {
    std::ifstream in(Beside(extension).c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CString Wide(const std::string& utf8) {
    wchar_t buffer[256] = {};
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, buffer, 256);
    return CString(buffer);
}

}  // namespace

extern "C" __declspec(dllexport) int GetFindData(CString* windowClass, CString* windowTitle) {
    std::string find = ReadFile(L".find");
    size_t line = find.find('\n');
    *windowClass = Wide(find.substr(0, line));
    *windowTitle = line == std::string::npos ? CString() : Wide(find.substr(line + 1));
    return 1;
}

extern "C" __declspec(dllexport) int Integrate(HWND host) {
    std::ofstream(Beside(L".log").c_str(), std::ios::app) << reinterpret_cast<uintptr_t>(host) << "\n";
    std::string answer = ReadFile(L".answer");
    return answer.empty() || answer[0] != '0' ? 1 : 0;
}

extern "C" __declspec(dllexport) int DeIntegrate() {
    std::ofstream(Beside(L".detached").c_str()) << "1";
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_self = instance;
    return TRUE;
}
