// Keeps the device's desktop up for a run of many programs (started by "tools/device start").
//
// Wine's desktop is a program of its own (explorer.exe /desktop). The first program that needs a
// window starts it, and the desktop program takes that program's standard error with it; it ends
// about a second after the last program on the desktop has ended. In a test run this means:
//   - a test that happens to start the desktop keeps the runner's output pipe open after its own
//     end for as long as any other program keeps the desktop up, so the runner waits for it;
//   - between tests run one at a time the desktop ends and starts again, and a program that
//     starts just as the desktop ends (or while a loaded machine is still starting it) may find
//     no desktop for its windows.
// Started with no output of anyone's, this program starts the desktop itself and stays on it
// until the device is stopped, so the desktop is the same for the whole run and holds nothing
// of any test's.
//
//   desktop_keeper        starts the desktop and a keeper; returns once both are up
//                         (at once when a keeper is up already)
//   desktop_keeper /keep  the keeper itself
#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kKeeperMutex[] = L"SuiteDesktopKeeper";

int Keep() {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kKeeperMutex);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 0;  // one keeper is enough
    GetDesktopWindow();
    // A thread on the desktop is what keeps it: this one waits for good.
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

int StartKeeper() {
    // The desktop starts here, from a program whose output goes nowhere.
    if (!GetDesktopWindow()) return 1;
    HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, kKeeperMutex);
    if (running) {
        CloseHandle(running);
        return 0;
    }
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" /keep";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1;
    // Up once it holds its mutex (or has ended, when another keeper beat it to it).
    for (int i = 0; i < 300; ++i) {
        if (HANDLE keeper = OpenMutexW(SYNCHRONIZE, FALSE, kKeeperMutex)) {
            CloseHandle(keeper);
            break;
        }
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    return lstrcmpiW(commandLine, L"/keep") == 0 ? Keep() : StartKeeper();
}
