// The browser plug-in attached by the running service to the browser imitation, both programs of
// the device, at the two ways of attaching: the button on the bar below 5.0, the items in the
// browser's own menu from 5.0.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <string>
#include <vector>

#include "device/shell.h"
#include "helptest/help_page.h"
#include "hosts/browser.h"
#include "testsupport/device_profile.h"
#include "testsupport/wait_until.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

using namespace hosts::browser;

namespace {

using testsupport::WaitUntil;

constexpr wchar_t kInstallFolder[] = L"C:\\Program Files\\VERDO Mobile";
constexpr wchar_t kSectionKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\browsix";

// Keeps only the id and text of each item, in menu order, so that a whole menu compares with ==
// against the tables below; a separator is expected there as id 0 with no text.
std::vector<std::pair<UINT, std::wstring>> Listed(const std::vector<uiauto::MenuItem>& items) {
    std::vector<std::pair<UINT, std::wstring>> listed;
    for (const auto& item : items) listed.emplace_back(item.id, item.text);
    return listed;
}

using Items = std::vector<std::pair<UINT, std::wstring>>;
// The comparison goes entry by entry, so the order counts: 158 stands before 157 in the menu,
// against the order of the ids.
const Items kButtonItems420 = {{155, L"Перевести страницу"}, {0, L""}, {156, L"Настройка перевода"}, {0, L""},
                               {158, L"Справка"},            {157, L"О программе"}};
const Items kBrowserMenu = {{kCommandBack, L"Назад"}, {kCommandRefresh, L"Обновить"},
                            {kCommandHome, L"Домашняя страница"}, {0, L""}, {kCommandFitToScreen, L"По размеру экрана"}};
// Begins and ends with a separator, as these entries are appended whole behind the browser's own:
// 5 entries of kBrowserMenu and these 7 make a menu of 12.
const Items kPluginItems = {{0, L""},   {154, L"Перевести"}, {155, L"Перевести страницу"}, {156, L"Настройка перевода"},
                            {158, L"Справка"}, {157, L"О программе"}, {0, L""}};

// A program of the install folder started by the plug-in: ended again, and its id returned
// (0: none is running).
DWORD EndStartedProgram(const wchar_t* image) {
    DWORD found = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // Process32FirstW fails unless the structure's first field, its size, is filled in beforehand.
    PROCESSENTRY32W entry{sizeof entry};
    // The walk goes on after a match, so with several processes of this image the last one listed
    // is taken and the others are left running.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, image) == 0) found = entry.th32ProcessID;
    CloseHandle(snapshot);
    if (HANDLE process = found ? OpenProcess(PROCESS_TERMINATE, FALSE, found) : nullptr) {
        TerminateProcess(process, 0);
        CloseHandle(process);
    }
    return found;
}

class BrowserPlugin : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test that stops halfway does not leave its service
    // running for the next one.
    void TearDown() override {
        if (service_) {
            if (HWND window = ServiceWindow()) PostMessageW(window, WM_CLOSE, 0, 0);
            service_->WaitForExit(5000);
        }
        // Written after every test, not only the one that switches the plug-in off: the value is
        // in the registry and outlives the fixture, and a "0" left behind would keep the plug-in
        // from attaching in later tests.
        SetEnabled(L"1");
    }

