// tmail.exe: the device's mail client, imitated. It shows the folders and messages of the
// device's message store and opens a message in its message view (hosts/mail.h).
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "device/system.h"
#include "hosts/host_ui.h"
#include "hosts/mail.h"
#include "mailstore/mailstore.h"

using namespace hosts::mail;
using hosts::ui::Px;

namespace {

// The state shared by both window procedures, used from the one thread that runs the message loop.
// The entries of `list` and `messages` go by the same index, as do those of `folders` and
// `folderPaths`, so each pair has to be refilled together.
struct Client {
    HINSTANCE instance = nullptr;
    HFONT font = nullptr, bold = nullptr;
    HWND main = nullptr, folders = nullptr, list = nullptr, status = nullptr, view = nullptr;
    WNDPROC listProc = nullptr;
    std::vector<std::wstring> folderPaths;
    std::wstring folder = mailstore::kInbox;
    std::vector<mailstore::Message> messages;
} g;

// Gives day.month.year and the time in the local zone, as in "05.03.2024 09:07". A message without
// a delivery time, or with one that cannot be converted, gives an empty text.
std::wstring TimeText(const mailstore::Message& message) {
    auto found = message.properties.find(PR_MESSAGE_DELIVERY_TIME);
    if (found == message.properties.end()) return L"";
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&found->second.time, &local) || !FileTimeToSystemTime(&local, &time)) return L"";
    wchar_t text[32];
    swprintf(text, 32, L"%02u.%02u.%04u %02u:%02u", time.wDay, time.wMonth, time.wYear, time.wHour, time.wMinute);
    return text;
}

// The sender line as the view shows it: every sender followed by ";".
std::wstring SenderLine(const mailstore::Message& message) {
    std::wstring senders = message.Text(PR_SENDER_EMAIL_ADDRESS_W), line, name;
    // Ends one sender: trims its spaces and adds it with ";". "a; b" becomes "a;" at the separator
    // and "a; b;" at the final flush; a part that is empty or all spaces adds nothing.
    auto flush = [&] {
        size_t first = name.find_first_not_of(L' '), last = name.find_last_not_of(L' ');
        if (first != std::wstring::npos) line += (line.empty() ? L"" : L" ") + name.substr(first, last - first + 1) + L";";
        name.clear();
    };
    for (wchar_t c : senders) {
        if (c == L';') flush();
        else name += c;
    }
    // The last sender has no separator after it, so it is still waiting in `name`.
    flush();
    return line;
}

std::wstring Subject(const mailstore::Message& message) {
    std::wstring subject = message.Text(PR_SUBJECT_W);
    // The substitute keeps a message without a subject visible in the list and in the view's
    // title.
    return subject.empty() ? L"(без темы)" : subject;
}

// --- the list -------------------------------------------------------------------------------------

