// postlet.dll: the mail plug-in. The plug-in service loads it on systems below 5.0, asks it which
// window it serves (GetFindData) and hands it every mail client window found (Integrate); the
// plug-in puts its button into the mail client's status bar. The exports are the shared ones
// (plugin_exports).
#include <windows.h>

#include <cwchar>

#include "attach/host_attach.h"
#include "classlib/app.h"
#include "classlib/module.h"
#include "postlet.h"
#include "resource.h"

class CPostletApp : public CWinApp {
public:
    CPostletApp() : CWinApp(nullptr) {}
};

CPostletApp theApp;

namespace {

constexpr int kMaxChildrenLooked = 10;

RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// The status bar: among the host's first ten children, the first of class "msctls_statusbar32".
HWND FindStatusBar(const HostFindRecord& record) {
    if (!record.hostWindow) return nullptr;
    HWND child = GetWindow(record.hostWindow, GW_CHILD);
    for (int looked = 0; child && looked < kMaxChildrenLooked; ++looked, child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (_wcsicmp(name, L"msctls_statusbar32") == 0) return child;
    }
    return nullptr;
}

// How far left of the bar's right end the button goes.
int RightInset() { return IsHighResolution() ? 40 : 24; }

// Near the bar's right end, in the middle of its height. The bar's screen rectangle is taken as
// the place in the bar, as the device's mail client expects.
POINT ButtonPosition(const HostFindRecord&, HWND bar, int size) {
    RECT r = ScreenRect(bar);
    return POINT{r.right - RightInset(), (r.bottom - r.top) / 2 - size / 2};
}

// The menu opens above the bar, its right edge 8 pixels left of the bar's right end.
POINT MenuPosition(const HostFindRecord& record, HWND, int size) {
    RECT r = ScreenRect(FindStatusBar(record));
    return POINT{r.right + size - RightInset(), r.top + 3};
}

std::vector<PluginMenuItem> ButtonItems(float) {
    return {{ID_TRANSLATE, IDS_TRANSLATE}, {0, 0}, {ID_SETTINGS, IDS_SETTINGS}, {0, 0}, {ID_HELP, IDS_HELP},
            {ID_ABOUT, IDS_ABOUT}};
}

bool NoPopup(WPARAM, LPARAM) { return false; }

}  // namespace

const HostPluginValues g_hostPluginValues = {
    .section = L"postlet",
    .windowClass = L"Inbox.MainWnd",
    .windowTitle = L"",
    .findAttachTarget = FindStatusBar,
    .buttonPosition = ButtonPosition,
    .menuPosition = MenuPosition,
    .menuAlignment = TPM_BOTTOMALIGN | TPM_RIGHTALIGN,
    .iconNormal = IDI_BUTTON,
    .iconPressed = IDI_BUTTON_PRESSED,
    .iconNormalHigh = IDI_BUTTON_HIGH,
    .iconPressedHigh = IDI_BUTTON_PRESSED_HIGH,
    .buttonItems = ButtonItems,
    .hostItems = {},
    .takesPopup = NoPopup,
    .firstCommand = ID_TRANSLATE,
    .lastCommand = ID_HELP,
    .onCommand = OnPluginCommand,
    .releaseHeld = nullptr,
    .attachErrorText = L"Ошибка внедрения в приложение Inbox!",
    .buttonAtEveryVersion = true,
};
