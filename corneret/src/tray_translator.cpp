#include "tray_translator.h"

#include <shellapi.h>

#include "classlib/menu.h"
#include "classlib/msgbox.h"
#include "classlib/window.h"
#include "common/engine_client.h"
#include "common/help.h"
#include "common/starters.h"
#include "corneret/tray.h"
#include "resource.h"

namespace {

HINSTANCE g_instance = nullptr;

// Every text of the program fits a buffer of this many characters.
constexpr int kTextLength = 100;

CString Text(UINT id) {
    wchar_t buffer[kTextLength] = {};
    LoadStringW(g_instance, id, buffer, kTextLength);
    return buffer;
}

struct MenuItem {
    UINT command;  // 0: a separator
    UINT text;
};

constexpr MenuItem kMenu[] = {
    {IDM_TRAY_CLIPBOARD, IDS_MENU_CLIPBOARD},
    {IDM_TRAY_FILE, IDS_MENU_FILE},
    {IDM_TRAY_DIALOG, IDS_MENU_DIALOG},
    {0, 0},
    {IDM_TRAY_INTEGRATION, IDS_MENU_INTEGRATION},
    {IDM_TRAY_SETTINGS, IDS_MENU_SETTINGS},
    {0, 0},
    {IDM_TRAY_HELP, IDS_MENU_HELP},
    {IDM_TRAY_ABOUT, IDS_MENU_ABOUT},
    {IDM_TRAY_EXIT, IDS_MENU_EXIT},
};

// A point beyond the screen's right and bottom edges: the menu opens in the corner.
constexpr POINT kMenuPoint = {513, 5000};

void EndTray(HWND window) {
    SetTrayIcon(window, NIM_DELETE, TRAY_ICON_ID);
    DestroyWindow(window);
    PostQuitMessage(0);
}

void ShowTrayMenu(HWND window) {
    CMenu menu;
    menu.CreatePopupMenu();
    for (const MenuItem& item : kMenu) {
        if (item.command) menu.AppendMenu(MF_STRING, item.command, Text(item.text));
        else menu.AppendMenu(MF_SEPARATOR);
    }
    UINT command = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, kMenuPoint.x, kMenuPoint.y, CWnd::FromHandle(window)));
    OnTrayCommand(command, window);
    menu.DestroyMenu();
}

void TranslateClipboard() {
    CString caption = Text(IDS_ERROR);
    CString text = ReadClipboardText();
    if (text.IsEmpty()) {
        SuiteMessageBox(nullptr, Text(IDS_NO_CLIPBOARD_TEXT), caption, MB_ICONEXCLAMATION);
        return;
    }
    CEngineClient engine;
    CWaitMessageClient wait;
    wait.m_strCaption = Text(IDS_TRANSLATION);
    wait.m_strText = Text(IDS_WAIT_TEXT);
    wait.WaitMessage(&engine, FALSE);
    Sleep(500);
    // The gateway reads the whole source before it assigns the result: one string serves both.
    BOOL ok = engine.TranslateTextCurrent(text, text, 0);
    wait.Close();
    if (ok) {
        CMessageClient result;
        result.m_strCaption = Text(IDS_TRANSLATION);
        result.m_strText = text;
        result.Message(nullptr);
    } else {
        SuiteMessageBox(nullptr, Text(IDS_TRANSLATE_FAILED), caption, MB_ICONEXCLAMATION);
    }
}

}  // namespace

BOOL IsQuietCommandLine(LPCWSTR commandLine) {
    CString line = commandLine ? commandLine : L"";
    line.Trim();
    line.MakeLower();
    const CString quiet = L"/nomsg";
    return line.Left(quiet.GetLength()) == quiet;
}

