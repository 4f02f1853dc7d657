/*
 * Answers questions about the device from its profile in the registry, with fallbacks where a
 * value is missing: the version Windows reports, normal density and portrait orientation. It also
 * adapts module paths and export lookup to the device's forms.
 */
#include "device/system.h"

#include <cwchar>

#include "profile.h"

BOOL DevGetVersionExW(OSVERSIONINFOW* info) {
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    wchar_t version[32] = {};
    unsigned major = 0, minor = 0;
    // One number is enough: 5 alone is read as version 5.0.
    if (!ReadDeviceProfile(L"Version", version, 32) || swscanf(version, L"%u.%u", &major, &minor) < 1)
        return GetVersionExW(info);
    DWORD size = info->dwOSVersionInfoSize;
    // Clears the extra fields of a larger structure such as OSVERSIONINFOEXW too; the size is
    // wiped with them and has to be put back.
    ZeroMemory(info, size);
    info->dwOSVersionInfoSize = size;
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = 0;
    info->dwPlatformId = 3;  // VER_PLATFORM_WIN32_CE
    return TRUE;
}

BOOL DevIsHighResolution() {
    wchar_t density[32] = {};
    return ReadDeviceProfile(L"Density", density, 32) && _wcsicmp(density, L"high") == 0;
}

SIZE DevGetScreenSize() {
    int scale = DevIsHighResolution() ? 2 : 1;
    wchar_t orientation[32] = {};
    if (ReadDeviceProfile(L"Orientation", orientation, 32) && _wcsicmp(orientation, L"landscape") == 0)
        return SIZE{320 * scale, 240 * scale};
    return SIZE{240 * scale, 320 * scale};
}

RECT DevGetWorkArea() {
    const int navigationBar = DevIsHighResolution() ? 52 : 26;
    SIZE screen = DevGetScreenSize();
    return RECT{0, navigationBar, screen.cx, screen.cy};
}

DWORD DevGetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    DWORD length = GetModuleFileNameW(module, buffer, size);
    // A name that filled the buffer may be cut, so it is left alone. C:\App\a.exe has 12
    // characters: 11 are moved, the last being the NUL, and 10 are reported.
    if (length >= 3 && length < size && (buffer[0] == L'C' || buffer[0] == L'c') && buffer[1] == L':' &&
        buffer[2] == L'\\') {
        wmemmove(buffer, buffer + 2, length - 1);  // keeps the NUL
        length -= 2;
    }
    return length;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
    if (!module || !name) return nullptr;
    // An ordinal is a number in the pointer's low word, not text to convert.
    if (IS_INTRESOURCE(name)) return GetProcAddress(module, reinterpret_cast<LPCSTR>(name));
    char narrow[256];
    if (!WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr)) return nullptr;
    return GetProcAddress(module, narrow);
}
