// The commands of the browser plug-in's menus.
#include <windows.h>

#include "attach/host_attach.h"
#include "browserwin/browser_window.h"
#include "browsix.h"
#include "classlib/msgbox.h"
#include "common/engine_client.h"
#include "common/help.h"
#include "common/starters.h"
#include "page_command.h"
#include "resource.h"

namespace {

constexpr UINT kErrorStyle = MB_OK | MB_ICONHAND | MB_SETFOREGROUND;
constexpr UINT kHintStyle = MB_OK | MB_ICONASTERISK | MB_SETFOREGROUND;
constexpr UINT kHelpStyle = MB_OK | MB_ICONHAND | MB_TOPMOST;
constexpr UINT kWriteErrorStyle = MB_OK | MB_ICONHAND | MB_TOPMOST;

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

void ShowBox(UINT textId, UINT style) { SuiteMessageBox(nullptr, Text(textId), Text(IDS_BOX_CAPTION), style); }

// The page's selection, translated into the result window over the browser.
void TranslateSelection(const HostFindRecord& record, CWaitMessageClient& wait) {
    CString selection;
    if (!GetSelectedText(&record, &selection)) {
        ShowBox(IDS_NO_SELECTION, kErrorStyle);
        return;
    }
    if (selection.IsEmpty()) {
        ShowBox(IDS_SELECT_TEXT, kHintStyle);
        return;
    }
    wait.WaitMessage(&g_engine, FALSE);
    CString translation;
    BOOL translated = g_engine.TranslateTextCurrent(selection, translation, TRANSLATE_PLAIN);
    wait.Close();
    // A failed translation leaves whatever the gateway had in the result: not a translation.
    if (!translated) {
        ShowBox(IDS_TRANSLATE_FAILED, kErrorStyle);
        return;
    }
    CMessageClient result;
    result.m_strCaption = Text(IDS_TRANSLATION);
    result.m_strText = translation;
    result.Message(record.hostWindow);
}

void TranslatePageCommand(const HostFindRecord& record, CWaitMessageClient& wait) {
    CString why;
    switch (TranslateShownPage(record, wait, &why)) {
    case PageOutcome::FetchFailed: {
        CString text = Text(IDS_NO_PAGE);
        if (!why.IsEmpty()) text += L"\r\n\r\n" + why;
        SuiteMessageBox(nullptr, text, Text(IDS_BOX_CAPTION), kErrorStyle);
        break;
    }
    case PageOutcome::TranslationFailed: ShowBox(IDS_TRANSLATE_FAILED, kErrorStyle); break;
    case PageOutcome::WriteFailed: ShowBox(IDS_WRITE_FAILED, kWriteErrorStyle); break;
    case PageOutcome::Written:
    case PageOutcome::Cancelled: break;
    }
}

}  // namespace

void OnPluginCommand(int command) {
    g_engine.Reload();
    HostFindRecord record;
    record.hostWindow = CurrentHostWindow();
    CWaitMessageClient wait;
    wait.m_strCaption = Text(IDS_TRANSLATION);
    wait.m_strText = Text(IDS_WAIT_TEXT);
    switch (command) {
    case ID_TRANSLATE:
        TranslateSelection(record, wait);
        break;
    case ID_TRANSLATE_PAGE:
        TranslatePageCommand(record, wait);
        break;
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
