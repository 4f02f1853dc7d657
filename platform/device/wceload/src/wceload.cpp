// The device's CAB installer as the suite meets it: given a certificate kit ("\"<kit>\"" on its
// command line), the device's user confirms it and the certificate goes in, which the device shows
// by the value "Sign" of HKEY_CURRENT_USER "Software\Korvalen\Pocket VERDO".
//
// The device profile (HKEY_LOCAL_MACHINE "Software\SuiteDevice\Profile") tells how its user answers:
// "CertificateAnswer" "refuse" leaves the certificate out; "CertificateDelayMs" (DWORD) is how long
// the user takes to confirm. A kit that is not there installs nothing.
#include <windows.h>

#include <string>

namespace {

std::wstring KitOf(const wchar_t* commandLine) {
    std::wstring line(commandLine ? commandLine : L"");
    size_t open = line.find(L'"');
    if (open == std::wstring::npos) return line;
    size_t close = line.find(L'"', open + 1);
    return line.substr(open + 1, close == std::wstring::npos ? std::wstring::npos : close - open - 1);
}

std::wstring ProfileText(const wchar_t* name) {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", name, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return L"";
    return value;
}

DWORD ProfileNumber(const wchar_t* name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", name, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return 0;
    return value;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    std::wstring kit = KitOf(commandLine);
    if (kit.empty() || GetFileAttributesW(kit.c_str()) == INVALID_FILE_ATTRIBUTES) return 1;
    if (_wcsicmp(ProfileText(L"CertificateAnswer").c_str(), L"refuse") == 0) return 2;
    Sleep(ProfileNumber(L"CertificateDelayMs"));
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return 3;
    DWORD installed = 1;
    RegSetValueExW(key, L"Sign", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&installed), sizeof installed);
    RegCloseKey(key);
    return 0;
}
