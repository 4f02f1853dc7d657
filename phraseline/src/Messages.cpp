/*
 * Loads strings by id; a message box gets both its body and its title this way.
 */
#include "Messages.h"

#include "classlib/msgbox.h"
#include "resource.h"

CString LoadedString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

int ShowProgramMessage(HWND owner, UINT textId, UINT type) {
    return SuiteMessageBox(owner, LoadedString(textId), LoadedString(IDS_APP_TITLE), type);
}
