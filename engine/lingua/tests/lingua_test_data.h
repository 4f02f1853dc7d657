// Where the tests find the compiled data (the directions' folders in the device's install folder)
// and where they write their own small files.
#pragma once
#include <windows.h>

#include <string>

inline std::wstring DirectionFolder(const std::wstring& prefix) {
    return L"C:\\Program Files\\VERDO Mobile\\" + prefix;
}

// A file of this test program's own in the temporary folder (the process id keeps programs that
// run at once apart).
inline std::wstring TempPath(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + L"lingua-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}
