/*
 * Tries the help viewer first and falls back to a message box when ShowHelp returns false.
 */
#include "Help.h"

#include "Messages.h"
#include "common/help.h"
#include "resource.h"

void ShowDialogHelp() {
    if (ShowHelp(CString(L"tr_dialog"))) return;
    ShowProgramMessage(GetActiveWindow(), IDS_NO_HELP, MB_OK | MB_ICONSTOP);
}

bool ShowHelpOnRequest(UINT message) {
    if (message != WM_HELP) return false;
    ShowDialogHelp();
    return true;
}
