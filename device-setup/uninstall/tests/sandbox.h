// What the uninstaller's tests share: a sandbox folder on the device, the suite's keys kept and
// put back, the install folder pointed at the sandbox, and the record of the stand-in extensions.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <sstream>
#include <string>
#include <vector>

#include "uiauto/ui_driver.h"

namespace uninstalltest {

// A file's bytes ("" when it cannot be read).
inline std::string ReadAll(const std::wstring& path) {
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// Device paths ("\Temp\...") are on drive C:, the device's object store.
inline std::wstring Full(const std::wstring& devicePath) { return devicePath[0] == L'\\' ? L"C:" + devicePath : devicePath; }
inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file with a little text, its folders made as needed.
inline void Plant(const std::wstring& path, const std::string& text = "planted") {
    std::wstring folder = Full(path.substr(0, path.find_last_of(L'\\')));
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

inline void RemoveTree(const std::wstring& folder) {
    std::wstring from = Full(folder) + L'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

inline bool KeyExists(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    std::wstring p = path[0] == L'\\' ? path.substr(1) : path;
    if (RegOpenKeyExW(root, p.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}
inline void MakeKey(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}
inline void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}
inline void SetNumber(HKEY root, const std::wstring& key, const wchar_t* name, DWORD value) {
    RegSetKeyValueW(root, key.c_str(), name, REG_DWORD, &value, sizeof value);
}
inline std::wstring ReadText(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t value[512] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"<none>";
    return value;
}

// Keeps a registry tree as it was while the object lives: a copy is put aside and copied back
// when the object goes (also after a run that ended before it could: the copy left behind is
// put back first).
class KeptKey {
public:
    KeptKey(HKEY root, std::wstring path) : root_(root), path_(std::move(path)) {
        aside_ = L"Software\\SuiteTestKept\\" + std::to_wstring(reinterpret_cast<ULONG_PTR>(root)) + L"\\" + path_;
        if (KeyExists(HKEY_CURRENT_USER, aside_)) Restore();
        HKEY source = nullptr;
        existed_ = RegOpenKeyExW(root_, path_.c_str(), 0, KEY_READ, &source) == ERROR_SUCCESS;
        if (existed_) {
            HKEY copy = nullptr;
            RegCreateKeyExW(HKEY_CURRENT_USER, aside_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &copy, nullptr);
            RegCopyTreeW(source, nullptr, copy);
            RegCloseKey(copy);
            RegCloseKey(source);
        }
    }
    ~KeptKey() { Restore(); }
    KeptKey(const KeptKey&) = delete;
    KeptKey& operator=(const KeptKey&) = delete;

private:
    void Restore() {
        RegDeleteTreeW(root_, path_.c_str());
        RegDeleteKeyW(root_, path_.c_str());
        HKEY copy = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, aside_.c_str(), 0, KEY_READ, &copy) == ERROR_SUCCESS) {
            HKEY target = nullptr;
            RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr);
            RegCopyTreeW(copy, nullptr, target);
            RegCloseKey(target);
            RegCloseKey(copy);
            RegDeleteTreeW(HKEY_CURRENT_USER, aside_.c_str());
            RegDeleteKeyW(HKEY_CURRENT_USER, aside_.c_str());
        }
    }
    HKEY root_;
    std::wstring path_, aside_;
    bool existed_ = false;
};

// Every key the uninstaller may change, kept for one test.
struct KeptUninstallKeys {
    KeptKey maker{HKEY_CURRENT_USER, L"Software\\Korvalen"};
    KeptKey handshake{HKEY_CURRENT_USER, L"Software\\UnInstall"};
    KeptKey appInstall{HKEY_LOCAL_MACHINE, L"Security\\AppInstall\\VERDO Mobile 7.0"};
    KeptKey product{HKEY_LOCAL_MACHINE, L"Software\\Apps\\VERDO Mobile 7.0"};
};

// Keeps files as they were while the object lives: copies are put aside and copied back when the
// object goes, and a file that was not there is removed again (copies left behind by a run that
// ended before it could are put back first).
class KeptFiles {
public:
    explicit KeptFiles(std::vector<std::wstring> paths) : paths_(std::move(paths)) {
        CreateDirectoryW(Full(kAside).c_str(), nullptr);
        Restore();
        for (const std::wstring& path : paths_) {
            bool existed = Exists(Full(path));
            existed_.push_back(existed);
            if (existed) CopyFileW(Full(path).c_str(), Aside(path).c_str(), FALSE);
        }
    }
    ~KeptFiles() {
        for (size_t i = 0; i < paths_.size(); ++i)
            if (!existed_[i]) DeleteFileW(Full(paths_[i]).c_str());
        Restore();
    }
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;

private:
    static constexpr const wchar_t* kAside = L"\\Temp\\suite-test-kept";
    std::wstring Aside(const std::wstring& path) const {
        std::wstring name = path;
        for (wchar_t& c : name)
            if (c == L'\\' || c == L':') c = L'_';
        return Full(kAside) + L"\\" + name;
    }
    void Restore() {
        for (const std::wstring& path : paths_) {
            std::wstring aside = Aside(path);
            if (Exists(aside) && CopyFileW(aside.c_str(), Full(path).c_str(), FALSE)) DeleteFileW(aside.c_str());
        }
    }
    std::vector<std::wstring> paths_;
    std::vector<bool> existed_;
};

// The test device keeps some of the suite's files in \Windows, as an installation does (the
// file-explorer extension, which other modules' tests load from there): a removal in a test must
// not take them from those tests.
inline std::vector<std::wstring> DeviceSuiteFiles() {
    return {L"\\Windows\\shellpick.dll", L"\\Windows\\corneret.exe", L"\\Windows\\pverdoservice.exe",
            L"\\Windows\\VERDO Mobile.dll", L"\\Windows\\pverdo.htm"};
}

inline const wchar_t kSuiteRegistryKey[] = L"Software\\Korvalen\\Pocket VERDO";
inline const wchar_t kSettingsKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";

// The install folder the uninstaller reads ("pverdo"/"path") and the suite's "Path".
inline void SetInstallDir(const std::wstring& folder) {
    SetText(HKEY_CURRENT_USER, kSettingsKey, L"path", folder);
    SetText(HKEY_CURRENT_USER, kSuiteRegistryKey, L"Path", folder);
}

// The calls of the stand-in extensions, one "<file> <export>" a line, in order.
class ExtensionLog {
public:
    explicit ExtensionLog(std::wstring path) : path_(std::move(path)) {
        DeleteFileW(path_.c_str());
        SetEnvironmentVariableW(L"UNINSTALL_FIXTURE_LOG", path_.c_str());
    }
    ~ExtensionLog() {
        SetEnvironmentVariableW(L"UNINSTALL_FIXTURE_LOG", nullptr);
        DeleteFileW(path_.c_str());
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::istringstream in(ReadAll(path_));
        for (std::string line; std::getline(in, line);) calls.push_back(line);
        return calls;
    }
    void Clear() { DeleteFileW(path_.c_str()); }

private:
    std::wstring path_;
};

// The test fixtures built beside the test program.
inline std::wstring Fixture(const std::wstring& name) { return uiauto::TestProgramFolder() + L"\\uninstall_fixtures\\" + name; }

inline void CopyFixture(const std::wstring& name, const std::wstring& to) {
    std::wstring folder = Full(to.substr(0, to.find_last_of(L'\\')));
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    CopyFileW(Fixture(name).c_str(), to.c_str(), FALSE);
}

}  // namespace uninstalltest