    static void SetEnabled(const wchar_t* value) {
        // The size is in bytes and counts the terminator: for "1" it is (1 + 1) * 2 = 4.
        RegSetKeyValueW(HKEY_CURRENT_USER, kSectionKey, L"enabled", REG_SZ, value,
                        static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    }
    // The tests set the device version before this call. A failed ASSERT in here ends only this
    // helper, and the calling test runs on, already marked as failed.
    void StartService() {
        service_ = std::make_unique<uiauto::DeviceProcess>(std::wstring(kInstallFolder) + L"\\pverdoservice.exe");
        ASSERT_TRUE(WaitUntil([&] { return ServiceWindow() != nullptr; }));
    }
    // Looked up anew at each call, since the window appears some time after the process starts.
    // Null while no service is held, which is what TearDown meets when a test has already closed
    // it.
    HWND ServiceWindow() const { return service_ ? uiauto::FindTopWindow({service_->Id(), L"", L"PVERDOSERVICE", 0, true}) : nullptr; }
    // The window is handed back through `main` and the process through the result, which the
    // caller has to keep. ASSERT macros need a function returning void, so each test checks `main`
    // itself.
    std::unique_ptr<uiauto::DeviceProcess> StartBrowser(HWND& main) {
        auto browser = std::make_unique<uiauto::DeviceProcess>(L"iexplore.exe");
        main = browser->WaitForWindow({browser->Id(), kMainClass, kMainTitle, 0});
        return browser;
    }
    // Below 5.0: the plug-in's button, a child of the bar's first child made by the service.
    HWND PluginButton(HWND main) const {
        HWND bar = SHFindMenuBar(main);
        HWND buttons = bar ? GetWindow(bar, GW_CHILD) : nullptr;
        for (HWND child = buttons ? GetWindow(buttons, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
            DWORD process = 0;
            GetWindowThreadProcessId(child, &process);
            // The bar's other children are the browser's own, so the creating process tells the
            // plug-in's button from them. service_ must be set when this is called.
            if (process == service_->Id() && _wcsicmp(uiauto::WindowClass(child).c_str(), L"Static") == 0) return child;
        }
        return nullptr;
    }
    // From 5.0: the host window's procedure is the plug-in's (it keeps the browser's own with
    // the window).
    static bool HostMenuTaken(HWND main) { return GetPropW(main, L"PluginPreviousProc") != nullptr; }
    // Returns the entries of the browser's menu. With `popup` given the menu stays open and the
    // caller has to choose from it or cancel it; without it the menu is closed again, so that the
    // next call opens a fresh one.
    Items OpenBrowserMenu(HWND main, DWORD browserId, HWND* popup = nullptr) {
        // Posted rather than sent: an open menu runs its own message loop, and a sent message
        // could hold the test until the menu closed.
        PostMessageW(SHFindMenuBar(main), WM_COMMAND, kBarMenu, 0);
        HWND open = uiauto::WaitForPopupMenu(browserId);
        std::vector<uiauto::MenuItem> items;
        EXPECT_TRUE(open && uiauto::ReadPopupMenu(open, items));
        if (popup) *popup = open;
        else if (open) CancelAndWait(open);
        return Listed(items);
    }
    static void CancelAndWait(HWND popup) {
        uiauto::CancelPopupMenu(popup);
        // The next step may open a menu at once, so the old one must be gone first. A destroyed
        // window counts as not visible too.
        WaitUntil([&] { return !IsWindowVisible(popup); });
    }

    // Declared before service_, so it is destroyed after it: members go in reverse order.
    testsupport::ScopedDeviceProfile profile_;
    std::unique_ptr<uiauto::DeviceProcess> service_;
};

TEST_F(BrowserPlugin, Below5TheButtonOnTheBarOpensThePluginsMenu) {
    const struct {
        const wchar_t* version;
        // Left empty for the version whose list is made from kButtonItems420 in the loop.
        Items items;
    } cases[] = {{L"4.20", kButtonItems420}, {L"4.21", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(uiauto::Narrow(c.version));
        profile_.SetVersion(c.version);
        SetEnabled(L"1");
        StartService();
        HWND main = nullptr;
        auto browser = StartBrowser(main);
        ASSERT_NE(main, nullptr);
        HWND button = nullptr;
        // The lambda stores what it finds, so `button` holds the window once the wait succeeds.
        ASSERT_TRUE(WaitUntil([&] { return (button = PluginButton(main)) != nullptr; })) << "attached within a tick";

        RECT b, go, target;
        GetWindowRect(button, &b);
        GetWindowRect(GetDlgItem(GetWindow(main, GW_CHILD), kGoId), &go);
        GetWindowRect(GetParent(button), &target);
        EXPECT_EQ(b.right - b.left, 16);
        // One width of Go to the left of Go, less the button's own 16 pixels. With Go from 200 to
        // 220 this gives 400 - 220 - 16 = 164: the button covers 164 to 180, and 20 pixels remain
        // before Go.
        EXPECT_EQ(b.left - target.left, 2 * go.left - go.right - 16) << "left of the Go control's place";
        // Half the bar less half of 16: in a bar 26 pixels high the button's top is at 13 - 8 = 5.
        EXPECT_EQ(b.top - target.top, (target.bottom - target.top) / 2 - 8) << "in the middle of the bar";

        PostMessageW(button, WM_LBUTTONUP, 0, 0);
        // Below 5.0 the menu belongs to the service's process, not the browser's, so it is awaited
        // under the service's id.
        HWND popup = uiauto::WaitForPopupMenu(service_->Id());
        ASSERT_NE(popup, nullptr);
        std::vector<uiauto::MenuItem> items;
        ASSERT_TRUE(uiauto::ReadPopupMenu(popup, items));
        Items expected = c.items;
        if (expected.empty()) {  // above 4.2 the menu starts with "Перевести"
            expected = kButtonItems420;
            expected.insert(expected.begin(), {154, L"Перевести"});
        }
        EXPECT_EQ(Listed(items), expected);
        CancelAndWait(popup);
        EXPECT_TRUE(IsWindow(button)) << "the button outlives its menu";

        PostMessageW(ServiceWindow(), WM_CLOSE, 0, 0);
        EXPECT_EQ(service_->WaitForExit(5000), 0u);
        // Emptied so that the next version starts its own service and TearDown finds nothing to
        // close.
        service_.reset();
        EXPECT_FALSE(IsWindow(button)) << "the button went with the service";
        EXPECT_TRUE(IsWindow(SHFindMenuBar(main)));
        browser.reset();
    }
}

// Below 5.0 a command from the button's menu runs on the service's thread: the help opens at the
// browser's topic, or the service says that the help is not installed.
TEST_F(BrowserPlugin, HelpFromTheButtonsMenu) {
    profile_.SetVersion(L"4.20");
    helptest::HelpPage page;  // before the service starts: the viewers it starts record how
    StartService();
    HWND main = nullptr;
    auto browser = StartBrowser(main);
    ASSERT_NE(main, nullptr);
    HWND button = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (button = PluginButton(main)) != nullptr; }));
    // Both rounds use one service and one button, so the second passes only if the help is looked
    // for at each command and not once at the start.
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "help installed" : "no help");
        if (installed) page.Write("<html><body><a name=\"tr_internet\">Internet</a></body></html>");
        PostMessageW(button, WM_LBUTTONUP, 0, 0);
        HWND popup = uiauto::WaitForPopupMenu(service_->Id());
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, 158));
        if (installed) {
            EXPECT_EQ(page.WaitForViewers(1, 1), std::vector<std::string>{"file:\\windows\\pverdo.htm#tr_internet"});
            helptest::HelpPage::CloseViewers();
        } else {
            // The box is awaited in the service's process, where commands of the button's menu
            // run.
            uiauto::DialogSnapshot box = service_->WaitForDialog();
            EXPECT_EQ(box.caption, L"VERDO Mobile");
            EXPECT_EQ(box.text, L"Справка не установлена.");
            uiauto::PressButton(box.hwnd, IDOK);
            // The first box has to be gone before the button is tapped again in the second round.
            EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box.hwnd); }));
        }
    }
}

