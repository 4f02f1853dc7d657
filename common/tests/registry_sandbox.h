// A registry key of the running test program's own below HKEY_CURRENT_USER, removed when the
// test ends, so registry tests neither see nor leave anything of another test's.
#pragma once
#include <windows.h>

#include <string>

class RegistrySandbox {
public:
    RegistrySandbox() : path_(L"\\Software\\SuiteTests\\common-" + std::to_wstring(GetCurrentProcessId())) {
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str() + 1);
    }
    ~RegistrySandbox() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str() + 1); }
    const wchar_t* Path() const { return path_.c_str(); }            // with the device's leading "\"
    std::wstring Sub(const std::wstring& name) const { return path_ + L"\\" + name; }
    bool Exists(const std::wstring& path) const {
        HKEY key = nullptr;
        LONG r = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str() + (path[0] == L'\\'), 0, KEY_READ, &key);
        if (key) RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }
    void SetRaw(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD bytes) const {
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str() + (key[0] == L'\\'), name, type, data, bytes);
    }

private:
    std::wstring path_;
};
