// How a host plug-in attaches its commands to its host program's window.
//
// Below system 5.0 the plug-in puts an icon button on the host's bar, in the service's process;
// a tap on it opens the plug-in's menu, and the chosen command runs at once on the service's
// thread. From 5.0 the plug-in's code goes into the host's process (inhost) and takes over the
// host window's procedure there: the host's first popup menu after the attachment receives the
// plug-in's items, and a chosen command runs on a thread of its own in the host's process.
//
// What varies between plug-ins (their settings section, the button's place and icons, the menu
// items, the command dispatcher) is the plug-in's HostPluginValues, which each plug-in defines
// once as g_hostPluginValues.
#pragma once
#include <windows.h>

#include <vector>

#include "classlib/string.h"
#include "classlib/width.h"

CLASSLIB_WIDTH_BEGIN
class CWnd;
CLASSLIB_WIDTH_END

// The host window and what a plug-in knows of it.
struct HostFindRecord {
    HostFindRecord();  // the system version read now, class and title from the plug-in's values for it
    int failed = 0;
    CString errorText;  // the last attachment error; never shown
    CString windowClass;
    CString windowTitle;
    HWND hostWindow = nullptr;
    float osVersion = 0.0f;

    void Fail(LPCWSTR text) {
        failed = 1;
        errorText = text;
    }
};

// One attachment: the record and, below 5.0, the plug-in's icon button.
struct IntegrationObject : HostFindRecord {
    ~IntegrationObject();
    CWnd* button = nullptr;
};

struct PluginMenuItem {
    UINT id;       // 0: a separator
    UINT textId;   // the text's id in the plug-in's string table
};

struct HostPluginValues {
    LPCWSTR section;      // the settings section holding the "enabled" switch
    LPCWSTR windowClass;  // the host window GetFindData names
    LPCWSTR windowTitle;
    // Below 5.0: the window the button goes into; nullptr when the host has none.
    HWND (*findAttachTarget)(const HostFindRecord& record);
    // Below 5.0: where the button goes (in the target's client area) and where its menu opens
    // (screen), for a button `size` pixels square.
    POINT (*buttonPosition)(const HostFindRecord& record, HWND target, int size);
    POINT (*menuPosition)(const HostFindRecord& record, HWND button, int size);
    UINT menuAlignment;  // TrackPopupMenu's alignment flags for the button's menu
    UINT iconNormal, iconPressed, iconNormalHigh, iconPressedHigh;
    // The button menu's items for a system version, in order.
    std::vector<PluginMenuItem> (*buttonItems)(float osVersion);
    // From 5.0: the items added to the host's popup, and which popup takes them.
    std::vector<PluginMenuItem> hostItems;
    bool (*takesPopup)(WPARAM menu, LPARAM lParam);
    UINT firstCommand, lastCommand;
    void (*onCommand)(int command);  // the command dispatcher
    // The plug-in lets go of what it holds (nullptr: it holds nothing): called when the service
    // asks which window the plug-in serves (GetFindData) and when a host window is taken.
    void (*releaseHeld)();
    LPCWSTR attachErrorText;         // recorded when the button or the host menu cannot be attached
    // A host named otherwise from 5.0 (nullptr: the same names at every version).
    LPCWSTR windowClassFrom50;
    LPCWSTR windowTitleFrom50;
    // From 5.0 the host window itself is taken; true: only when findAttachTarget still finds its
    // window.
    bool targetRequiredFrom50;
    bool buttonAtEveryVersion;  // the button on every system, the host's menu never taken
};

extern const HostPluginValues g_hostPluginValues;  // defined by each plug-in

// The host window the plug-in serves now (the last one attached).
HWND CurrentHostWindow();
// True when the screen's system icons are wider than 32 pixels.
BOOL IsHighResolution();
// The plug-in's "enabled" switch, read now (missing or empty: off).
BOOL IsPluginEnabled();

// The plug-in's exports, as the plug-in service calls them.
int IntegrateHost(HWND host);
int DeIntegrateHosts();
