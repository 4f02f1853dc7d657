// Scratch files of a test, in a folder of the device's \Temp made for the test program.
#pragma once
#include <windows.h>

#include <string>

#include "classlib/string.h"

namespace testsupport {

// Scratch files: \Temp\<name>-<process>\, removed with its contents at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name) {
        path_ = L"C:\\Temp\\" + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((path_ + L"*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do DeleteFileW((path_ + found.cFileName).c_str());
            while (FindNextFileW(find, &found));
            FindClose(find);
        }
        RemoveDirectoryW(path_.c_str());
    }
    CString Path(const wchar_t* name) const { return CString((path_ + name).c_str()); }
    // Writes the bytes as they stand.
    CString Write(const wchar_t* name, const std::string& bytes) const {
        CString path = Path(name);
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        return path;
    }

private:
    std::wstring path_;
};

}  // namespace testsupport
