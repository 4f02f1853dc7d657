// Dialogs from a template: the modal loop, data exchange, message-map routing and reflection,
// keyboard navigation, modeless dialogs and dialogs on other threads.
#include <gtest/gtest.h>

#include <thread>

#include "fixture_ids.h"
#include "probe_dialog.h"
#include "testsupport/modal_responder.h"
#include "uiauto/ui_driver.h"

namespace {

using uiauto::DialogSnapshot;

HWND Item(const DialogSnapshot& dialog, int id) { return GetDlgItem(dialog.hwnd, id); }

// Presses a button by the notification it sends its dialog (posted: the dialog's thread acts on it).
void Notify(HWND dialog, int id, WORD code) {
    // Packed as a real control would do it: id in the low word, notification code in the high
    // word, the control's handle in lParam.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A quit message left in this thread's queue, with its exit code; -1 when there is none.
int TakeQuit() {
    // The filter lets other messages stay queued. Removing the quit matters too: left behind, it
    // would end the next message loop on this thread.
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(msg.wParam) : -1;
}

// Runs the exchange both ways: the defaults of CProbeDlg must show up in the controls, and what
// the step changes there must be in the members after OK.
TEST(ModalDialog, ShowsTheMembersAndReadsThemBackOnOK) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    std::wstring shownName;
    // Each start value differs from the one expected below, so a step that never ran can't pass
    // for a correct reading.
    LRESULT shownLanguage = -1, shownCheck = -1, shownRadio3 = -1, shownList = 0;
    responder.Then([&](const DialogSnapshot& d) {
        shownName = uiauto::ReadControl(d.hwnd, IDC_NAME);
        shownLanguage = SendMessageW(Item(d, IDC_LANGUAGE), CB_GETCURSEL, 0, 0);
        shownCheck = SendMessageW(Item(d, IDC_CHECK), BM_GETCHECK, 0, 0);
        shownRadio3 = SendMessageW(Item(d, IDC_RADIO3), BM_GETCHECK, 0, 0);
        shownList = SendMessageW(Item(d, IDC_LIST), LB_GETCURSEL, 0, 0);
        // What the user changes.
        SendMessageW(Item(d, IDC_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Пётр"));
        SendMessageW(Item(d, IDC_LANGUAGE), CB_SETCURSEL, 2, 0);
        SendMessageW(Item(d, IDC_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
        // BM_SETCHECK doesn't clear the other buttons of a group as a click does, so the old
        // choice is unchecked by hand before the new one is set.
        SendMessageW(Item(d, IDC_RADIO3), BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessageW(Item(d, IDC_RADIO1), BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(Item(d, IDC_LIST), LB_SETCURSEL, 1, 0);
        uiauto::PressButton(d.hwnd, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(responder.Seen()[0].caption, L"Проба диалога");
    EXPECT_EQ(shownName, L"Иван");
    EXPECT_EQ(shownLanguage, 1);
    EXPECT_EQ(shownCheck, BST_CHECKED);
    EXPECT_EQ(shownRadio3, BST_CHECKED);
    // m_list starts at -1, which means no selection, and LB_ERR has the same value.
    EXPECT_EQ(shownList, LB_ERR);
    EXPECT_EQ(dialog.m_name, L"Пётр");
    EXPECT_EQ(dialog.m_language, 2);
    EXPECT_EQ(dialog.m_check, 0);
    // The radio index is zero-based, so IDC_RADIO1 reads back as 0.
    EXPECT_EQ(dialog.m_radio, 0);
    EXPECT_EQ(dialog.m_list, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr);  // the controls let go with the dialog
}

TEST(ModalDialog, CancelLeavesTheMembersAlone) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    responder.Then([](const DialogSnapshot& d) {
        SendMessageW(Item(d, IDC_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Пётр"));
        PostMessageW(d.hwnd, WM_CLOSE, 0, 0);  // the caption's close box: IDCANCEL
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The edit already held the new text, but Cancel ends the dialog without reading the controls
    // back.
    EXPECT_EQ(dialog.m_name, L"Иван");
}

TEST(ModalDialog, DataExchangeTiesEachControlObjectOnce) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    CWnd* comboObject = nullptr;
    responder.Then([&](const DialogSnapshot& d) {
        // FromHandlePermanent finds only objects attached to a window, not temporary wrappers, so
        // getting m_combo here shows that DDX_Control attached it.
        comboObject = CWnd::FromHandlePermanent(Item(d, IDC_LANGUAGE));
        uiauto::PressButton(d.hwnd, IDOK);  // OnOK exchanges the data a second time
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(comboObject, &dialog.m_combo);
    EXPECT_EQ(dialog.m_combo.m_hWnd, nullptr);
}

struct RoutingCase {
    const char* name;
    int control;
    WORD code;
    INT_PTR result;
};
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class MessageMapRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(MessageMapRouting, ReachesTheHandlerOfTheControlAndCode) {
    const RoutingCase& c = GetParam();
    CProbeDlg dialog;
    // Set for all the cases, though only OnGo reads it; the other results must come from their own
    // handlers.
    dialog.m_goResult = 77;
    testsupport::ModalResponder responder;
    responder.Then([&](const DialogSnapshot& d) {
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the selection is set first and the notification
        // follows separately. OnLanguageChanged then reads index 2 and ends with 302.
        if (c.control == IDC_LANGUAGE) SendMessageW(Item(d, IDC_LANGUAGE), CB_SETCURSEL, 2, 0);
        Notify(d.hwnd, c.control, c.code);
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Notifications, MessageMapRouting, testing::Values(
    RoutingCase{"ButtonClick", IDC_GO, BN_CLICKED, 77},        // OnGo ends with m_goResult
    RoutingCase{"ComboChange", IDC_LANGUAGE, CBN_SELCHANGE, 302},  // 300 + the new selection
    RoutingCase{"DefaultOK", IDOK, BN_CLICKED, IDOK},          // the base's OnOK
    RoutingCase{"DefaultCancel", IDCANCEL, BN_CLICKED, IDCANCEL}),
    [](const testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

TEST(ModalDialog, ARealClickReachesTheHandler) {
    CProbeDlg dialog;
    dialog.m_goResult = 55;
    testsupport::ModalResponder responder;
    responder.Then([](const DialogSnapshot& d) { uiauto::Click(d.hwnd, IDC_GO); });
    EXPECT_EQ(dialog.DoModal(), 55);
    // One click must arrive as exactly one notification, not be routed twice.
    EXPECT_EQ(dialog.m_goClicks, 1);
}

TEST(Reflection, AControlHandlesItsOwnNotificationsFirst) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    LRESULT brush = 0;
    responder.Then([&](const DialogSnapshot& d) {
        HDC dc = GetDC(Item(d, IDC_LABEL));
        // Sent to the dialog, as a static does before painting. The dialog reflects it to m_label,
        // and the brush that CtlColor returns comes back as the result. It has to be sent rather
        // than posted, because the result is needed and the device context is released on the next
        // line.
        brush = SendMessageW(d.hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(d, IDC_LABEL)));
        ReleaseDC(Item(d, IDC_LABEL), dc);
        uiauto::Click(d.hwnd, IDC_SELF);
        // Neither the colour message nor the self-handled click ends the dialog; this command
        // does, as OnProbeFocus closes with IDOK.
        PostMessageW(d.hwnd, WM_COMMAND, IDC_PROBE_FOCUS, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(dialog.m_label.m_brush));
    EXPECT_EQ(dialog.m_label.m_seenType, static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_EQ(dialog.m_self.m_clicks, 1);
    // The dialog's map has an entry for the same button, so zero shows that the reflected handler
    // kept the click from it.
    EXPECT_EQ(dialog.m_selfClicksSeenByParent, 0);
}

struct NavigationCase {
    const char* name;
    bool navigate;
    int focusAfterTab;
};
void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

class KeyboardNavigation : public testing::TestWithParam<NavigationCase> {};

// The four messages are posted to one thread and so keep their order: focus on the edit, Tab down,
// Tab up, then the command that records where the focus ended up and closes the dialog.
TEST_P(KeyboardNavigation, HappensOnlyInTheBasePreTranslateMessage) {
    CProbeDlg dialog;
    dialog.m_navigate = GetParam().navigate;
    testsupport::ModalResponder responder;
    responder.Then([](const DialogSnapshot& d) {
        PostMessageW(d.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(d, IDC_NAME)), TRUE);  // the user taps the edit
        PostMessageW(Item(d, IDC_NAME), WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageW(Item(d, IDC_NAME), WM_KEYUP, VK_TAB, 0xC00F0001);
        PostMessageW(d.hwnd, WM_COMMAND, IDC_PROBE_FOCUS, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Only WM_KEYDOWN is counted, so the key-up adds nothing. The count is 1 in both cases, which
    // shows that the key passed through PreTranslateMessage even when the base was skipped.
    EXPECT_EQ(dialog.m_keysSeen, 1);
    EXPECT_EQ(dialog.m_focusAtProbe, GetParam().focusAfterTab);
}

INSTANTIATE_TEST_SUITE_P(PreTranslate, KeyboardNavigation, testing::Values(
    NavigationCase{"WithTheBase", true, IDC_LANGUAGE},   // Tab moves on to the next tab stop
    NavigationCase{"WithoutTheBase", false, IDC_NAME}),  // Tab goes to the edit, which ignores it
    [](const testing::TestParamInfo<NavigationCase>& info) { return std::string(info.param.name); });

TEST(ModalDialog, DisablesItsOwnerWhileItRuns) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"Владелец", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CProbeDlg dialog(&owner);
    testsupport::ModalResponder responder;
    BOOL ownerEnabled = TRUE;
    HWND dialogOwner = nullptr;
    responder.Then([&](const DialogSnapshot& d) {
        // Read while the dialog is up, since the owner is enabled again by the time DoModal
        // returns.
        ownerEnabled = IsWindowEnabled(owner.m_hWnd);
        dialogOwner = GetWindow(d.hwnd, GW_OWNER);
        uiauto::PressButton(d.hwnd, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(ownerEnabled);
    // The parent given to the constructor must become the owner of the dialog window, not just a
    // pointer kept in the object.
    EXPECT_EQ(dialogOwner, owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(ModalDialog, TheQuitMessageEndsItAndIsPostedAgain) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    // OnInitDialog stored m_thread before the dialog was shown, so it is valid here. The 5 is the
    // exit code that TakeQuit must find later.
    responder.Then([&](const DialogSnapshot&) { PostThreadMessageW(dialog.m_thread, WM_QUIT, 5, 0); });
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // DoModal took the quit message out of the queue to end its loop, so finding one here means it
    // posted it again with the same code.
    EXPECT_EQ(TakeQuit(), 5);
}

TEST(ModalDialog, EndDialogInOnInitDialogEndsItUnshown) {
    CProbeDlg dialog;
    // The hook replaces the rest of OnInitDialog, so the lists stay empty and no data is
    // exchanged. The result given to EndDialog has to hold although the modal loop hasn't started.
    dialog.m_onInit = [](CProbeDlg& d) {
        d.EndDialog(42);
        return TRUE;
    };
    EXPECT_EQ(dialog.DoModal(), 42);  // no window appeared: the responder would fail on one
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(ModalDialog, CopesWithOnInitDialogDestroyingItAndPostingQuit) {
    CProbeDlg dialog;
    // The window is gone before OnInitDialog returns, so DoModal must not rely on its handle
    // afterwards. With no EndDialog call there is no result to report, hence -1.
    dialog.m_onInit = [](CProbeDlg& d) {
        d.DestroyWindow();
        PostQuitMessage(0);
        return FALSE;
    };
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // An exit code of 0 is distinct from the -1 that TakeQuit gives for an empty queue.
    EXPECT_EQ(TakeQuit(), 0);  // left for the program's own loop
}

TEST(ModalDialog, ATooLongTextFailsTheExchangeAndKeepsTheDialog) {
    CProbeDlg dialog;
    dialog.m_maxName = 5;
    testsupport::ModalResponder responder;
    HWND dialogWindow = nullptr;
    LRESULT limit = 0;
    responder.Then([&](const DialogSnapshot& d) {
        dialogWindow = d.hwnd;
        // DDV_MaxChars has already run while the dialog was opening, and there it set the edit's
        // own limit.
        limit = SendMessageW(Item(d, IDC_NAME), EM_GETLIMITTEXT, 0, 0);
        // The edit's limit holds back typing but not WM_SETTEXT, so all 14 characters get in and
        // the check on OK has to catch them.
        SendMessageW(Item(d, IDC_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"слишком длинно"));
        uiauto::PressButton(d.hwnd, IDOK);
    });
    // The second step answers the message box that the failed check shows, so box is that window
    // and the probe dialog is reached through the handle saved earlier.
    responder.Then([&](const DialogSnapshot& box) {
        uiauto::PressButton(box.hwnd, IDOK);
        PostMessageW(dialogWindow, WM_COMMAND, IDCANCEL, 0);  // the dialog stayed: now cancel it
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(limit, 5);
    auto seen = responder.Seen();
    // The probe dialog and the message box, in that order.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, L"Введите не более 5 символов.");
}

TEST(ModelessDialog, StaysUntilDestroyedWithoutALoopOfItsOwn) {
    testsupport::AllowUnansweredDialogs modeless;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"Владелец", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE, &owner));
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    // Unlike DoModal, Create leaves the owner enabled.
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dialog.m_combo.GetCount(), 3);  // OnInitDialog ran
    // No message loop runs here, so a posted message would stay in the queue. Sending calls the
    // handler at once, and with m_goResult at 0 OnGo leaves the dialog open.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GO, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_GO)->m_hWnd));
    EXPECT_EQ(dialog.m_goClicks, 1);
    dialog.m_edit.SetWindowText(L"Сидор");
    // UpdateData without an argument saves, reading the controls into the members.
    EXPECT_TRUE(dialog.UpdateData());
    EXPECT_EQ(dialog.m_name, L"Сидор");
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(DialogOnAThread, RunsModallyOnThatThread) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    responder.Then([](const DialogSnapshot& d) { uiauto::Click(d.hwnd, IDOK); });
    INT_PTR result = 0;
    DWORD thread = 0;
    // The lambda writes to the test's locals by reference, so result and thread may be read only
    // after the join.
    std::thread runner([&] {
        thread = GetCurrentThreadId();
        result = dialog.DoModal();
    });
    runner.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_thread, thread);
    // Makes the check above meaningful: the dialog's thread matches the runner and isn't the
    // test's own.
    EXPECT_NE(thread, GetCurrentThreadId());
}

}  // namespace
