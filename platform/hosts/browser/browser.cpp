// iexplore.exe: the device's web browser, imitated. It shows pages of files and HTTP servers as
// text in an HTML view, with the address box, the Go control and the menu bar that the suite's
// browser plug-in works with (hosts/browser.h).
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <string>
#include <vector>

#include "device/shell.h"
#include "device/shell_extensions.h"
#include "device/system.h"
#include "hosts/browser.h"
#include "hosts/host_ui.h"
#include "hosts/menu_extensions.h"
#include "htmlview/htmlview.h"
#include "page_source.h"

using namespace hosts::browser;
using hosts::ui::Px;

namespace {

constexpr UINT WM_PAGE_LOADED = WM_APP + 1;  // wParam: load serial, lParam: browser::Page*
constexpr UINT_PTR kFreeTimer = 1;

constexpr wchar_t kStartPage[] =
    L"<html><head><title>Домашняя страница</title></head><body>"
    L"<h3>Internet Explorer</h3>"
    L"<p>Введите адрес страницы в строке адреса и нажмите кнопку перехода.</p>"
    L"</body></html>";

// The whole state of the one browser window. The window procedures and wWinMain use it on the main
// thread; LoadThread gets its own copy of what it needs and leaves it alone, so there is no lock.
struct Browser {
    bool from50 = false;
    HINSTANCE instance = nullptr;
    HFONT font = nullptr;
    HWND main = nullptr, worker = nullptr, address = nullptr, go = nullptr, view = nullptr;
    HWND bar = nullptr;
    HMENU menu = nullptr;       // from 5.0: the soft key's menu
    HMENU viewMenu = nullptr;   // below 5.0: "Вид"
    HMENU toolsMenu = nullptr;  // below 5.0: "Сервис"
    WNDPROC editProc = nullptr;
    // Addresses that Back returns to, newest last. The page on show is in `current`, where an
    // empty text means the start page.
    std::vector<std::wstring> history;
    std::wstring current;
    // Number of the latest navigation; a loaded page that carries another number is out of date.
    unsigned loadSerial = 0;
    bool fitToScreen = true;
} g;

// --- the page -----------------------------------------------------------------------------------

std::wstring Escaped(const std::wstring& text) {
    std::wstring out;
    // Each character is looked at once, so the "&" of an entity just written is not escaped again:
    // "a<b&c" becomes "a&lt;b&amp;c".
    for (wchar_t c : text) {
        if (c == L'<') out += L"&lt;";
        else if (c == L'>') out += L"&gt;";
        else if (c == L'&') out += L"&amp;";
        else out += c;
    }
    return out;
}

// Everything the loading thread needs, copied, so that later navigation cannot change it. The
// thread deletes it.
struct LoadRequest {
    HWND main;
    unsigned serial;
    std::wstring address;
};

DWORD WINAPI LoadThread(void* parameter) {
    auto* request = static_cast<LoadRequest*>(parameter);
    auto* page = new browser::Page(browser::LoadPage(request->address));
    // A posted page belongs to MainProc, which deletes it. If the post fails, for instance because
    // the window is gone, nobody else will, so it is deleted here.
    if (!PostMessageW(request->main, WM_PAGE_LOADED, request->serial, reinterpret_cast<LPARAM>(page))) delete page;
    delete request;
    return 0;
}

// ViewProc passes the text on to the HTML control. SendMessageW returns only after that, so `html`
// need not live any longer.
void ShowPage(const std::wstring& html) { SendMessageW(g.view, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(html.c_str())); }

// Goes to `address` (empty: the start page). The page loads on a thread of its own, so the
// browser answers messages meanwhile; the latest navigation wins.
void Navigate(const std::wstring& address, bool remember = true) {
    // The page being left is remembered unless the caller says no, it is the start page, or the
    // address is the same. Since the start page is not recorded, Back does not lead to it.
    if (remember && !g.current.empty() && g.current != address) g.history.push_back(g.current);
    g.current = address;
    SetWindowTextW(g.address, address.c_str());
    // Counted for the start page too, so that a load still under way cannot replace it: if load 4
    // is running and Home makes the serial 5, page 4 is dropped when it arrives.
    ++g.loadSerial;
    if (address.empty()) {
        ShowPage(kStartPage);
        return;
    }
    HANDLE thread = CreateThread(nullptr, 0, LoadThread, new LoadRequest{g.main, g.loadSerial, address}, 0, nullptr);
    // Closing the handle does not stop the thread; its result comes back as WM_PAGE_LOADED.
    if (thread) CloseHandle(thread);
}

std::wstring AddressText() {
    int length = static_cast<int>(SendMessageW(g.address, WM_GETTEXTLENGTH, 0, 0));
    // WM_GETTEXT writes a terminator, so the buffer has one character more than the text. The
    // resize then takes it off, or it would become part of the address.
    std::wstring text(length + 1, L'\0');
    SendMessageW(g.address, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

void Back() {
    if (g.history.empty()) return;
    std::wstring previous = g.history.back();
    g.history.pop_back();
    // Without `false` the page being left would go into the history, and pressing Back again would
    // only swap the same two pages.
    Navigate(previous, false);
}

void OnMenuCommand(int id) {
    switch (id) {
    case kCommandBack: Back(); break;
    case kCommandRefresh: Navigate(g.current, false); break;
    case kCommandHome: Navigate(L""); break;
    case kCommandFitToScreen:
        g.fitToScreen = !g.fitToScreen;
        // From 5.0 the command sits in the soft key's menu, below it in the view menu, so the mark
        // goes to the one the bar can open.
        CheckMenuItem(g.from50 ? g.menu : g.viewMenu, kCommandFitToScreen, g.fitToScreen ? MF_CHECKED : MF_UNCHECKED);
        break;
    }
}

// The document menu at `at` (screen; -1, -1: below the view's top left corner).
void ShowDocumentMenu(POINT at) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kCommandCopy, L"Копировать");
    AppendMenuW(menu, MF_STRING, kCommandSelectAll, L"Выделить всё");
    // Holds the extensions until the function ends, because they are still needed after the menu
    // closes, when a command is run.
    std::vector<std::unique_ptr<hosts::menuext::ExtensionMenu>> extensions;
    for (const CLSID& classId : hosts::menuext::RegisteredExtensions(HKEY_LOCAL_MACHINE, kBrowserDocumentMenuKey)) {
        auto extension = std::make_unique<hosts::menuext::ExtensionMenu>();
        // An extension that hands out no object (switched off) offers nothing.
        if (FAILED(extension->Load(classId))) continue;
        // Position 0 puts the entries above Copy and Select All, and those of a later extension
        // above those of an earlier one.
        extension->Menu()->QueryContextMenu(menu, 0, kFirstExtensionId, kLastExtensionId, CMF_NORMAL);
        extensions.push_back(std::move(extension));
    }
    // WM_CONTEXTMENU carries -1, -1 when it comes from the keyboard, so there is no pointer
    // position to use.
    if (at.x == -1 && at.y == -1) {
        at = {Px(20), Px(20)};
        ClientToScreen(g.view, &at);
    }
    // TPM_RETURNCMD gives the chosen id back as the result instead of sending WM_COMMAND, so
    // OnMenuCommand does not see these choices. The result is 0 if the menu is dismissed.
    UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, g.main, nullptr);
    DestroyMenu(menu);
    // Two levels down: the view's child is the HTML control, and that control's child holds the
    // text. The result is null if either is absent.
    HWND text = GetWindow(GetWindow(g.view, GW_CHILD), GW_CHILD);
    if (chosen == kCommandCopy) {
        SendMessageW(g.view, WM_COPY, 0, 0);
    } else if (chosen == kCommandSelectAll) {
        if (text) SendMessageW(text, EM_SETSEL, 0, -1);
    } else if (chosen) {
        for (const auto& extension : extensions) {
            char name[64] = {};
            extension->Menu()->GetCommandString(chosen, GCS_VERBA, nullptr, name, sizeof name);
            extension->InvokeCommand(g.main, chosen - kFirstExtensionId);
        }
    }
}

