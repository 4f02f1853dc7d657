#include "commands/plugin_commands.h"

#include "classlib/msgbox.h"

namespace {

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

PluginTranslation::PluginTranslation(UINT captionId, UINT textId) {
    wait_.m_strCaption = LoadText(captionId);
    wait_.m_strText = LoadText(textId);
}

PluginTranslation::~PluginTranslation() { CloseWait(); }

void PluginTranslation::ShowWait() {
    if (shown_) return;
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

void ShowPluginBox(UINT captionId, UINT textId, UINT style) { ShowPluginBox(captionId, LoadText(textId), style); }

void ShowPluginBox(UINT captionId, LPCWSTR text, UINT style) {
    SuiteMessageBox(nullptr, text, LoadText(captionId), style);
}
