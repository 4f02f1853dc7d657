// A device program for the link's tests: "linkprobe.exe <subkey> <text>" writes <text> as value
// "Probe" of HKEY_CURRENT_USER\<subkey> on the device, so the desktop sees that it ran and with
// which command line.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, argv[1], 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr))
        return 1;
    LONG result = RegSetValueExW(key, L"Probe", 0, REG_SZ, reinterpret_cast<const BYTE*>(argv[2]),
                                 static_cast<DWORD>((wcslen(argv[2]) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? 0 : 1;
}
