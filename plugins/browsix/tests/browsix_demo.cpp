// Shows the browser plug-in at work, for pictures: starts the plug-in service and the browser
// imitation with a page, waits until the browser is attached and opens the plug-in's commands:
// below 5.0 a tap on the plug-in's button, from 5.0 the browser's own menu. Ends the two
// programs after a minute. "closed": only attached, nothing opened. "page": an English page
// translated with "Перевести страницу" (English to Russian), the browser showing the translation.
#include <windows.h>

#include <fstream>
#include <string>

#include "common/engine_client.h"
#include "device/shell.h"
#include "drive.h"
#include "device/system.h"
#include "hosts/browser.h"
#include "uiauto/menu_reader.h"

using namespace hosts::browser;

namespace {

HANDLE Start(const std::wstring& program, const std::wstring& arguments = L"") {
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION info{};
    std::wstring line = L"\"" + program + L"\" " + arguments;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

std::wstring Beside(const wchar_t* file) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.rfind(L'\\') + 1) + file;
}

// The plug-in's button on the browser's bar: a child of the bar's buttons made by the service.
HWND PluginButton(HWND main, DWORD serviceId) {
    HWND bar = SHFindMenuBar(main);
    for (HWND child = bar ? GetWindow(GetWindow(bar, GW_CHILD), GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(child, &process);
        if (process == serviceId) return child;
    }
    return nullptr;
}

const char kNewsPage[] =
    "<html><head><meta charset=\"utf-8\"><title>Новости</title></head><body><h3>Weather in Moscow</h3>"
    "<p>The weather will be <b>sunny</b> and warm all week.</p>"
    "<p>Select a part of the page and choose the translation command.</p></body></html>";

const char kEnglishPage[] =
    "<html><head><title>The old house</title></head><body><h3>The old house</h3>"
    "<p>The house is big and the garden is green. The dog sleeps in the garden.</p>"
    "<p>Read <a href=\"next.htm\">the next page</a> or go <a href=\"home.htm\">home</a>.</p>"
    "<ul><li>The kitchen is small.</li><li>The room is light.</li></ul></body></html>";

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring mode = argc > 1 ? argv[1] : L"";
    bool open = mode != L"closed";
    bool translatePage = mode == L"page";
    const char* page = translatePage ? kEnglishPage : kNewsPage;
    CEngineClient engine;
    CString savedDirection = engine.ReadSetting(L"pverdo", L"direction");
    if (translatePage) engine.SetCurrentDirection(docverterdrive::FindDirection(engine, L"ER"));
    std::ofstream(L"C:\\Temp\\browsix_demo.htm", std::ios::binary) << page;
    HANDLE service = Start(L"C:\\Program Files\\VERDO Mobile\\pverdoservice.exe");
    HANDLE browser = Start(Beside(L"iexplore.exe"), L"file://\\Temp\\browsix_demo.htm");
    if (!service || !browser) return 1;
    DWORD serviceId = GetProcessId(service);
    OSVERSIONINFOW version{sizeof version};
    bool from50 = DevGetVersionExW(&version) && version.dwMajorVersion >= 5;

    HWND main = nullptr;
    for (int i = 0; i < 200 && !main; ++i, Sleep(50)) main = FindWindowW(kMainClass, kMainTitle);
    bool opened = false;
    for (int i = 0; main && i < 200 && !opened; ++i, Sleep(50)) {
        if (from50 && GetPropW(main, L"PluginPreviousProc")) {
            Sleep(300);
            if (open) PostMessageW(SHFindMenuBar(main), WM_COMMAND, kBarMenu, 0);
            if (translatePage) {
                HWND popup = uiauto::WaitForPopupMenu(GetProcessId(browser));
                if (!popup || !uiauto::ChoosePopupMenuItem(popup, 155)) break;
            }
            opened = true;
        } else if (HWND button = from50 ? nullptr : PluginButton(main, serviceId)) {
            Sleep(300);
            if (open) PostMessageW(button, WM_LBUTTONUP, 0, 0);
            opened = true;
        }
    }
    Sleep(60000);
    if (translatePage) engine.WriteSetting(L"pverdo", L"direction", savedDirection);
    if (HWND window = FindWindowW(nullptr, L"PVERDOSERVICE")) PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(service, 3000);
    TerminateProcess(service, 0);
    TerminateProcess(browser, 0);
    return opened ? 0 : 1;
}
