#include "attach/host_attach.h"

#include <cstdlib>
#include <mutex>

#include "classlib/menu.h"
#include "classlib/module.h"
#include "classlib/window.h"
#include "common/paths.h"
#include "common/settings_access.h"
#include "inhost/inhost.h"

namespace {

const HostPluginValues& Values() { return g_hostPluginValues; }

// Process-wide state. The service's copy of the plug-in holds the buttons (below 5.0) and the
// host windows it attached to; the host's copy (from 5.0) holds the host-menu state.
HWND g_currentHost = nullptr;
int g_itemsAdded = 0;
WNDPROC g_previousButtonProc = nullptr;
std::vector<IntegrationObject*> g_objects;  // attachments with a button, in the service
std::vector<HWND> g_attachedHosts;          // host windows whose procedure was taken, from 5.0
HMENU g_itemsMenu = nullptr;                // the host popup that took the items, and where
int g_itemsFirst = 0;

// The host window's own procedure, kept with the window (a host process may have several).
constexpr wchar_t kPreviousProcProperty[] = L"PluginPreviousProc";

constexpr float kHostMenuVersion = 5.0f;

bool FromHostMenuVersion(const HostFindRecord& record) {
    return !Values().buttonAtEveryVersion && record.osVersion >= kHostMenuVersion;
}

int ButtonSize() { return IsHighResolution() ? 32 : 16; }

HICON PluginIcon(bool pressed) {
    static HICON icons[4] = {};
    int index = (IsHighResolution() ? 2 : 0) + (pressed ? 1 : 0);
    if (!icons[index]) {
        const HostPluginValues& v = Values();
        UINT id = IsHighResolution() ? (pressed ? v.iconPressedHigh : v.iconNormalHigh)
                                     : (pressed ? v.iconPressed : v.iconNormal);
        icons[index] = static_cast<HICON>(
            LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, ButtonSize(), ButtonSize(), 0));
    }
    return icons[index];
}

void ShowIcon(HWND button, bool pressed) {
    SendMessageW(button, STM_SETICON, reinterpret_cast<WPARAM>(PluginIcon(pressed)), 0);
    InvalidateRect(button, nullptr, TRUE);
}

HWND FindAttachTarget(const HostFindRecord& record) {
    if (!record.hostWindow) return nullptr;
    if (FromHostMenuVersion(record))
        return !Values().targetRequiredFrom50 || Values().findAttachTarget(record) ? record.hostWindow : nullptr;
    return Values().findAttachTarget(record);
}

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// --- the button, below 5.0, on the service's thread ------------------------------------------

BOOL ShowPluginMenu(IntegrationObject& object, HWND button) {
    if (!button) {
        object.Fail(L"h = NULL ShowMenu()");
        return FALSE;
    }
    CMenu menu;
    if (!menu.CreatePopupMenu()) {
        object.Fail(L"Не верный код возврата - CreatePopupMenu()");
        return FALSE;
    }
    for (const PluginMenuItem& item : Values().buttonItems(object.osVersion)) {
        if (item.id) menu.AppendMenu(MF_STRING, item.id, LoadText(item.textId));
        else menu.AppendMenu(MF_SEPARATOR, 0, L"");
    }
    CWnd* owner = CWnd::FromHandle(button);
    if (!owner) {
        object.Fail(L"w = NULL ShowMenu()");
        return FALSE;
    }
    POINT at = Values().menuPosition(object, button, ButtonSize());
    UINT command = menu.TrackPopupMenu(TPM_RETURNCMD | Values().menuAlignment, at.x, at.y, owner);
    menu.DestroyMenu();
    if (command >= Values().firstCommand && command <= Values().lastCommand) Values().onCommand(static_cast<int>(command));
    return TRUE;
}

// The button keeps one window for its life and changes its icon: pressed while its menu is
// open, normal again when the menu closes.
LRESULT CALLBACK PluginButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = reinterpret_cast<IntegrationObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (object) {
        if (message == WM_LBUTTONUP) {
            ShowIcon(window, true);
            ShowPluginMenu(*object, window);
        } else if (message == WM_EXITMENULOOP) {
            ShowIcon(window, false);
        }
    }
    return CallWindowProcW(g_previousButtonProc, window, message, wParam, lParam);
}

BOOL CreatePluginButton(IntegrationObject& object) {
    HWND target = FindAttachTarget(object);
    if (!target) return FALSE;
    if (object.button) {
        ShowIcon(object.button->GetSafeHwnd(), false);
        return TRUE;
    }
    int size = ButtonSize();
    POINT at = Values().buttonPosition(object, target, size);
    auto* button = new CWnd;
    if (!button->CreateEx(WS_EX_TRANSPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_ICON, at.x, at.y,
                          size, size, target, nullptr)) {
        delete button;
        object.Fail(L"CreateEx()!");
        return FALSE;
    }
    object.button = button;
    HWND hwnd = button->GetSafeHwnd();
    ShowIcon(hwnd, false);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    g_previousButtonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PluginButtonWndProc)));
    return TRUE;
}

// --- the host's window, from 5.0, in the host's process ----------------------------------------

std::mutex g_commandLock;

DWORD WINAPI PluginCommandThread(void* block) {
    auto* command = static_cast<WPARAM*>(block);
    if (*command) {
        // One command at a time: they share the plug-in's gateway client and the clipboard.
        std::lock_guard<std::mutex> one(g_commandLock);
        Values().onCommand(static_cast<int>(*command));
    }
    delete command;
    return 1;
}

