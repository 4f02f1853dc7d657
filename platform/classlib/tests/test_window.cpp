// CWnd and its message map on a plain window; objects and handles; menus, fonts, the hourglass
// and the control classes.
#include <gtest/gtest.h>

#include <string>

#include "classlib/classlib.h"
#include "uiauto/window_reader.h"

namespace {

constexpr UINT kTabId = 5;
constexpr UINT kEditId = 6;
// kCommand + 1 must stay out of the message map, since the OtherCommand case expects it to reach
// no handler.
constexpr UINT kCommand = 40001;

// A window whose handlers write what they were given into a log.
class CProbeWnd : public CWnd {
public:
    // Each handler overwrites the log, so it holds only the latest message handled.
    CString m_log;
    int m_commands = 0;  // counted apart: a pumped queue may bring other processes' activation after it
    int m_destroyedObjects = 0;

    BOOL Create() {
        // The title is ten characters long, which the Unlisted case relies on when it asks for the
        // text length.
        return CreateEx(0, L"STATIC", L"Проба окна", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr);
    }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy) { m_log.Format(L"size %u %d %d", type, cx, cy); }
    // Whether there is another window is logged as 0 or 1, because a pointer value would differ
    // from run to run.
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized) {
        m_log.Format(L"activate %u %d %d", state, other != nullptr, minimized);
    }
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section) {
        // The section may be null, which %s must not be given, so a dash is logged instead.
        m_log.Format(L"setting %u %s", flags, section ? section : L"-");
    }
    afx_msg void OnSetFocus(CWnd* old) { m_log.Format(L"focus %d", old != nullptr); }
    afx_msg void OnTimer(UINT_PTR id) { m_log.Format(L"timer %u", static_cast<unsigned>(id)); }
    afx_msg void OnLButtonDown(UINT flags, CPoint point) { m_log.Format(L"click %u %ld %ld", flags, point.x, point.y); }
    afx_msg BOOL OnSetCursor(CWnd*, UINT hitTest, UINT message) {
        m_log.Format(L"cursor %u %u", hitTest, message);
        return TRUE;
    }
    // What is written through result becomes the answer to WM_NOTIFY; the sender gets the 9 back.
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result) {
        m_log.Format(L"tab %u", static_cast<unsigned>(header->idFrom));
        *result = 9;
    }
    afx_msg void OnCommand() {
        m_log = L"command";
        ++m_commands;
    }
    afx_msg void OnEditKillFocus() { m_log = L"edit lost focus"; }
    // This only counts. The tests keep these objects on the stack or in a unique_ptr, so the
    // override must not delete the object.
    void PostNcDestroy() override { ++m_destroyedObjects; }

    DECLARE_MESSAGE_MAP()
};

// The ON_WM_ entries name no handler: they bind to the member with the fixed name, so OnSize and
// its like must keep their names and signatures. The last three entries name theirs and match on
// an id as well. What is not listed goes on to CWnd.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_SETTINGCHANGE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_NOTIFY(TCN_SELCHANGE, kTabId, &CProbeWnd::OnTabChanged)
    ON_COMMAND(kCommand, &CProbeWnd::OnCommand)
    ON_EN_KILLFOCUS(kEditId, &CProbeWnd::OnEditKillFocus)
END_MESSAGE_MAP()

struct MessageCase {
    // The name becomes part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // An empty log means that no handler may have run.
    const wchar_t* log;
    LRESULT result;
};
// GoogleTest finds this by argument lookup and prints the case by name instead of dumping its
// bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class MessageMapEntry : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageMapEntry, UnpacksTheMessageForItsHandler) {
    const MessageCase& c = GetParam();
    CProbeWnd window;
    ASSERT_TRUE(window.Create());
    // Creating a visible window may already have logged messages of its own, so the log is cleared
    // just before sending.
    window.m_log.Empty();
    EXPECT_EQ(window.SendMessage(c.message, c.wParam, c.lParam), c.result);
    EXPECT_EQ(window.m_log, c.log);
}

