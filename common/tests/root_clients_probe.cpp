// Started from the device's root folder (so its install folder is ""), with a folder on the
// library search path that holds the suite's libraries: writes to \Temp\root-clients.txt
// (UTF-16) the install folder and which clients got a library, as
// "install=<folder>|lingate=<0/1>|setstore=<0/1>|notelift=<0/1>|message=<0/1>".
#include <windows.h>

#include <string>

#include "common/engine_client.h"
#include "common/paths.h"
#include "common/settings_access.h"
#include "common/starters.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    SetDllDirectoryW(commandLine);
    CString install = GetInstallPath();
    CEngineClient engine;
    CSettingsAccess settings;
    CWaitMessageClient wait;
    CMessageClient message;
    auto flag = [](HMODULE module) { return module ? L"1" : L"0"; };
    std::wstring report = L"install=" + std::wstring(install.GetString()) + L"|lingate=" + flag(engine.m_hModule) +
                          L"|setstore=" + flag(settings.m_hModule) + L"|notelift=" + flag(wait.m_hModule) +
                          L"|message=" + flag(message.m_hModule);
    HANDLE out = CreateFileW(L"\\Temp\\root-clients.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    WriteFile(out, report.c_str(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(out);
    return 0;
}
