// The install folder and the system version: both read what every program of the device shares
// (setting "pverdo"/"path", the device profile), so these tests hold those locks and put back
// what they change.
#include <gtest/gtest.h>

#include <fstream>

#include "common/paths.h"
#include "common/registry.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

namespace {

const wchar_t kSection[] = L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";

// Keeps the stored install folder over a test that overwrites or deletes it. Whether the value
// existed is kept apart from its text, so that an absent value is deleted again instead of coming
// back as an empty one.
class InstallPath : public testing::Test {
protected:
    void SetUp() override {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, kSection, TRUE);
        hadPath = key.ValueExists(L"path");
        // With a null default a missing value and an empty one both read as "", which is why
        // hadPath is needed.
        saved = key.ReadString(L"path", nullptr);
    }
    void TearDown() override {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, kSection, TRUE);
        if (hadPath) key.WriteString(L"path", saved);
        else key.DeleteValue(L"path");
    }
    static CString Stored() {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, kSection, FALSE);
        // The marker tells a missing value from an empty one in a failure message.
        return key.ReadString(L"path", L"<missing>");
    }
    // Null deletes the value, while L"" stores an empty string; the tests need both states.
    static void Store(const wchar_t* value) {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, kSection, TRUE);
        if (value) key.WriteString(L"path", value);
        else key.DeleteValue(L"path");
    }
    // Runs the probe as "\Program Files\X\p.exe" and returns what GetInstallPath gave it.
    static std::wstring RunProbeFromDeviceFolder() {
        CreateDirectoryW(L"\\Program Files\\X", nullptr);
        std::wstring probe = uiauto::TestProgramFolder() + L"\\install_path_probe.exe";
        // The probe is copied because the folder a program runs from is what GetInstallPath falls
        // back to; run from the test folder it would report that one.
        EXPECT_TRUE(CopyFileW(probe.c_str(), L"\\Program Files\\X\\p.exe", FALSE));
        // Output left by an earlier run would otherwise be taken for this probe's answer.
        DeleteFileW(L"\\Temp\\install-path.txt");
        uiauto::DeviceProcess p(L"C:\\Program Files\\X\\p.exe", L"\\Temp\\install-path.txt");
        EXPECT_EQ(p.WaitForExit(), 0u);
        std::wifstream in;
        HANDLE f = CreateFileW(L"\\Temp\\install-path.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return L"<no output>";
        wchar_t text[MAX_PATH] = {};
        DWORD got = 0;
        // One character less than the buffer is read, so the zeroed last element still ends the
        // text.
        ReadFile(f, text, sizeof text - sizeof(wchar_t), &got, nullptr);
        CloseHandle(f);
        return text;
    }
    bool hadPath = false;
    CString saved;
};

TEST_F(InstallPath, WithoutAStoredFolderTheProgramsOwnFolderIsTakenAndStored) {
    // A null, a root and an empty value all count as no stored folder. The cast gives the list one
    // element type; a bare nullptr next to the literals would not compile.
    for (const wchar_t* stored : {static_cast<const wchar_t*>(nullptr), L"\\", L""}) {
        // Needed in each pass, since the probe run of the pass before has stored its own folder.
        Store(stored);
        EXPECT_EQ(RunProbeFromDeviceFolder(), L"\\Program Files\\X");
        EXPECT_EQ(Stored(), CString(L"\\Program Files\\X"));
    }
    // Once stored, the value is read back as it stands.
    Store(L"\\Storage Card\\VERDO\\");
    // The stored folder wins over the probe's own, and its trailing backslash is kept.
    EXPECT_EQ(RunProbeFromDeviceFolder(), L"\\Storage Card\\VERDO\\");
    EXPECT_EQ(GetInstallPath(), CString(L"\\Storage Card\\VERDO\\"));
}

TEST_F(InstallPath, AProgramInTheRootLoadsNoSuiteLibraryAlongTheSearchPath) {
    // The installed libraries are on the probe's search path: only a load by bare name would
    // find them. Without an install folder every client reports its library missing instead.
    Store(nullptr);
    std::wstring probe = uiauto::TestProgramFolder() + L"\\root_clients_probe.exe";
    const wchar_t* copy = L"\\root-clients-probe.exe";
    ASSERT_TRUE(CopyFileW(probe.c_str(), copy, FALSE));
    DeleteFileW(L"\\Temp\\root-clients.txt");
    {
        uiauto::DeviceProcess p(L"C:\\root-clients-probe.exe", L"C:\\Program Files\\VERDO Mobile");
        EXPECT_EQ(p.WaitForExit(), 0u);
    }
    // The process object is gone by now, so the copy in the root is no longer in use and can be
    // deleted.
    DeleteFileW(copy);
    std::wstring report(256, L'\0');
    HANDLE f = CreateFileW(L"\\Temp\\root-clients.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD got = 0;
    ReadFile(f, report.data(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &got, nullptr);
    CloseHandle(f);
    // The read adds no terminator, so the length comes from the byte count: the 50 characters
    // expected below are 100 bytes, and 100 / 2 gives 50.
    report.resize(got / sizeof(wchar_t));
    // An empty install field and a 0 for each client: no folder was found and no library was
    // loaded.
    EXPECT_EQ(uiauto::Narrow(report), "install=|lingate=0|setstore=0|notelift=0|message=0");
}

// Keeps the version in the device profile over a test that replaces it. The profile is
// machine-wide, so other programs see the replaced version until TearDown.
class SystemVersion : public testing::Test {
protected:
    void SetUp() override { saved = Profile(); }
    void TearDown() override { SetProfile(saved.c_str()); }
    static std::wstring Profile() {
        wchar_t value[32] = {};
        DWORD size = sizeof value;
        RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", L"Version", RRF_RT_REG_SZ, nullptr, value,
                     &size);
        // If the query fails the buffer stays zeroed and the result is an empty string.
        return value;
    }
    static void SetProfile(const wchar_t* version) {
        // The size is in bytes and includes the terminator: "5.0" is 4 characters, so 8 bytes.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", L"Version", REG_SZ, version,
                        static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
    }
    std::wstring saved;
};

TEST_F(SystemVersion, ReportsTheDeviceVersionAndComparesAsTheCallersDo) {
    struct Case { const wchar_t* device; float number; bool below5; bool atMost42; } cases[] = {
        {L"4.20", 4.2f, true, true}, {L"4.21", 4.21f, true, false}, {L"5.0", 5.0f, false, false},
        {L"5.1", 5.1f, false, false}, {L"5.2", 5.2f, false, false},
    };
    for (const Case& c : cases) {
        SetProfile(c.device);
        float v = GetOSVersionNumber();
        EXPECT_FLOAT_EQ(v, c.number) << c.device;
        EXPECT_EQ(v < 5.0f, c.below5) << c.device;
        // The comparison is made in double on purpose. 4.2f widens to about 4.1999998, which is
        // below 4.2, so "4.20" passes; 4.21f stays above it.
        EXPECT_EQ(static_cast<double>(v) <= 4.2, c.atMost42) << c.device;
    }
}

}  // namespace
