// notelift.dll: the result window (Message) and the wait window (WaitMessage).
#include <windows.h>

#include "classlib/module.h"
#include "common/engine_client.h"
#include "notelift/notelift.h"
#include "result_dialog.h"
#include "wait_dialog.h"

int Message(const CString* caption, const CString* text, HWND owner) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialogDlg dialog(CWnd::FromHandle(owner));
    if (text) dialog.m_strText = *text;
    if (caption) dialog.m_strCaption = *caption;
    dialog.DoModal();
    return 1;
}

HWND NoteliftWaitMessage(const CString* caption, const CString* text, CEngineClient* engine, BOOL showProgress) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The gateway is held for the window's life, so taking the registrations back never calls
    // into a library the caller has freed meanwhile.
    HMODULE gateway = nullptr;
    if (engine && engine->m_hModule) {
        wchar_t path[MAX_PATH];
        if (GetModuleFileNameW(engine->m_hModule, path, MAX_PATH)) gateway = LoadLibraryW(path);
    }
    auto* dialog = new CWaitDialog(gateway, showProgress);
    if (caption) dialog->m_strCaption = *caption;
    if (text) dialog->m_strText = *text;
    CWaitDialog::SetUp setUp{CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr};
    dialog->m_pSetUp = &setUp;
    HANDLE thread = CreateThread(nullptr, 0, &WaitDialogThread, dialog, 0, nullptr);
    if (!thread) {
        CloseHandle(setUp.done);
        delete dialog;
        if (gateway) FreeLibrary(gateway);
        return nullptr;
    }
    // The window's own thread hands its handle over with the signal that it is set up and
    // registered (no search among other programs' windows); a thread that ends first made none.
    HANDLE waits[] = {setUp.done, thread};
    DWORD which = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    HWND window = which == WAIT_OBJECT_0 ? setUp.window : nullptr;
    CloseHandle(setUp.done);
    CloseHandle(thread);
    return window;
}
