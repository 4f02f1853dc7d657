// The mail plug-in attached by the running service to the mail client imitation on a 4.20
// device, driven as a user drives it: a message chosen in the client, "Перевести" from the
// plug-in's button, the translation found as a new message in Drafts\VERDO.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/engine_client.h"
#include "helptest/help_page.h"
#include "hosts/mail.h"
#include "mailstore/scoped_store.h"
#include "testsupport/device_profile.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

using namespace hosts::mail;

namespace {

constexpr wchar_t kInstallFolder[] = L"C:\\Program Files\\VERDO Mobile";
constexpr wchar_t kSectionKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\postlet";
// Serves three ways in these tests: as the folder name given to the message store, as the entry
// looked for in the client's folder box, and as a path below the store's root.
constexpr wchar_t kVerdoFolder[] = L"Drafts\\VERDO";
constexpr wchar_t kStored[] = L"Перевод сохранён в отдельном письме в папке Drafts/VERDO.";
constexpr wchar_t kNoText[] = L"Нет текста для перевода. Письмо либо пустое, либо не выбрано.";
constexpr wchar_t kNotCreated[] = L"Ошибка при создании нового письма.";
constexpr UINT kTranslate = 1, kHelp = 5;

using Items = std::vector<std::pair<UINT, std::wstring>>;
// Pairs of command id and text, in the order shown; a {0, empty} pair is a separator. The order is
// not that of the ids: 5 stands before 4.
const Items kMenu = {{1, L"Перевести"}, {0, L""}, {3, L"Настройка перевода"}, {0, L""}, {5, L"Справка"},
                     {4, L"О программе"}};

// Waits for `done`, dispatching this thread's messages meanwhile (the service sends to windows
// the test made).
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(20)) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        // Checked after the queue is drained, so that `done` sees what the dispatched messages
        // changed.
        if (done()) return true;
    }
    // One more look after the time-out, for a condition that came true during the last sleep.
    return done();
}

// Asks the engine directly, so that a stored body can be compared with the engine's own answer and
// not with a sentence fixed in the test. A refusal is recorded as a failure, and the test goes on
// with whatever the result holds.
std::wstring Translation(const std::wstring& text) {
    CEngineClient engine;
    CString result;
    EXPECT_TRUE(engine.TranslateTextCurrent(CString(text.c_str()), result, 0));
    return result.GetString();
}

