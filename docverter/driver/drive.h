// Drives docverter.exe in the device as a user does: starts it with a document on its command
// line, presses "Перевести", reads the message box it answers with, and ends it with "Выход".
#pragma once
#include <windows.h>

#include <string>

#include "common/engine_client.h"
#include "uiauto/window_reader.h"

namespace docverterdrive {

struct Outcome {
    bool dialogShown = false;  // the main dialog came up
    bool boxShown = false;
    std::wstring text;         // the box's message
    UINT type = 0;             // the box's MB_ type
    bool boxOwnedByDialog = false;  // the main dialog owns the box and is disabled under it
    DWORD exitCode = STILL_ACTIVE;
};

// `document` is a device path; `timeoutMs` bounds the translation itself.
Outcome TranslateDocument(const std::wstring& document, DWORD timeoutMs = 600000);

// The gateway's index of a direction given as an index ("0") or by its prefix ("ER", any case);
// -1 when no installed direction matches.
int FindDirection(CEngineClient& engine, const std::wstring& wanted);

// Where docverter.exe is installed in the device.
std::wstring DocverterPath();

}  // namespace docverterdrive
