/*
 * Checks the device layer against the real registry and the running program. DeviceRegistry
 * creates keys under a root of its own and removes it after each test. DeviceProfile writes to the
 * shared profile key, which the functions read anew at each call, so it saves three values in
 * SetUp and puts them back in TearDown. The last two tests compare the module functions with the
 * platform's own.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/registry.h"
#include "device/system.h"

namespace {

// A key of the test's own, removed afterwards.
class DeviceRegistry : public testing::Test {
protected:
    // The process number keeps two runs at the same time apart; the leading backslash is the form
    // under test.
    std::wstring root = L"\\Software\\SuiteTests\\device-" + std::to_wstring(GetCurrentProcessId());
    // The platform function is called directly and takes no leading backslash, so that one is
    // skipped.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str() + 1); }

    LONG Create(const std::wstring& path) {
        HKEY key = nullptr;
        LONG r = DevRegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                    nullptr);
        if (key) RegCloseKey(key);
        return r;
    }
    bool Exists(const std::wstring& path) {
        HKEY key = nullptr;
        LONG r = DevRegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
        if (key) RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }
};

TEST_F(DeviceRegistry, TakesPathsWithALeadingBackslashLikeTheDevice) {
    ASSERT_EQ(Create(root + L"\\a\\b"), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(root + L"\\a\\b"));
    EXPECT_TRUE(Exists(root.substr(1) + L"\\a"));  // the same key without the backslash
    // The desktop's own function refuses the device's form.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (root + L"\\a").c_str(), 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
}

TEST_F(DeviceRegistry, DeletingAKeyRemovesItsSubkeysAsOnTheDevice) {
    ASSERT_EQ(Create(root + L"\\tree\\x\\y"), ERROR_SUCCESS);
    // With x\y and z below it, the key can't be removed by RegDeleteKeyW alone, so the deletion
    // has to reach its tree branch.
    ASSERT_EQ(Create(root + L"\\tree\\z"), ERROR_SUCCESS);
    EXPECT_EQ(DevRegDeleteKeyW(HKEY_CURRENT_USER, (root + L"\\tree").c_str()), ERROR_SUCCESS);
    EXPECT_FALSE(Exists(root + L"\\tree"));
    EXPECT_TRUE(Exists(root));
    // A missing key is reported as such and doesn't lead to the tree deletion.
    EXPECT_EQ(DevRegDeleteKeyW(HKEY_CURRENT_USER, (root + L"\\tree").c_str()), ERROR_FILE_NOT_FOUND);
}

// The device profile is shared by every program of the device: tests that change it hold its lock
// and put it back.
class DeviceProfile : public testing::Test {
protected:
    void SetUp() override {
        saved = Read(L"Version");
        savedDensity = Read(L"Density");
        savedOrientation = Read(L"Orientation");
    }
    void TearDown() override {
        Write(L"Version", saved);
        Write(L"Density", savedDensity);
        Write(L"Orientation", savedOrientation);
    }
    // A value that can't be read comes back as an empty string.
    static std::wstring Read(const wchar_t* name) {
        wchar_t value[64] = {};
        DWORD size = sizeof value;
        RegGetValueW(HKEY_LOCAL_MACHINE, kKey, name, RRF_RT_REG_SZ, nullptr, value, &size);
        return value;
    }
    static void Write(const wchar_t* name, const std::wstring& value) {
        // The size is in bytes and counts the terminator: 5.0 takes 4 characters, so 8 bytes.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, name, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    // Has to match kDeviceProfileKey, or the tests would change a key that the functions don't
    // read.
    static constexpr const wchar_t* kKey = L"Software\\SuiteDevice\\Profile";
    std::wstring saved, savedDensity, savedOrientation;
};

TEST_F(DeviceProfile, VersionDensityAndOrientationComeFromTheProfile) {
    struct Case { const wchar_t* version; DWORD major, minor; };
    // 4.20 must give minor version 20: the parts are whole numbers, not a decimal fraction.
    for (Case c : {Case{L"4.20", 4, 20}, Case{L"5.0", 5, 0}, Case{L"5.1", 5, 1}, Case{L"5.2", 5, 2}}) {
        Write(L"Version", c.version);
        OSVERSIONINFOW info{sizeof info};
        ASSERT_TRUE(DevGetVersionExW(&info));
        EXPECT_EQ(info.dwMajorVersion, c.major) << c.version;
        EXPECT_EQ(info.dwMinorVersion, c.minor) << c.version;
    }
    struct Screen { const wchar_t* density; const wchar_t* orientation; BOOL high; SIZE screen; RECT workArea; };
    // High density doubles the sides and the bar at the top, from 240 by 320 and 26 to 480 by 640
    // and 52. Case doesn't matter in the orientation, and an unknown word such as sideways means
    // portrait.
    for (Screen c : {Screen{L"normal", L"", FALSE, {240, 320}, {0, 26, 240, 320}},
                     Screen{L"high", L"portrait", TRUE, {480, 640}, {0, 52, 480, 640}},
                     Screen{L"normal", L"landscape", FALSE, {320, 240}, {0, 26, 320, 240}},
                     Screen{L"high", L"Landscape", TRUE, {640, 480}, {0, 52, 640, 480}},
                     Screen{L"normal", L"sideways", FALSE, {240, 320}, {0, 26, 240, 320}}}) {
        Write(L"Density", c.density);
        Write(L"Orientation", c.orientation);
        EXPECT_EQ(DevIsHighResolution(), c.high) << c.density;
        SIZE screen = DevGetScreenSize();
        EXPECT_EQ(screen.cx, c.screen.cx) << c.density;
        EXPECT_EQ(screen.cy, c.screen.cy) << c.density;
        RECT area = DevGetWorkArea();
        EXPECT_TRUE(EqualRect(&area, &c.workArea)) << c.density << L": " << area.left << L"," << area.top << L","
                                                    << area.right << L"," << area.bottom;
    }
}

TEST(DeviceSystem, LooksExportsUpByWideName) {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    // Equal addresses show that the wide name reached the same export.
    EXPECT_EQ(GetProcAddressW(kernel, L"GetTickCount"), GetProcAddress(kernel, "GetTickCount"));
    EXPECT_EQ(GetProcAddressW(kernel, L"NoSuchExport"), nullptr);
}

TEST(DeviceSystem, ModuleFileNamesOutsideTheObjectStoreKeepTheirDrive) {
    wchar_t device[MAX_PATH], desktop[MAX_PATH];
    DevGetModuleFileNameW(nullptr, device, MAX_PATH);
    GetModuleFileNameW(nullptr, desktop, MAX_PATH);
    // The test program runs from the build tree (drive Z:), not from the device's store.
    EXPECT_STREQ(device, desktop);
}

}  // namespace
