// Shows the two context-menu extensions at work, for pictures: registers them, starts the
// browser imitation on a page with text selected and opens its document menu ("browser"), or
// starts the file explorer imitation on a folder of documents and opens the menu of a text file
// ("explorer"; "explorer closed": only the folder). Ends the program after a minute.
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "extensiontest/installed_extension.h"
#include "hosts/browser.h"
#include "hosts/fexplore.h"
#include "uiauto/ui_driver.h"

namespace {

// Gives 0 once the minute is over, and 1 as soon as the library, a window or the expected text
// can't be had.
int Browser() {
    using namespace hosts::browser;
    if (!extensiontest::RegisterInstalled(L"pagepick.dll")) return 1;
    // The stream is a temporary, so the page is written and closed by the end of this statement,
    // before the browser is told to open it.
    std::ofstream(L"C:\\Temp\\menus_demo.htm", std::ios::binary)
        << "<html><head><meta charset=\"utf-8\"><title>Weather</title></head><body><h3>Weather in Moscow</h3>"
           "<p>The weather will be sunny and warm all week.</p>"
           "<p>Select a part of the page and hold the pen on it.</p></body></html>";
    uiauto::DeviceProcess browser(L"iexplore.exe", L"\\Temp\\menus_demo.htm");
    HWND main = browser.WaitForWindow({browser.Id(), kMainClass, kMainTitle, 0});
    // The view's class name depends on the browser version, so both are tried. The text window
    // lies two child levels below the view; a null at any step carries through to the single test
    // at the end.
    HWND view = main ? FindWindowExW(main, nullptr, kViewClassFrom50, nullptr) : nullptr;
    if (!view && main) view = FindWindowExW(main, nullptr, kViewClassBelow50, nullptr);
    HWND display = view ? GetWindow(view, GW_CHILD) : nullptr;
    HWND text = display ? GetWindow(display, GW_CHILD) : nullptr;
    if (!text) return 1;
    std::wstring shown;
    // The window can appear before the page does: up to 200 reads, 50 ms apart, give it about ten
    // seconds. Running out of turns is caught by the search below.
    for (int i = 0; i < 200 && shown.find(L"sunny") == std::wstring::npos; ++i, Sleep(50)) shown = uiauto::WindowText(text);
    size_t at = shown.find(L"The weather will be sunny");
    if (at == std::wstring::npos) return 1;
    // The end position is exclusive: the phrase has 25 characters, so one found at 20 is selected
    // from 20 to 45. Sending, not posting, has the selection in place before the menu is asked
    // for.
    SendMessageW(text, EM_SETSEL, at, at + wcslen(L"The weather will be sunny"));
    Sleep(500);
    RECT r;
    GetWindowRect(text, &r);
    // Posted, since a sent message would not return while the menu is open. The point is in screen
    // coordinates: with top 60 and bottom 360 it lies at 60 + 300 / 3 = 160.
    PostMessageW(text, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text), MAKELPARAM(r.left + 30, r.top + (r.bottom - r.top) / 3));
    Sleep(60000);
    return 0;
}

int Explorer(bool open) {
    using namespace hosts::fexplore;
    if (!extensiontest::RegisterInstalled(L"shellpick.dll")) return 1;
    const std::wstring folder = L"C:\\My Documents\\";
    // Files already in the folder keep their contents; only absent ones are made.
    for (const wchar_t* name : {L"letter.txt", L"notes.rtf", L"report.psw", L"sketch.pwi", L"weather.htm"})
        if (GetFileAttributesW((folder + name).c_str()) == INVALID_FILE_ATTRIBUTES)
            std::ofstream((folder + name).c_str(), std::ios::binary) << "The house is big.\r\n";
    uiauto::DeviceProcess explorer(L"fexplore.exe", L"\\My Documents");
    HWND main = explorer.WaitForWindow({explorer.Id(), kMainClass, kMainTitle, kFileListId});
    if (!main) return 1;
    if (open) {
        auto entries = uiauto::ReadEntries(main, kFileListId);
        auto entry = std::find(entries.begin(), entries.end(), L"letter.txt");
        if (entry == entries.end()) return 1;
        uiauto::Choose(main, kFileListId, static_cast<int>(entry - entries.begin()));
        Sleep(500);
        HWND list = GetDlgItem(main, kFileListId);
        // Position (-1, -1) is how Windows marks a menu request made from the keyboard, with no
        // pen position.
        PostMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
    }
    Sleep(60000);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring what = argc > 1 ? argv[1] : L"";
    if (what == L"browser") return Browser();
    if (what == L"explorer") return Explorer(!(argc > 2 && std::wstring(argv[2]) == L"closed"));
    // No argument or an unknown one gives 2, apart from the 1 of a failed demo.
    return 2;
}
