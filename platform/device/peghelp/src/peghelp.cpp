// The device's help viewer: shows an HTML page as plain text, from an anchor on.
//   peghelp.exe file:<page>[#<anchor>]
#include <windows.h>

#include <string>

#include "device/shell.h"

namespace {

// Returns what follows the program's name. A quoted name ends at its closing quote, any other at
// the first blank: "C:\My Help\peghelp.exe" file:a.htm#top gives file:a.htm#top. The rest is
// returned as it stands, quotes included, and is empty when there are no arguments.
std::wstring ArgumentsOf(const wchar_t* commandLine) {
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        for (++p; *p && *p != L'"'; ++p) {}
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

// Adds the arguments as one UTF-8 line to the file that the environment variable names. Without
// the variable, or when the file cannot be opened, it does nothing and the viewer carries on.
void AppendToLog(const std::wstring& arguments) {
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(kHelpViewerLogVariable, path, MAX_PATH);
    // 0 means the variable is unset or empty. MAX_PATH or more is the size that would have been
    // needed, and then path holds no usable name.
    if (length == 0 || length >= MAX_PATH) return;
    // With append access alone, each write goes to the end of the file, and the sharing flags let
    // other programs read or write it meanwhile.
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::wstring line = arguments + L"\n";
    // The first call only counts the bytes and the second fills them in. The length is given
    // explicitly, so no terminating zero gets into the log.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), bytes, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

// Fails only when the file cannot be opened; an empty file is an empty page. A byte order mark
// decides the encoding first, and without one the bytes themselves do.
bool ReadPage(const std::wstring& path, std::wstring& page) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes;
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
    CloseHandle(file);

    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // The two bytes of the mark are skipped and the rest is taken as 16-bit characters: a file
        // of 10 bytes gives (10 - 2) / 2 = 4.
        page.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        return true;
    }
    // compare looks at no more bytes than there are, so a file shorter than three bytes simply
    // does not match.
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const char* text = bytes.data() + start;
    int size = static_cast<int>(bytes.size() - start);
    // UTF-8 when the bytes are valid UTF-8, else the system code page.
    UINT codePage = CP_UTF8;
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, size, nullptr, 0);
    // An empty text also gives length 0 but is no error, hence the look at size before falling
    // back to the code page.
    if (length == 0 && size != 0) {
        codePage = CP_ACP;
        length = MultiByteToWideChar(CP_ACP, 0, text, size, nullptr, 0);
    }
    page.assign(length, L'\0');
    MultiByteToWideChar(codePage, 0, text, size, page.data(), length);
    return true;
}

// Changes letters one for one and keeps the length, so a position found in the lowered copy is
// valid in the original. AnchorPosition, Title and PlainText depend on this.
std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Where the element carrying the anchor begins; npos when the page has none.
size_t AnchorPosition(const std::wstring& page, const std::wstring& anchor) {
    if (anchor.empty()) return std::wstring::npos;
    std::wstring lower = Lower(page);
    // The whole page is searched for one form before the next is tried, so a name= further down
    // wins over an id= nearer the top.
    for (const wchar_t* attribute : {L"name=", L"id="}) {
        for (const wchar_t* quote : {L"\"", L"'"}) {
            // For the anchor top this gives name="top". The brackets make a string of quote +
            // anchor first, since two plain character pointers cannot be added.
            std::wstring needle = attribute + (quote + anchor) + quote;
            // Anchor names compare exactly; only the attribute's name is case-free.
            for (size_t at = lower.find(attribute); at != std::wstring::npos; at = lower.find(attribute, at + 1)) {
                // The attribute's name has already matched in the lowered copy, so only the quoted
                // value is compared, in the original page: for name= that starts 5 characters on.
                if (page.compare(at + wcslen(attribute), needle.size() - wcslen(attribute),
                                 needle.substr(wcslen(attribute))) != 0) continue;
                // Goes back to the start of the tag so that PlainText drops it whole; from the
                // attribute on, the rest of the tag would be shown as text.
                size_t tag = page.rfind(L'<', at);
                return tag == std::wstring::npos ? at : tag;
            }
        }
    }
    return std::wstring::npos;
}

// Takes the name without & and semicolon. A name it does not know comes back as it was written, so
// &foo; stays visible.
std::wstring Entity(const std::wstring& name) {
    if (name == L"amp") return L"&";
    if (name == L"lt") return L"<";
    if (name == L"gt") return L">";
    if (name == L"quot") return L"\"";
    if (name == L"apos") return L"'";
    if (name == L"nbsp") return L" ";
    if (name.size() > 1 && name[0] == L'#') {
        // Hexadecimal after #x, otherwise decimal: #x41 and #65 both give A.
        unsigned long code = name[1] == L'x' || name[1] == L'X' ? wcstoul(name.c_str() + 2, nullptr, 16)
                                                                 : wcstoul(name.c_str() + 1, nullptr, 10);
        // The result is a single 16-bit character, so zero and codes from 0x10000 up are left as
        // written.
        if (code > 0 && code < 0x10000) return std::wstring(1, static_cast<wchar_t>(code));
    }
    return L"&" + name + L";";
}

