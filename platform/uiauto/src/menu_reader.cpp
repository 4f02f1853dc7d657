/*
 * Finds another program's popup menu, reads its items and works it with posted keys. For the
 * reading, ReadPopupMenu loads the probe library, whose exported function has the items written to
 * a file by the menu's own program; the file is then parsed here and deleted. ChoosePopupMenuItem
 * relies on the same reading to count how many presses of Down lead to an item.
 */
#include "uiauto/menu_reader.h"

#include <cwchar>
#include <fstream>
#include <sstream>

#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

namespace uiauto {
namespace {

constexpr wchar_t kProbeLibrary[] = L"uiauto_menuprobe.dll";
using ReadMenuIntoFunc = BOOL (*)(HWND popup, const wchar_t* file);

// The length -1 makes the count include the terminator, hence n - 1 characters.
std::wstring Widen(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring text(n > 0 ? n - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), n);
    return text;
}

void PostKey(HWND popup, UINT key) {
    // The last argument is the key's repeat count, 1. The key-up adds the two top bits, which mark
    // a key that was down and is now released.
    PostMessageW(popup, WM_KEYDOWN, key, 1);
    PostMessageW(popup, WM_KEYUP, key, 0xC0000001);
}

}  // namespace

HWND FindOpenPopupMenu(DWORD processId) {
    WindowQuery query;
    query.processId = processId;
    query.className = L"#32768";
    return FindTopWindow(query);
}

HWND WaitForPopupMenu(DWORD processId, DWORD timeoutMs) {
    // Looks before it checks the time, so a time-out of 0 still gets one try. The unsigned
    // difference stays right when the tick count wraps round.
    for (DWORD start = GetTickCount();; Sleep(50)) {
        if (HWND popup = FindOpenPopupMenu(processId)) return popup;
        if (GetTickCount() - start > timeoutMs) return nullptr;
    }
}

bool ReadPopupMenu(HWND popupWindow, std::vector<MenuItem>& items) {
    items.clear();
    HMODULE probe = LoadLibraryW((TestProgramFolder() + L"\\" + kProbeLibrary).c_str());
    auto readInto = probe ? reinterpret_cast<ReadMenuIntoFunc>(reinterpret_cast<void*>(GetProcAddress(probe, "ReadMenuInto")))
                          : nullptr;
    wchar_t file[MAX_PATH];
    // The process id keeps test programs that run at the same time from sharing a file.
    swprintf(file, MAX_PATH, L"C:\\Temp\\menuprobe_%lu.txt", GetCurrentProcessId());
    bool read = readInto && readInto(popupWindow, file);
    if (probe) FreeLibrary(probe);
    if (!read) return false;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        MenuItem item;
        // A line "104<TAB>Open" gives id 104 and text "Open"; a separator is written as "0<TAB>"
        // and gives 0 and "".
        item.id = static_cast<UINT>(std::stoul(line.substr(0, tab)));
        item.text = tab == std::string::npos ? L"" : Widen(line.substr(tab + 1));
        // Both are needed: an item with id 0 that shows a text still counts as an item.
        item.separator = item.id == 0 && item.text.empty();
        items.push_back(item);
    }
    in.close();
    DeleteFileW(file);
    return true;
}

bool ChoosePopupMenuItem(HWND popupWindow, UINT id) {
    std::vector<MenuItem> items;
    if (!ReadPopupMenu(popupWindow, items)) return false;
    int downs = 0;
    for (const MenuItem& item : items) {
        // The Down key passes over separators, so they are not counted: in Open, separator, Close,
        // picking Close takes two presses. The count assumes that no item is highlighted yet, the
        // first press landing on the first item.
        if (item.separator) continue;
        ++downs;
        if (item.id == id) {
            for (int i = 0; i < downs; ++i) PostKey(popupWindow, VK_DOWN);
            PostKey(popupWindow, VK_RETURN);
            // True means the keys were posted; the menu may not have acted on them yet.
            return true;
        }
    }
    return false;
}

void CancelPopupMenu(HWND popupWindow) { PostKey(popupWindow, VK_ESCAPE); }

}  // namespace uiauto
