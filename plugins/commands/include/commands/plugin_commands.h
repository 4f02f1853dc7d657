// What the host plug-ins' commands share: translating a text in the current direction while the
// wait window shows, and the boxes with which a command says how it went.
//
// Each command builds its own PluginTranslation: the gateway is loaded for the command and freed
// at its end, and the wait window is closed before the command shows anything else.
#pragma once
#include <windows.h>

#include "classlib/string.h"
#include "common/engine_client.h"
#include "common/starters.h"

class PluginTranslation {
public:
    // The wait window's caption and text are the plug-in's strings `captionId` and `textId`.
    PluginTranslation(UINT captionId, UINT textId);
    ~PluginTranslation();  // closes the wait window; the gateway goes with the object
    PluginTranslation(const PluginTranslation&) = delete;
    PluginTranslation& operator=(const PluginTranslation&) = delete;

    void ShowWait();   // without progress
    void CloseWait();  // nothing when it is not shown
    // The translation of `source` in the current direction and subject-free mode 0.
    BOOL Translate(const CString& source, CString& result);

private:
    CEngineClient engine_;
    CWaitMessageClient wait_;
    bool shown_ = false;
};

// The styles of the plug-ins' boxes.
inline constexpr UINT kPluginErrorBox = MB_OK | MB_ICONHAND | MB_TOPMOST;
inline constexpr UINT kPluginInfoBox = MB_OK | MB_ICONASTERISK | MB_TOPMOST;
inline constexpr UINT kPluginErrorForegroundBox = MB_OK | MB_ICONHAND | MB_SETFOREGROUND;
inline constexpr UINT kPluginInfoForegroundBox = MB_OK | MB_ICONASTERISK | MB_SETFOREGROUND;

// String `id` of the plug-in's string table ("" when it has none).
CString LoadPluginText(UINT id);

// A box with no owner window: the text of string `textId` under the caption of string
// `captionId`, both from the plug-in's string table.
void ShowPluginBox(UINT captionId, UINT textId, UINT style);
// The same with a text of its own.
void ShowPluginBox(UINT captionId, LPCWSTR text, UINT style);
