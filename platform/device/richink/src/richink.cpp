// The rich-ink control: window class "InkX", a frame around a rich-edit control that reads and
// writes Rich Text, UTF-16 text and the handheld word processor's documents. InitInkX registers
// it as a global class, so callers create it with their own instance handle. Also the class
// "richink", the rich-edit control under the name the word processor's document window has.
#include <windows.h>
#include <richedit.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "richink/pocketword.h"
#include "richink/richink.h"
#include "richink/richtext_check.h"

namespace {

using richink::kInkClass;
using richink::kRichInkClass;
constexpr wchar_t kRichEditClass[] = L"RICHEDIT50W";

// The view settings the callers send (page style, wrapping, zoom and the like), which this
// control takes and has no use for.
constexpr UINT kViewSettings[] = {richink::kInkSetPageStyle, richink::kInkSetInkLayer, richink::kInkSetViewMode,
                                  richink::kInkSetZoom, richink::kInkSetWrap};

// The most text the control holds: no practical limit (the rich-edit default cuts at 32767).
constexpr LPARAM kTextLimit = 0x7FFFFFFE;

HINSTANCE g_module = nullptr;
WNDPROC g_editProc = nullptr;  // the rich edit's own procedure

HWND Inner(HWND ink) { return GetWindow(ink, GW_CHILD); }

// Bytes handed to the rich-edit control through its stream callback.
struct Source {
    const char* bytes;
    size_t size;
    size_t at = 0;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* done) {
    auto* source = reinterpret_cast<Source*>(cookie);
    size_t n = source->size - source->at;
    if (n > static_cast<size_t>(wanted)) n = static_cast<size_t>(wanted);
    memcpy(buffer, source->bytes + source->at, n);
    source->at += n;
    *done = static_cast<LONG>(n);
    return 0;
}

// Everything the caller's stream gives; false (with its error in the stream) when it fails or
// gives more than any document the control reads.
bool Drain(EDITSTREAM& stream, std::vector<unsigned char>& bytes) {
    unsigned char chunk[4096];
    for (;;) {
        LONG done = 0;
        DWORD error = stream.pfnCallback(stream.dwCookie, chunk, sizeof chunk, &done);
        if (error) {
            stream.dwError = error;
            return false;
        }
        if (done <= 0) return true;
        if (done > static_cast<LONG>(sizeof chunk) || bytes.size() + done > richink::kMaxRichTextBytes) {
            stream.dwError = ERROR_INVALID_DATA;
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + done);
    }
}

// Rich Text into a rich edit through the check: the characters read, or 0 with the stream's
// error set and the text unchanged when the document is refused.
LRESULT StreamRichText(HWND edit, WPARAM flags, std::string_view rtf, EDITSTREAM& stream) {
    std::string safe;
    if (!richtext::MakeSafe(rtf, safe)) {
        stream.dwError = ERROR_INVALID_DATA;
        return 0;
    }
    Source source{safe.data(), safe.size()};
    EDITSTREAM mine{reinterpret_cast<DWORD_PTR>(&source), 0, ReadSource};
    LRESULT read = CallWindowProcW(g_editProc, edit, EM_STREAMIN, SF_RTF | (flags & SFF_SELECTION),
                                   reinterpret_cast<LPARAM>(&mine));
    stream.dwError = mine.dwError;
    return read;
}

std::string_view View(const std::vector<unsigned char>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The rich edits of this library read Rich Text only through the check; everything else is the
// rich edit's own.
LRESULT CALLBACK CheckedEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == EM_STREAMIN && lParam && (wParam & SF_RTF)) {
        auto& stream = *reinterpret_cast<EDITSTREAM*>(lParam);
        std::vector<unsigned char> bytes;
        if (!Drain(stream, bytes)) return 0;
        return StreamRichText(edit, wParam, View(bytes), stream);
    }
    return CallWindowProcW(g_editProc, edit, message, wParam, lParam);
}

// A word-processor document, or Rich Text, which the device's control reads in the same format.
// What is neither, or is damaged, is an error: the control's text stays as it was.
LRESULT StreamInDocument(HWND inner, WPARAM flags, EDITSTREAM& stream) {
    std::vector<unsigned char> bytes;
    if (!Drain(stream, bytes)) return 0;
    if (pocketword::LooksLikeDocument(bytes.data(), bytes.size())) {
        pocketword::Document document;
        if (pocketword::Read(bytes.data(), bytes.size(), document))
            return StreamRichText(inner, flags, pocketword::ToRichText(document), stream);
    } else if (bytes.size() >= 5 && memcmp(bytes.data(), "{\\rtf", 5) == 0) {
        return StreamRichText(inner, flags, View(bytes), stream);
    }
    stream.dwError = ERROR_INVALID_DATA;
    return 0;
}