void ShowStatus() {
    std::wstring text = g.folder + L": сообщений " + std::to_wstring(g.messages.size());
    SendMessageW(g.status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Reads the chosen folder again, keeping the selected message selected.
void LoadMessages() {
    // The index belongs to the old vector, so the message's name is taken before g.messages is
    // replaced; after new mail the same message may stand at another index.
    int selected = static_cast<int>(SendMessageW(g.list, LB_GETCURSEL, 0, 0));
    std::wstring keep = selected >= 0 && selected < static_cast<int>(g.messages.size()) ? g.messages[selected].name : L"";
    g.messages = mailstore::ListMessages(g.folder);
    // Painting is held back while the list is emptied and filled, which would otherwise flicker.
    SendMessageW(g.list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(g.list, LB_RESETCONTENT, 0, 0);
    int reselect = -1;
    for (size_t i = 0; i < g.messages.size(); ++i) {
        // The list box has no LBS_SORT style, so entry i stays message i.
        SendMessageW(g.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Subject(g.messages[i]).c_str()));
        if (!keep.empty() && g.messages[i].name == keep) reselect = static_cast<int>(i);
    }
    // When the message is gone, or none was selected, reselect is still -1 and this clears the
    // selection.
    SendMessageW(g.list, LB_SETCURSEL, static_cast<WPARAM>(reselect), 0);
    SendMessageW(g.list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(g.list, nullptr, TRUE);
    ShowStatus();
}

void LoadFolders() {
    mailstore::EnsureStore();
    g.folderPaths = mailstore::AllFolders();
    // The chosen folder may have been removed, or the command line may have named one that does
    // not exist. This has to happen before LoadMessages reads g.folder.
    if (!mailstore::FolderExists(g.folder)) g.folder = mailstore::kInbox;
    SendMessageW(g.folders, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < g.folderPaths.size(); ++i) {
        SendMessageW(g.folders, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g.folderPaths[i].c_str()));
        // The comparison ignores case, so a folder typed differently on the command line is still
        // found. CB_SETCURSEL sends no CBN_SELCHANGE, so the messages are not loaded from here.
        if (_wcsicmp(g.folderPaths[i].c_str(), g.folder.c_str()) == 0)
            SendMessageW(g.folders, CB_SETCURSEL, i, 0);
    }
}

void DrawEntry(const DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An empty list that has the focus asks for item -1. The background is filled by then, so
    // nothing more is needed.
    if (item->itemID == static_cast<UINT>(-1) || item->itemID >= g.messages.size()) return;
    const mailstore::Message& message = g.messages[item->itemID];
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Two lines share the entry: of 34 pixels at normal density, the time and sender take 1 to 17
    // and the subject 17 to 33.
    int line = (r.bottom - r.top) / 2;
    RECT top{r.left + Px(4), r.top + Px(1), r.right - Px(4), r.top + line};
    RECT bottom{r.left + Px(4), r.top + line, r.right - Px(4), r.bottom - Px(1)};
    HGDIOBJ old = SelectObject(dc, g.font);
    std::wstring when = TimeText(message);
    SIZE whenSize{};
    GetTextExtentPoint32W(dc, when.c_str(), static_cast<int>(when.size()), &whenSize);
    DrawTextW(dc, when.c_str(), -1, &top, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The time was measured first so that the sender ends before it, with an ellipsis if it is too
    // long.
    top.right -= whenSize.cx + Px(4);
    SelectObject(dc, g.bold);
    std::wstring sender = message.Text(PR_SENDER_EMAIL_ADDRESS_W);
    DrawTextW(dc, sender.c_str(), -1, &top, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, g.font);
    DrawTextW(dc, Subject(message).c_str(), -1, &bottom,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, old);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    old = SelectObject(dc, pen);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right, r.bottom - 1);
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// --- the message view -----------------------------------------------------------------------------

constexpr int kSenderLabelId = 1001, kSubjectLabelId = 1002;

// Places three rows and gives the body what is left. At normal density the rows start at y 3, 21
// and 39, and the body at 60.
void LayOutView() {
    RECT client;
    GetClientRect(g.view, &client);
    int row = Px(18), gap = Px(3), x = Px(4), label = Px(36), width = client.right - 2 * x;
    struct Row {
        int label, value;
    } rows[] = {{kSenderLabelId, kViewSenderId}, {kSubjectLabelId, kViewSubjectId}, {0, kViewMarkerId}};
    int y = gap;
    for (const Row& r : rows) {
        if (r.label) MoveWindow(GetDlgItem(g.view, r.label), x, y, label, row, TRUE);
        // A value next to a label starts after it and is narrower by as much, so all rows end at
        // the same right edge. The time has no label (0) and takes the full width.
        int left = r.label ? x + label : x;
        MoveWindow(GetDlgItem(g.view, r.value), left, y, width - (left - x), row, TRUE);
        y += row;
    }
    y += gap;
    MoveWindow(GetDlgItem(g.view, kViewBodyId), 0, y, client.right, client.bottom - y, TRUE);
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // WM_SIZE also arrives while the window is being created, when g.view is not yet set and
        // there are no controls to place; OpenSelected lays the view out itself later.
        if (g.view == window) LayOutView();
        return 0;
    case WM_CTLCOLORSTATIC:
        // A read-only edit control asks for its colours as a static one does. Without this the
        // body would have the dialog's grey background.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kViewBodyId) {
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_COMMAND:
        // The dialog keys arrive as these ids even though the view has no such buttons.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Destroys the view at once, so a program that sent WM_CLOSE finds it gone when the call
        // returns.
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Clearing g.view stops TakenByView from using a dead window. The main window is checked
        // because the view, which it owns, is destroyed along with it too.
        if (g.view == window) {
            g.view = nullptr;
            if (IsWindow(g.main)) SetForegroundWindow(g.main);
        }
        break;
    }
    return DefDlgProcW(window, message, wParam, lParam);
}

// Creates a child of g.view, which therefore has to be set first. The size given here is
// temporary; LayOutView sets the real one.
HWND ViewItem(int id, const wchar_t* cls, DWORD style, const std::wstring& text, HFONT font) {
    HWND item = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, g.view,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g.instance, nullptr);
    SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return item;
}

// Opens the selected message in the view (closing a view that is open); nothing without one.
void OpenSelected() {
    int selected = static_cast<int>(SendMessageW(g.list, LB_GETCURSEL, 0, 0));
    if (selected < 0 || selected >= static_cast<int>(g.messages.size())) return;
    // A copy: closing the open view activates the main window, which reads the folder again.
    const mailstore::Message message = g.messages[selected];
    // The WM_DESTROY handler sets g.view to null before this call returns.
    if (g.view) DestroyWindow(g.view);
    RECT area;
    GetWindowRect(g.main, &area);
    // Created hidden, over the same area as the main window, and shown once its controls are
    // filled and placed.
    g.view = CreateWindowExW(WS_EX_DLGMODALFRAME, kViewClass, Subject(message).c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, area.left, area.top,
                             area.right - area.left, area.bottom - area.top, g.main, nullptr, g.instance, nullptr);
    if (!g.view) return;
    ViewItem(kSenderLabelId, L"STATIC", SS_LEFTNOWORDWRAP, L"От:", g.font);
    ViewItem(kSubjectLabelId, L"STATIC", SS_LEFTNOWORDWRAP, L"Тема:", g.font);
    ViewItem(kViewSenderId, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, SenderLine(message), g.font);
    // SS_NOPREFIX keeps an "&" in the subject as a character instead of an underline for the next
    // one.
    ViewItem(kViewSubjectId, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, message.Text(PR_SUBJECT_W),
             g.bold);
    ViewItem(kViewMarkerId, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, TimeText(message), g.font);
    std::wstring body;
    for (wchar_t c : message.Text(PR_BODY_W)) {  // the edit control breaks lines at CR LF only
        // A CR goes in just where none precedes the LF: "a\nb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is.
        if (c == L'\n' && (body.empty() || body.back() != L'\r')) body += L'\r';
        body += c;
    }
    ViewItem(kViewBodyId, L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, body, g.font);
    LayOutView();
    ShowWindow(g.view, SW_SHOW);
    SetFocus(GetDlgItem(g.view, kViewBodyId));
}

// --- the main window ------------------------------------------------------------------------------

constexpr UINT_PTR kOpenTimer = 1;

// How long the client takes to open a message, 0 at once (kViewDelayVariable).
UINT ViewDelay() {
    wchar_t value[16];
    // The result is the text's length, 0 if the variable is not set, or the size needed if the
    // buffer is too small. At most 15 characters fit; a longer value counts as no delay, and so
    // does text that is not a number.
    DWORD length = GetEnvironmentVariableW(kViewDelayVariable, value, 16);
    return length > 0 && length < 16 ? static_cast<UINT>(_wtoi(value)) : 0;
}

// Stands in front of the list box's own procedure to catch Enter, and passes the other messages on
// to it.
LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        // Without a delay the view is open before the key's message returns. With one, another
        // Enter before the timer fires restarts the wait, and the selection that counts is the one
        // at the time it fires.
        if (UINT delay = ViewDelay()) SetTimer(g.main, kOpenTimer, delay, nullptr);
        else OpenSelected();
        return 0;
    }
    // Adds to the list box's own answer, so a dialog manager would leave Enter and the other keys
    // to the list.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CallWindowProcW(g.listProc, window, message, wParam, lParam);
    return CallWindowProcW(g.listProc, window, message, wParam, lParam);
}