// The packed words must be split and signed correctly. MAKELPARAM(-3, 40) carries 0xFFFD in its
// low word and has to arrive as -3, not 65533. For WM_ACTIVATE the low word is the state and the
// high word the minimized flag. A high word of 1 in WM_COMMAND marks an accelerator, which reaches
// the same handler as the menu.
INSTANTIATE_TEST_SUITE_P(Messages, MessageMapEntry, testing::Values(
    MessageCase{"Size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80), L"size 0 120 80", 0},
    MessageCase{"Activate", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, L"activate 0 0 1", 0},
    MessageCase{"SettingChange", WM_SETTINGCHANGE, 42, reinterpret_cast<LPARAM>(L"intl"), L"setting 42 intl", 0},
    MessageCase{"SetFocus", WM_SETFOCUS, 0, 0, L"focus 0", 0},
    MessageCase{"Timer", WM_TIMER, 17, 0, L"timer 17", 0},
    MessageCase{"LeftButton", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 40), L"click 1 -3 40", 0},
    MessageCase{"SetCursor", WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), L"cursor 1 512", TRUE},
    MessageCase{"MenuCommand", WM_COMMAND, kCommand, 0, L"command", 0},
    MessageCase{"AcceleratorCommand", WM_COMMAND, MAKEWPARAM(kCommand, 1), 0, L"command", 0},
    MessageCase{"OtherCommand", WM_COMMAND, kCommand + 1, 0, L"", 0},
    MessageCase{"Unlisted", WM_GETTEXTLENGTH, 0, 0, L"", 10}),  // the window's own answer
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(MessageMap, RoutesControlNotificationsByIdAndCode) {
    // This registers the tab control's window class, so it has to come before the control is
    // created.
    InitCommonControls();
    CProbeWnd window;
    ASSERT_TRUE(window.Create());
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.CreateEx(0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &window, kTabId));
    EXPECT_EQ(tabs.InsertItem(0, L"Перевод"), 0);
    EXPECT_EQ(tabs.InsertItem(1, L"Словарь"), 1);
    tabs.SetCurSel(1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);

    // Setting the selection from code sends no TCN_SELCHANGE, so the notification is built by
    // hand. The code is a negative number and the field is unsigned, hence the cast inside the
    // braces.
    NMHDR header{tabs.m_hWnd, kTabId, static_cast<UINT>(TCN_SELCHANGE)};
    EXPECT_EQ(window.SendMessage(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header)), 9);
    EXPECT_EQ(window.m_log, L"tab 5");

    CEdit edit;
    ASSERT_TRUE(edit.Create(ES_AUTOHSCROLL, CRect(0, 40, 100, 60), &window, kEditId));
    EXPECT_FALSE(edit.IsWindowVisible());  // made hidden: no WS_VISIBLE asked for
    EXPECT_EQ(edit.GetDlgCtrlID(), static_cast<int>(kEditId));
    // The log still holds "tab 5", which would spoil the check that EN_SETFOCUS reaches no
    // handler.
    window.m_log.Empty();
    window.SendMessage(WM_COMMAND, MAKEWPARAM(kEditId, EN_SETFOCUS), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(window.m_log, L"");  // another code of the same control
    window.SendMessage(WM_COMMAND, MAKEWPARAM(kEditId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(window.m_log, L"edit lost focus");
}

TEST(WindowObject, IsTiedToItsHandleUntilTheWindowGoes) {
    auto window = std::make_unique<CProbeWnd>();
    ASSERT_TRUE(window->Create());
    // The handle is copied because destroying the window clears m_hWnd. Afterwards it serves only
    // as a key, to show that the lookup no longer finds the object.
    HWND hwnd = window->m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), window.get());
    EXPECT_EQ(CWnd::FromHandle(hwnd), window.get());
    EXPECT_TRUE(window->DestroyWindow());
    EXPECT_EQ(window->m_hWnd, nullptr);
    EXPECT_EQ(window->m_destroyedObjects, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(WindowObject, TheProgramEndsWithItsMainWindow) {
    CWinApp app;
    {
        CProbeWnd window;
        ASSERT_TRUE(window.Create());
        app.m_pMainWnd = &window;
        EXPECT_EQ(AfxGetMainWnd(), &window);
        // Destroying the main window clears the program's pointer to it and posts WM_QUIT with
        // exit code 0.
        window.DestroyWindow();
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        MSG msg;
        // The filter picks out WM_QUIT alone. It must be removed, or a later message loop on this
        // thread would end at once.
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 0u);

        // A window that was never created gets no destroy message, so its destructor alone has to
        // clear m_pMainWnd, which would otherwise point at a dead object.
        CProbeWnd never;
        app.m_pMainWnd = &never;  // made the main window, never created, then gone
    }
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST(WindowObject, AnUnownedWindowGetsATemporaryObject) {
    // The window is made through the plain API, so no CWnd object is tied to it yet.
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"чужое", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd* temporary = CWnd::FromHandle(hwnd);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, hwnd);
    EXPECT_EQ(CWnd::FromHandle(hwnd), temporary);  // one per handle
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    CString text;
    temporary->GetWindowText(text);
    EXPECT_EQ(text, L"чужое");
    // From here on temporary points at a deleted object, so only hwnd may be used.
    CWnd::DeleteTempObjects();
    EXPECT_TRUE(IsWindow(hwnd));  // ending the object leaves the window
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    DestroyWindow(hwnd);
}

TEST(WindowObject, SubclassesAnExistingControlAndGivesItBack) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"начало", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    // The window procedure before subclassing is kept to prove later that exactly this one was put
    // back.
    auto original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    {
        CEdit object;
        ASSERT_TRUE(object.SubclassWindow(edit));
        EXPECT_NE(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
        CEdit second;
        EXPECT_FALSE(second.SubclassWindow(edit));  // a window has one object
        object.SetWindowText(L"другое");  // the control's own handling still runs (Default)
        CString text;
        object.GetWindowText(text);
        EXPECT_EQ(text, L"другое");
        // The length counts characters without the terminating zero.
        EXPECT_EQ(object.GetWindowTextLength(), 6);
    }
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);  // the object's end gives it back
    EXPECT_TRUE(IsWindow(edit));

    CWnd attached;
    ASSERT_TRUE(attached.Attach(edit));
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);  // attaching takes no messages
    // Detach returns the handle and leaves the window alive, so the test has to destroy it itself.
    EXPECT_EQ(attached.Detach(), edit);
    DestroyWindow(edit);
}

