#include "gatewaytest/device.h"

#include <cwchar>
#include <vector>

namespace gatewaytest {
namespace {

std::wstring Key(const std::wstring& below) { return std::wstring(kSuiteKey) + L"\\" + below; }

void SetString(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    // The size is in bytes and includes the terminating null: "ER" is stored as (2 + 1) * 2 = 6
    // bytes. A null name writes the key's default value, which Add uses for subject names.
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}
void SetNumber(const std::wstring& key, const wchar_t* name, DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof(value));
}
// The && chain opens the target only once the source is open, so a missing source leaves no empty
// target key behind. The copy merges into what the target already holds, hence callers delete the
// target first when they need an exact copy.
bool CopyTree(const std::wstring& from, const std::wstring& to) {
    HKEY source = nullptr, target = nullptr;
    bool ok = RegOpenKeyExW(HKEY_CURRENT_USER, from.c_str(), 0, KEY_READ, &source) == ERROR_SUCCESS &&
              RegCreateKeyExW(HKEY_CURRENT_USER, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) ==
                  ERROR_SUCCESS &&
              RegCopyTreeW(source, nullptr, target) == ERROR_SUCCESS;
    if (source) RegCloseKey(source);
    if (target) RegCloseKey(target);
    return ok;
}
// Copies keep the time of their source: a file with the same size and time is a copy already.
bool SameFile(const std::wstring& a, const std::wstring& b) {
    WIN32_FILE_ATTRIBUTE_DATA da, db;
    // A file missing on either side gives false, so the first copy into a new folder goes ahead.
    return GetFileAttributesExW(a.c_str(), GetFileExInfoStandard, &da) &&
           GetFileAttributesExW(b.c_str(), GetFileExInfoStandard, &db) && da.nFileSizeLow == db.nFileSizeLow &&
           CompareFileTime(&da.ftLastWriteTime, &db.ftLastWriteTime) == 0;
}
// The + 1 keeps the separator, so a file name can be appended directly: "C:\t\a.exe" gives
// "C:\t\".
std::wstring OwnFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

const wchar_t kBackups[] = L"Software\\SuiteTests";
// The decimal process id follows the prefix; RestoreAfterKilledTests parses it back out of the key
// name.
const wchar_t kBackupPrefix[] = L"gateway-backup-";

// Puts back the suite key's "Path" and "Directions" kept in `backup`, and removes the backup.
void RestoreFrom(const std::wstring& backup) {
    // Deleted before copying, because the copy would otherwise leave the test's own directions
    // among the restored ones.
    RegDeleteTreeW(HKEY_CURRENT_USER, Key(L"Directions").c_str());
    CopyTree(backup + L"\\Directions", Key(L"Directions"));
    wchar_t path[1024];
    DWORD size = sizeof(path);
    // A backup without "Path" means the suite had no install path when it was taken, so the value
    // is removed rather than left pointing at the test folder.
    if (RegGetValueW(HKEY_CURRENT_USER, backup.c_str(), L"Path", RRF_RT_REG_SZ, nullptr, path, &size) == ERROR_SUCCESS)
        SetString(kSuiteKey, engine::kInstallPathValue, path);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kSuiteKey, engine::kInstallPathValue);
    // Last, so that a process killed halfway through restoring still leaves its backup for the
    // next run.
    RegDeleteTreeW(HKEY_CURRENT_USER, backup.c_str());
}

bool ProcessAlive(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so the exit
    // code has to be checked too.
    bool alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
}

// A test program that was killed (a timeout) left the device as its test had it: put it back.
void RestoreAfterKilledTests() {
    HKEY backups = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kBackups, 0, KEY_READ, &backups) != ERROR_SUCCESS) return;
    // The names are collected first and restored after the loop: RestoreFrom deletes subkeys of
    // the key being enumerated, which would shift the indexes.
    std::vector<std::wstring> stale;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // Reset in each round, because the call overwrites it with the length of the name it
        // returned.
        DWORD length = 256;
        if (RegEnumKeyExW(backups, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        std::wstring key(name);
        // "gateway-backup-1234" yields 1234. The backup of a live process is skipped, since its
        // test is still using the registry.
        if (key.rfind(kBackupPrefix, 0) == 0 && !ProcessAlive(std::wcstoul(key.c_str() + wcslen(kBackupPrefix), nullptr, 10)))
            stale.push_back(std::wstring(kBackups) + L"\\" + key);
    }
    RegCloseKey(backups);
    for (const std::wstring& backup : stale) RestoreFrom(backup);
}

}  // namespace

