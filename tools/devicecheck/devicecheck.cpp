// Prints what a program started in the device finds there: the code page, the current folder,
// the device profile and the suite's install folder with what is installed in it.
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

// Gives empty text for every failure: a missing key or value, a type other than REG_SZ, or text
// that does not fit in MAX_PATH characters with its terminator. A caller can't tell these from a
// value that is empty.
std::wstring ReadString(HKEY root, const wchar_t* key, const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    // The size is in bytes, not characters: 260 wide characters of 2 bytes make 520.
    DWORD size = sizeof value;
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"";
    return value;
}

void Print(const wchar_t* label, const std::wstring& value) {
    std::wstring line = std::wstring(label) + L": " + value + L"\n";
    // The first call only measures. With length -1 the count includes the terminating null, so the
    // buffer has room for it and fputs stops there.
    int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), n, nullptr, nullptr);
    fputs(utf8.c_str(), stdout);
}

}  // namespace

int main() {
    wchar_t dir[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, dir);
    Print(L"system code page", std::to_wstring(GetACP()));
    Print(L"current folder", dir);
    const wchar_t* profile = L"Software\\SuiteDevice\\Profile";
    Print(L"device version", ReadString(HKEY_LOCAL_MACHINE, profile, L"Version"));
    Print(L"screen density", ReadString(HKEY_LOCAL_MACHINE, profile, L"Density"));
    std::wstring install = ReadString(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo", L"path");
    Print(L"install folder", install.empty() ? L"(not installed)" : install);
    // Exit code 1 tells a calling script that the suite is not installed.
    if (install.empty()) return 1;

    std::wstring installed;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((install + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Skipping directories also drops the "." and ".." entries.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                installed += (installed.empty() ? L"" : L", ") + std::wstring(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    Print(L"installed files", installed.empty() ? L"(none yet)" : installed);
    return 0;
}
