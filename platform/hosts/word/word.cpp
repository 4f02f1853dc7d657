// pword.exe: the device's word processor, imitated. It opens, edits and saves the word
// processor's documents and Rich Text in its document control, with the formatting bar and the
// menu bar that the suite's word-processor plug-in works with (hosts/word.h).
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "classlib/filedialog.h"
#include "device/shell.h"
#include "device/system.h"
#include "hosts/host_ui.h"
#include "hosts/word.h"
#include "richink/ink_stream.h"
#include "richink/richink.h"

using namespace hosts::word;
using hosts::ui::Px;

namespace {

constexpr wchar_t kCaption[] = L"Pocket Word";
constexpr wchar_t kDocumentFilter[] =
    L"Документы Pocket Word (*.pwi)|*.pwi|Rich Text (*.rtf)|*.rtf|Все файлы (*.*)|*.*||";

struct Word {
    bool from50 = false;
    float version = 0;
    HINSTANCE instance = nullptr;
    HFONT font = nullptr;
    HWND main = nullptr, formatBar = nullptr, document = nullptr, bar = nullptr;
    HWND ink = nullptr;  // hidden: reads and writes documents for the document control
    HMENU fileMenu = nullptr, editMenu = nullptr;
    std::wstring path;  // the open document's file; empty for a new one
} g;

// --- documents ------------------------------------------------------------------------------------

struct Buffer {
    std::string bytes;
    size_t at = 0;
};

DWORD CALLBACK ReadBuffer(DWORD_PTR cookie, LPBYTE out, LONG wanted, LONG* done) {
    auto* b = reinterpret_cast<Buffer*>(cookie);
    size_t n = std::min(b->bytes.size() - b->at, static_cast<size_t>(wanted));
    memcpy(out, b->bytes.data() + b->at, n);
    b->at += n;
    *done = static_cast<LONG>(n);
    return 0;
}

DWORD CALLBACK WriteBuffer(DWORD_PTR cookie, LPBYTE in, LONG count, LONG* done) {
    reinterpret_cast<Buffer*>(cookie)->bytes.append(reinterpret_cast<const char*>(in), count);
    *done = count;
    return 0;
}

// Rich Text from one window into another: the way between the document control and the rich-ink
// control, which reads and writes the files.
bool CopyRichText(HWND from, HWND to) {
    Buffer buffer;
    EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&buffer), 0, WriteBuffer};
    SendMessageW(from, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&out));
    if (out.dwError) return false;
    EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&buffer), 0, ReadBuffer};
    SendMessageW(to, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&in));
    return in.dwError == 0;
}

void Box(const wchar_t* text, UINT icon) { MessageBoxW(g.main, text, kCaption, MB_OK | icon); }

bool Open(const std::wstring& path) {
    if (!richink::StreamFileIn(g.ink, richink::kInkStreamDocument, path.c_str()) || !CopyRichText(g.ink, g.document)) {
        Box((L"Не удаётся открыть документ " + path).c_str(), MB_ICONHAND);
        return false;
    }
    g.path = path;
    SendMessageW(g.document, EM_SETMODIFY, FALSE, 0);
    SendMessageW(g.document, EM_SETSEL, 0, 0);
    return true;
}

bool SaveTo(const std::wstring& path) {
    if (!CopyRichText(g.document, g.ink) || !richink::StreamFileOut(g.ink, richink::kInkStreamDocument, path.c_str())) {
        Box((L"Не удаётся сохранить документ " + path).c_str(), MB_ICONHAND);
        return false;
    }
    g.path = path;
    SendMessageW(g.document, EM_SETMODIFY, FALSE, 0);
    return true;
}

std::wstring ChooseFile(bool open) {
    CFileDialog dialog(open, L"pwi", nullptr, open ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kDocumentFilter);
    dialog.m_ofn.hwndOwner = g.main;
    return dialog.DoModal() == IDOK ? std::wstring(dialog.GetPathName().GetString()) : std::wstring();
}

void ToggleEffect(DWORD effect) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(g.document, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    bool on = (format.dwMask & effect) && (format.dwEffects & effect);
    format.dwMask = effect;
    format.dwEffects = on ? 0 : effect;
    SendMessageW(g.document, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SetFocus(g.document);
}

void OnCommand(int id) {
    switch (id) {
    case kCommandNew:
        SetWindowTextW(g.document, L"");
        g.path.clear();
        break;
    case kCommandOpen:
        if (std::wstring path = ChooseFile(true); !path.empty()) Open(path);
        break;
    case kCommandSave:
        if (!g.path.empty()) {
            SaveTo(g.path);
            break;
        }
        [[fallthrough]];
    case kCommandSaveAs:
        if (std::wstring path = ChooseFile(false); !path.empty()) SaveTo(path);
        break;
    case kCommandClose: PostMessageW(g.main, WM_CLOSE, 0, 0); break;
    case kCommandUndo: SendMessageW(g.document, EM_UNDO, 0, 0); break;
    case kCommandCut: SendMessageW(g.document, WM_CUT, 0, 0); break;
    case kCommandCopy: SendMessageW(g.document, WM_COPY, 0, 0); break;
    case kCommandPaste: SendMessageW(g.document, WM_PASTE, 0, 0); break;
    case kCommandSelectAll: SendMessageW(g.document, EM_SETSEL, 0, -1); break;
    case kFormatBold: ToggleEffect(CFE_BOLD); break;
    case kFormatItalic: ToggleEffect(CFE_ITALIC); break;
    case kFormatUnderline: ToggleEffect(CFE_UNDERLINE); break;
    }
}

// --- windows --------------------------------------------------------------------------------------

void OnBarButton(int id) {
    switch (id) {
    case kBarEdit: hosts::ui::ShowMenuAboveBar(g.bar, g.editMenu, false); break;
    case kBarFile:
        // The file menu is the popup others may add to: the main window hears of it first.
        SendMessageW(g.main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(g.fileMenu), kFileMenuAnnounce);
        hosts::ui::ShowMenuAboveBar(g.bar, g.fileMenu, g.from50);
        break;
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 || reinterpret_cast<HWND>(lParam) == g.formatBar) OnCommand(LOWORD(wParam));
        return 0;
    case WM_SETFOCUS:
        if (g.document) SetFocus(g.document);
        return 0;
    }
    return hosts::ui::DefMainWindowProc(window, message, wParam, lParam);
}

