// A program with one plain window, as a host whose window a library works in. With "hang" its
// thread stops answering messages once the window exists.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"InHostTestWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"in-host test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                                  100, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    if (argc > 1 && wcscmp(argv[1], L"hang") == 0) Sleep(60000);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
