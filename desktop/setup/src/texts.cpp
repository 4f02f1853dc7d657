/*
 * Reads texts from the running program's own string table by id and shows errors, with an optional
 * path appended, in a modal box.
 */
#include "setup/texts.h"

#include "setup/device_strings.h"

CStringA LoadSetupText(UINT id) {
    CStringA text;
    text.LoadString(GetModuleHandleA(nullptr), id);
    return text;
}

void ShowSetupError(HWND owner, const CStringA& text) {
    MessageBoxA(owner, text.GetString(), LoadSetupText(IDS_SETUP_ERROR).GetString(), MB_OK | MB_ICONSTOP);
}

void ShowFileNotFound(HWND owner, const char* path) {
    ShowSetupError(owner, LoadSetupText(IDS_FILE_NOT_FOUND) + path);
}
