// What the tests of the link and of its users share: files beside the test program, a scoped
// environment variable (SUITE_LINK_PAIRING points the desktop at another pairing for one test),
// and the device's files read and removed through the link.
#pragma once
#include <windows.h>

#include <synclink/rapi.h>

#include <string>
#include <vector>

namespace linktest {

inline std::wstring BesideTestProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        wchar_t old[MAX_PATH];
        had_ = GetEnvironmentVariableW(name, old, MAX_PATH) > 0;
        if (had_) old_ = old;
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::wstring name_, old_;
    bool had_ = false;
};

// A pairing file of the test's own (deleted with the object).
class ScopedPairingFile {
public:
    ScopedPairingFile(const char* text) {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path_ = std::wstring(folder) + L"pairing_" + std::to_wstring(GetCurrentProcessId()) + L".pair";
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
        CloseHandle(file);
    }
    ~ScopedPairingFile() { DeleteFileW(path_.c_str()); }
    ScopedPairingFile(const ScopedPairingFile&) = delete;
    ScopedPairingFile& operator=(const ScopedPairingFile&) = delete;
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

// A device folder with everything in it.
inline void RemoveDeviceTree(const std::wstring& folder) {
    DWORD count = 0;
    LPCE_FIND_DATA entries = nullptr;
    if (CeFindAllFiles((folder + L"\\*").c_str(), FAF_ATTRIBUTES | FAF_NAME, &count, &entries)) {
        for (DWORD i = 0; i < count; ++i) {
            std::wstring path = folder + L"\\" + entries[i].cFileName;
            if (entries[i].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDeviceTree(path);
            else CeDeleteFile(path.c_str());
        }
        CeRapiFreeBuffer(entries);
    }
    CeRemoveDirectory(folder.c_str());
}

// A device file's bytes, as the device holds them (empty when it cannot be read).
inline std::vector<char> ReadDeviceFile(const std::wstring& path) {
    std::vector<char> data;
    HANDLE file = CeCreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return data;
    std::vector<char> buffer(70000);
    DWORD read = 0;
    while (CeReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read > 0)
        data.insert(data.end(), buffer.data(), buffer.data() + read);
    CeCloseHandle(file);
    return data;
}

}  // namespace linktest
