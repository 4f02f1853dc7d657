// The device profile for one test: what the device says it is (system version, screen density,
// orientation, the input panel's input method, the processor's name)
// while the object lives, put back as it was when it goes. Every program of the device reads the
// profile, so a test that changes it holds the ctest lock "device.profile". The density is also
// Wine's resolution (96 or 192 dpi), which a program takes when it starts: programs started
// afterwards draw their fonts and dialogs at the density's size.
#pragma once
#include <windows.h>

#include <string>

namespace testsupport {

class ScopedDeviceProfile {
public:
    ScopedDeviceProfile()
        : version_(Read(L"Version")),
          density_(Read(L"Density")),
          orientation_(Read(L"Orientation")),
          inputMethod_(Read(L"InputMethod")),
          processorName_(Read(L"ProcessorName")),
          resolution_(ReadResolution()) {}
    ~ScopedDeviceProfile() {
        WriteResolution(resolution_);
        Write(L"Version", version_);
        Write(L"Density", density_);
        Write(L"Orientation", orientation_);
        Write(L"InputMethod", inputMethod_);
        Write(L"ProcessorName", processorName_);
    }
    ScopedDeviceProfile(const ScopedDeviceProfile&) = delete;
    ScopedDeviceProfile& operator=(const ScopedDeviceProfile&) = delete;

    void SetVersion(const std::wstring& version) { Write(L"Version", version); }   // "4.20", "5.0"
    void SetDensity(const std::wstring& density) {  // "normal", "high"
        Write(L"Density", density);
        WriteResolution(density == L"high" ? 192 : 96);
    }
    void SetOrientation(const std::wstring& orientation) { Write(L"Orientation", orientation); }  // "portrait", "landscape"
    // The input method's class id as text ("{42429667-AE04-11D0-A4F8-00AA00A749B9}").
    void SetInputMethod(const std::wstring& inputMethod) { Write(L"InputMethod", inputMethod); }
    // The processor's name that the kernel reports ("PXA270").
    void SetProcessorName(const std::wstring& name) { Write(L"ProcessorName", name); }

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
    static constexpr wchar_t kResolutionKey[] = L"Control Panel\\Desktop";
    static DWORD ReadResolution() {
        DWORD value = 0, size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, kResolutionKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
            ERROR_SUCCESS)
            return 0;
        return value;
    }
    static void WriteResolution(DWORD dpi) {
        if (dpi == 0) {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kResolutionKey, L"LogPixels");
            return;
        }
        RegSetKeyValueW(HKEY_CURRENT_USER, kResolutionKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
    std::wstring version_, density_, orientation_, inputMethod_, processorName_;
    DWORD resolution_;
};

}  // namespace testsupport