HWND CreateTrayWindow(HINSTANCE instance) {
    g_instance = instance;
    // The template names a class of its own, a dialog in every other respect.
    WNDCLASSW trayClass{};
    if (!GetClassInfoW(instance, kTrayTranslatorClass, &trayClass)) {
        trayClass.lpfnWndProc = DefDlgProcW;
        trayClass.cbWndExtra = DLGWINDOWEXTRA;
        trayClass.hInstance = instance;
        trayClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        trayClass.lpszClassName = kTrayTranslatorClass;
        if (!RegisterClassW(&trayClass)) return nullptr;
    }
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDD_TRAY), MAKEINTRESOURCEW(5));  // RT_DIALOG
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    if (!loaded) return nullptr;
    return CreateDialogIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)), nullptr,
                                      TrayDialogProc, 0);
}

int RunTrayTranslator(HINSTANCE instance, LPCWSTR commandLine) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"corneret");
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    BOOL quiet = IsQuietCommandLine(commandLine);
    g_instance = instance;
    if (existed) {
        if (!quiet) SuiteMessageBox(nullptr, Text(IDS_ALREADY_RUNNING), kTrayTranslatorTitle, MB_ICONHAND);
        if (mutex) CloseHandle(mutex);
        return 0;
    }
    if (!quiet) SuiteMessageBox(nullptr, Text(IDS_STARTED), kTrayTranslatorTitle, MB_ICONASTERISK);

    if (CreateTrayWindow(instance)) {
        // No window filter: once the window is gone only the quit message is left to end the
        // loop, and a loop filtered on a destroyed window would never see it. -1 ends it too.
        MSG msg;
        for (BOOL got; (got = GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1;) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}

INT_PTR CALLBACK TrayDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetTrayIcon(window, NIM_ADD, TRAY_ICON_ID);
        SetWindowTextW(window, kTrayTranslatorTitle);
        SetParent(window, GetDesktopWindow());
        return TRUE;
    case WM_SHOWWINDOW:
        if (wParam) ShowWindow(window, SW_HIDE);
        return FALSE;
    case WM_WINDOWPOSCHANGING:
        // The platform shows the window after WM_SHOWWINDOW has returned, which would undo the
        // hiding above: the window is never shown at all.
        reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        return FALSE;
    case WM_CLOSE:
        EndTray(window);
        return TRUE;
    case WM_TRAYNOTIFY:
        if (wParam == TRAY_ICON_ID && lParam == WM_LBUTTONDOWN) ShowTrayMenu(window);
        return FALSE;
    }
    return FALSE;
}

BOOL SetTrayIcon(HWND window, DWORD trayMessage, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = WM_TRAYNOTIFY;
    data.hIcon = static_cast<HICON>(LoadImageW(g_instance, MAKEINTRESOURCEW(IDI_TRAY), IMAGE_ICON, 16, 16, 0));
    BOOL result = Shell_NotifyIconW(trayMessage, &data);
    // The tray keeps a copy of its own.
    if (data.hIcon) DestroyIcon(data.hIcon);
    return result;
}

void OnTrayCommand(UINT command, HWND window) {
    switch (command) {
    case IDM_TRAY_CLIPBOARD: TranslateClipboard(); break;
    case IDM_TRAY_FILE: RunDocverter(); break;
    case IDM_TRAY_DIALOG: RunPhraseline(); break;
    case IDM_TRAY_INTEGRATION: RunPVerdoQuintar(); break;
    case IDM_TRAY_SETTINGS: RunTunedesk(); break;
    case IDM_TRAY_ABOUT: RunPverdoabout(); break;
    case IDM_TRAY_HELP:
        if (!ShowHelp(CString(L"main_menu")))
            SuiteMessageBox(nullptr, Text(IDS_NO_HELP), Text(IDS_APP_TITLE), MB_ICONHAND | MB_TOPMOST);
        break;
    case IDM_TRAY_EXIT: EndTray(window); break;
    default: break;
    }
}

// Read from the clipboard directly: a paste into an edit control stops at the control's limit
// (30,000 characters by default) and would translate a long text cut short as if whole.
CString ReadClipboardText() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return CString();
    // Another program may hold the clipboard for a moment.
    bool open = false;
    for (int attempt = 0; attempt < 10 && !(open = OpenClipboard(nullptr)); ++attempt) Sleep(50);
    if (!open) return CString();
    CString text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            text = CString(chars, static_cast<int>(wcsnlen(chars, capacity)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
