// Shows the mail client and the mail plug-in at work, for pictures, over a message store of its
// own with a few letters in the Inbox:
//   list        the mail client with its messages (the plug-in's button in the status bar)
//   view        the first message open in the client's view
//   menu        the plug-in's menu opened from its button
//   translated  the first message translated by the plug-in, and the new message open in the
//               client's Drafts\VERDO
// Ends the programs after a minute.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "hosts/mail.h"
#include "mailstore/scoped_store.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"

using namespace hosts::mail;

namespace {

HWND PluginButton(HWND main, DWORD serviceId) {
    HWND bar = FindWindowExW(main, nullptr, STATUSCLASSNAMEW, nullptr);
    for (HWND child = bar ? GetWindow(bar, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(child, &process);
        if (process == serviceId) return child;
    }
    return nullptr;
}

template <typename Done>
bool WaitFor(Done done, DWORD timeoutMs = 20000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (done()) return true;
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring shot = argc > 1 ? argv[1] : L"list";
    mailstore::ScopedStore store;
    mailstore::ScopedStore::Put(mailstore::kInbox, L"anna@example.com", L"Weather",
                                L"The weather will be sunny and warm all week.\r\nThe house is big and the garden "
                                L"is small.\r\nSee you on Friday!");
    mailstore::ScopedStore::Put(mailstore::kInbox, L"boris@example.com; clara@example.com", L"Meeting",
                                L"The meeting is on Monday at ten o'clock.");
    mailstore::ScopedStore::Put(mailstore::kInbox, L"news@example.com", L"Weekly news",
                                L"Good news for everyone.");

    uiauto::DeviceProcess service(L"C:\\Program Files\\VERDO Mobile\\pverdoservice.exe");
    uiauto::DeviceProcess client(L"tmail.exe");
    HWND main = client.WaitForWindow({client.Id(), kMainClass, kMainTitle, kListId});
    if (!main) return 1;
    HWND button = nullptr;
    WaitFor([&] { return (button = PluginButton(main, service.Id())) != nullptr; });
    HWND list = GetDlgItem(main, kListId);

    if (shot == L"view") {
        SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    } else if ((shot == L"menu" || shot == L"translated") && button) {
        PostMessageW(button, WM_LBUTTONUP, 0, 0);
        HWND menu = uiauto::WaitForPopupMenu(service.Id());
        if (menu && shot == L"translated") {
            uiauto::ChoosePopupMenuItem(menu, 1);
            HWND box = service.WaitForWindow({service.Id(), L"#32770", L"VERDO Mobile", 0}, 60000);
            if (box) uiauto::PressButton(box, IDOK);
            PostMessageW(main, WM_ACTIVATE, WA_CLICKACTIVE, 0);  // back in the mail client
            std::vector<std::wstring> folders;
            auto at = folders.end();
            WaitFor([&] {
                folders = uiauto::ReadEntries(main, kFolderBoxId);
                at = std::find(folders.begin(), folders.end(), L"Drafts\\VERDO");
                return at != folders.end();
            });
            if (at != folders.end()) uiauto::Choose(main, kFolderBoxId, static_cast<int>(at - folders.begin()));
            WaitFor([&] { return !uiauto::ReadEntries(main, kListId).empty(); });
            uiauto::Choose(main, kListId, 0);
            Sleep(300);
            SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
        }
    }
    Sleep(60000);
    if (HWND window = FindWindowW(nullptr, L"PVERDOSERVICE")) PostMessageW(window, WM_CLOSE, 0, 0);
    service.WaitForExit(3000);
    return 0;
}
