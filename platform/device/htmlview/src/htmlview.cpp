// The HTML view: keeps its document and shows it as text with its colours, bold and line breaks.
#include <windows.h>
#include <richedit.h>

#include <cwctype>
#include <string>
#include <vector>

#include "htmlview/htmlview.h"

namespace {

// DllMain sets this before any export can be called. The class is registered and the rich-edit
// child created with it, so the instance passed to InitHTMLControl plays no part.
HINSTANCE g_module = nullptr;

// What the view holds: the HTML it was given.
struct View {
    // The source, not the shown text. Show renders it afresh each time, so appended markup stays
    // out of the child until DTM_ENDOFSOURCE.
    std::wstring html;
};

// The pointer lives in the window's extra bytes, which are zero before WM_CREATE stores it and
// again after WM_NCDESTROY, so callers must expect null.
View* ViewOf(HWND window) { return reinterpret_cast<View*>(GetWindowLongPtrW(window, 0)); }
HWND TextWindow(HWND window) { return GetWindow(window, GW_CHILD); }

// One stretch of shown text with its look.
struct Run {
    std::wstring text;
    COLORREF color;
    bool bold;
};

// On false `color` is left untouched; Render relies on this by passing in the inherited colour,
// which an unknown name then keeps.
bool NamedColor(std::wstring name, COLORREF& color) {
    for (auto& c : name) c = static_cast<wchar_t>(towlower(c));
    static const struct {
        const wchar_t* name;
        COLORREF color;
    } kNames[] = {{L"red", RGB(255, 0, 0)},     {L"black", RGB(0, 0, 0)},   {L"yellow", RGB(255, 255, 0)},
                  {L"green", RGB(0, 128, 0)},   {L"blue", RGB(0, 0, 255)},  {L"white", RGB(255, 255, 255)},
                  {L"gray", RGB(128, 128, 128)}, {L"navy", RGB(0, 0, 128)}, {L"maroon", RGB(128, 0, 0)}};
    for (const auto& known : kNames)
        if (name == known.name) {
            color = known.color;
            return true;
        }
    // Only the six-digit form counts. COLORREF keeps red in its low byte, so the parts are
    // reordered: "#ff8000" parses to 0xFF8000 and becomes RGB(255, 128, 0).
    if (name.size() == 7 && name[0] == L'#') {
        wchar_t* end = nullptr;
        unsigned long rgb = wcstoul(name.c_str() + 1, &end, 16);
        if (end && *end == 0) {
            color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            return true;
        }
    }
    return false;
}

// The value of attribute `name` inside a tag's text ("font color=red size=2"), quoted or not.
std::wstring Attribute(const std::wstring& tag, const wchar_t* name) {
    // The search runs on a lower-case copy of equal length, so positions found there also fit
    // `tag`, from which the value is cut with its case kept. `name` must be given in lower case.
    std::wstring lower = tag;
    for (auto& c : lower) c = static_cast<wchar_t>(towlower(c));
    size_t at = lower.find(name);
    if (at == std::wstring::npos) return {};
    at = lower.find(L'=', at);
    if (at == std::wstring::npos) return {};
    ++at;
    while (at < tag.size() && iswspace(tag[at])) ++at;
    if (at < tag.size() && (tag[at] == L'"' || tag[at] == L'\'')) {
        wchar_t quote = tag[at++];
        // A quote that is never closed takes the rest of the tag as the value.
        size_t end = tag.find(quote, at);
        return tag.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    }
    size_t end = at;
    while (end < tag.size() && !iswspace(tag[end]) && tag[end] != L'>') ++end;
    return tag.substr(at, end - at);
}

// "&lt;" and the other references, at `at` (just past the '&'); false when it is none.
bool Entity(const std::wstring& html, size_t& at, wchar_t& out) {
    size_t semi = html.find(L';', at);
    // A reference name has at most ten characters, so a bare '&' with a ';' far behind it stays
    // ordinary text. `at` moves only on success.
    if (semi == std::wstring::npos || semi - at > 10) return false;
    std::wstring name = html.substr(at, semi - at);
    static const struct {
        const wchar_t* name;
        wchar_t ch;
    } kEntities[] = {{L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", 0xA0}};
    for (const auto& e : kEntities)
        if (name == e.name) {
            out = e.ch;
            at = semi + 1;
            return true;
        }
    if (name.size() > 1 && name[0] == L'#') {
        bool hex = name[1] == L'x' || name[1] == L'X';
        wchar_t* end = nullptr;
        unsigned long code = wcstoul(name.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
        // The whole number must parse and fit one wchar_t. "&#1087;" and "&#x43F;" give the same
        // letter; "&#x;" parses to 0 and is refused, as a null character would cut the run short
        // when Show passes it on as a C string.
        if (end && *end == 0 && code > 0 && code < 0xFFFF) {
            out = static_cast<wchar_t>(code);
            at = semi + 1;
            return true;
        }
    }
    return false;
}

bool IsHeading(const std::wstring& name) { return name.size() == 2 && name[0] == L'h' && name[1] >= L'1' && name[1] <= L'6'; }

// Elements that stand on lines of their own.
bool IsBlock(const std::wstring& name) {
    // Render breaks the line at both the opening and the closing tag of these. "p", "div" and "li"
    // are absent because it treats them separately.
    for (const wchar_t* block : {L"ul", L"ol", L"dl", L"dt", L"dd", L"table", L"tr", L"blockquote", L"pre", L"hr"})
        if (name == block) return true;
    return IsHeading(name);
}

// The document as runs of text: tags give colour, bold and line breaks; white space collapses.
// Headings are bold on lines of their own, list items start a line with a bullet, links are blue;
// what a page does not show (its title, scripts, style sheets) is left out.
std::vector<Run> Render(const std::wstring& html) {
    std::vector<Run> runs;
    // A stack of the colours in force. The bottom entry is never popped, so colors.back() is valid
    // throughout.
    std::vector<COLORREF> colors{GetSysColor(COLOR_WINDOWTEXT)};
    // A nesting depth rather than a flag: closing an inner <b> inside a heading leaves the heading
    // bold. Stray closing tags cannot take it below zero.
    int bold = 0;
    bool space = true;  // the last character shown was white space (or nothing yet)
    bool lineStart = true;
    // The look is compared only when a character arrives, so tags that enclose nothing make no
    // empty runs, and neighbours with the same look share one.
    auto emit = [&](wchar_t c) {
        if (runs.empty() || runs.back().color != colors.back() || runs.back().bold != (bold > 0))
            runs.push_back({L"", colors.back(), bold > 0});
        runs.back().text += c;
        space = c == L' ' || c == L'\n';
        lineStart = c == L'\n';
    };
    // Breaks only a line that holds something, so "</h3><ul><li>" gives one break, not three. <br>
    // calls emit directly and can therefore leave blank lines.
    auto newLine = [&] {
        if (!lineStart) emit(L'\n');
    };
    for (size_t at = 0; at < html.size();) {
        wchar_t c = html[at];
        if (c == L'<') {
            size_t end = html.find(L'>', at);
            // A '<' without a '>' ends the rendering; what follows it is not shown.
            if (end == std::wstring::npos) break;
            std::wstring tag = html.substr(at + 1, end - at - 1);
            at = end + 1;
            bool closing = !tag.empty() && tag[0] == L'/';
            std::wstring name;
            // The name stops at the first character that is no letter or digit: "br/" gives "br",
            // and "!--" gives an empty name that matches no branch below.
            for (size_t i = closing ? 1 : 0; i < tag.size() && iswalnum(tag[i]); ++i)
                name += static_cast<wchar_t>(towlower(tag[i]));
            if (!closing && (name == L"title" || name == L"script" || name == L"style")) {
                size_t close = std::wstring::npos;
                // The content is skipped as raw text up to its own closing tag, so a '<b>' inside
                // a script does not count as markup. Without a closing tag the rest of the
                // document is left out.
                for (size_t i = html.find(L"</", at); i != std::wstring::npos; i = html.find(L"</", i + 2)) {
                    size_t k = 0;
                    while (k < name.size() && i + 2 + k < html.size() && towlower(html[i + 2 + k]) == name[k]) ++k;
                    if (k == name.size()) {
                        close = i;
                        break;
                    }
                }
                size_t after = close == std::wstring::npos ? std::wstring::npos : html.find(L'>', close);
                at = after == std::wstring::npos ? html.size() : after + 1;
                continue;
            }
            if (name == L"br" || (name == L"p" && !closing) || (name == L"div" && closing)) {
                emit(L'\n');
            } else if (name == L"li" && !closing) {
                newLine();
                emit(L'\x2022');
                // This blank also sets `space`, so white space in the source after <li> adds
                // nothing to the gap.
                emit(L' ');
            } else if (IsBlock(name)) {
                newLine();
                if (IsHeading(name)) bold += closing ? (bold > 0 ? -1 : 0) : 1;
            } else if (name == L"b" || name == L"strong") {
                bold += closing ? (bold > 0 ? -1 : 0) : 1;
            } else if (name == L"font" || name == L"a") {
                if (closing) {
                    // Each opening font or anchor pushes an entry, even when it changes no colour,
                    // so that its closing tag removes its own and not an outer one. A surplus
                    // closing tag leaves the base colour in place.
                    if (colors.size() > 1) colors.pop_back();
                } else {
                    COLORREF color = colors.back();
                    if (name == L"font") NamedColor(Attribute(tag, L"color"), color);
                    else if (!Attribute(tag, L"href").empty()) color = RGB(0, 0, 255);
                    colors.push_back(color);
                }
            }
            continue;
        }
        ++at;
        if (c == L'&') {
            size_t next = at;
            wchar_t decoded;
            // The decoded character goes straight to emit, so "&lt;" cannot open a tag and a
            // no-break space does not collapse. When it is no reference, the '&' itself is emitted
            // below.
            if (Entity(html, next, decoded)) {
                at = next;
                emit(decoded);
                continue;
            }
        }
        if (c == L'\r' || c == L'\n' || c == L'\t' || c == L' ') {
            // White space after a blank, after a line break or at the very start is dropped.
            if (!space) emit(L' ');
            continue;
        }
        emit(c);
    }
    return runs;
}

// Rebuilds the child's whole text from the kept HTML, with painting off until the last run is in.
void Show(HWND window) {
    HWND text = TextWindow(window);
    View* view = ViewOf(window);
    if (!text || !view) return;
    SendMessageW(text, WM_SETREDRAW, FALSE, 0);
    SetWindowTextW(text, L"");
    for (const Run& run : Render(view->html)) {
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_COLOR | CFM_BOLD;
        format.crTextColor = run.color;
        format.dwEffects = run.bold ? CFE_BOLD : 0;
        // With an empty selection, EM_SETCHARFORMAT sets the look of the text inserted next, so it
        // must come before EM_REPLACESEL in each round.
        SendMessageW(text, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        SendMessageW(text, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        std::wstring shown = run.text;
        // The step of 2 passes over the inserted pair; a smaller one would find its '\n' again and
        // never finish.
        for (size_t i = 0; (i = shown.find(L'\n', i)) != std::wstring::npos; i += 2) shown.replace(i, 1, L"\r\n");
        SendMessageW(text, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendMessageW(text, EM_SETSEL, 0, 0);
    SendMessageW(text, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(text, nullptr, TRUE);
}

// Turns plain text into HTML that renders back to the same characters: "a <b>" is kept as "a
// &lt;b&gt;", and WM_GETTEXT returns that escaped form.
std::wstring Escaped(const wchar_t* plain) {
    std::wstring out;
    for (; *plain; ++plain) {
        switch (*plain) {
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'&': out += L"&amp;"; break;
        case L'\n': out += L"<br>"; break;
        default: out += *plain;
        }
    }
    return out;
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    View* view = ViewOf(window);
    switch (message) {
    case WM_CREATE: {
        view = new View;
        // Stored before the child is created: if that fails, the -1 below makes the system destroy
        // the window, and WM_NCDESTROY then frees the view.
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(view));
        RECT client;
        GetClientRect(window, &client);
        HWND text = CreateWindowExW(0, L"RICHEDIT50W", L"",
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                    0, 0, client.right, client.bottom, window, nullptr, g_module, nullptr);
        if (!text) return -1;
        SendMessageW(text, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
        SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return 0;
    }
    case WM_NCDESTROY:
        delete view;
        SetWindowLongPtrW(window, 0, 0);
        break;
    case WM_SIZE:
        if (HWND text = TextWindow(window)) MoveWindow(text, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (HWND text = TextWindow(window)) SetFocus(text);
        return 0;
    case WM_SETTEXT:
        if (!view) break;
        // Replaces the document and shows it at once, whereas DTM_ADDTEXTW only collects. Null
        // counts as empty.
        view->html = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        Show(window);
        return TRUE;
    case WM_GETTEXTLENGTH:
        return view ? static_cast<LRESULT>(view->html.size()) : 0;
    case WM_GETTEXT: {
        // wParam counts the terminator too, and zero must leave here because wParam - 1 would wrap
        // round. With room for 4, a document of 5 characters yields 3 and a null, and the answer
        // is 3.
        if (!view || wParam == 0) return 0;
        size_t n = view->html.size() < wParam - 1 ? view->html.size() : wParam - 1;
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        view->html.copy(buffer, n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case DTM_ADDTEXTW:
        if (view && lParam) {
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            view->html += wParam ? Escaped(text) : std::wstring(text);
        }
        return 0;
    case DTM_ENDOFSOURCE:
        Show(window);
        return 0;
    case DTM_ENABLESHRINK:
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI InitHTMLControl(HINSTANCE) {
    // Loading msftedit.dll registers RICHEDIT50W, which WM_CREATE needs; without it no view class
    // is registered.
    if (!GetModuleHandleW(L"msftedit.dll") && !LoadLibraryW(L"msftedit.dll")) return FALSE;
    WNDCLASSW known{};
    // RegisterClassW fails for a class that exists, so a repeated call is answered here.
    if (GetClassInfoW(g_module, kHtmlViewClass, &known)) return TRUE;
    WNDCLASSW wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = ViewProc;
    // Room for the View pointer that ViewOf reads at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = g_module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHtmlViewClass;
    return RegisterClassW(&wc) != 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
