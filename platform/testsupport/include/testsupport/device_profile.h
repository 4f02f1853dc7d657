// The device profile for one test: what the device says it is (system version, screen density)
// while the object lives, put back as it was when it goes. Every program of the device reads the
// profile, so a test that changes it holds the ctest lock "device.profile".
#pragma once
#include <windows.h>

#include <string>

namespace testsupport {

class ScopedDeviceProfile {
public:
    ScopedDeviceProfile() : version_(Read(L"Version")), density_(Read(L"Density")) {}
    ~ScopedDeviceProfile() {
        Write(L"Version", version_);
        Write(L"Density", density_);
    }
    ScopedDeviceProfile(const ScopedDeviceProfile&) = delete;
    ScopedDeviceProfile& operator=(const ScopedDeviceProfile&) = delete;

    void SetVersion(const std::wstring& version) { Write(L"Version", version); }   // "4.20", "5.0"
    void SetDensity(const std::wstring& density) { Write(L"Density", density); }   // "normal", "high"

private:
    static constexpr wchar_t kKey[] = L"Software\\SuiteDevice\\Profile";
    static std::wstring Read(const wchar_t* name) {
        wchar_t value[64] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
            return L"";
        return value;
    }
    static void Write(const wchar_t* name, const std::wstring& value) {
        if (value.empty()) {
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kKey, name);
            return;
        }
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, name, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring version_, density_;
};

}  // namespace testsupport
