// The device profile: what this device is (system version, screen, input method), kept in a key
// of the device that only the device layer reads.
#pragma once
#include <windows.h>

inline constexpr wchar_t kDeviceProfileKey[] = L"Software\\SuiteDevice\\Profile";

// The profile's text value `name`; false when it is missing or longer than `chars`.
inline bool ReadDeviceProfile(const wchar_t* name, wchar_t* value, DWORD chars) {
    DWORD size = chars * sizeof(wchar_t);
    return RegGetValueW(HKEY_LOCAL_MACHINE, kDeviceProfileKey, name, RRF_RT_REG_SZ, nullptr, value, &size) ==
           ERROR_SUCCESS;
}