TEST(WindowObject, ChangesStyleBitsOnlyWhenTheyDiffer) {
    CProbeWnd window;
    ASSERT_TRUE(window.Create());
    // The arguments are the bits to remove, the bits to add and the SetWindowPos flags. The result
    // tells whether the style changed, so adding the same border again returns FALSE.
    EXPECT_TRUE(window.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED));
    EXPECT_TRUE(window.GetStyle() & WS_BORDER);
    EXPECT_FALSE(window.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(window.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(window.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(window.ModifyStyle(WS_BORDER, 0));
    EXPECT_FALSE(window.GetStyle() & WS_BORDER);

    // The arguments are position and size, not corners: the right edge lands at 160. A popup
    // without a parent is placed in screen coordinates, so GetWindowRect reads back the same left
    // edge.
    window.MoveWindow(10, 20, 150, 100);
    CRect rect;
    window.GetWindowRect(rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.Width(), 150);
    // SWP_NOMOVE makes the two zeros ignored, so only the size changes.
    EXPECT_TRUE(window.SetWindowPos(nullptr, 0, 0, 90, 60, SWP_NOMOVE | SWP_NOZORDER));
    window.GetWindowRect(rect);
    EXPECT_EQ(rect.Height(), 60);
}

TEST(Menu, APopupMenuIsAnsweredByTheTest) {
    CProbeWnd owner;
    ASSERT_TRUE(owner.Create());
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kCommand, L"Перевести");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCommand + 1, L"Выход");
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    HMENU shown = nullptr;
    // The callback stands in for the user: it notes which menu was shown and returns the id to
    // pick.
    AfxSetPopupMenuAnswer([&](HMENU m) {
        shown = m;
        return kCommand;
    });
    // With TPM_RETURNCMD the BOOL result carries the picked id itself.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), static_cast<BOOL>(kCommand));
    EXPECT_EQ(shown, menu.m_hMenu);

    // Without TPM_RETURNCMD the pick reaches the owner as a command, once. (Not read from the
    // log: while the queue is pumped, windows of other processes may take the activation and
    // the owner's WM_ACTIVATE would write over it.)
    EXPECT_TRUE(menu.TrackPopupMenu(0, 0, 0, &owner));
    // The queue is drained so that a posted command arrives. A count of 1 also shows that the
    // earlier TPM_RETURNCMD call sent none.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(owner.m_commands, 1);
    // The callback refers to the local variable shown, so it must be taken out before this test
    // returns.
    AfxSetPopupMenuAnswer(nullptr);

    // The handle is kept so that it can still be checked after DestroyMenu.
    HMENU handle = menu.m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(handle));
}

