// For the pictures: the tray translator's menu as the user sees it. Starts the device's tray and
// corneret.exe quietly, taps the icon, leaves the menu open for a while, then ends both.
#include <windows.h>
#include <shellapi.h>

#include "common/paths.h"
#include "corneret/tray.h"
#include "device/shell.h"
#include "tray_translator.h"

namespace {

HANDLE Start(LPCWSTR program, LPCWSTR arguments) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = program;
    info.lpParameters = arguments;
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) ? info.hProcess : nullptr;
}

template <typename Probe>
auto WaitFor(Probe probe) -> decltype(probe()) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(50))
        if (auto found = probe()) return found;
    return {};
}

}  // namespace

int wmain() {
    HANDLE tray = FindDeviceTray() ? nullptr : Start(kTrayProgramPath, L"");
    HWND trayWindow = WaitFor([] { return FindDeviceTray(); });
    HANDLE corneret = Start(CombinePath(GetInstallPath(), L"corneret.exe"), L"/nomsg");
    HWND hidden = WaitFor([&] {
        HWND window = FindWindowW(kTrayTranslatorClass, kTrayTranslatorTitle);
        return window && SendMessageW(trayWindow, kTrayFindIconMessage, reinterpret_cast<WPARAM>(window), TRAY_ICON_ID)
                   ? window : nullptr;
    });
    if (!hidden) return 1;
    SendMessageW(trayWindow, kTrayTapIconMessage, reinterpret_cast<WPARAM>(hidden), TRAY_ICON_ID);
    Sleep(30000);
    // The menu goes with Escape, the program with WM_CLOSE, the tray with its program.
    if (HWND menu = FindWindowW(L"#32768", nullptr)) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(hidden, WM_CLOSE, 0, 0);
    if (corneret) WaitForSingleObject(corneret, 10000);
    if (tray) TerminateProcess(tray, 0);
    return 0;
}