// The folder and the backup key depend only on the process id, so one process may have just one
// device alive at a time; a second would replace the first one's backup with test settings.
GatewayDevice::GatewayDevice()
    : folder_(L"\\Temp\\gateway-" + std::to_wstring(GetCurrentProcessId()) + L"\\"),
      backup_(std::wstring(kBackups) + L"\\" + kBackupPrefix + std::to_wstring(GetCurrentProcessId())),
      fake_(OwnFolder() + L"gateway_fake_components.dll") {
    ClearFakeLog();
    // Must precede the backup below, which would otherwise save a killed test's settings as if
    // they were the real ones.
    RestoreAfterKilledTests();
    // The backup: the suite key's "Path" as a value, its "Directions" as a subkey.
    RegDeleteTreeW(HKEY_CURRENT_USER, backup_.c_str());
    HKEY key = nullptr;
    // Created even if there is nothing to save, so that a backup key marks this process's changes
    // in every case.
    RegCreateKeyExW(HKEY_CURRENT_USER, backup_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (key) RegCloseKey(key);
    wchar_t path[1024];
    DWORD size = sizeof(path);
    if (RegGetValueW(HKEY_CURRENT_USER, kSuiteKey, engine::kInstallPathValue, RRF_RT_REG_SZ, nullptr, path, &size) == ERROR_SUCCESS)
        SetString(backup_, L"Path", path);
    CopyTree(Key(L"Directions"), backup_ + L"\\Directions");
    // Starts the test with an empty direction list; the key itself is made again just below.
    RegDeleteTreeW(HKEY_CURRENT_USER, Key(L"Directions").c_str());
    RegCreateKeyExW(HKEY_CURRENT_USER, Key(L"Directions").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (key) RegCloseKey(key);

    CreateDirectoryW(L"\\Temp", nullptr);
    CreateDirectoryW(folder_.c_str(), nullptr);
    for (const wchar_t* name : {L"tovrin.dll", L"vrdoldb.dll", L"glottacore.dll"}) CopyFake(folder_ + name);
    // The product catalogue is the installed one.
    for (const wchar_t* name : {L"vrdopro.dll", L"vrdopro.dat"}) CopyInstalled(name);
    HANDLE data = CreateFileW((folder_ + L"tovrin.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(data);
    // After the CopyInstalled calls, which take their files from GetInstallPath. The value is
    // stored without the closing backslash of folder_.
    SetString(kSuiteKey, engine::kInstallPathValue, folder_.substr(0, folder_.size() - 1));
}

GatewayDevice::~GatewayDevice() {
    // The files stay while the process holds the libraries; the next run of the test replaces them.
    RestoreFrom(backup_);
}

// An identical copy is kept, because a library the process still has loaded cannot be overwritten.
// ASSERT_TRUE returns from this function alone, so after a failed copy the caller carries on.
void GatewayDevice::CopyFake(const std::wstring& to) {
    if (SameFile(fake_, to)) return;
    ASSERT_TRUE(CopyFileW(fake_.c_str(), to.c_str(), FALSE))
        << "cannot place the stand-in components at " << std::string(to.begin(), to.end());
}

void GatewayDevice::Add(const Direction& d) {
    const std::wstring key = Key(L"Directions\\" + d.key);
    HKEY created = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr);
    RegCloseKey(created);
    SetNumber(key, L"DirID", d.dirId);
    // Without a prefix the value is absent, not empty, and no engine library is placed.
    if (!d.prefix.empty()) SetString(key, L"Prefix", d.prefix);
    SetString(key, L"Name", L"");
    SetNumber(key, L"Trans3", d.trans3);
    // Key "x" with prefix "RE" gets engines-x\RENOVTA32.DLL when withPath is set, and
    // RE\RENOVTA32.DLL otherwise.
    std::wstring engineFolder = folder_ + (d.withPath ? L"engines-" + d.key : d.prefix);
    if (d.withPath) SetString(key, L"Path", engineFolder);
    CreateDirectoryW(engineFolder.c_str(), nullptr);
    const std::wstring library = engineFolder + L"\\" + d.prefix + L"NOVTA32.DLL";
    if (!d.prefix.empty()) CopyFake(library);
    for (const Subject& s : d.subjects) {
        const std::wstring subjectKey = key + L"\\Templates\\" + s.key;
        RegCreateKeyExW(HKEY_CURRENT_USER, subjectKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr);
        RegCloseKey(created);
        if (!s.name.empty()) SetString(subjectKey, nullptr, s.name);
        // Templates become values named "0", "1" and so on, in the order given.
        for (size_t i = 0; i < s.templates.size(); ++i)
            SetString(subjectKey, std::to_wstring(i).c_str(), s.templates[i]);
    }
}

// Only useful before the constructor changes the install path. The result is ignored, so a file
// the installation lacks is simply absent from the test folder.
void GatewayDevice::CopyInstalled(const std::wstring& file) {
    const std::wstring from = std::wstring(CombinePath(GetInstallPath(), file.c_str()).GetString());
    CopyFileW(from.c_str(), (folder_ + file).c_str(), FALSE);
}

void GatewayDevice::Remove(const std::wstring& file) { DeleteFileW((folder_ + file).c_str()); }

// Removes the key itself too; a later Add creates it again along with the direction's own key.
void GatewayDevice::RemoveDirections() { RegDeleteTreeW(HKEY_CURRENT_USER, Key(L"Directions").c_str()); }

}  // namespace gatewaytest
