// browsix.dll: the browser plug-in. The plug-in service loads it, asks it which window it serves
// (GetFindData) and hands it every browser window found (Integrate); the exports are the shared
// ones (plugin_exports), both letting go of the gateway library.
#include <windows.h>

#include "attach/host_attach.h"
#include "browserwin/browser_window.h"
#include "browsix.h"
#include "classlib/app.h"
#include "common/engine_client.h"
#include "device/shell.h"
#include "resource.h"

class CBrowsixApp : public CWinApp {
public:
    CBrowsixApp() : CWinApp(nullptr) {}
};

CBrowsixApp theApp;

// The gateway client of every command; the library is held only while a command runs.
CEngineClient g_engine;

namespace {

RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

HWND FindMenuBarChild(const HostFindRecord& record) {
    HWND bar = SHFindMenuBar(record.hostWindow);
    return bar ? GetWindow(bar, GW_CHILD) : nullptr;
}

// The button sits left of where the Go control is, a Go control's width further left, in the
// middle of the bar's height. A browser without a Go control gets it at the bar's right end.
POINT ButtonPosition(const HostFindRecord& record, HWND target, int size) {
    RECT t = ScreenRect(target);
    HWND go = GetGoButton(&record);
    RECT g = ScreenRect(go);
    int x = go ? 2 * g.left - g.right - size : (t.right - t.left) - 2 * size;
    return POINT{x, (t.bottom - t.top) / 2 - size / 2};
}

// The menu opens above the button, its right edge where the button's right edge is moved by
// the Go control's offset.
POINT MenuPosition(const HostFindRecord& record, HWND button, int size) {
    RECT b = ScreenRect(button);
    HWND go = GetGoButton(&record);
    RECT g = ScreenRect(go);
    int x = go ? 2 * g.left - size - b.left - g.right + b.right : b.right;
    return POINT{x, b.top};
}

std::vector<PluginMenuItem> ButtonItems(float osVersion) {
    std::vector<PluginMenuItem> items;
    // Widened to double: a 4.20 system counts as 4.2 or lower and gets no "Перевести".
    if (static_cast<double>(osVersion) > 4.2) items.push_back({ID_TRANSLATE, IDS_TRANSLATE});
    items.insert(items.end(), {{ID_TRANSLATE_PAGE, IDS_TRANSLATE_PAGE}, {0, 0}, {ID_SETTINGS, IDS_SETTINGS}, {0, 0},
                               {ID_HELP, IDS_HELP}, {ID_ABOUT, IDS_ABOUT}});
    return items;
}

bool AnyPopup(WPARAM, LPARAM) { return true; }

void ReleaseGateway() { g_engine.Unload(); }

}  // namespace

const HostPluginValues g_hostPluginValues = {
    L"browsix",
    L"IExplore",
    L"Internet Explorer",
    FindMenuBarChild,
    ButtonPosition,
    MenuPosition,
    TPM_BOTTOMALIGN | TPM_RIGHTALIGN,
    IDI_BUTTON,
    IDI_BUTTON_PRESSED,
    IDI_BUTTON_HIGH,
    IDI_BUTTON_PRESSED_HIGH,
    ButtonItems,
    {{0, 0},
     {ID_TRANSLATE, IDS_TRANSLATE},
     {ID_TRANSLATE_PAGE, IDS_TRANSLATE_PAGE},
     {ID_SETTINGS, IDS_SETTINGS},
     {ID_HELP, IDS_HELP},
     {ID_ABOUT, IDS_ABOUT},
     {0, 0}},
    AnyPopup,
    ID_TRANSLATE,
    ID_HELP,
    OnPluginCommand,
    ReleaseGateway,
    L"Ошибка внедрения в приложение Pocket IE!",
};