LRESULT CALLBACK HostMenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProcProperty));
    const HostPluginValues& v = Values();
    if (message == WM_INITMENUPOPUP && !g_itemsAdded && v.takesPopup(wParam, lParam)) {
        auto menu = reinterpret_cast<HMENU>(wParam);
        g_itemsFirst = GetMenuItemCount(menu);
        for (const PluginMenuItem& item : v.hostItems)
            InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | (item.id ? MF_STRING : MF_SEPARATOR), item.id,
                        item.id ? LoadText(item.textId).GetString() : L"");
        g_itemsMenu = menu;
        g_itemsAdded = 1;
    } else if (message == WM_COMMAND && g_itemsAdded == 1 && wParam >= v.firstCommand && wParam <= v.lastCommand) {
        auto* block = new WPARAM(wParam);
        if (HANDLE thread = CreateThread(nullptr, 0, &PluginCommandThread, block, 0, nullptr)) CloseHandle(thread);
        else delete block;
    }
    return previous ? CallWindowProcW(previous, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
}

// Runs in the host: takes over the window's procedure. The plug-in stays loaded in the host
// from now on, so the procedure never points at code that is gone.
LRESULT AttachInHost(HWND host, LPARAM) {
    inhost::KeepModuleLoaded();
    g_currentHost = host;
    g_itemsAdded = 0;
    g_itemsMenu = nullptr;
    if (GetPropW(host, kPreviousProcProperty)) return 1;  // ours already
    auto previous = GetWindowLongPtrW(host, GWLP_WNDPROC);
    if (!previous || !SetPropW(host, kPreviousProcProperty, reinterpret_cast<HANDLE>(previous))) return 0;
    SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostMenuWndProc));
    return 1;
}

// Runs in the host: gives the window its own procedure back and takes the items out of the
// popup that received them. When another procedure was put over ours since, ours stays in the
// chain and passes everything on.
LRESULT DetachInHost(HWND host, LPARAM) {
    auto previous = reinterpret_cast<LONG_PTR>(GetPropW(host, kPreviousProcProperty));
    if (!previous) return 0;
    if (GetWindowLongPtrW(host, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&HostMenuWndProc)) {
        SetWindowLongPtrW(host, GWLP_WNDPROC, previous);
        RemovePropW(host, kPreviousProcProperty);
    }
    const auto& items = Values().hostItems;
    int count = static_cast<int>(items.size());
    if (g_itemsMenu && IsMenu(g_itemsMenu) && GetMenuItemCount(g_itemsMenu) >= g_itemsFirst + count) {
        bool ours = true;
        for (int i = 0; i < count; ++i)
            if (items[i].id && GetMenuItemID(g_itemsMenu, g_itemsFirst + i) != items[i].id) ours = false;
        for (int i = count - 1; ours && i >= 0; --i) DeleteMenu(g_itemsMenu, g_itemsFirst + i, MF_BYPOSITION);
    }
    g_itemsMenu = nullptr;
    g_itemsAdded = 2;  // no command of ours is taken any more
    return 1;
}

BOOL SubclassAttachTarget(IntegrationObject& object) {
    LRESULT attached = 0;
    if (!inhost::CallInWindowThread(object.hostWindow, &AttachInHost, 0, &attached) || !attached) return FALSE;
    for (HWND known : g_attachedHosts)
        if (known == object.hostWindow) return TRUE;
    g_attachedHosts.push_back(object.hostWindow);
    return TRUE;
}

void AttachToHost(IntegrationObject& object) {
    if (!FindAttachTarget(object)) {
        object.Fail(L"Нет приложения для интегрирования...");
        return;
    }
    BOOL attached = FromHostMenuVersion(object) ? SubclassAttachTarget(object) : CreatePluginButton(object);
    if (!attached) object.Fail(Values().attachErrorText);
}

}  // namespace

HostFindRecord::HostFindRecord() : osVersion(GetOSVersionNumber()) {
    const HostPluginValues& v = Values();
    bool renamed = FromHostMenuVersion(*this) && v.windowClassFrom50;
    windowClass = renamed ? v.windowClassFrom50 : v.windowClass;
    windowTitle = renamed ? v.windowTitleFrom50 : v.windowTitle;
}

IntegrationObject::~IntegrationObject() {
    if (button) {
        button->DestroyWindow();
        delete button;
    }
}

HWND CurrentHostWindow() { return g_currentHost; }

BOOL IsHighResolution() { return GetSystemMetrics(SM_CXICON) > 32; }

BOOL IsPluginEnabled() {
    CSettingsAccess settings(CombinePath(GetInstallPath(), L"pverdo.ini"));
    return _wtol(settings.GetValue(Values().section, L"enabled")) != 0;
}

int IntegrateHost(HWND host) {
    if (!IsPluginEnabled()) return 0;
    g_currentHost = host;
    if (Values().releaseHeld) Values().releaseHeld();
    auto* object = new IntegrationObject;
    object->hostWindow = host;
    g_itemsAdded = 0;
    AttachToHost(*object);
    if (object->failed) {
        // A failed attachment leaves nothing behind, so a host offered again at every tick costs
        // nothing.
        delete object;
        return 0;
    }
    if (object->button) g_objects.push_back(object);
    else delete object;  // from 5.0 the attachment lives in the host
    return 1;
}

int DeIntegrateHosts() {
    for (HWND host : g_attachedHosts)
        if (IsWindow(host)) inhost::CallInWindowThread(host, &DetachInHost, 0);
    g_attachedHosts.clear();
    for (IntegrationObject* object : g_objects) delete object;
    g_objects.clear();
    return 1;
}