TEST_F(BrowserPlugin, FromFiveTheBrowsersFirstPopupGetsTheItemsOnce) {
    profile_.SetVersion(L"5.0");
    StartService();
    HWND main = nullptr;
    auto browser = StartBrowser(main);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return HostMenuTaken(main); }));
    EXPECT_EQ(PluginButton(main), nullptr) << "no button from 5.0";

    Items expected = kBrowserMenu;
    expected.insert(expected.end(), kPluginItems.begin(), kPluginItems.end());
    EXPECT_EQ(OpenBrowserMenu(main, browser->Id()), expected);
    // Items added a second time would make 12 + 7 = 19 entries.
    EXPECT_EQ(OpenBrowserMenu(main, browser->Id()), expected) << "opened again: nothing added twice";

    // A command from the browser's menu runs in the browser's program, on a thread of its own.
    HWND popup = nullptr;
    OpenBrowserMenu(main, browser->Id(), &popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, 156));
    // The outcome depends on the installation: without the settings program the plug-in shows an
    // error box, with it the program starts.
    if (GetFileAttributesW((std::wstring(kInstallFolder) + L"\\tunedesk.exe").c_str()) == INVALID_FILE_ATTRIBUTES) {
        uiauto::DialogSnapshot box = browser->WaitForDialog();
        EXPECT_EQ(box.caption, L"VERDO Mobile");
        EXPECT_EQ(box.text, L"Ошибка при запуске диалога настройки перевода.");
        EXPECT_EQ(box.icon, uiauto::BoxIcon::Error);
        uiauto::PressButton(box.hwnd, IDOK);
    } else {
        // Polled because the program takes time to appear in the process list; the call that finds
        // it also ends it.
        EXPECT_TRUE(WaitUntil([] { return EndStartedProgram(L"tunedesk.exe") != 0; }));
    }
    EXPECT_TRUE(IsWindow(main));
}