// The page's text: tags dropped (blocks and line breaks become line breaks), entities replaced,
// runs of white space made one blank.
std::wstring PlainText(const std::wstring& page, size_t from) {
    std::wstring text;
    // True when the output already ends in white space or a line break, so that more white space
    // adds nothing.
    bool blank = false;
    // At most one empty line between blocks.
    auto newLine = [&] {
        while (!text.empty() && text.back() == L' ') text.pop_back();
        blank = true;
        // Two line breaks at the end already make an empty line. Nothing is added to an empty text
        // either, so the page never starts with blank lines.
        if (text.empty() || (text.size() >= 4 && text.compare(text.size() - 4, 4, L"\r\n\r\n") == 0)) return;
        text += L"\r\n";
    };
    for (size_t i = from; i < page.size();) {
        wchar_t c = page[i];
        if (c == L'<') {
            size_t end = page.find(L'>', i);
            if (end == std::wstring::npos) break;
            std::wstring tag = Lower(page.substr(i + 1, end - i - 1));
            bool closing = !tag.empty() && tag[0] == L'/';
            // The name ends at white space or a slash, so <br/> gives br and </H2> gives h2. When
            // neither is found the count is huge and substr stops at the end of the tag.
            std::wstring name = tag.substr(closing ? 1 : 0, tag.find_first_of(L" \t\r\n/", closing ? 1 : 0) - (closing ? 1 : 0));
            if (!closing && (name == L"script" || name == L"style" || name == L"title")) {
                // What these elements contain is not page text, so it is skipped up to their
                // closing tag. If that is missing, the rest of the page is skipped.
                size_t close = Lower(page).find(L"</" + name, end);
                i = close == std::wstring::npos ? page.size() : page.find(L'>', close) + 1;
                continue;
            }
            // Opening and closing tags both break the line: <p>a</p><p>b</p> gives a, one break
            // from </p>, another from the next <p>, then b, which leaves one empty line between
            // them.
            if (name == L"br" || name == L"p" || name == L"div" || name == L"li" || name == L"tr" ||
                name == L"table" || name == L"ul" || name == L"ol" ||
                (name.size() == 2 && name[0] == L'h' && name[1] >= L'1' && name[1] <= L'6'))
                newLine();
            i = end + 1;
            continue;
        }
        if (c == L'&') {
            size_t end = page.find(L';', i);
            // An & with no semicolon within the next nine characters is ordinary text. Entities
            // bypass the joining of white space, so two &nbsp; in a row stay two blanks.
            if (end != std::wstring::npos && end - i < 10) {
                text += Entity(page.substr(i + 1, end - i - 1));
                blank = false;
                i = end + 1;
                continue;
            }
        }
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
            if (!blank && !text.empty()) text += L' ';
            blank = true;
        } else {
            text += c;
            blank = false;
        }
        ++i;
    }
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
}

// Passes only the inside of the element to PlainText, which would skip a whole title element.
// Gives an empty string when there is no complete title, and wWinMain then uses its own caption.
std::wstring Title(const std::wstring& page) {
    std::wstring lower = Lower(page);
    size_t open = lower.find(L"<title");
    if (open == std::wstring::npos) return L"";
    size_t start = lower.find(L'>', open);
    size_t end = lower.find(L"</title", start);
    if (start == std::wstring::npos || end == std::wstring::npos) return L"";
    return PlainText(page.substr(start + 1, end - start - 1), 0);
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // Keeps the text control as large as the window's inner area.
        MoveWindow(GetDlgItem(window, kHelpViewerTextId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    std::wstring arguments = ArgumentsOf(GetCommandLineW());
    // Logged before the page is read, so a call for a page that cannot be opened is recorded too.
    AppendToLog(arguments);

    std::wstring target = arguments;
    if (_wcsnicmp(target.c_str(), L"file:", 5) == 0) target.erase(0, 5);
    std::wstring path = target, anchor;
    // The first # divides the target: help.htm#top gives the page help.htm and the anchor top.
    // Without one the anchor stays empty and the page is shown from its beginning, as it is when
    // the anchor is not found.
    if (size_t hash = target.find(L'#'); hash != std::wstring::npos) {
        path = target.substr(0, hash);
        anchor = target.substr(hash + 1);
    }

    std::wstring page, caption, text;
    if (ReadPage(path, page)) {
        caption = Title(page);
        size_t at = AnchorPosition(page, anchor);
        text = PlainText(page, at == std::wstring::npos ? 0 : at);
    } else {
        text = L"Не удаётся открыть страницу справки " + path + L".";
    }
    if (caption.empty()) caption = L"Справка";

    WNDCLASSW viewerClass{};
    viewerClass.lpfnWndProc = ViewerProc;
    viewerClass.hInstance = instance;
    viewerClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    viewerClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    viewerClass.lpszClassName = kHelpViewerClass;
    RegisterClassW(&viewerClass);

    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND viewer = CreateWindowExW(0, kHelpViewerClass, caption.c_str(), WS_OVERLAPPEDWINDOW, work.left, work.top,
                                  work.right - work.left, work.bottom - work.top, nullptr, nullptr, instance, nullptr);
    if (!viewer) return 1;
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                0, 0, 0, 0, viewer, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHelpViewerTextId)),
                                instance, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextW(edit, text.c_str());
    RECT client{};
    GetClientRect(viewer, &client);
    // The control was created with no size, so it is fitted to the window here, before anything is
    // shown.
    MoveWindow(edit, 0, 0, client.right, client.bottom, FALSE);
    ShowWindow(viewer, show);
    UpdateWindow(viewer);

    MSG msg;
    // GetMessageW returns 0 once PostQuitMessage has been called and -1 on an error; the
    // comparison ends the loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