TEST(Font, IsMadeFromALogFontAndReadBackFromAWindow) {
    CProbeWnd window;
    ASSERT_TRUE(window.Create());
    LOGFONTW wanted{};
    // A negative height asks for a character height rather than a cell height, so the sign has to
    // survive the round trip.
    wanted.lfHeight = -14;
    wanted.lfWeight = FW_BOLD;
    lstrcpyW(wanted.lfFaceName, L"Tahoma");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&wanted));
    window.SetFont(&font);
    // The handles are compared, not the objects, because GetFont may answer with another object
    // for the same font.
    EXPECT_EQ(window.GetFont()->GetSafeHandle(), font.GetSafeHandle());
    LOGFONTW got{};
    ASSERT_TRUE(window.GetFont()->GetLogFont(&got));
    EXPECT_EQ(got.lfHeight, -14);
    EXPECT_EQ(got.lfWeight, FW_BOLD);
    EXPECT_STREQ(got.lfFaceName, L"Tahoma");
    CWnd::DeleteTempObjects();
    EXPECT_NE(GetObjectType(font.GetSafeHandle()), 0u);  // a temporary object never deletes the font
}

TEST(WaitCursor, ShowsTheHourglassWhileItLives) {
    // System cursors are shared: loading one again gives the same handle, so they can be compared
    // directly.
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW), wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            // Wait cursors nest. The end of the inner one must not bring the arrow back while the
            // outer one lives.
            CWaitCursor inner;
            SetCursor(arrow);  // a message box took the cursor
            inner.Restore();
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), wait);  // the outer one still runs
    }
    EXPECT_EQ(GetCursor(), arrow);

    CCmdTarget target;
    // The same effect through explicit calls: each BeginWaitCursor needs its EndWaitCursor to
    // bring the arrow back.
    target.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    target.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
}

TEST(ControlClasses, SpeakTheirControlsMessages) {
    InitCommonControls();
    CProbeWnd window;
    ASSERT_TRUE(window.Create());
    CComboBox combo;
    // Without CBS_SORT the strings keep the order in which they were added, so the indexes 0 and 1
    // are certain.
    ASSERT_TRUE(combo.CreateEx(0, L"COMBOBOX", nullptr, WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 80), &window, 10));
    EXPECT_EQ(combo.AddString(L"Английский"), 0);
    EXPECT_EQ(combo.AddString(L"Немецкий"), 1);
    EXPECT_EQ(combo.GetCount(), 2);
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    CString text;
    combo.GetLBText(1, text);
    EXPECT_EQ(text, L"Немецкий");
    // There is no item 7. The text is emptied, so the caller does not go on with the previous
    // item's text.
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty());
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);

    CListBox list;
    ASSERT_TRUE(list.CreateEx(0, L"LISTBOX", nullptr, WS_CHILD, CRect(0, 0, 100, 80), &window, 11));
    list.AddString(L"первый");
    list.AddString(L"второй");
    // The result is the number of strings left, and the second string moves up to index 0.
    EXPECT_EQ(list.DeleteString(0), 1);
    list.GetText(0, text);
    EXPECT_EQ(text, L"второй");
    EXPECT_EQ(list.SetCurSel(0), 0);
    EXPECT_EQ(list.GetCurSel(), 0);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.CreateEx(0, PROGRESS_CLASSW, nullptr, WS_CHILD, CRect(0, 0, 100, 10), &window, 12));
    // The range comes first because the control keeps the position within it; 20 fits into 0 to
    // 50.
    progress.SetRange(0, 50);
    progress.SetPos(20);
    EXPECT_EQ(progress.GetPos(), 20);

    CButton check;
    ASSERT_TRUE(check.CreateEx(0, L"BUTTON", L"флажок", WS_CHILD | BS_AUTOCHECKBOX, CRect(0, 0, 100, 20), &window, 13));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
}

}  // namespace