TEST_F(BrowserPlugin, SwitchedOffNothingIsAttachedUntilSwitchedOn) {
    profile_.SetVersion(L"5.0");
    SetEnabled(L"0");
    StartService();
    HWND main = nullptr;
    auto browser = StartBrowser(main);
    ASSERT_NE(main, nullptr);
    // That nothing happens cannot be waited for, so the test allows a fixed time in which an
    // attachment would have shown.
    Sleep(2500);  // three ticks
    EXPECT_FALSE(HostMenuTaken(main));
    EXPECT_EQ(OpenBrowserMenu(main, browser->Id()), kBrowserMenu);
    // The service is not restarted, so attaching now shows that it reads the setting again while
    // running.
    SetEnabled(L"1");
    DWORD switched = GetTickCount();
    ASSERT_TRUE(WaitUntil([&] { return HostMenuTaken(main); }));
    // The unsigned difference stays right even if the tick count wraps to 0 in between.
    EXPECT_LT(GetTickCount() - switched, 2000u) << "within a tick (and the offer's wait)";
}

TEST_F(BrowserPlugin, ABrowserOpenedAgainIsAttachedAgainAndClosingTheServiceGivesItBack) {
    profile_.SetVersion(L"5.0");
    StartService();
    HWND first = nullptr;
    auto browser = StartBrowser(first);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return HostMenuTaken(first); }));
    PostMessageW(first, WM_CLOSE, 0, 0);
    EXPECT_EQ(browser->WaitForExit(5000), 0u) << "the browser closes normally with the plug-in in it";

    HWND second = nullptr;
    // The same service is still running and has to find the new window by itself.
    browser = StartBrowser(second);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return HostMenuTaken(second); }));
    Items withItems = kBrowserMenu;
    withItems.insert(withItems.end(), kPluginItems.begin(), kPluginItems.end());
    EXPECT_EQ(OpenBrowserMenu(second, browser->Id()), withItems);

    PostMessageW(ServiceWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(service_->WaitForExit(5000), 0u);
    service_.reset();
    // Checked without a wait: once the service's process has ended, the browser's procedure must
    // already be back.
    EXPECT_FALSE(HostMenuTaken(second)) << "the browser has its own procedure back";
    EXPECT_EQ(OpenBrowserMenu(second, browser->Id()), kBrowserMenu) << "and its menu without the items";
    // A page that does not exist makes the browser show its own error text, which proves that
    // typing an address and tapping Go still work after the plug-in has left.
    HWND view = FindWindowExW(second, nullptr, kViewClassFrom50, nullptr);
    SendMessageW(FindWindowExW(GetWindow(second, GW_CHILD), nullptr, kAddressClass, nullptr), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"\\Temp\\no such page.htm"));
    uiauto::Click(GetWindow(second, GW_CHILD), kGoId);
    EXPECT_TRUE(WaitUntil([&] {
        wchar_t text[512] = {};
        // Sent as a message because GetWindowText does not fetch the text of a control in another
        // process. At most 511 characters arrive, so the phrase has to stand within them.
        SendMessageW(view, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
        return wcsstr(text, L"Не удаётся") != nullptr;
    })) << "the browser still works";
    PostMessageW(second, WM_CLOSE, 0, 0);
    EXPECT_EQ(browser->WaitForExit(5000), 0u);
}

}  // namespace
