// "Перевести": the selection of the foreground browser translated into the result window, on a
// thread of its own.
#include <windows.h>

#include "browserwin/browser_window.h"
#include "classlib/msgbox.h"
#include "classlib/string.h"
#include "common/engine_client.h"
#include "common/paths.h"
#include "common/starters.h"
#include "gateway/lingate.h"
#include "module.h"
#include "resource.h"

namespace {

CString LoadText(UINT id) {
    wchar_t text[256] = {};
    LoadStringW(g_module, id, text, 256);
    return text;
}

void TranslateSelection() {
    HWND window = GetForegroundWindow();
    if (!IsWindow(window)) return;
    CString waitText = LoadText(IDS_WAIT_TEXT), caption = LoadText(IDS_CAPTION);

    CString selection;
    SelectionCopyOptions options;
    options.failWhenClipboardBusy = true;
    options.requireTrimmedText = true;
    if (!CopyBrowserSelection(window, GetOSVersionNumber(), options, &selection)) {
        SuiteMessageBox(nullptr, LoadText(IDS_NO_SELECTION), LoadText(IDS_APP_TITLE), MB_ICONASTERISK | MB_TOPMOST);
        return;
    }
    CEngineClient engine;
    CWaitMessageClient wait;
    wait.m_strCaption = caption;
    wait.m_strText = waitText;
    wait.WaitMessage(&engine, FALSE);
    CString translation;
    BOOL translated = engine.TranslateTextCurrent(selection, translation, TRANSLATE_PLAIN);
    wait.Close();
    if (!translated) return;
    CMessageClient result;
    result.m_strCaption = caption;
    result.m_strText = translation;
    result.Message(window);
}

DWORD WINAPI TranslateSelectionThread(void*) {
    TranslateSelection();
    // The thread's hold on the library goes with its last instruction.
    InterlockedDecrement(&g_moduleCount);
    FreeLibraryAndExitThread(g_module, 0);
}

}  // namespace

BOOL StartTranslateSelection() {
    // The thread runs this library's code: the browser must not unload it meanwhile, whatever it
    // asks DllCanUnloadNow and however it frees libraries.
    HMODULE held = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&TranslateSelectionThread),
                            &held))
        return FALSE;
    InterlockedIncrement(&g_moduleCount);
    HANDLE thread = CreateThread(nullptr, 0, TranslateSelectionThread, nullptr, 0, nullptr);
    if (!thread) {
        InterlockedDecrement(&g_moduleCount);
        FreeLibrary(held);
        return FALSE;
    }
    CloseHandle(thread);
    return TRUE;
}
