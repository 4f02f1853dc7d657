#include "browser_window.h"

#include <cwchar>

namespace {

// Class names are the same class whatever their case. The system may also give another
// program's window class in the spelling of the name's first registration ("ComboBox" for the
// browser's "combobox").
bool IsClass(HWND window, LPCWSTR className) {
    wchar_t name[100] = {};
    GetClassNameW(window, name, 100);
    return _wcsicmp(name, className) == 0;
}

HWND FirstChildOfClass(HWND parent, LPCWSTR className) {
    if (!parent) return nullptr;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsClass(child, className)) return child;
    return nullptr;
}

}  // namespace

HWND FindWorkerWindow(const HostFindRecord* record) {
    return record ? FirstChildOfClass(record->hostWindow, L"Worker") : nullptr;
}

HWND GetGoButton(const HostFindRecord* record) { return GetDlgItem(FindWorkerWindow(record), 8002); }

// The box belongs to another program: its text is asked for with messages, which reach across.
CString GetAddressText(const HostFindRecord* record) {
    HWND box = FirstChildOfClass(FindWorkerWindow(record), L"combobox");
    if (!box) return CString();
    int length = static_cast<int>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
    CString text;
    SendMessageW(box, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
    return text;
}

void SetAddressText(const HostFindRecord* record, const CString& text) {
    HWND worker = FindWorkerWindow(record);
    if (!worker) return;
    for (HWND child = GetWindow(worker, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsClass(child, L"combobox")) SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

HWND FindHtmlView(const HostFindRecord* record) {
    if (!record || !record->hostWindow) return nullptr;
    return FirstChildOfClass(record->hostWindow, record->osVersion >= 5.0f ? L"PIEHTML" : L"Webview");
}