// --- windows --------------------------------------------------------------------------------------

// The address box: an edit line under the browser's own class name; Enter goes to the address.
LRESULT CALLBACK AddressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        Navigate(AddressText());
        return 0;
    }
    // The Enter key that was handled above also yields this character, at which a single-line edit
    // would beep.
    if (message == WM_CHAR && wParam == L'\r') return 0;
    // Everything else goes to the system's edit procedure, which RegisterClasses saved.
    return CallWindowProcW(g.editProc, window, message, wParam, lParam);
}

void DrawGo(const DRAWITEMSTRUCT* item) {
    RECT r = item->rcItem;
    bool pressed = (item->itemState & ODS_SELECTED) != 0;
    FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item->hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // A pressed button draws its arrow one pixel further right and down.
    int w = r.right - r.left, h = r.bottom - r.top, shift = pressed ? 1 : 0;
    // The points run clockwise from the top left of the shaft. In a 24 by 22 button they are
    // (6,9), (12,9), (12,4), the tip (20,11), then (12,18), (12,13) and (6,13).
    POINT arrow[] = {{r.left + w / 4 + shift, r.top + h / 2 - h / 8 + shift},
                     {r.left + w / 2 + shift, r.top + h / 2 - h / 8 + shift},
                     {r.left + w / 2 + shift, r.top + h / 5 + shift},
                     {r.right - w / 5 + shift, r.top + h / 2 + shift},
                     {r.left + w / 2 + shift, r.bottom - h / 5 + shift},
                     {r.left + w / 2 + shift, r.top + h / 2 + h / 8 + shift},
                     {r.left + w / 4 + shift, r.top + h / 2 + h / 8 + shift}};
    HBRUSH green = CreateSolidBrush(RGB(0, 150, 0));
    HGDIOBJ oldBrush = SelectObject(item->hDC, green);
    // With no pen the arrow has no outline.
    HGDIOBJ oldPen = SelectObject(item->hDC, GetStockObject(NULL_PEN));
    Polygon(item->hDC, arrow, 7);
    // The old objects go back first, because a brush must not be deleted while it is selected into
    // a device context.
    SelectObject(item->hDC, oldPen);
    SelectObject(item->hDC, oldBrush);
    DeleteObject(green);
}

