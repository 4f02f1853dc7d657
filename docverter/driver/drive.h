// Drives docverter.exe in the device as a user does: starts it with a document on its command
// line, presses "Перевести", reads the message box it answers with, and ends it with "Выход".
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "common/engine_client.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

namespace docverterdrive {

struct Outcome {
    bool dialogShown = false;  // the main dialog came up
    bool boxShown = false;
    std::wstring text;         // the box's message
    UINT type = 0;             // the box's MB_ type
    bool boxOwnedByDialog = false;  // the main dialog owns the box and is disabled under it
    double seconds = 0;        // from "Перевести" to the box
    bool timedOut = false;     // no box within the time: docverter was ended
    DWORD exitCode = STILL_ACTIVE;
};

inline constexpr DWORD kTranslateTimeoutMs = 600000;

// `document` is a device path; `timeoutMs` bounds the translation itself. A docverter that has
// shown no box when the time is up is ended. `whileStarting` (when given) runs once docverter is
// started, while it comes up.
Outcome TranslateDocument(const std::wstring& document, DWORD timeoutMs = kTranslateTimeoutMs,
                          const std::function<void()>& whileStarting = {});

// The next message box of the program (the suite marks each with its type); nullptr when the
// program ends or the time is up first.
HWND WaitForBox(const uiauto::DeviceProcess& process, DWORD timeoutMs);

// The gateway's index of a direction given as an index ("0") or by its prefix ("ER", any case);
// -1 when no installed direction matches.
int FindDirection(CEngineClient& engine, const std::wstring& wanted);

// Where docverter.exe is installed in the device.
std::wstring DocverterPath();

}  // namespace docverterdrive