void LayOutMain() {
    RECT client;
    GetClientRect(g.main, &client);
    // The status bar places and sizes itself on WM_SIZE; this comes first because its height is
    // needed below.
    SendMessageW(g.status, WM_SIZE, 0, 0);
    RECT status;
    GetWindowRect(g.status, &status);
    int boxHeight = Px(22), statusHeight = status.bottom - status.top;
    // The height of a drop-down combo box includes its open list: 22 pixels for the box and 120
    // for the list at normal density.
    MoveWindow(g.folders, 0, 0, client.right, boxHeight + Px(120), TRUE);
    MoveWindow(g.list, 0, boxHeight, client.right, client.bottom - boxHeight - statusHeight, TRUE);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // While the main window is being created there are no children yet, and g.main itself is
        // not set.
        if (g.status) LayOutMain();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && g.list) {
            // Folders first: LoadFolders may put g.folder back to the Inbox, and LoadMessages
            // reads that folder.
            LoadFolders();
            LoadMessages();
            SetFocus(g.list);
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kFolderBoxId && HIWORD(wParam) == CBN_DROPDOWN) {
            LoadFolders();  // folders another program made meanwhile
            return 0;
        }
        if (LOWORD(wParam) == kFolderBoxId && HIWORD(wParam) == CBN_SELCHANGE) {
            int chosen = static_cast<int>(SendMessageW(g.folders, CB_GETCURSEL, 0, 0));
            if (chosen >= 0 && chosen < static_cast<int>(g.folderPaths.size())) {
                g.folder = g.folderPaths[chosen];
                // The old selection belongs to another folder. Left in place, LoadMessages would
                // look for its name among the new folder's messages.
                SendMessageW(g.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                LoadMessages();
            }
            return 0;
        }
        if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK) {
            // A double tap opens the message at once; the delay applies to Enter alone.
            OpenSelected();
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kOpenTimer) {
            // A window timer repeats until it is killed, and one Enter should open one view.
            KillTimer(window, kOpenTimer);
            OpenSelected();
        }
        return 0;
    case WM_MEASUREITEM:
        // The list box asks this while it is being created, before g.list is set, so the answer
        // must not depend on g.list.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = Px(34);
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == kListId) {
            DrawEntry(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    }
    return hosts::ui::DefMainWindowProc(window, message, wParam, lParam);
}