// The parent of the address box and the Go button. An owner-drawn button sends both its clicks and
// its drawing requests to its parent, so both are handled here.
LRESULT CALLBACK WorkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kGoId && HIWORD(wParam) == BN_CLICKED) {
            Navigate(AddressText());
            return 0;
        }
        break;
    case WM_DRAWITEM:
        if (wParam == kGoId) {
            DrawGo(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The HTML view: the page in the device's HTML view control, its selection copied on request.
LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_CREATE has made the control, and messages do arrive before that, hence the
    // checks below.
    HWND display = GetWindow(window, GW_CHILD);
    switch (message) {
    case WM_CREATE: {
        RECT client;
        GetClientRect(window, &client);
        // Returning -1 makes the creation of the view itself fail, which CreateWindows then sees
        // as a null `g.view`.
        return CreateWindowExW(0, kHtmlViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                               window, nullptr, g.instance, nullptr)
                   ? 0
                   : -1;
    }
    case WM_SIZE:
        if (display) MoveWindow(display, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    // The view has no text of its own: setting or reading it works on the page in the control.
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return display ? SendMessageW(display, message, wParam, lParam) : 0;
    case WM_CONTEXTMENU:
        ShowDocumentMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_COMMAND:
        // The copy command counts only from 5.0 and only if the whole wParam matches, so a
        // notification code in its high word rules it out. Below 5.0 it goes to the default
        // handling, and WM_COPY is the way to copy.
        if (!g.from50 || wParam != kCopyCommand) break;
        [[fallthrough]];
    case WM_COPY:
        if (HWND text = display ? GetWindow(display, GW_CHILD) : nullptr) SendMessageW(text, WM_COPY, 0, 0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Called with the id of the pressed bar button. Only the buttons that MakeMenuBar was given for
// this version can occur, so the menus of the other version stay closed.
void OnBarButton(int id) {
    switch (id) {
    case kBarBack: Back(); break;
    case kBarMenu: hosts::ui::ShowMenuAboveBar(g.bar, g.menu, true); break;
    case kBarView: hosts::ui::ShowMenuAboveBar(g.bar, g.viewMenu, false); break;
    case kBarTools: hosts::ui::ShowMenuAboveBar(g.bar, g.toolsMenu, false); break;
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Both zero means a choice from a menu: a control would send its handle in lParam, and an
        // accelerator 1 in the high word.
        if (HIWORD(wParam) == 0 && lParam == 0) OnMenuCommand(LOWORD(wParam));
        return 0;
    case WM_PAGE_LOADED: {
        auto* page = reinterpret_cast<browser::Page*>(lParam);
        // Pages of overtaken navigations are not shown, but they are deleted all the same. The
        // error text goes through Escaped because it becomes part of the HTML.
        if (wParam == g.loadSerial)
            ShowPage(page->loaded ? page->html
                                  : L"<html><body><b>Не удаётся открыть страницу</b><p>" + Escaped(page->error) +
                                        L"</p></body></html>");
        delete page;
        return 0;
    }
    case WM_TIMER:
        if (wParam == kFreeTimer) hosts::menuext::FreeUnusedExtensions();
        return 0;
    }
    return hosts::ui::DefMainWindowProc(window, message, wParam, lParam);
}

bool Register(const wchar_t* name, WNDPROC proc, int background) {
    return hosts::ui::RegisterWindowClass(g.instance, name, proc, background);
}

bool RegisterClasses() {
    WNDCLASSW edit{};
    // Starts from the system's EDIT class so that its styles and extra window bytes, which the
    // edit procedure relies on, are kept. Only the procedure, the instance and the name change.
    if (!GetClassInfoW(nullptr, L"EDIT", &edit)) return false;
    g.editProc = edit.lpfnWndProc;
    edit.lpfnWndProc = AddressProc;
    edit.hInstance = g.instance;
    edit.lpszClassName = kAddressClass;
    // Registration stops at the first class that fails. The view's class name depends on
    // `g.from50`, which must be set by now.
    return RegisterClassW(&edit) && Register(kMainClass, MainProc, COLOR_WINDOW) &&
           Register(kWorkerClass, WorkerProc, COLOR_BTNFACE) &&
           Register(g.from50 ? kViewClassFrom50 : kViewClassBelow50, ViewProc, COLOR_WINDOW) &&
           hosts::ui::RegisterMenuBarClass(g.instance);
}

bool CreateWindows() {
    SIZE screen = DevGetScreenSize();
    int barHeight = hosts::ui::MenuBarHeight(), rowHeight = Px(22), goWidth = Px(24);
    // The window ends above the menu bar: its height is the screen's less the bar's.
    g.main = CreateWindowExW(0, kMainClass, kMainTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0,
                             screen.cx, screen.cy - barHeight, nullptr, nullptr, g.instance, nullptr);
    if (!g.main) return false;
    RECT client;
    // The children are laid out in what the caption and borders leave: a row with the address box
    // and the Go button at its right end, and the view below it.
    GetClientRect(g.main, &client);
    g.worker = CreateWindowExW(0, kWorkerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, client.right,
                               rowHeight, g.main, nullptr, g.instance, nullptr);
    g.address = CreateWindowExW(WS_EX_CLIENTEDGE, kAddressClass, L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                                client.right - goWidth, rowHeight, g.worker,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAddressId)), g.instance, nullptr);
    g.go = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, client.right - goWidth, 0, goWidth,
                           rowHeight, g.worker, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGoId)), g.instance,
                           nullptr);
    g.view = CreateWindowExW(0, g.from50 ? kViewClassFrom50 : kViewClassBelow50, L"", WS_CHILD | WS_VISIBLE, 0,
                             rowHeight, client.right, client.bottom - rowHeight, g.main, nullptr, g.instance, nullptr);
    // From 5.0 two soft keys; below, two menus.
    g.bar = g.from50 ? hosts::ui::MakeMenuBar(g.main, g.font, {{kBarBack, L"Назад"}, {kBarMenu, L"Меню"}}, true,
                                              OnBarButton)
                     : hosts::ui::MakeMenuBar(g.main, g.font, {{kBarView, L"Вид"}, {kBarTools, L"Сервис"}}, false,
                                              OnBarButton);
    // One check for all: a null handle only makes the later creation calls fail as well.
    if (!g.worker || !g.address || !g.go || !g.view || !g.bar) return false;
    SendMessageW(g.address, WM_SETFONT, reinterpret_cast<WPARAM>(g.font), FALSE);
    // All three menus are made whatever the version, so the commands below need not ask which ones
    // exist.
    g.menu = hosts::ui::MakePopupMenu({{kCommandBack, L"Назад"},
                                       {kCommandRefresh, L"Обновить"},
                                       {kCommandHome, L"Домашняя страница"},
                                       {0, L""},
                                       {kCommandFitToScreen, L"По размеру экрана"}});
    g.viewMenu = hosts::ui::MakePopupMenu(
        {{kCommandFitToScreen, L"По размеру экрана"}, {0, L""}, {kCommandRefresh, L"Обновить"}});
    g.toolsMenu = hosts::ui::MakePopupMenu({{kCommandBack, L"Назад"}, {kCommandHome, L"Домашняя страница"}});
    // Matches the initial `fitToScreen`; OnMenuCommand keeps the mark in step from here on.
    CheckMenuItem(g.menu, kCommandFitToScreen, MF_CHECKED);
    CheckMenuItem(g.viewMenu, kCommandFitToScreen, MF_CHECKED);
    SetTimer(g.main, kFreeTimer, 1000, nullptr);
    hosts::ui::ShowMainWindow(g.main);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    g.instance = instance;
    OSVERSIONINFOW version{sizeof version};
    // If the version cannot be read, the browser behaves as below 5.0.
    g.from50 = DevGetVersionExW(&version) && version.dwMajorVersion >= 5;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HMODULE htmlView = LoadLibraryW(kHtmlViewLibrary);
    auto init = htmlView ? reinterpret_cast<PFNINITHTMLCONTROL>(
                               reinterpret_cast<void*>(GetProcAddress(htmlView, kInitHtmlControlExport)))
                         : nullptr;
    // The control's class has to be registered before the windows are made, because the view
    // creates the control in its WM_CREATE. A missing library, a missing export and a failed start
    // all end with 2.
    if (!init || !init(instance)) return 2;
    g.font = hosts::ui::MakeFont();
    // Classes come before windows, and the font before both, since CreateWindows hands it to the
    // bar and the address box.
    if (!RegisterClasses() || !CreateWindows()) return 1;
    // Runs once the view exists, as the page is sent to it. An empty address opens the start page.
    Navigate(hosts::ui::CommandLineArgument(commandLine));
    hosts::ui::RunMessageLoop();
    DeleteObject(g.font);
    return 0;
}
