// The device's notification tray: the icons programs add with Shell_NotifyIcon, along the
// navigation bar at the top of the screen.
#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "device/shell.h"
#include "device/system.h"

namespace {

// What the platform's Shell_NotifyIcon hands a tray window with WM_COPYDATA (dwData = the NIM_
// operation): the icon's owner, id, flags and callback message lead the record.
struct NotifyRecord {
    // A window handle in 32 bits; Notify widens it again.
    LONG window;
    UINT id;
    UINT flags;
    UINT callbackMessage;
};

// The entry owns `icon`: it is destroyed when the entry is erased or when the program ends. A
// callback message of 0 means that the owner asked for none.
struct TrayIcon {
    HWND window;
    UINT id;
    UINT callbackMessage;
    HICON icon;
};

// Kept in the order of adding, which is also the order on the bar from the right. An index is good
// only until the next erase.
std::vector<TrayIcon> g_icons;

int IconSize() { return DevIsHighResolution() ? 32 : 16; }
// Half an icon's width lies between neighbours: the pitch is 24 for 16-pixel icons and 48 for
// 32-pixel ones.
int IconPitch() { return IconSize() + IconSize() / 2; }

// The icon's place from the right end of the bar.
RECT IconRect(HWND tray, size_t index) {
    RECT client{};
    GetClientRect(tray, &client);
    // On a bar 240 wide with 16-pixel icons, the first spans 220 to 236 and the second 196 to 212.
    int size = IconSize(), right = client.right - IconSize() / 4 - static_cast<int>(index) * IconPitch();
    int top = (client.bottom - size) / 2;
    return {right - size, top, right, top + size};
}

// The tray shows the first icon of the program that owns the icon's window (the icon itself
// does not cross into this process).
HICON ProgramIcon(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    HICON icon = nullptr;
    // If the process cannot be opened or its path read, `icon` stays null and the standard icon is
    // used.
    if (process) {
        wchar_t path[MAX_PATH];
        DWORD length = MAX_PATH;
        if (QueryFullProcessImageNameW(process, 0, path, &length))
            PrivateExtractIconsW(path, 0, IconSize(), IconSize(), &icon, nullptr, 1, 0);
        CloseHandle(process);
    }
    // The system's icon is shared and must not be destroyed, so a copy is returned. The caller can
    // then call DestroyIcon on whatever it gets.
    return icon ? icon : CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
}

// Icons whose window has gone without deleting them (a program that was ended) leave the tray.
void DropOrphans(HWND tray) {
    size_t before = g_icons.size();
    // Going backwards, an erase moves only entries already looked at. The test before the
    // decrement also ends the loop at once for an empty list.
    for (size_t i = g_icons.size(); i-- > 0;) {
        if (IsWindow(g_icons[i].window)) continue;
        DestroyIcon(g_icons[i].icon);
        g_icons.erase(g_icons.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (g_icons.size() != before) InvalidateRect(tray, nullptr, TRUE);
}

// An icon is known by window and id together, so two programs may use the same id. The list's size
// stands for "not found".
size_t Find(HWND window, UINT id) {
    for (size_t i = 0; i < g_icons.size(); ++i)
        if (g_icons[i].window == window && g_icons[i].id == id) return i;
    return g_icons.size();
}

BOOL Notify(HWND tray, DWORD operation, const NotifyRecord& record) {
    // Widening through LONG_PTR extends the sign, which is how a 32-bit handle value becomes a
    // 64-bit one.
    HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(record.window));
    size_t at = Find(window, record.id);
    switch (operation) {
    case NIM_ADD:
        // A second icon with the same window and id is refused, and so is one whose window does
        // not exist.
        if (at != g_icons.size() || !IsWindow(window)) return FALSE;
        g_icons.push_back({window, record.id, record.flags & NIF_MESSAGE ? record.callbackMessage : 0, ProgramIcon(window)});
        break;
    case NIM_MODIFY:
        if (at == g_icons.size()) return FALSE;
        // A change without NIF_MESSAGE still succeeds but keeps the old callback message. The
        // picture is not fetched again.
        if (record.flags & NIF_MESSAGE) g_icons[at].callbackMessage = record.callbackMessage;
        break;
    case NIM_DELETE:
        if (at == g_icons.size()) return FALSE;
        DestroyIcon(g_icons[at].icon);
        g_icons.erase(g_icons.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    default:
        return FALSE;
    }
    InvalidateRect(tray, nullptr, TRUE);
    return TRUE;
}

BOOL Tap(size_t at) {
    // Find's "not found" value equals the size, so it ends here.
    if (at >= g_icons.size()) return FALSE;
    const TrayIcon& icon = g_icons[at];
    // The icon exists, so the tap counts as done although there is nobody to tell.
    if (!icon.callbackMessage) return TRUE;
    // Posting keeps the tray from waiting for a program that does not answer. The id goes in
    // wParam and the mouse message in lParam, down before up.
    PostMessageW(icon.window, icon.callbackMessage, icon.id, WM_LBUTTONDOWN);
    PostMessageW(icon.window, icon.callbackMessage, icon.id, WM_LBUTTONUP);
    return TRUE;
}

void Paint(HWND tray) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as drawn; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(tray, &paint);
    RECT client{};
    GetClientRect(tray, &client);
    HBRUSH bar = CreateSolidBrush(RGB(0, 48, 120));
    FillRect(dc, &client, bar);
    DeleteObject(bar);
    for (size_t i = 0; i < g_icons.size(); ++i) {
        RECT place = IconRect(tray, i);
        DrawIconEx(dc, place.left, place.top, g_icons[i].icon, IconSize(), IconSize(), 0, nullptr, DI_NORMAL);
    }
    EndPaint(tray, &paint);
}

LRESULT CALLBACK TrayProc(HWND tray, UINT message, WPARAM wParam, LPARAM lParam) {
    // Orphans leave before the message is handled, so the places found below count live windows
    // only.
    if (message == WM_COPYDATA || message == kTrayFindIconMessage || message == kTrayTapIconMessage ||
        message == WM_LBUTTONDOWN)
        DropOrphans(tray);
    switch (message) {
    case WM_COPYDATA: {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The data must hold at least the leading fields that are read; anything longer is
        // accepted and the rest ignored.
        if (!data || data->cbData < sizeof(NotifyRecord)) return FALSE;
        return Notify(tray, static_cast<DWORD>(data->dwData), *static_cast<const NotifyRecord*>(data->lpData));
    }
    case kTrayFindIconMessage: {
        size_t at = Find(reinterpret_cast<HWND>(wParam), static_cast<UINT>(lParam));
        // Places count from 1, so that 0 can mean "no such icon".
        return at == g_icons.size() ? 0 : static_cast<LRESULT>(at + 1);
    }
    case kTrayTapIconMessage:
        return Tap(Find(reinterpret_cast<HWND>(wParam), static_cast<UINT>(lParam)));
    case WM_LBUTTONDOWN: {
        // The coordinates are signed 16-bit values; without the casts, -1 would turn into 65535.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        for (size_t i = 0; i < g_icons.size(); ++i) {
            RECT place = IconRect(tray, i);
            if (PtInRect(&place, at)) return Tap(i), 0;
        }
        return 0;
    }
    case WM_PAINT:
        Paint(tray);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(tray, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    // One tray per device: a second start ends quietly with success.
    if (FindDeviceTray()) return 0;
    WNDCLASSW trayClass{};
    trayClass.lpfnWndProc = TrayProc;
    trayClass.hInstance = instance;
    trayClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    trayClass.lpszClassName = kTrayWindowClass;
    if (!RegisterClassW(&trayClass)) return 1;
    SIZE screen = DevGetScreenSize();
    RECT work = DevGetWorkArea();
    // The bar fills the strip above the work area, so its height is the work area's top edge.
    HWND tray = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTrayWindowClass, kTrayWindowTitle, WS_POPUP | WS_VISIBLE, 0, 0,
                                screen.cx, work.top, nullptr, nullptr, instance, nullptr);
    if (!tray) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // The loop has ended with the window destroyed, so nothing draws these icons any more.
    for (TrayIcon& icon : g_icons) DestroyIcon(icon.icon);
    return 0;
}