// DefDlgProcW keeps its own state in the window's extra bytes, so the view's class must reserve
// DLGWINDOWEXTRA of them. The main window's class needs none.
bool RegisterClasses() {
    // The message view is a dialog window of the program's own "Dialog" class.
    return hosts::ui::RegisterWindowClass(g.instance, kMainClass, MainProc, COLOR_WINDOW) &&
           hosts::ui::RegisterWindowClass(g.instance, kViewClass, ViewProc, COLOR_BTNFACE, DLGWINDOWEXTRA);
}

// The open message view takes its dialog keys (Tab, Enter, Esc) before the rest of the program.
bool TakenByView(MSG& msg) { return g.view && IsDialogMessageW(g.view, &msg); }

// Creates a child of the main window in the normal font; LayOutMain gives it its real place and
// size.
HWND Child(DWORD exStyle, const wchar_t* cls, DWORD style, int id) {
    HWND child = CreateWindowExW(exStyle, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, g.main,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g.instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(g.font), FALSE);
    return child;
}

bool CreateWindows() {
    SIZE screen = DevGetScreenSize();
    g.main = CreateWindowExW(0, kMainClass, kMainTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0,
                             screen.cx, screen.cy, nullptr, nullptr, g.instance, nullptr);
    if (!g.main) return false;
    // The order of creation is the order in which other programs meet the children, and
    // hosts/mail.h promises it. LBS_HASSTRINGS makes the owner-drawn list keep its texts, so they
    // can be read from outside.
    g.folders = Child(0, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kFolderBoxId);
    g.list = Child(0, WC_LISTBOXW,
                   LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                   kListId);
    g.status = Child(0, STATUSCLASSNAMEW, 0, kStatusBarId);
    if (!g.folders || !g.list || !g.status) return false;
    // The previous procedure is kept because ListProc passes messages on to it.
    g.listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(g.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
    LoadFolders();
    LayOutMain();
    LoadMessages();
    // The first load finds no selection to keep, so the first message is selected here. Showing
    // the window activates it and loads the list again, which keeps this selection by name.
    if (!g.messages.empty()) SendMessageW(g.list, LB_SETCURSEL, 0, 0);
    hosts::ui::ShowMainWindow(g.main);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    g.instance = instance;
    // Registers the status bar's class, without which CreateWindows would fail.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    g.font = hosts::ui::MakeFont();
    g.bold = hosts::ui::MakeFont(FW_BOLD);
    // Set before the windows exist, because CreateWindows reads this folder first; LoadFolders
    // replaces it if the store does not have it.
    if (std::wstring folder = hosts::ui::CommandLineArgument(commandLine); !folder.empty()) g.folder = folder;
    if (!RegisterClasses() || !CreateWindows()) return 1;
    hosts::ui::RunMessageLoop(TakenByView);
    // The loop ends after the main window is destroyed, so no control still uses the fonts.
    DeleteObject(g.font);
    DeleteObject(g.bold);
    return 0;
}
