// uiauto_menuprobe.dll: reads the items of a popup menu from inside the program that shows it.
#include <windows.h>

#include <fstream>
#include <string>

#include "inhost/inhost.h"

namespace {

constexpr UINT MN_GETHMENU_MESSAGE = 0x01E1;

std::string Utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// Runs in the menu's program: one line per item, "id<TAB>text" (UTF-8) into the file named by
// the argument.
LRESULT WriteItems(HWND popup, LPARAM argument) {
    auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU_MESSAGE, 0, 0));
    int count = menu ? GetMenuItemCount(menu) : -1;
    if (count < 0) return 0;
    std::ofstream out(reinterpret_cast<const wchar_t*>(argument), std::ios::binary | std::ios::trunc);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{sizeof info};
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        if (!GetMenuItemInfoW(menu, i, TRUE, &info)) return 0;
        bool separator = (info.fType & MFT_SEPARATOR) != 0;
        out << (separator ? 0u : info.wID) << '\t' << (separator ? std::string() : Utf8(text)) << '\n';
    }
    return out.good() ? 1 : 0;
}

}  // namespace

extern "C" __declspec(dllexport) BOOL ReadMenuInto(HWND popup, const wchar_t* file) {
    // The other program cannot read this process's memory: the name goes in a global atom,
    // which every program of the session can read.
    ATOM name = GlobalAddAtomW(file);
    if (!name) return FALSE;
    LRESULT written = 0;
    BOOL ran = inhost::CallInWindowThread(popup, [](HWND window, LPARAM atom) -> LRESULT {
        wchar_t path[MAX_PATH] = {};
        if (!GlobalGetAtomNameW(static_cast<ATOM>(atom), path, MAX_PATH)) return 0;
        return WriteItems(window, reinterpret_cast<LPARAM>(path));
    }, name, &written);
    GlobalDeleteAtom(name);
    return ran && written;
}
