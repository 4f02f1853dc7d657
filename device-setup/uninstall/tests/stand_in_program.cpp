// A program for the uninstaller to close or end, run under the image name a test gives it (a
// copy named "iexplore.exe", "docverter.exe" ...). Its arguments:
//   title=TEXT   its window's title (default "stand-in")
//   class=NAME   its window's class (default "StandInWindow")
//   refuse       WM_CLOSE is ignored (a program that will not close)
//   hang         WM_CLOSE is held for a minute (a program busy in its close handling)
//   load=PATH    it loads this library first and keeps it
#include <windows.h>

#include <string>

namespace {

enum class OnClose { Close, Refuse, Hang } g_onClose = OnClose::Close;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (g_onClose == OnClose::Refuse) return 0;
        if (g_onClose == OnClose::Hang) Sleep(60000);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    std::wstring title = L"stand-in", className = L"StandInWindow";
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        std::wstring arg = args[i];
        if (arg.rfind(L"title=", 0) == 0) title = arg.substr(6);
        else if (arg.rfind(L"class=", 0) == 0) className = arg.substr(6);
        else if (arg == L"refuse") g_onClose = OnClose::Refuse;
        else if (arg == L"hang") g_onClose = OnClose::Hang;
        else if (arg.rfind(L"load=", 0) == 0 && !LoadLibraryW(arg.substr(5).c_str())) return 2;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className.c_str();
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
