// The commands of the word-processor plug-in's menus.
#include <windows.h>

#include <cstdlib>

#include "attach/host_attach.h"
#include "commands/plugin_commands.h"
#include "common/help.h"
#include "common/starters.h"
#include "document_access.h"
#include "quillink.h"
#include "resource.h"

namespace {

// Zero puts a translated document back in place; any other number sends it to a file.
constexpr wchar_t kNewFileKey[] = L"newfile";
constexpr wchar_t kNoMemoryText[] = L"Недостаточно свободной памяти";
constexpr UINT kNoMemoryBox = MB_OK | MB_ICONHAND;

void Box(UINT textId, UINT style) { ShowPluginBox(IDS_BOX_CAPTION, textId, style); }

// The selection, translated into the result window over the word processor.
void TranslateSelection(const HostFindRecord& record) {
    PluginTranslation translation(IDS_WAIT_CAPTION, IDS_WAIT_TEXT);
    translation.ShowWait();
    CString selected;
    if (!GetSelectedText(&record, &selected)) {
        translation.CloseWait();
        // The wait window is closed before each message box, here and below, so that the two are
        // not shown together.
        Box(IDS_SELECTION_FAILED, kPluginErrorBox);
        return;
    }
    // An empty selection is read successfully, so it has to be told apart from a failed read here.
    if (selected.IsEmpty()) {
        translation.CloseWait();
        Box(IDS_NOTHING_SELECTED, kPluginInfoBox);
        return;
    }
    CString result;
    BOOL translated = translation.Translate(selected, result);
    translation.CloseWait();
    // A failed translation says so, rather than showing an empty result.
    if (!translated) {
        Box(IDS_TRANSLATE_FAILED, kPluginInfoBox);
        return;
    }
    CMessageClient window;
    window.m_strCaption = LoadPluginText(IDS_WAIT_CAPTION);
    window.m_strText = result;
    window.Message(record.hostWindow);
}

// The whole document, translated into the document itself or into a new file.
void TranslateDocument(const HostFindRecord& record, bool alwaysToFile) {
    CString text;
    if (!GetDocumentText(&record, &text)) {
        // A document that cannot be read is not taken for an empty one.
        if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) ShowPluginBox(IDS_BOX_CAPTION, kNoMemoryText, kNoMemoryBox);
        else Box(IDS_TRANSLATE_FAILED, kPluginInfoBox);
        return;
    }
    text.Trim();
    // Trimming comes first, so a document of nothing but blanks and line breaks also ends here,
    // with no message.
    if (text.IsEmpty()) return;
    PluginTranslation translation(IDS_WAIT_CAPTION, IDS_WAIT_TEXT);
    // Text that is not a number converts to 0, which means no file.
    bool toFile = alwaysToFile || _wtol(ReadPluginSetting(kNewFileKey)) != 0;
    SaveTranslationToFile save;
    // The file is chosen before the translation starts, so cancelling costs no wait. `save` keeps
    // the chosen path until Write.
    if (toFile && !save.Choose()) return;
    translation.ShowWait();
    CString result;
    BOOL translated = translation.Translate(text, result);
    translation.CloseWait();
    if (!translated) {
        Box(IDS_TRANSLATE_FAILED, kPluginInfoBox);
        return;
    }
    // Writing a file is reported either way; replacing the document is reported when it fails,
    // since success shows in the document itself.
    if (toFile) Box(save.Write(result) ? IDS_FILE_SAVED : IDS_FILE_NOT_WRITTEN, kPluginInfoBox);
    else if (!ReplaceDocumentText(&record, &result)) Box(IDS_REPLACE_FAILED, kPluginInfoBox);
}

// Turns the setting over: "0" becomes "1", and any other number, such as "2", becomes "0".
// TranslateDocument reads it afresh each time, so the change holds from the next command.
void SwitchNewFile() {
    CString value;
    value.Format(L"%d", _wtol(ReadPluginSetting(kNewFileKey)) == 0 ? 1 : 0);
    if (!WritePluginSetting(kNewFileKey, value)) Box(IDS_SETTING_NOT_SAVED, kPluginErrorBox);
}

}  // namespace

// Runs one menu command on the word processor window current at that moment. The two document
// commands differ in the flag alone: ID_TRANSLATE_ALL follows the setting, ID_TRANSLATE_TO_FILE
// overrides it. Unknown ids are ignored.
void OnPluginCommand(int command) {
    HostFindRecord record;
    record.hostWindow = CurrentHostWindow();
    switch (command) {
    case ID_TRANSLATE: TranslateSelection(record); break;
    case ID_TRANSLATE_ALL: TranslateDocument(record, false); break;
    case ID_TRANSLATE_TO_FILE: TranslateDocument(record, true); break;
    case ID_SETTINGS:
        if (!RunTunedesk()) Box(IDS_NO_SETTINGS, kPluginErrorBox);
        break;
    case ID_ABOUT:
        if (!RunPverdoabout()) Box(IDS_NO_ABOUT, kPluginErrorBox);
        break;
    case ID_HELP:
        if (!ShowHelp(L"tr_word")) Box(IDS_NO_HELP, kPluginErrorBox);
        break;
    case ID_SWITCH_NEW_FILE: SwitchNewFile(); break;
    default: break;
    }
}
