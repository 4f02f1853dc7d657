#include "browserwin/browser_window.h"

#include <cwchar>

#include "clipcopy/clipboard_copy.h"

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

HWND FindHtmlView(HWND host, float osVersion) {
    return FirstChildOfClass(host, osVersion >= 5.0f ? L"PIEHTML" : L"Webview");
}

HWND FindHtmlView(const HostFindRecord* record) {
    return record ? FindHtmlView(record->hostWindow, record->osVersion) : nullptr;
}

namespace {

// A browser that stopped answering must not hold the command (below 5.0 the command runs on
// the plug-in service's only thread).
constexpr UINT kCopyWaitMs = 10000;

constexpr WPARAM kViewCopyCommandFrom50 = 87538;
constexpr WPARAM kViewCopyCommandBelow50 = 71176;

void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kCopyWaitMs, &result);
}

// The view copies its selection: from 5.0 on its menu command, below on the key strokes and
// messages its different releases answer, in that order.
void MakeViewCopy(HWND view, float osVersion) {
    if (osVersion >= 5.0f) {
        Send(view, WM_COMMAND, kViewCopyCommandFrom50, 0);
        return;
    }
    Send(view, WM_KEYUP, VK_CONTROL, 0xC0000001);
    Send(view, WM_KEYUP, 'C', 0x80000001);
    Send(view, WM_COPY, 0, 0);
    Send(view, WM_COMMAND, kViewCopyCommandBelow50, 0);
}

}  // namespace

BOOL CopyBrowserSelection(HWND host, float osVersion, const SelectionCopyOptions& options, CString* text) {
    HWND view = FindHtmlView(host, osVersion);
    if (!view) return FALSE;
    CString copied;
    if (clipcopy::CopyThroughClipboard([&] { MakeViewCopy(view, osVersion); }, &copied) !=
        clipcopy::CopyResult::kCopied)
        return options.failWhenClipboardBusy ? FALSE : TRUE;
    if (options.requireTrimmedText) {
        copied.Trim();
        if (copied.IsEmpty()) return FALSE;
    }
    if (text) *text = copied;
    return TRUE;
}

BOOL GetSelectedText(const HostFindRecord* record, CString* text) {
    if (!record) return FALSE;
    return CopyBrowserSelection(record->hostWindow, record->osVersion, SelectionCopyOptions{}, text);
}