// The rich-edit writer puts each letter into the code page of its font's character set and
// takes the nearest letter where that page has none ("ü" becomes "u" in a Cyrillic font). In
// Western fonts only Western letters are written as such and all others as Unicode numbers,
// which keeps every letter of every language; the character set is the only thing changed.
void KeepEveryLetter(HWND inner) {
    BOOL modified = static_cast<BOOL>(SendMessageW(inner, EM_GETMODIFY, 0, 0));
    CHARFORMAT2W western{};
    western.cbSize = sizeof western;
    western.dwMask = CFM_CHARSET;
    western.bCharSet = ANSI_CHARSET;
    SendMessageW(inner, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&western));
    SendMessageW(inner, EM_SETMODIFY, modified, 0);
}

bool IsViewSetting(UINT message) {
    for (UINT m : kViewSettings)
        if (m == message) return true;
    return false;
}

LRESULT OnCreate(HWND ink, const CREATESTRUCTW* create) {
    // The frame's scroll bars belong to the text inside it.
    DWORD bars = create->style & (WS_VSCROLL | WS_HSCROLL);
    if (bars) {
        SetWindowLongPtrW(ink, GWL_STYLE, GetWindowLongPtrW(ink, GWL_STYLE) & ~static_cast<LONG_PTR>(bars));
        SetWindowPos(ink, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    RECT client;
    GetClientRect(ink, &client);
    HWND inner = CreateWindowExW(0, kRichEditClass, L"",
                                 WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | bars,
                                 0, 0, client.right, client.bottom, ink, reinterpret_cast<HMENU>(1), g_module, nullptr);
    if (!inner) return -1;
    SetWindowLongPtrW(inner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CheckedEditProc));
    SendMessageW(inner, EM_EXLIMITTEXT, 0, kTextLimit);
    CHARFORMAT2W font{};
    font.cbSize = sizeof font;
    font.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_CHARSET;
    font.yHeight = 9 * 20;  // 9 points
    font.bCharSet = ANSI_CHARSET;
    wcscpy(font.szFaceName, L"Tahoma");
    SendMessageW(inner, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&font));
    SendMessageW(inner, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&font));
    return 0;
}

LRESULT CALLBACK InkProc(HWND ink, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND inner = Inner(ink);
    switch (message) {
    case WM_CREATE:
        return OnCreate(ink, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_SIZE:
        if (inner) MoveWindow(inner, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (inner) SetFocus(inner);
        return 0;
    case WM_GETTEXTLENGTH: {
        // In the units WM_GETTEXT gives: paragraph breaks as CR LF.
        GETTEXTLENGTHEX how{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
        return inner ? SendMessageW(inner, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0) : 0;
    }
    case richink::kInkGetTextWindow:
        return reinterpret_cast<LRESULT>(inner);
    case EM_STREAMIN:
        if (!inner || !lParam) return 0;
        if (wParam & richink::kInkStreamDocumentFlag) return StreamInDocument(inner, wParam, *reinterpret_cast<EDITSTREAM*>(lParam));
        return SendMessageW(inner, message, wParam, lParam);
    case EM_STREAMOUT:
        if (!inner) return 0;
        // Documents are written as Rich Text.
        if (wParam & richink::kInkStreamDocumentFlag) wParam = SF_RTF | (wParam & SFF_SELECTION);
        if (wParam & SF_RTF) KeepEveryLetter(inner);
        return SendMessageW(inner, message, wParam, lParam);
    case WM_GETTEXT:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        return inner ? SendMessageW(inner, message, wParam, lParam) : 0;
    default:
        if (IsViewSetting(message)) return 0;
        // The edit and rich-edit messages reach the text inside.
        if (inner && ((message >= EM_GETSEL && message <= EM_GETIMESTATUS) || (message >= WM_USER && message < WM_APP)))
            return SendMessageW(inner, message, wParam, lParam);
        return DefWindowProcW(ink, message, wParam, lParam);
    }
}

bool Register(const WNDCLASSEXW& wc) {
    return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

extern "C" __declspec(dllexport) BOOL InitInkX() {
    // The rich-edit library stays loaded for the life of the process.
    if (!LoadLibraryW(L"msftedit.dll")) return FALSE;
    WNDCLASSEXW edit{sizeof edit};
    if (!GetClassInfoExW(nullptr, kRichEditClass, &edit)) return FALSE;
    g_editProc = edit.lpfnWndProc;

    WNDCLASSEXW ink{sizeof ink};
    ink.style = CS_GLOBALCLASS | CS_DBLCLKS;
    ink.lpfnWndProc = InkProc;
    ink.hInstance = g_module;
    ink.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    ink.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ink.lpszClassName = kInkClass;

    edit.style |= CS_GLOBALCLASS;
    edit.lpfnWndProc = CheckedEditProc;
    edit.hInstance = g_module;
    edit.lpszClassName = kRichInkClass;
    return Register(ink) && Register(edit);
}

static_assert(std::is_same_v<decltype(&InitInkX), richink::PFNINITINKX>, "InitInkX as its callers call it");

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        DisableThreadLibraryCalls(module);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // The classes' procedures leave with the library.
        UnregisterClassW(kInkClass, module);
        UnregisterClassW(kRichInkClass, module);
    }
    return TRUE;
}
