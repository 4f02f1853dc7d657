// The commands of the browser plug-in's menus.
#include <windows.h>

#include "attach/host_attach.h"
#include "browserwin/browser_window.h"
#include "browsix.h"
#include "commands/plugin_commands.h"
#include "common/engine_client.h"
#include "common/help.h"
#include "common/starters.h"
#include "page_command.h"
#include "resource.h"

namespace {

void ShowBox(UINT textId, UINT style) { ShowPluginBox(IDS_BOX_CAPTION, textId, style); }

// The page's selection, translated into the result window over the browser.
void TranslateSelection(const HostFindRecord& record) {
    CString selection;
    // With the default options FALSE comes back only when the host window has no HTML view. A
    // clipboard that could not be used still gives TRUE and leaves the string empty, so that case
    // ends at the next check.
    if (!GetSelectedText(&record, &selection)) {
        ShowBox(IDS_NO_SELECTION, kPluginErrorForegroundBox);
        return;
    }
    // The text arrives untrimmed, so a selection of one blank has length 1, passes this test and
    // is translated.
    if (selection.IsEmpty()) {
        ShowBox(IDS_SELECT_TEXT, kPluginInfoForegroundBox);
        return;
    }
    PluginTranslation translation(IDS_TRANSLATION, IDS_WAIT_TEXT);
    translation.ShowWait();
    CString translated;
    BOOL done = translation.Translate(selection, translated);
    // Closed before the result is looked at, so neither the error box nor the translation appears
    // with the wait window still up.
    translation.CloseWait();
    // A failed translation leaves whatever the gateway had in the result: not a translation.
    if (!done) {
        ShowBox(IDS_TRANSLATE_FAILED, kPluginErrorForegroundBox);
        return;
    }
    CMessageClient result;
    result.m_strCaption = LoadPluginText(IDS_TRANSLATION);
    result.m_strText = translated;
    result.Message(record.hostWindow);
}

void TranslatePageCommand(const HostFindRecord& record) {
    // Only the texts are set here; TranslateShownPage shows the window and closes it on every
    // outcome, before any box below opens.
    CWaitMessageClient wait;
    wait.m_strCaption = LoadPluginText(IDS_TRANSLATION);
    wait.m_strText = LoadPluginText(IDS_WAIT_TEXT);
    CString why;
    switch (TranslateShownPage(record, wait, &why)) {
    case PageOutcome::FetchFailed: {
        CString text = LoadPluginText(IDS_NO_PAGE);
        if (!why.IsEmpty()) text += L"\r\n\r\n" + why;
        ShowPluginBox(IDS_BOX_CAPTION, text, kPluginErrorForegroundBox);
        break;
    }
    // One failed piece of text fails the whole page, and nothing has been written by then.
    case PageOutcome::TranslationFailed: ShowBox(IDS_TRANSLATE_FAILED, kPluginErrorForegroundBox); break;
    case PageOutcome::WriteFailed: ShowBox(IDS_WRITE_FAILED, kPluginErrorBox); break;
    // The browser has already been sent to the new page, or the user cancelled, so there is
    // nothing to report.
    case PageOutcome::Written:
    case PageOutcome::Cancelled: break;
    }
}

}  // namespace

void OnPluginCommand(int command) {
    g_engine.Reload();
    HostFindRecord record;
    record.hostWindow = CurrentHostWindow();
    switch (command) {
    case ID_TRANSLATE:
        TranslateSelection(record);
        break;
    case ID_TRANSLATE_PAGE:
        TranslatePageCommand(record);
        break;
    case ID_SETTINGS:
        if (!RunTunedesk()) ShowBox(IDS_NO_SETTINGS, kPluginErrorForegroundBox);
        break;
    case ID_ABOUT:
        if (!RunPverdoabout()) ShowBox(IDS_NO_ABOUT, kPluginErrorForegroundBox);
        break;
    case ID_HELP:
        if (!ShowHelp(L"tr_internet")) ShowBox(IDS_NO_HELP, kPluginErrorBox);
        break;
    default:
        break;
    }
    // Every case must leave by break: a return inside the switch would skip this and keep the
    // library loaded.
    g_engine.Unload();
}
