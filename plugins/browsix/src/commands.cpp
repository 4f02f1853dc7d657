// The commands of the browser plug-in's menus.
#include <windows.h>

#include "browsix.h"
#include "classlib/msgbox.h"
#include "common/engine_client.h"
#include "common/help.h"
#include "common/starters.h"
#include "resource.h"

namespace {

constexpr UINT kErrorStyle = MB_OK | MB_ICONHAND | MB_SETFOREGROUND;
constexpr UINT kHelpStyle = MB_OK | MB_ICONHAND | MB_TOPMOST;

void ShowBox(UINT textId, UINT style) {
    CString caption, text;
    caption.LoadString(IDS_BOX_CAPTION);
    text.LoadString(textId);
    SuiteMessageBox(nullptr, text, caption, style);
}

}  // namespace

void OnPluginCommand(int command) {
    g_engine.Reload();
    switch (command) {
    case ID_SETTINGS:
        if (!RunTunedesk()) ShowBox(IDS_NO_SETTINGS, kErrorStyle);
        break;
    case ID_ABOUT:
        if (!RunPverdoabout()) ShowBox(IDS_NO_ABOUT, kErrorStyle);
        break;
    case ID_HELP:
        if (!ShowHelp(L"tr_internet")) ShowBox(IDS_NO_HELP, kHelpStyle);
        break;
    default:
        break;
    }
    g_engine.Unload();
}
