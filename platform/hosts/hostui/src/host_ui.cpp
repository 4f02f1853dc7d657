/*
 * Supplies small Win32 helpers: sizes scaled to the screen's density, fonts, window classes, the
 * message loop, popup menus, text toolbars and a bar along the screen's bottom edge. That bar is a
 * popup window with a toolbar as its child; the toolbar reports a click to the bar by WM_COMMAND,
 * and the bar's procedure hands the button's id to a callback kept in the window's user data. A
 * program has to register the bar's class before it makes one. Fonts, menus and windows returned
 * here are the caller's to release.
 */
#include "hosts/host_ui.h"

#include <commctrl.h>

#include "device/shell.h"
#include "device/system.h"

namespace hosts::ui {

namespace {

constexpr int kMenuBarButtonsId = 1;

HINSTANCE InstanceOf(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)); }

LRESULT CALLBACK MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The toolbar notifies its parent, which is this window. The pointer is null until MakeMenuBar
    // has stored it, so it is tested before the call.
    if (message == WM_COMMAND) {
        if (auto onButton = reinterpret_cast<void (*)(int)>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            onButton(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int Px(int normal) {
    static const int scale = DevIsHighResolution() ? 2 : 1;
    return normal * scale;
}

HFONT MakeFont(int weight) {
    // A negative height asks for the height of the characters, not of the whole line cell: -12 at
    // normal density, -24 at high.
    return CreateFontW(-Px(12), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                       L"Tahoma");
}

BOOL RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc, int background, int extraBytes) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class takes a system colour as its index plus one; without the addition, colour 0 would
    // mean no background brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

void ShowMainWindow(HWND main) {
    ShowWindow(main, SW_SHOW);
    UpdateWindow(main);
    SetForegroundWindow(main);
}

LRESULT DefMainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RunMessageLoop(MessageFilter takes) {
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (takes && takes(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::wstring CommandLineArgument(LPCWSTR commandLine) {
    std::wstring argument = commandLine ? commandLine : L"";
    // Just one outer pair is removed, so "" becomes empty. The length test keeps a lone quote mark
    // from counting as both ends.
    if (argument.size() >= 2 && argument.front() == L'"' && argument.back() == L'"')
        argument = argument.substr(1, argument.size() - 2);
    return argument;
}

HMENU MakePopupMenu(std::initializer_list<MenuItem> items) {
    HMENU menu = CreatePopupMenu();
    for (const MenuItem& item : items) AppendMenuW(menu, item.id ? MF_STRING : MF_SEPARATOR, item.id, item.text);
    return menu;
}

HWND MakeTextBar(HWND parent, int id, int x, int y, int width, int height) {
    return CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                           WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE | CCS_NODIVIDER |
                               CCS_NOPARENTALIGN,
                           x, y, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           InstanceOf(parent), nullptr);
}

void AddTextButtons(HWND bar, HFONT font, const std::vector<TextButton>& buttons, int width, int height) {
    // The toolbar needs the structure's size before the first button is added.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    for (const TextButton& b : buttons) {
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = b.id;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_SHOWTEXT | (width ? 0 : BTNS_AUTOSIZE);
        button.iString = reinterpret_cast<INT_PTR>(b.text);
        SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    // The same minimum and maximum width holds every button to exactly `width`.
    if (width) SendMessageW(bar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(width, width));
    SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(width ? width : Px(40), height));
}

int MenuBarHeight() { return Px(26); }

BOOL RegisterMenuBarClass(HINSTANCE instance) {
    return RegisterWindowClass(instance, kMenuBarClass, MenuBarProc, COLOR_BTNFACE);
}

HWND MakeMenuBar(HWND owner, HFONT font, const std::vector<TextButton>& buttons, bool softKeys,
                 void (*onButton)(int id)) {
    SIZE screen = DevGetScreenSize();
    int height = MenuBarHeight();
    // On a 240 by 320 screen at normal density the bar starts at y 294 and is 26 high; two soft
    // keys get 120 each.
    HWND bar = CreateWindowExW(0, kMenuBarClass, L"", WS_POPUP | WS_VISIBLE, 0, screen.cy - height, screen.cx, height,
                               owner, nullptr, InstanceOf(owner), nullptr);
    if (!bar) return nullptr;
    SetWindowLongPtrW(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(onButton));
    HWND buttonBar = MakeTextBar(bar, kMenuBarButtonsId, 0, 0, screen.cx, height);
    if (!buttonBar) {
        // A bar without its buttons is no use to the caller, so it goes too.
        DestroyWindow(bar);
        return nullptr;
    }
    AddTextButtons(buttonBar, font, buttons, softKeys ? screen.cx / 2 : 0, height);
    return bar;
}

void ShowMenuAboveBar(HWND bar, HMENU menu, bool rightAligned) {
    RECT r;
    GetWindowRect(bar, &r);
    UINT flags = TPM_BOTTOMALIGN | (rightAligned ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    // With TPM_BOTTOMALIGN the bar's top edge becomes the menu's bottom edge.
    TrackPopupMenu(menu, flags, rightAligned ? r.right : r.left, r.top, 0, GetWindow(bar, GW_OWNER), nullptr);
}

}  // namespace hosts::ui
