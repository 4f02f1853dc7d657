// Tests of the clients run against an install folder of their own: "pverdo"/"path" points to a
// fresh folder below \Temp for the test and is put back afterwards (ctest lock registry.suite).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/paths.h"
#include "common/registry.h"
#include "uiauto/ui_driver.h"

class TemporaryInstall : public testing::Test {
protected:
    static constexpr const wchar_t* kSection = L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";
    void SetUp() override {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, kSection, TRUE);
        savedPath = key.ReadString(L"path", nullptr);
        savedDirection = key.ReadString(L"direction", L"\x1");
        savedThematic = key.ReadString(L"thematic", L"\x1");
        // Process ids come back soon under Wine: the tick count keeps the folder new.
        folder = L"\\Temp\\install-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
        CreateDirectoryW(folder.c_str(), nullptr);
        key.WriteString(L"path", folder.c_str());
    }
    void TearDown() override {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, kSection, TRUE);
        key.WriteString(L"path", savedPath);
        Restore(key, L"direction", savedDirection);
        Restore(key, L"thematic", savedThematic);
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            while (FindNextFileW(h, &found));
            FindClose(h);
        }
        RemoveDirectoryW(folder.c_str());
    }
    static void Restore(CRegistry& key, LPCWSTR name, const CString& value) {
        if (value == CString(L"\x1")) key.DeleteValue(name);
        else key.WriteString(name, value);
    }
    // Puts a fixture program or library built with the tests into the install folder.
    void Install(const wchar_t* fixture, const wchar_t* asName) {
        std::wstring from = uiauto::TestProgramFolder() + L"\\" + fixture;
        ASSERT_TRUE(CopyFileW(from.c_str(), (folder + L"\\" + asName).c_str(), FALSE)) << uiauto::Narrow(from);
    }
    void Store(LPCWSTR name, LPCWSTR value) {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, kSection, TRUE);
        if (value) key.WriteString(name, value);
        else key.DeleteValue(name);
    }
    std::wstring folder;
    CString savedPath, savedDirection, savedThematic;
};
