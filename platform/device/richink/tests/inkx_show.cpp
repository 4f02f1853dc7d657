// Shows the rich-ink control filled with Russian text, as the result window lays it out.
#include <windows.h>

#include "richink/richink.h"

using namespace richink;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HMODULE library = LoadLibraryW(kLibraryName);
    auto init = library ? reinterpret_cast<PFNINITINKX>(reinterpret_cast<void*>(GetProcAddress(library, kInitInkXName)))
                        : nullptr;
    // Exit code 1 means that the library, its entry point or its start failed; 2, below, means
    // that the control's window could not be made.
    if (!init || !init()) return 1;
    HWND frame = CreateWindowExW(0, L"STATIC", L"InkX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                                 instance, nullptr);
    RECT client;
    GetClientRect(frame, &client);
    // Starting at 4 and 8 smaller than the client area, the control keeps a margin of 4 pixels on
    // every side.
    HWND ink = CreateWindowExW(0, kInkClass, L"", 0x50A00000, 4, 4, client.right - 8, client.bottom - 8, frame, nullptr,
                               instance, nullptr);
    if (!ink) return 2;
    SendMessageW(ink, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"Перевод выполнен.\r\n\r\nСъешь же ещё этих мягких французских булок, "
                                          L"да выпей чаю. Широкая электрификация южных губерний даст мощный "
                                          L"толчок подъёму сельского хозяйства.\r\n\r\nКонец текста."));
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so "> 0" leaves the loop in both
    // cases.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