void SetDocumentFont() {
    CHARFORMAT2W font{};
    font.cbSize = sizeof font;
    font.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
    font.yHeight = 10 * 20;
    font.bCharSet = DEFAULT_CHARSET;
    wcscpy(font.szFaceName, L"Tahoma");
    SendMessageW(g.document, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&font));
    SendMessageW(g.document, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&font));
}

bool CreateWindows() {
    SIZE screen = DevGetScreenSize();
    int barHeight = hosts::ui::MenuBarHeight(), formatHeight = Px(24);
    const wchar_t* mainClass = g.from50 ? kMainClassFrom50 : kMainClassBelow50;
    g.main = CreateWindowExW(0, mainClass, g.from50 ? kMainTitleFrom50 : kMainTitleBelow50,
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, screen.cx,
                             screen.cy - barHeight, nullptr, nullptr, g.instance, nullptr);
    if (!g.main) return false;
    RECT client;
    GetClientRect(g.main, &client);
    // The formatting bar comes first among the children, the document after it.
    g.formatBar = hosts::ui::MakeTextBar(g.main, g.version <= 4.2f ? kFormatBarId420 : kFormatBarId, 0,
                              client.bottom - formatHeight, client.right, formatHeight);
    g.document = CreateWindowExW(0, g.from50 ? kDocumentClassFrom50 : kDocumentClassBelow50, L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                                     ES_NOHIDESEL,
                                 0, 0, client.right, client.bottom - formatHeight, g.main,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(g.from50 ? kDocumentIdFrom50
                                                                                        : kDocumentIdBelow50)),
                                 g.instance, nullptr);
    // From 5.0 two soft keys; below, two menus.
    g.bar = g.from50 ? hosts::ui::MakeMenuBar(g.main, g.font, {{kBarEdit, L"Правка"}, {kBarFile, L"Меню"}}, true,
                                              OnBarButton)
                     : hosts::ui::MakeMenuBar(g.main, g.font, {{kBarFile, L"Файл"}, {kBarEdit, L"Правка"}}, false,
                                              OnBarButton);
    g.ink = CreateWindowExW(0, richink::kInkClass, L"", WS_BORDER, 0, 0, 0, 0, nullptr, nullptr, g.instance, nullptr);
    if (!g.formatBar || !g.document || !g.bar || !g.ink) return false;
    hosts::ui::AddTextButtons(g.formatBar, g.font,
                              {{kFormatBold, L"Ж"}, {kFormatItalic, L"К"}, {kFormatUnderline, L"Ч"}}, Px(24),
                              formatHeight);
    SendMessageW(g.document, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SetDocumentFont();
    g.fileMenu = hosts::ui::MakePopupMenu({{kCommandNew, L"Создать"},
                                           {kCommandOpen, L"Открыть..."},
                                           {kCommandSave, L"Сохранить"},
                                           {kCommandSaveAs, L"Сохранить как..."},
                                           {0, L""},
                                           {kCommandClose, L"Закрыть"}});
    g.editMenu = hosts::ui::MakePopupMenu({{kCommandUndo, L"Отменить"},
                                           {0, L""},
                                           {kCommandCut, L"Вырезать"},
                                           {kCommandCopy, L"Копировать"},
                                           {kCommandPaste, L"Вставить"},
                                           {0, L""},
                                           {kCommandSelectAll, L"Выделить всё"}});
    hosts::ui::ShowMainWindow(g.main);
    SetFocus(g.document);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    g.instance = instance;
    OSVERSIONINFOW version{sizeof version};
    if (DevGetVersionExW(&version)) g.version = version.dwMajorVersion + version.dwMinorVersion / 100.0f;
    g.from50 = version.dwMajorVersion >= 5;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // The rich-ink control: the document window's class below 5.0, and the reader and writer of
    // documents at every version.
    HMODULE richInk = LoadLibraryW(richink::kLibraryName);
    auto init = richInk ? reinterpret_cast<richink::PFNINITINKX>(
                              reinterpret_cast<void*>(GetProcAddress(richInk, richink::kInitInkXName)))
                        : nullptr;
    if (!init || !init()) return 2;
    g.font = hosts::ui::MakeFont();
    if (!hosts::ui::RegisterWindowClass(instance, g.from50 ? kMainClassFrom50 : kMainClassBelow50, MainProc,
                                        COLOR_BTNFACE) ||
        !hosts::ui::RegisterMenuBarClass(instance) || !CreateWindows())
        return 1;

    if (std::wstring path = hosts::ui::CommandLineArgument(commandLine); !path.empty()) Open(path);
    hosts::ui::RunMessageLoop();
    DeleteObject(g.font);
    return 0;
}
