// fexplore.exe: the device's file explorer, imitated. It lists the files of a folder and offers,
// for a file, the menu its type's registered extensions fill (hosts/fexplore.h).
#include <windows.h>
#include <shlobj.h>
#include <windowsx.h>

#include <memory>
#include <string>
#include <vector>

#include "device/registry.h"
#include "device/shell_extensions.h"
#include "device/system.h"
#include "hosts/fexplore.h"
#include "hosts/host_ui.h"
#include "hosts/menu_extensions.h"

using namespace hosts::fexplore;
using hosts::menuext::ExtensionMenu;
using hosts::ui::Px;

namespace {

// Identifies the timer that CreateWindows starts and MainProc answers.
constexpr UINT_PTR kFreeTimer = 1;
constexpr wchar_t kDefaultFolder[] = L"\\My Documents";

// The state of the one explorer window. wWinMain sets the instance, folder and font before
// CreateWindows, which fills in the windows. File names are appended straight to `folder`, hence
// its closing backslash.
struct Explorer {
    HINSTANCE instance = nullptr;
    HFONT font = nullptr;
    HWND main = nullptr, folderLabel = nullptr, list = nullptr;
    std::wstring folder;  // with its closing backslash
} g;

// Reads the type from the default value of the extension's key under HKEY_CLASSES_ROOT. The last
// dot decides: "a.tar.gz" is looked up as ".gz". With no dot, no key or a value that is not a
// plain string the result is empty, and the file gets no extensions.
std::wstring FileType(const std::wstring& name) {
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return L"";
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, name.substr(dot).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return L"";
    wchar_t type[256] = {};
    // One character less than the buffer is offered, because a registry string may be stored
    // without its closing zero; the zeroed last element then ends it.
    DWORD size = sizeof type - sizeof(wchar_t), kind = 0;
    LONG result = RegQueryValueExW(key, nullptr, nullptr, &kind, reinterpret_cast<BYTE*>(type), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && kind == REG_SZ ? type : L"";
}

void CopyText(const std::wstring& text) {
    if (!OpenClipboard(g.main)) return;
    // Also makes the main window the clipboard's owner, which SetClipboardData needs.
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
        // On success the block belongs to the system and must not be freed; on failure it is still
        // ours.
        if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

// An index outside the list gives an empty text, on which ShowFileMenu opens no menu.
std::wstring EntryText(int index) {
    LRESULT length = SendMessageW(g.list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return L"";
    std::wstring text(length + 1, L'\0');
    SendMessageW(g.list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

// The menu of the file at list entry `index`, opened at `at` (screen).
void ShowFileMenu(int index, POINT at) {
    std::wstring name = EntryText(index);
    if (name.empty()) return;
    std::wstring path = g.folder + name;
    HMENU menu = CreatePopupMenu();
    // Added first, yet it ends up last: the extensions insert from position 0 and push it down.
    AppendMenuW(menu, MF_STRING, kCommandCopy, L"Копировать");

    struct Offered {
        std::unique_ptr<ExtensionMenu> extension;
        UINT first;
    };
    // Keeps the loaded extensions alive while the menu is open and until the chosen command has
    // run.
    std::vector<Offered> offered;
    UINT position = 0;
    std::wstring type = FileType(name);
    if (!type.empty()) {
        IDataObject* selection = hosts::menuext::MakeFileSelection({path});
        std::wstring handlers = type + L"\\" + kFileMenuHandlersKey;
        for (const CLSID& classId : hosts::menuext::RegisteredExtensions(HKEY_CLASSES_ROOT, handlers.c_str())) {
            auto extension = std::make_unique<ExtensionMenu>();
            // An extension that fails to load uses up no identifiers, since the ranges are counted
            // by `offered`.
            if (FAILED(extension->Load(classId))) continue;
            extension->SetSite(selection);
            // Gives each loaded extension its own range of kExtensionIdSpan identifiers. The third
            // one starts at kFirstExtensionId + 2 * kExtensionIdSpan, so no two ranges overlap.
            UINT first = kFirstExtensionId + static_cast<UINT>(offered.size()) * kExtensionIdSpan;
            HRESULT added =
                extension->Menu()->QueryContextMenu(menu, position, first, first + kExtensionIdSpan - 1, CMF_NORMAL);
            // By the shell's contract the code of a success is the highest identifier offset used
            // plus one. An extension that used offsets 0 to 2 returns 3, and the next one inserts
            // from position 3.
            if (SUCCEEDED(added)) position += HRESULT_CODE(added);
            offered.push_back({std::move(extension), first});
        }
        // Gives up this function's own reference; by COM's rules an extension that keeps the
        // selection holds its own.
        selection->Release();
    }
    // `position` now points just past the extensions' items, so the line falls between them and
    // the copy command. With no such items there is none.
    if (position > 0) InsertMenuW(menu, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);

    // TPM_RETURNCMD hands the choice back here instead of sending WM_COMMAND; it is 0 when the
    // menu is closed without a choice.
    UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, g.main, nullptr);
    DestroyMenu(menu);
    if (chosen == kCommandCopy) CopyText(path);
    for (const Offered& o : offered) {
        // The extension is told the offset within its range, not the menu identifier: first + 2
        // becomes 2.
        if (chosen >= o.first && chosen < o.first + kExtensionIdSpan) o.extension->InvokeCommand(g.main, chosen - o.first);
    }
    // `offered` goes: each object is released and its library freed when it allows.
}

// `at` is in screen coordinates, or -1, -1 for the menu key. Both branches settle the entry and
// leave `at` as a screen point for the menu.
void OnContextMenu(POINT at) {
    int index;
    if (at.x == -1 && at.y == -1) {
        // The menu key: the selected file, the menu at its entry.
        index = static_cast<int>(SendMessageW(g.list, LB_GETCURSEL, 0, 0));
        RECT entry{};
        if (index < 0 || SendMessageW(g.list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&entry)) == LB_ERR)
            return;
        // The list gives the entry's rectangle in its own client coordinates, so the point is
        // converted. Taking the bottom edge opens the menu under the entry instead of over it.
        at = {entry.left + Px(20), entry.bottom};
        ClientToScreen(g.list, &at);
    } else {
        POINT client = at;
        ScreenToClient(g.list, &client);
        LRESULT hit = SendMessageW(g.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
        if (HIWORD(hit)) return;  // not on an entry
        index = LOWORD(hit);
        // Selects the tapped entry, so the highlight shows which file the menu is for.
        SendMessageW(g.list, LB_SETCURSEL, index, 0);
    }
    ShowFileMenu(index, at);
}

// Clears the list before searching, so a folder that cannot be read shows as empty.
void ListFolder() {
    SendMessageW(g.list, LB_RESETCONTENT, 0, 0);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((g.folder + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // Leaves out folders, among them "." and "..". The list sorts what it is given, so an
        // entry's index says nothing of the order found here; EntryText reads the name back from
        // the list instead.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            SendMessageW(g.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == g.list) {
            // These macros keep the sign, so the menu key's position arrives as -1, -1 and not as
            // 65535, which OnContextMenu would take for a point.
            OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        break;
    case WM_TIMER:
        // A library may still be in use when its menu closes, so the question is repeated with
        // each tick.
        if (wParam == kFreeTimer) hosts::menuext::FreeUnusedExtensions();
        return 0;
    }
    return hosts::ui::DefMainWindowProc(window, message, wParam, lParam);
}

bool CreateWindows() {
    if (!hosts::ui::RegisterWindowClass(g.instance, kMainClass, MainProc, COLOR_WINDOW)) return false;
    RECT area = DevGetWorkArea();
    g.main = CreateWindowExW(0, kMainClass, kMainTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                             area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                             g.instance, nullptr);
    if (!g.main) return false;
    RECT client;
    GetClientRect(g.main, &client);
    int row = Px(20);
    // The label drops the closing backslash, "\My Documents\" showing as "\My Documents", but the
    // root, a lone backslash, is kept.
    std::wstring shown = g.folder.size() > 1 ? g.folder.substr(0, g.folder.size() - 1) : g.folder;
    g.folderLabel = CreateWindowExW(0, L"STATIC", shown.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP |
                                    SS_CENTERIMAGE | SS_PATHELLIPSIS,
                                    Px(4), 0, client.right - Px(8), row, g.main,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFolderId)), g.instance, nullptr);
    g.list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT, 0, row,
                             client.right, client.bottom - row, g.main,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFileListId)), g.instance, nullptr);
    if (!g.folderLabel || !g.list) return false;
    SendMessageW(g.folderLabel, WM_SETFONT, reinterpret_cast<WPARAM>(g.font), FALSE);
    SendMessageW(g.list, WM_SETFONT, reinterpret_cast<WPARAM>(g.font), FALSE);
    SendMessageW(g.list, LB_SETITEMHEIGHT, 0, Px(18));
    // Must follow the creation of the list, which ListFolder reaches through `g`.
    ListFolder();
    SetTimer(g.main, kFreeTimer, 1000, nullptr);
    hosts::ui::ShowMainWindow(g.main);
    SetFocus(g.list);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    g.instance = instance;
    std::wstring folder = hosts::ui::CommandLineArgument(commandLine);
    if (folder.empty()) folder = kDefaultFolder;
    // back() needs a text that is not empty, which the default folder has just ensured. "\Temp"
    // becomes "\Temp\".
    if (folder.back() != L'\\') folder += L'\\';
    g.folder = folder;
    // The menu extensions are COM objects, so COM must be ready on this thread before any menu
    // opens.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    // Made before the windows, because CreateWindows passes it to the label and the list.
    g.font = hosts::ui::MakeFont();
    if (!CreateWindows()) return 1;
    hosts::ui::RunMessageLoop();
    DeleteObject(g.font);
    CoUninitialize();
    return 0;
}
