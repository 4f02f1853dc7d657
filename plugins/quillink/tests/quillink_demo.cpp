// Shows the word-processor plug-in at work, for pictures: starts the plug-in service and the word
// processor with a document, waits until the plug-in is attached, then by the argument:
//   menu        opens the plug-in's commands (below 5.0 the button's menu, from 5.0 the word
//               processor's own menu with the plug-in's items)
//   result      translates the first sentence, selected, into the result window
//   translated  translates the whole document in place
// Ends the two programs after a minute.
#include <windows.h>
#include <richedit.h>

#include <fstream>
#include <string>

#include "device/shell.h"
#include "device/system.h"
#include "hosts/word.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"

using namespace hosts::word;

namespace {

HWND PluginButton(HWND main, DWORD serviceId) {
    for (int id : {kFormatBarId420, kFormatBarId})
        for (HWND child = GetWindow(GetDlgItem(main, id), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            DWORD process = 0;
            GetWindowThreadProcessId(child, &process);
            if (process == serviceId) return child;
        }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring what = argc > 1 ? argv[1] : L"menu";
    const char document[] =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 {\\b Weather in Moscow}\\par "
        "The weather will be {\\b sunny} and {\\i warm} all week.\\par "
        "Select a part of the text and choose the translation command.\\par }";
    std::ofstream(L"C:\\Temp\\quillink_demo.rtf", std::ios::binary) << document;
    uiauto::DeviceProcess service(L"C:\\Program Files\\VERDO Mobile\\pverdoservice.exe");
    uiauto::DeviceProcess word(L"pword.exe", L"\\Temp\\quillink_demo.rtf");
    if (!service.Started() || !word.Started()) return 1;
    DWORD serviceId = service.Id();
    OSVERSIONINFOW version{sizeof version};
    bool from50 = DevGetVersionExW(&version) && version.dwMajorVersion >= 5;

    HWND main = nullptr;
    for (int i = 0; i < 200 && !main; ++i, Sleep(50))
        main = FindWindowW(from50 ? kMainClassFrom50 : kMainClassBelow50, from50 ? kMainTitleFrom50 : kMainTitleBelow50);
    HWND document_ = main ? GetDlgItem(main, from50 ? kDocumentIdFrom50 : kDocumentIdBelow50) : nullptr;
    bool attached = false;
    HWND button = nullptr;
    for (int i = 0; main && i < 200 && !attached; ++i, Sleep(50))
        attached = from50 ? GetPropW(main, L"PluginPreviousProc") != nullptr
                          : (button = PluginButton(main, serviceId)) != nullptr;
    if (attached) {
        Sleep(300);
        auto openCommands = [&] {
            if (from50) PostMessageW(SHFindMenuBar(main), WM_COMMAND, kBarFile, 0);
            else PostMessageW(button, WM_LBUTTONUP, 0, 0);
        };
        DWORD commands = from50 ? word.Id() : serviceId;
        openCommands();
        if (what != L"menu") {
            HWND popup = uiauto::WaitForPopupMenu(commands);
            // Selected while the menu is open, as late as can be: the second paragraph.
            if (what == L"result") SendMessageW(document_, EM_SETSEL, 18, 62);
            if (popup) uiauto::ChoosePopupMenuItem(popup, what == L"result" ? 154 : 155);
        }
    }
    Sleep(60000);
    if (HWND window = FindWindowW(nullptr, L"PVERDOSERVICE")) PostMessageW(window, WM_CLOSE, 0, 0);
    service.WaitForExit(3000);
    return attached ? 0 : 1;
}
