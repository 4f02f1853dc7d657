// What the tests of the start-up checks and the installation run share: a device of their own
// (cradled beside the suite's test device, paired with the desktop under the name "setupdevice"),
// a kit folder on the desktop that stands for the installer's folder (GetSetupFolder), and a
// recording InstallRunView.
#pragma once
#include <winsock2.h>

#include <gtest/gtest.h>
#include <setup/device.h>
#include <setup/installsteps.h>
#include <setup/widestring.h>
#include <synclink/rapi.h>

#include "link_test.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace setuptest {

// The folder the tests' GetSetupFolder answers (set by KitTest).
extern std::string g_setupFolder;

inline void WriteDesktopFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    if (!content.empty()) WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

inline void RemoveDesktopTree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDesktopTree(folder + "\\" + name);
            else DeleteFileA((folder + "\\" + name).c_str());
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

inline std::wstring W(const std::string& text) { return CWideString(text.c_str()).GetString(); }

inline std::string DeviceText(const std::string& path) {
    std::vector<char> data = linktest::ReadDeviceFile(W(path));
    return std::string(data.begin(), data.end());
}
inline bool DeviceHas(const std::string& path) { return CeGetFileAttributes(W(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
inline void PutDeviceFile(const std::string& path, const std::string& content) {
    HANDLE file = CeCreateFile(W(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    CeWriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CeCloseHandle(file);
}
inline bool DeviceKeyExists(HKEY root, const wchar_t* key) {
    HKEY opened = nullptr;
    if (CeRegOpenKeyEx(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    CeRegCloseKey(opened);
    return true;
}
inline void MakeDeviceKey(HKEY root, const wchar_t* key) {
    HKEY made = nullptr;
    ASSERT_EQ(CeRegCreateKeyEx(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr), 0);
    CeRegCloseKey(made);
}
inline void SetDeviceString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value) {
    HKEY made = nullptr;
    ASSERT_EQ(CeRegCreateKeyEx(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr), 0);
    CeRegSetValueEx(made, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                    static_cast<DWORD>((value.size() + 1) * 2));
    CeRegCloseKey(made);
}
// Sets (or with nullptr removes) a text value of the device profile.
inline void SetProfile(const wchar_t* name, const wchar_t* value) {
    if (value) SetDeviceString(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", name, value);
    else {
        HKEY profile = nullptr;
        if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", 0, KEY_ALL_ACCESS, &profile) == 0) {
            CeRegDeleteValue(profile, name);
            CeRegCloseKey(profile);
        }
    }
}
// A built deliverable, as the desktop sees the build tree.
inline std::string BuiltFile(const char* relative) { return std::string(SETUPTEST_BIN_DIR) + "\\" + relative; }

// Connected to the test's own device, with a kit folder of its own.
class KitTest : public testing::Test {
protected:
    void SetUp() override {
        SetEnvironmentVariableW(L"SUITE_LINK_PAIRING", L"C:\\windows\\setupdevice.pair");
        ASSERT_TRUE(ConnectDevice());
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        kit_ = std::string(temp) + "setupkit_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(kit_.c_str(), nullptr);
        CreateDirectoryA((kit_ + "\\Pocket").c_str(), nullptr);
        platform_ = kit_ + "\\Pocket\\";
        // The kit's setup library: the start-up asks the device's processor through it.
        CopyFileA(BuiltFile("devprep.dll").c_str(), (platform_ + "devprep.dll").c_str(), FALSE);
        g_setupFolder = kit_;
        device_ = "\\Temp\\setuprun_" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override {
        for (const std::string& path : deviceFiles_) CeDeleteFile(W(path).c_str());
        linktest::RemoveDeviceTree(W(device_));
        RemoveDesktopTree(kit_);
        SetProfile(L"Version", L"5.0");  // the device as it was made
        CeRapiUninit();
    }
    // A device file outside the test's folder, deleted when the test ends.
    void Owns(const std::string& devicePath) { deviceFiles_.push_back(devicePath); }
    void KitFile(const std::string& name, const std::string& content) { WriteDesktopFile(platform_ + name, content); }

    std::string kit_, platform_, device_;
    std::vector<std::string> deviceFiles_;
};

// The run's view as the tests see it: every status line and progress call, and a cancel request
// the test can make (also from a status line: `onStatus`).
class RecordingRun : public InstallRunView {
public:
    bool IsCancelled() const override { return cancelled; }
    void ShowStatus(const CStringA& text) override {
        statuses.push_back(text.GetString());
        if (onStatus) onStatus(text.GetString());
    }
    HWND MessageOwner() const override { return nullptr; }
    bool IsLogging() const override { return false; }
    void SetProgressRange(int upper) override { ranges.push_back(upper); }
    void SetProgressPos(int position) override { positions.push_back(position); }

    std::atomic<bool> cancelled{false};
    std::vector<std::string> statuses;
    std::vector<int> ranges, positions;
    std::function<void(const std::string&)> onStatus;
};

// "Копирование файла: " and the other texts in the program's 8-bit code page.
inline std::string Ansi(const wchar_t* text) {
    CWideString wide(text);
    return wide.GetNarrow();
}

}  // namespace setuptest
