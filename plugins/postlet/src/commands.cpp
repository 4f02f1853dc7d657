// The commands of the mail plug-in's button menu.
#include <windows.h>

#include "classlib/module.h"
#include "classlib/msgbox.h"
#include "commands/plugin_commands.h"
#include "common/help.h"
#include "common/starters.h"
#include "postlet.h"
#include "resource.h"
#include "stored_texts.h"

namespace {

constexpr wchar_t kMessageClass[] = L"Translate";
// Used when the message has no sender left once its semicolons are removed.
constexpr wchar_t kDefaultSender[] = L"VERDO Mobile";

// The message selected in the mail client, translated into a new message of the store.
void TranslateSelectedMessage() {
    // Each way out below closes the wait display before showing a box.
    PluginTranslation translation(IDS_TRANSLATION, IDS_WAIT_TEXT);
    translation.ShowWait();
    HostFindRecord record;
    record.hostWindow = CurrentHostWindow();
    CString body, sender, subject;
    // Reading fails when no message is selected; a message with an empty body gets the same box,
    // as there is nothing to translate.
    if (!ReadOpenMessage(&record, &body, &sender, &subject) || body.IsEmpty()) {
        translation.CloseWait();
        ShowPluginBox(IDS_BOX_CAPTION, IDS_NO_TEXT, kPluginErrorForegroundBox);
        return;
    }
    CString translated;
    if (!translation.Translate(body, translated)) {
        translation.CloseWait();
        ShowPluginBox(IDS_BOX_CAPTION, IDS_TRANSLATE_FAILED, kPluginErrorForegroundBox);
        return;
    }
    CString word;
    word.LoadString(IDS_TRANSLATION);
    // The string is also given to PluginTranslation above; in the subject it stands in lower case
    // after the original text.
    word.MakeLower();
    std::wstring storedSubject = TranslatedSubject(subject.GetString(), word.GetString());
    std::wstring storedSender = StoredSender(sender.GetString(), kDefaultSender);
    // The texts are passed as pointers, so the two strings are kept in locals until the call
    // returns.
    HRESULT stored = StoreTranslatedMessage(storedSender.c_str(), storedSubject.c_str(), translated, kMessageClass);
    translation.CloseWait();
    if (FAILED(stored)) ShowPluginBox(IDS_BOX_CAPTION, IDS_STORE_FAILED, kPluginErrorBox);
    else ShowPluginBox(IDS_BOX_CAPTION, IDS_STORED, kPluginInfoBox);
}

}  // namespace

void OnPluginCommand(int command) {
    // Makes this DLL's module state current, so that MFC looks up strings and boxes in the
    // plug-in's resources and not in the host program's. It must precede any resource use.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    switch (command) {
    case ID_TRANSLATE: TranslateSelectedMessage(); break;
    case ID_SETTINGS:
        if (!RunTunedesk()) AfxMessageBox(IDS_NO_SETTINGS, MB_OK);
        break;
    case ID_ABOUT:
        if (!RunPverdoabout()) AfxMessageBox(IDS_NO_ABOUT, MB_OK);
        break;
    case ID_HELP:
        if (!ShowHelp(L"tr_mail")) ShowPluginBox(IDS_BOX_CAPTION, IDS_NO_HELP, kPluginErrorBox);
        break;
    default: break;
    }
}