// Runs the service and the mail client as separate processes over a store and a device profile of
// the test's own. SetUp prepares the version and the setting before either process exists; a test
// puts its letters in the store, starts the programs, and gives commands through the button.
// TearDown closes what was started.
class MailPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        profile_.SetVersion(L"4.20");
        // The size is in bytes and takes in the terminating null: two characters for "1".
        RegSetKeyValueW(HKEY_CURRENT_USER, kSectionKey, L"enabled", REG_SZ, L"1", 2 * sizeof(wchar_t));
    }
    void TearDown() override {
        // TearDown runs after a failed start too, so each program is checked for before it is
        // closed. The client goes first, while the service attached to it is still running.
        if (client_) {
            PostMessageW(main_, WM_CLOSE, 0, 0);
            client_->WaitForExit(5000);
        }
        if (service_) {
            if (HWND window = uiauto::FindTopWindow({service_->Id(), L"", L"PVERDOSERVICE", 0, true}))
                PostMessageW(window, WM_CLOSE, 0, 0);
            service_->WaitForExit(5000);
        }
    }

    // A failed ASSERT leaves just this helper, not the test that called it; callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    void StartService() {
        service_ = std::make_unique<uiauto::DeviceProcess>(std::wstring(kInstallFolder) + L"\\pverdoservice.exe");
        // The process alone is not enough: its window shows that the service is up, and TearDown
        // closes it through that same window.
        ASSERT_TRUE(WaitUntil([&] { return uiauto::FindTopWindow({service_->Id(), L"", L"PVERDOSERVICE", 0, true}); }));
    }
    void StartClient() {
        client_ = std::make_unique<uiauto::DeviceProcess>(L"tmail.exe");
        main_ = client_->WaitForWindow({client_->Id(), kMainClass, kMainTitle, kListId});
        ASSERT_NE(main_, nullptr);
    }
    void StartBoth() {
        ASSERT_NO_FATAL_FAILURE(StartService());
        ASSERT_NO_FATAL_FAILURE(StartClient());
        // The poll itself fills button_, which OpenMenu needs; it stays null if the plug-in never
        // attaches.
        ASSERT_TRUE(WaitUntil([&] { return (button_ = Button(main_)) != nullptr; })) << "attached within a tick";
    }
    // The plug-in's button: a child of the host's status bar made by the service.
    HWND Button(HWND host) const {
        HWND bar = FindWindowExW(host, nullptr, STATUSCLASSNAMEW, nullptr);
        for (HWND child = bar ? GetWindow(bar, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
            DWORD process = 0;
            GetWindowThreadProcessId(child, &process);
            // The bar may hold children of the host's own; the process that made the window tells
            // the plug-in's button from them.
            if (process == service_->Id()) return child;
        }
        return nullptr;
    }
    HWND OpenMenu() const {
        // Posted, not sent, so that this thread goes straight on to wait for the menu, whatever
        // the button does before its handler returns.
        PostMessageW(button_, WM_LBUTTONUP, 0, 0);
        return uiauto::WaitForPopupMenu(service_->Id());
    }
    // The plug-in's command from its menu; the box it ends with, answered with OK.
    uiauto::DialogSnapshot Command(UINT id) {
        HWND menu = OpenMenu();
        EXPECT_NE(menu, nullptr);
        // An empty snapshot makes the caller's comparison of the box's text fail, so a menu that
        // did not open is not taken for a success.
        if (!menu || !uiauto::ChoosePopupMenuItem(menu, id)) return {};
        // The plug-in's box (the wait window, shown before it, is a dialog of the service too).
        HWND shown = service_->WaitForWindow({service_->Id(), L"#32770", L"VERDO Mobile", 0}, 60000);
        // Read before OK is pressed, since the text and icon go with the box.
        uiauto::DialogSnapshot box = shown ? uiauto::ReadDialog(shown) : uiauto::DialogSnapshot{};
        if (box.hwnd) uiauto::PressButton(box.hwnd, IDOK);
        // The next Command looks for a box by the same class and caption, and would find this one
        // if it were still closing.
        WaitUntil([&] { return !IsWindow(box.hwnd); });
        return box;
    }
    HWND View() const { return uiauto::FindTopWindow({client_->Id(), kViewClass, L"", kViewBodyId, true}); }

    mailstore::ScopedStore store_;  // before any program starts: they all use it
    testsupport::ScopedDeviceProfile profile_;
    // Members are destroyed in reverse order, so both process objects go before the profile and
    // the store their programs use.
    std::unique_ptr<uiauto::DeviceProcess> service_, client_;
    HWND main_ = nullptr, button_ = nullptr;
};

