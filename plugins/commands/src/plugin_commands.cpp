/*
 * Runs a plug-in command's translation and shows its messages: the wait window and the translation
 * share one engine client, and captions come from the string table through LoadPluginText.
 */
#include "commands/plugin_commands.h"

#include "classlib/msgbox.h"

CString LoadPluginText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

PluginTranslation::PluginTranslation(UINT captionId, UINT textId) {
    wait_.m_strCaption = LoadPluginText(captionId);
    wait_.m_strText = LoadPluginText(textId);
}

PluginTranslation::~PluginTranslation() { CloseWait(); }

void PluginTranslation::ShowWait() {
    if (shown_) return;
    // A failed opening leaves `shown_` false, so CloseWait does nothing and a later ShowWait tries
    // again.
    shown_ = wait_.WaitMessage(&engine_, FALSE) != FALSE;
}

void PluginTranslation::CloseWait() {
    if (!shown_) return;
    wait_.Close();
    shown_ = false;
}

BOOL PluginTranslation::Translate(const CString& source, CString& result) {
    return engine_.TranslateTextCurrent(source, result, 0);
}

void ShowPluginBox(UINT captionId, UINT textId, UINT style) { ShowPluginBox(captionId, LoadPluginText(textId), style); }

void ShowPluginBox(UINT captionId, LPCWSTR text, UINT style) {
    SuiteMessageBox(nullptr, text, LoadPluginText(captionId), style);
}
