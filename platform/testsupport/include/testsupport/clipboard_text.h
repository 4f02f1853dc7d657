// The clipboard's text as a user's program leaves it there, for tests that check that a command
// keeps it (or uses it).
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

namespace testsupport {

// Puts `text` on the clipboard as CF_UNICODETEXT, alone; false when the clipboard did not open.
inline bool SetClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    bool set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    return set;
}

// The clipboard's CF_UNICODETEXT ("" when it holds none; "<clipboard not open>" when it did not
// open).
inline std::wstring ClipboardText() {
    if (!OpenClipboard(nullptr)) return L"<clipboard not open>";
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

}  // namespace testsupport