// Follows one session from start to end, and later steps lean on earlier ones: the second
// translation has to land in the folder the first one made, and the client has to list both.
TEST_F(MailPlugin, TheOpenMessageIsTranslatedIntoANewMessageInDraftsVerdo) {
    mailstore::ScopedStore::Put(mailstore::kInbox, L"anna@example.com; boris@example.com", L"Weather",
                                L"The house is big.");
    // A sender line with nothing but its separator, and no subject: the fallbacks for both are
    // checked on this message.
    mailstore::ScopedStore::Put(mailstore::kInbox, L";", L"", L"The garden is small.");
    ASSERT_NO_FATAL_FAILURE(StartBoth());

    // The button near the bar's right end, in the middle of its height.
    RECT b, bar;
    GetWindowRect(button_, &b);
    GetWindowRect(GetParent(button_), &bar);
    EXPECT_EQ(b.right - b.left, 16);
    // With a bar from 0 to 240 the button's left edge is at 216 and its right edge at 232, 8
    // pixels short of the end.
    EXPECT_EQ(b.left - bar.left, bar.right - 24);
    // For a bar 22 high the top is at 11 - 8 = 3, which centres a button of 16.
    EXPECT_EQ(b.top - bar.top, (bar.bottom - bar.top) / 2 - 8);

    // The menu; dismissed, it does nothing.
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<uiauto::MenuItem> items;
    ASSERT_TRUE(uiauto::ReadPopupMenu(menu, items));
    Items listed;
    for (const auto& item : items) listed.emplace_back(item.id, item.text);
    EXPECT_EQ(listed, kMenu);
    uiauto::CancelPopupMenu(menu);
    // The old menu must be gone before the next one is opened, or the wait for a popup menu could
    // find it again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }));

    // The user has the first message open; the plug-in reads it again and leaves no view behind.
    SendMessageW(GetDlgItem(main_, kListId), WM_KEYDOWN, VK_RETURN, 0);
    // The key was sent, not posted, so the client has already handled it here and no wait is
    // needed.
    ASSERT_NE(View(), nullptr);
    uiauto::DialogSnapshot box = Command(kTranslate);
    EXPECT_EQ(box.caption, L"VERDO Mobile");
    EXPECT_EQ(box.text, kStored);
    EXPECT_EQ(box.icon, uiauto::BoxIcon::Information);
    EXPECT_EQ(View(), nullptr);

    std::vector<mailstore::Message> stored = mailstore::ListMessages(kVerdoFolder);
    // Fatal, because the lines below index the list.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Text(PR_MESSAGE_CLASS_W), L"Translate");
    EXPECT_EQ(stored[0].Text(PR_SUBJECT_W), L"Weather(перевод)");
    EXPECT_EQ(stored[0].Text(PR_SENDER_EMAIL_ADDRESS_W), L"anna@example.com boris@example.com");
    std::wstring translated = Translation(L"The house is big.");
    EXPECT_EQ(stored[0].Text(PR_BODY_W), translated);
    // Comparing with the engine alone would also pass if both gave the English back; a Russian
    // word in the text rules that out.
    EXPECT_NE(translated.find(L"Дом"), std::wstring::npos) << uiauto::Narrow(translated);
    EXPECT_EQ(mailstore::FolderComment(kVerdoFolder), L"VERDO Translated Messages");

    // The second message: empty subject, a sender line of ";" only.
    uiauto::Choose(main_, kListId, 1);
    Sleep(200);
    box = Command(kTranslate);
    EXPECT_EQ(box.text, kStored);
    stored = mailstore::ListMessages(kVerdoFolder);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].Text(PR_SUBJECT_W), L"(перевод)");
    EXPECT_EQ(stored[1].Text(PR_SENDER_EMAIL_ADDRESS_W), L"VERDO Mobile");
    EXPECT_EQ(mailstore::ListFolders(mailstore::kDrafts), std::vector<std::wstring>{L"VERDO"}) << "made once";

    // Back in the mail client, both are listed in Drafts\VERDO.
    PostMessageW(main_, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    std::vector<std::wstring> folders;
    // The result of the wait is not checked: `folders` keeps the last reading, and the search
    // below fails the test if the folder is not in it.
    WaitUntil([&] { return (folders = uiauto::ReadEntries(main_, kFolderBoxId)).size() > 5; });
    auto at = std::find(folders.begin(), folders.end(), kVerdoFolder);
    ASSERT_NE(at, folders.end());
    uiauto::Choose(main_, kFolderBoxId, static_cast<int>(at - folders.begin()));
    EXPECT_TRUE(WaitUntil([&] {
        // The whole list is compared, so an extra entry or another order fails as well.
        return uiauto::ReadEntries(main_, kListId) == std::vector<std::wstring>{L"Weather(перевод)", L"(перевод)"};
    }));
}

