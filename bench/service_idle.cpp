// The plug-in service's cost while nothing happens: the service and the browser imitation run as
// programs of the device, the browser is attached, and the service's processor time is measured
// over a quiet stretch (each 800 ms tick looks for the host windows and finds nothing new).
//   service_idle INSTALL_FOLDER [SECONDS]    (default 20 seconds; the browser is found beside this program)
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

HANDLE Start(const std::wstring& program) {
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION info{};
    std::wstring line = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

double CpuSeconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    auto value = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fwprintf(stderr, L"usage: service_idle INSTALL_FOLDER [SECONDS]\n");
        return 2;
    }
    std::wstring folder = argv[1];
    int seconds = argc > 2 ? _wtoi(argv[2]) : 20;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring browserPath = self;
    browserPath = browserPath.substr(0, browserPath.rfind(L'\\')) + L"\\iexplore.exe";
    HANDLE service = Start(folder + L"\\pverdoservice.exe");
    HANDLE browser = Start(browserPath);
    if (!service || !browser) {
        fwprintf(stderr, L"service_idle: could not start the programs\n");
        return 1;
    }
    // Settled: the browser is attached (from 5.0 its window carries the plug-in's procedure;
    // below, the plug-in's button sits on its bar) and a few ticks have passed.
    Sleep(5000);
    double before = CpuSeconds(service);
    ULONGLONG start = GetTickCount64();
    Sleep(seconds * 1000);
    double used = CpuSeconds(service) - before;
    double elapsed = static_cast<double>(GetTickCount64() - start) / 1000.0;
    PROCESS_MEMORY_COUNTERS memory{sizeof memory};
    GetProcessMemoryInfo(service, &memory, sizeof memory);
    std::printf("service idle: %.1f s, processor time %.3f s (%.3f %% of one processor), %.2f ms per 800 ms tick\n",
                elapsed, used, 100.0 * used / elapsed, 1000.0 * used / (elapsed / 0.8));
    std::printf("service working set: %.1f MB\n", static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0));
    HWND window = FindWindowW(nullptr, L"PVERDOSERVICE");
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(service, 5000);
    TerminateProcess(browser, 0);
    CloseHandle(service);
    CloseHandle(browser);
    return 0;
}
