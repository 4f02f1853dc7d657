// The mail client imitation over a message store of the test's own: the folders and messages it
// lists, and the message view that Enter in the list opens.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hosts/mail.h"
#include "mailstore/scoped_store.h"
#include "testsupport/wait_until.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

using namespace hosts::mail;

namespace {

using testsupport::WaitUntil;

// Looks the view up by process, window class and the id of its body control, so a test needs
// nothing from the client but its process id.
HWND ViewOf(DWORD process) { return uiauto::FindTopWindow({process, kViewClass, L"", kViewBodyId, true}); }

// Each test fills the store, then starts a real client process on it and works its windows from
// outside through messages.
class MailClient : public ::testing::Test {
protected:
    // A failed ASSERT leaves just this helper, not the test that called it; that is why the tests
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Start(const std::wstring& folder = L"") {
        client_ = std::make_unique<uiauto::DeviceProcess>(L"tmail.exe", folder);
        main_ = client_->WaitForWindow({client_->Id(), kMainClass, kMainTitle, kListId});
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        if (client_) {
            // Closing the main window ends the client's message loop, after which its wWinMain
            // returns 0.
            PostMessageW(main_, WM_CLOSE, 0, 0);
            EXPECT_EQ(client_->WaitForExit(5000), 0u);
        }
    }
    // Enter in the message list, as the keyboard gives it.
    void PressEnter() { SendMessageW(GetDlgItem(main_, kListId), WM_KEYDOWN, VK_RETURN, 0); }

    // Declared before client_, so it is destroyed after it: the client object is gone before its
    // store.
    mailstore::ScopedStore store_;
    std::unique_ptr<uiauto::DeviceProcess> client_;
    HWND main_ = nullptr;
};

TEST_F(MailClient, EnterOpensTheSelectedMessageInItsView) {
    mailstore::ScopedStore::Put(mailstore::kInbox, L"anna@example.com; boris@example.com", L"Weather",
                                L"The house is big.\nThe garden is small.");
    // The empty subject makes the list show its substitute text, while the view keeps the subject
    // as stored.
    mailstore::ScopedStore::Put(mailstore::kInbox, L"", L"", L"Second body");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(uiauto::ReadEntries(main_, kListId), (std::vector<std::wstring>{L"Weather", L"(без темы)"}));
    HWND status = GetDlgItem(main_, kStatusBarId);
    EXPECT_EQ(uiauto::WindowClass(status), L"msctls_statusbar32");
    int childIndex = 0;
    // Stops at the status bar, so childIndex counts the children in front of it: the folder choice
    // and the list, 2 in all.
    for (HWND child = GetWindow(main_, GW_CHILD); child && child != status; child = GetWindow(child, GW_HWNDNEXT))
        ++childIndex;
    EXPECT_LT(childIndex, 10) << "among the first ten children";

    PressEnter();  // the first message is selected when the client starts
    HWND view = ViewOf(client_->Id());
    ASSERT_NE(view, nullptr) << "open before the key's message returned";
    // The class name alone must lead to the view too, for programs that search without a process
    // id.
    EXPECT_EQ(FindWindowW(kViewClass, nullptr), view);
    EXPECT_EQ(uiauto::ReadControl(view, kViewSenderId), L"anna@example.com; boris@example.com;");
    EXPECT_EQ(uiauto::ReadControl(view, kViewSubjectId), L"Weather");
    // The stored LF arrives as CR LF, which the edit control needs to break the line.
    EXPECT_EQ(uiauto::ReadControl(view, kViewBodyId), L"The house is big.\r\nThe garden is small.");
    EXPECT_NE(GetDlgItem(view, kViewMarkerId), nullptr);

    // Another message: the open view gives way to the new one.
    uiauto::Choose(main_, kListId, 1);
    Sleep(200);
    PressEnter();
    HWND second = ViewOf(client_->Id());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsWindow(view)) << "one view at a time";
    // No sender gives an empty line, not a lone ";".
    EXPECT_EQ(uiauto::ReadControl(second, kViewSenderId), L"");
    EXPECT_EQ(uiauto::ReadControl(second, kViewBodyId), L"Second body");
    ShowWindow(second, SW_HIDE);
    // SendMessageW returns after the window procedure has destroyed the view, so the next check
    // needs no wait.
    SendMessageW(second, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(second)) << "closed by WM_CLOSE";
}

TEST_F(MailClient, WithNoMessageSelectedEnterOpensNothing) {
    mailstore::ScopedStore::Put(mailstore::kInbox, L"anna@example.com", L"Weather", L"Body");
    ASSERT_NO_FATAL_FAILURE(Start());
    // Index -1 clears the selection; LB_GETCURSEL then gives -1 and OpenSelected returns early.
    uiauto::Choose(main_, kListId, -1);
    Sleep(200);
    PressEnter();
    // Leaves time for a view that opens late, so that it would be caught.
    Sleep(500);
    EXPECT_EQ(ViewOf(client_->Id()), nullptr);
}

TEST_F(MailClient, FoldersAreChosenAndReadAgainWhenTheClientComesBack) {
    mailstore::ScopedStore::Put(L"Drafts\\VERDO", L"anna@example.com", L"Weather(перевод)", L"Погода");
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<std::wstring> folders = uiauto::ReadEntries(main_, kFolderBoxId);
    // The position is searched for, so the test does not depend on the order of the folders.
    auto at = std::find(folders.begin(), folders.end(), L"Drafts\\VERDO");
    ASSERT_NE(at, folders.end());
    EXPECT_TRUE(uiauto::ReadEntries(main_, kListId).empty()) << "the Inbox is empty";

    uiauto::Choose(main_, kFolderBoxId, static_cast<int>(at - folders.begin()));
    EXPECT_TRUE(WaitUntil([&] { return uiauto::ReadEntries(main_, kListId).size() == 1; }));
    EXPECT_EQ(uiauto::ReadEntries(main_, kListId), std::vector<std::wstring>{L"Weather(перевод)"});
    // The count stands at the end of the status text; the folder's name has no digit that could
    // match instead.
    EXPECT_NE(uiauto::WindowText(GetDlgItem(main_, kStatusBarId)).find(L"1"), std::wstring::npos);

    // A message stored meanwhile appears when the client is activated again.
    mailstore::ScopedStore::Put(L"Drafts\\VERDO", L"anna@example.com", L"Second(перевод)", L"Второе");
    // The message alone makes the client read its store again; the window need not really come to
    // the front.
    PostMessageW(main_, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(WaitUntil([&] { return uiauto::ReadEntries(main_, kListId).size() == 2; }));

    // Started on a folder.
    PostMessageW(main_, WM_CLOSE, 0, 0);
    // The first client has to be gone before Start replaces client_ and main_ with those of the
    // second.
    EXPECT_EQ(client_->WaitForExit(5000), 0u);
    ASSERT_NO_FATAL_FAILURE(Start(L"Drafts\\VERDO"));
    EXPECT_EQ(uiauto::ReadEntries(main_, kListId).size(), 2u);
}

}  // namespace
