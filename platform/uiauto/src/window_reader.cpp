/*
 * Takes a picture in data of a dialog in any process: class, caption, buttons and, for a message
 * box, its text and icon kind. ReadDialog gathers it, using WindowText and WindowClass for the
 * dialog and its children. The icon kind comes from the box's type property when there is one,
 * otherwise from comparing drawn pixels with the system's icons. PressButton answers a dialog, and
 * Narrow turns text into UTF-8.
 */
#include "uiauto/window_reader.h"

#include <algorithm>

namespace uiauto {

namespace {
constexpr int kMessageBoxTextId = 0xFFFF;

// The icon's pixels, drawn at 32 x 32: icon handles differ between processes, pictures do not.
std::vector<DWORD> IconPixels(HICON icon) {
    constexpr int kSize = 32;
    std::vector<DWORD> pixels(kSize * kSize, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSize;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        DrawIconEx(dc, 0, 0, icon, kSize, kSize, 0, nullptr, DI_NORMAL);
        // GDI may hold drawing calls back in a batch; without the flush the copy could miss the
        // icon.
        GdiFlush();
        memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back first. The pixels were copied before this because `bits` goes away with the bitmap.
        SelectObject(dc, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Draws the icon and compares it with each system icon drawn the same way. An icon matching none
// of them is Other, while None is kept for a null handle.
BoxIcon IconOf(HICON icon) {
    if (!icon) return BoxIcon::None;
    const std::vector<DWORD> shown = IconPixels(icon);
    struct Known { LPCWSTR id; BoxIcon kind; };
    static const Known known[] = {
        {IDI_ASTERISK, BoxIcon::Information},
        {IDI_EXCLAMATION, BoxIcon::Exclamation},
        {IDI_HAND, BoxIcon::Error},
        {IDI_QUESTION, BoxIcon::Question},
    };
    for (const Known& k : known)
        if (IconPixels(LoadIconW(nullptr, k.id)) == shown) return k.kind;
    return BoxIcon::Other;
}
// The mask leaves only the icon part of the type: MB_YESNO | MB_ICONQUESTION is 0x24, which
// becomes 0x20, Question.
BoxIcon IconOfType(UINT_PTR type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONASTERISK: return BoxIcon::Information;
        case MB_ICONEXCLAMATION: return BoxIcon::Exclamation;
        case MB_ICONHAND: return BoxIcon::Error;
        case MB_ICONQUESTION: return BoxIcon::Question;
        case 0: return BoxIcon::None;
    }
    return BoxIcon::Other;
}
}  // namespace

const wchar_t* BoxIconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None: return L"none";
        case BoxIcon::Information: return L"information";
        case BoxIcon::Exclamation: return L"exclamation";
        case BoxIcon::Error: return L"error";
        case BoxIcon::Question: return L"question";
        case BoxIcon::Other: return L"other";
    }
    return L"?";
}

bool DialogSnapshot::HasButton(int id) const {
    for (const ButtonInfo& b : buttons)
        if (b.id == id) return true;
    return false;
}

// A question box reads like: [#32770] "Title" text "Go on?" icon question buttons: 6="Yes" 7="No".
// Text and icon are left out for other dialogs.
std::wstring DialogSnapshot::Describe() const {
    std::wstring s = L"[" + className + L"] \"" + caption + L"\"";
    if (isMessageBox) s += L" text \"" + text + L"\" icon " + BoxIconName(icon);
    s += L" buttons:";
    for (const ButtonInfo& b : buttons) s += L" " + std::to_wstring(b.id) + L"=\"" + b.text + L"\"";
    return s;
}

std::wstring WindowText(HWND hwnd) {
    // WM_GETTEXT rather than GetWindowText: it also reads controls of other processes. A window
    // whose thread is busy (a program translating on its window's thread) would hold the reader
    // for as long as it is busy, so the message is bounded; such a window's text is then the
    // title the window manager keeps for it.
    constexpr UINT kBusyMs = 5000;
    DWORD_PTR length = 0;
    // Zero means a timeout or a failure, not an empty text; an empty text is a success with length
    // 0.
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kBusyMs, &length)) {
        wchar_t kept[512] = {};
        int got = InternalGetWindowText(hwnd, kept, 512);
        return std::wstring(kept, got > 0 ? static_cast<size_t>(got) : 0);
    }
    if (length == 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kBusyMs, &got))
        got = 0;
    // The text may change between the two messages, so the count copied decides. With length 5 the
    // buffer has 6 places and at most 5 are kept, which drops the terminator; a failed second
    // message gives an empty text.
    text.resize(std::min<size_t>(got, text.size() - 1));
    return text;
}

std::wstring WindowClass(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

DialogSnapshot ReadDialog(HWND hwnd) {
    DialogSnapshot snap;
    snap.hwnd = hwnd;
    snap.className = WindowClass(hwnd);
    snap.caption = WindowText(hwnd);
    // The presence of a control with this id is what makes a dialog count as a message box.
    if (HWND textCtl = GetDlgItem(hwnd, kMessageBoxTextId)) {
        snap.isMessageBox = true;
        snap.text = WindowText(textCtl);
    }
    // The suite's message boxes carry their MB_ type as a window property, which every process
    // can read; an icon handle can be compared only inside the process that loaded it.
    HANDLE typeProperty = GetPropW(hwnd, kMessageBoxTypeProperty);
    // Visits direct children only, in their window order, which is also the order of `buttons`.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::wstring cls = WindowClass(child);
        LONG style = GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(cls.c_str(), L"Button") == 0) {
            // The button type is a number, not a set of flags, so it is masked and compared whole.
            // Check boxes, radio buttons and group boxes share the class "Button" and are left out
            // here.
            LONG kind = style & BS_TYPEMASK;
            if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW)
                snap.buttons.push_back({GetDlgCtrlID(child), WindowText(child)});
        } else if (snap.isMessageBox && _wcsicmp(cls.c_str(), L"Static") == 0 &&
                   (style & SS_TYPEMASK) == SS_ICON) {
            snap.icon = IconOf(reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)));
        }
    }
    // Comes after the loop so that the property overrides the picture. A stored 0 looks the same
    // as no property and leaves the picture's answer.
    if (snap.isMessageBox && typeProperty) snap.icon = IconOfType(reinterpret_cast<UINT_PTR>(typeProperty));
    return snap;
}

// Posts the notification a click would cause straight to the dialog, without going through the
// button. It returns before the dialog has acted.
void PressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The first call measures and the second fills. Passing the size keeps the terminator out of the
// count: L"Да" gives 4 bytes, and an empty text gives an empty string.
std::string Narrow(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace uiauto
