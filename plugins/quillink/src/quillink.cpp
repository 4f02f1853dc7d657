// quillink.dll: the word-processor plug-in. The plug-in service loads it, asks it which window it
// serves (GetFindData) and hands it every word-processor window found (Integrate).
#include <windows.h>

#include "attach/host_attach.h"
#include "classlib/app.h"
#include "common/paths.h"
#include "common/settings_access.h"
#include "quillink.h"
#include "resource.h"

class CQuillinkApp : public CWinApp {
public:
    CQuillinkApp() : CWinApp(nullptr) {}
};

CQuillinkApp theApp;

namespace {

constexpr wchar_t kSection[] = L"quillink";
// The bar the button goes on: item 971 up to 4.20, 13057 from 4.21 (and the item that must be
// there from 5.0, when the window itself is taken).
constexpr int kBarId420 = 971;
constexpr int kBarId = 13057;
constexpr float kLastVersionOfOldBar = 4.2f;
// The word processor announces the popup that takes the plug-in's items with this low word.
constexpr WORD kItemsPopup = 400;

RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

HWND FindBar(const HostFindRecord& record) {
    if (!record.hostWindow) return nullptr;
    return GetDlgItem(record.hostWindow, record.osVersion <= kLastVersionOfOldBar ? kBarId420 : kBarId);
}

// Near the bar's right end, in the middle of its height.
POINT ButtonPosition(const HostFindRecord&, HWND bar, int size) {
    RECT b = ScreenRect(bar);
    return POINT{b.right - size - 20, (b.bottom - b.top) / 2 - size / 2};
}

POINT MenuPosition(const HostFindRecord& record, HWND button, int size) {
    RECT b = ScreenRect(button);
    RECT bar = ScreenRect(FindBar(record));
    return POINT{b.right - b.left - size + bar.right - 20, b.top};
}

std::vector<PluginMenuItem> ButtonItems(float) {
    return {{ID_TRANSLATE, IDS_TRANSLATE},
            {ID_TRANSLATE_ALL, IDS_TRANSLATE_ALL},
            {ID_TRANSLATE_TO_FILE, IDS_TRANSLATE_TO_FILE},
            {0, 0},
            {ID_SETTINGS, IDS_SETTINGS},
            {0, 0},
            {ID_HELP, IDS_HELP},
            {ID_ABOUT, IDS_ABOUT}};
}

bool IsItemsPopup(WPARAM, LPARAM lParam) { return LOWORD(lParam) == kItemsPopup; }

}  // namespace

const HostPluginValues g_hostPluginValues = {
    kSection,
    L"Worker",
    L"Pocket Word",
    FindBar,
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
     {ID_TRANSLATE_ALL, IDS_TRANSLATE_ALL},
     {ID_TRANSLATE_TO_FILE, IDS_TRANSLATE_TO_FILE},
     {ID_SETTINGS, IDS_SETTINGS},
     {ID_HELP, IDS_HELP},
     {ID_ABOUT, IDS_ABOUT},
     {0, 0}},
    IsItemsPopup,
    ID_TRANSLATE,
    ID_HELP,
    OnPluginCommand,
    nullptr,
    L"Ошибка внедрения в приложение Pocket Word!",
    L"WordPad",
    L"Word Mobile",
    true,
};

CString ReadPluginSetting(const CString& key) {
    CSettingsAccess settings(CombinePath(GetInstallPath(), L"pverdo.ini"));
    return settings.GetValue(kSection, key);
}

BOOL WritePluginSetting(const CString& key, const CString& value) {
    CSettingsAccess settings(CombinePath(GetInstallPath(), L"pverdo.ini"));
    return settings.Write(kSection, key, value);
}