// The three cases share one session and one store, so each also shows that the plug-in still
// answers after the error before it.
TEST_F(MailPlugin, NothingIsStoredWhenThereIsNoTextOrTheStoreRefuses) {
    mailstore::ScopedStore::Put(mailstore::kInbox, L"anna@example.com", L"Empty", L"");
    mailstore::ScopedStore::Put(mailstore::kInbox, L"anna@example.com", L"Weather", L"The house is big.");
    ASSERT_NO_FATAL_FAILURE(StartBoth());
    const struct {
        const char* what;
        int selected;
        bool blockFolder;
        const wchar_t* text;
    } cases[] = {
        {"nothing selected", -1, false, kNoText},
        {"an empty message", 0, false, kNoText},
        {"the folder cannot be made", 1, true, kNotCreated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain file at the folder's path keeps a folder of that name from being made. The
        // message chosen in that case has text, so the error comes from storing and not from
        // reading.
        std::wstring blocker = store_.Root() + L"\\" + kVerdoFolder;
        if (c.blockFolder) CloseHandle(CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        uiauto::Choose(main_, kListId, c.selected);
        Sleep(200);
        uiauto::DialogSnapshot box = Command(kTranslate);
        EXPECT_EQ(box.caption, L"VERDO Mobile");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, uiauto::BoxIcon::Error);
        EXPECT_TRUE(mailstore::ListMessages(kVerdoFolder).empty());
        EXPECT_EQ(View(), nullptr);
        // Run for every case; where no file was made the call just fails, and its result is not
        // used.
        DeleteFileW(blocker.c_str());
    }
}

// The plug-in waits for the view as long as the client takes (within its time-out), not a fixed
// half second.
TEST_F(MailPlugin, AMailClientSlowToOpenTheMessageIsWaitedFor) {
    mailstore::ScopedStore::Put(mailstore::kInbox, L"anna@example.com", L"Weather", L"The house is big.");
    // A new process gets a copy of the environment, so the delay must be set before the client
    // starts; clearing it afterwards does not change the running client.
    SetEnvironmentVariableW(kViewDelayVariable, L"1500");
    // Not wrapped in ASSERT_NO_FATAL_FAILURE: the variable must be cleared after a failed start
    // too. The check of button_ then stops the test.
    StartBoth();
    SetEnvironmentVariableW(kViewDelayVariable, nullptr);
    ASSERT_NE(button_, nullptr);
    EXPECT_EQ(Command(kTranslate).text, kStored);
    EXPECT_EQ(mailstore::ListMessages(kVerdoFolder).size(), 1u);
}

TEST_F(MailPlugin, HelpOpensAtTheMailTopicOrSaysItIsNotInstalled) {
    helptest::HelpPage page;  // before the service starts: the viewers it starts record how
    ASSERT_NO_FATAL_FAILURE(StartBoth());
    uiauto::DialogSnapshot box = Command(kHelp);
    EXPECT_EQ(box.text, L"Справка не установлена.");
    EXPECT_EQ(box.icon, uiauto::BoxIcon::Error);
    page.Write("<html><body><a name=\"tr_mail\">Mail</a></body></html>");
    // Not through Command, which would wait up to a minute for a box that does not come when help
    // opens.
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(uiauto::ChoosePopupMenuItem(menu, kHelp));
    EXPECT_EQ(page.WaitForViewers(1, 1), std::vector<std::string>{"file:\\windows\\pverdo.htm#tr_mail"});
}

// Host windows of the test's own, with the status bar as their n-th child: the plug-in looks at
// the first ten only.
TEST_F(MailPlugin, TheStatusBarIsLookedForAmongTheFirstTenChildren) {
    // The windows carry the mail client's class name, which is what makes the service take them
    // for hosts; no mail client is started here.
    WNDCLASSW host{};
    host.lpfnWndProc = DefWindowProcW;
    host.hInstance = GetModuleHandleW(nullptr);
    host.lpszClassName = kMainClass;
    ASSERT_TRUE(RegisterClassW(&host));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    ASSERT_NO_FATAL_FAILURE(StartService());
    const struct {
        int position;
        bool attached;
    } cases[] = {{1, true}, {10, true}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        HWND window = CreateWindowExW(0, kMainClass, L"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                                      host.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        // Fillers come before the bar: none for position 1, nine for 10, ten for 11.
        for (int i = 1; i < c.position; ++i)
            CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
        CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr, nullptr, nullptr);
        // The windows belong to this thread, so the wait has to dispatch messages while the
        // service attaches. A success ends it at once; the case that must not attach takes its
        // full 2.5 seconds.
        bool attached = WaitUntil([&] { return Button(window) != nullptr; }, c.attached ? 10000 : 2500);
        EXPECT_EQ(attached, c.attached);
        DestroyWindow(window);
        // The condition is never true: this just dispatches messages for 300 ms before the next
        // window is made.
        WaitUntil([] { return false; }, 300);
    }
    UnregisterClassW(kMainClass, host.hInstance);
}

}  // namespace
