// The library's message box as the user sees it: icon rule, caption, owner, and the type the
// box carries for readers in other processes.
#include <gtest/gtest.h>

#include "classlib/app.h"
#include "classlib/msgbox.h"
#include "classlib/window.h"
#include "fixture_ids.h"
#include "testsupport/modal_responder.h"

namespace {

using uiauto::BoxIcon;

// The press field is both the button the responder pushes and the result the call must return.
struct BoxCase {
    const char* name;
    UINT type;             // as asked
    UINT shownType;        // as shown
    BoxIcon icon;
    int press;
};
// googletest calls this to describe a failing case by its name instead of dumping the struct's
// bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class LibraryMessageBox : public testing::TestWithParam<BoxCase> {};

// AfxMessageBox blocks until the box closes, so the responder looks at the box and presses the
// button from inside that call; the checks follow once it has returned.
TEST_P(LibraryMessageBox, AddsTheIconOnlyWhenNoneWasAsked) {
    const BoxCase& c = GetParam();
    testsupport::ModalResponder responder;
    // GetPropW gives null when the property is missing. Every expected type here is nonzero, so a
    // box that carries no type fails the comparison.
    UINT_PTR carried = 0;
    responder.Then([&](const uiauto::DialogSnapshot& box) {
        // The property belongs to the window, so it has to be read before the button press
        // destroys the box.
        carried = reinterpret_cast<UINT_PTR>(GetPropW(box.hwnd, kMessageBoxTypeProperty));
        uiauto::PressButton(box.hwnd, c.press);
    });
    EXPECT_EQ(AfxMessageBox(L"Текст сообщения", c.type), c.press);
    const auto seen = responder.Seen();
    ASSERT_EQ(seen.size(), 1u);
    const auto& box = seen[0];
    EXPECT_EQ(box.text, L"Текст сообщения");
    EXPECT_EQ(box.caption, L"Проба библиотеки классов");  // the program's string 57344
    EXPECT_EQ(box.icon, c.icon);
    // The carried type includes the added icon: MB_YESNO (0x4) with no icon asked is carried as
    // 0x24, with MB_ICONQUESTION (0x20) in it.
    EXPECT_EQ(carried, c.shownType);
}

// The first three cases ask for no icon and differ in buttons: OK gets the exclamation, Yes/No the
// question, OK/Cancel nothing. The last two bring an icon, which stays even where the buttons
// would have chosen another.
INSTANTIATE_TEST_SUITE_P(Types, LibraryMessageBox, testing::Values(
    BoxCase{"OkGetsExclamation", MB_OK, MB_OK | MB_ICONEXCLAMATION, BoxIcon::Exclamation, IDOK},
    BoxCase{"YesNoGetsQuestion", MB_YESNO, MB_YESNO | MB_ICONQUESTION, BoxIcon::Question, IDNO},
    BoxCase{"OkCancelGetsNone", MB_OKCANCEL, MB_OKCANCEL, BoxIcon::None, IDCANCEL},
    BoxCase{"AskedIconKept", MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION, BoxIcon::Information, IDOK},
    BoxCase{"StopIconKept", MB_YESNO | MB_ICONSTOP, MB_YESNO | MB_ICONSTOP, BoxIcon::Error, IDYES}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// The overload that takes a string id follows the same icon rule: MB_YESNO alone shows the
// question icon.
TEST(LibraryMessageBoxText, ComesFromTheStringTable) {
    testsupport::ModalResponder responder;
    responder.Press(IDYES);
    EXPECT_EQ(AfxMessageBox(IDS_QUESTION, MB_YESNO), IDYES);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(responder.Seen()[0].text, L"Перевести документ?");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Question);
}

// This test sets no main window, so the active window is the one that becomes the owner.
TEST(LibraryMessageBoxOwner, IsTheActiveTopLevelWindow) {
    HWND window = CreateWindowExW(0, L"STATIC", L"владелец", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetActiveWindow(window);
    // The owner check below means something only if activation worked, so the test stops here
    // otherwise.
    ASSERT_EQ(GetActiveWindow(), window);
    testsupport::ModalResponder responder;
    HWND owner = nullptr;
    responder.Then([&](const uiauto::DialogSnapshot& box) {
        owner = GetWindow(box.hwnd, GW_OWNER);
        uiauto::PressButton(box.hwnd, IDOK);
    });
    AfxMessageBox(L"С владельцем");
    EXPECT_EQ(owner, window);
    DestroyWindow(window);
}

TEST(LibraryMessageBoxOwner, IsTheProgramsMainWindowWhichItDisablesMeanwhile) {
    // A command of the main window made a popup of its own that is active now (as the file
    // translator's rich-ink window is): the box still belongs to the main window, so
    // the main window's buttons cannot start the command again under it.
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, L"STATIC", L"главное", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr));
    app.m_pMainWnd = &main;
    // The popup is created with the main window as its owner and then activated, so the active
    // window and the main window differ and the test can tell which of them the library picks.
    HWND other = CreateWindowExW(0, L"STATIC", L"другое", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main.m_hWnd, nullptr,
                                 nullptr, nullptr);
    SetActiveWindow(other);
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(AfxGetBoxOwner(), main.m_hWnd);

    testsupport::ModalResponder responder;
    HWND owner = nullptr;
    // Starts as TRUE so that the check for a disabled window fails if the responder never ran.
    BOOL mainEnabled = TRUE;
    responder.Then([&](const uiauto::DialogSnapshot& box) {
        owner = GetWindow(box.hwnd, GW_OWNER);
        // Must be read while the box is up: the window is enabled again by the time AfxMessageBox
        // returns, as the last check expects.
        mainEnabled = IsWindowEnabled(main.m_hWnd);
        uiauto::PressButton(box.hwnd, IDOK);
    });
    AfxMessageBox(L"Готово");
    EXPECT_EQ(owner, main.m_hWnd);
    EXPECT_FALSE(mainEnabled) << "the main window took input under its box";
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd)) << "the main window stayed disabled after the box";

    // The application object lets go of the window before it is destroyed. The popup goes first
    // because destroying an owner also destroys the windows it owns, which would leave its handle
    // stale.
    app.m_pMainWnd = nullptr;
    DestroyWindow(other);
    main.DestroyWindow();
}

// A null caption is replaced by the program's title. Unlike AfxMessageBox, the window's own
// MessageBox adds no icon to MB_YESNO, and the owner is the window it was called on, not the
// active or main one.
TEST(WindowMessageBox, IsOwnedByTheWindowAndTitledWithTheProgram) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, L"STATIC", L"окно", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr));
    testsupport::ModalResponder responder;
    HWND owner = nullptr;
    responder.Then([&](const uiauto::DialogSnapshot& box) {
        owner = GetWindow(box.hwnd, GW_OWNER);
        uiauto::PressButton(box.hwnd, IDYES);
    });
    EXPECT_EQ(window.MessageBox(L"Удалить?", nullptr, MB_YESNO), IDYES);
    const auto seen = responder.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"Проба библиотеки классов");
    EXPECT_EQ(seen[0].icon, BoxIcon::None);  // exactly as asked
    EXPECT_EQ(owner, window.m_hWnd);
}

// The function beneath takes caption and type literally, yet still sets the type property, so a
// reader finds MB_OKCANCEL (1) on the box with no icon bits in it.
TEST(SuiteMessageBoxSeam, ShowsTheTypeAsAskedAndMarksIt) {
    testsupport::ModalResponder responder;
    UINT_PTR carried = 0;
    responder.Then([&](const uiauto::DialogSnapshot& box) {
        carried = reinterpret_cast<UINT_PTR>(GetPropW(box.hwnd, kMessageBoxTypeProperty));
        uiauto::PressButton(box.hwnd, IDOK);
    });
    EXPECT_EQ(SuiteMessageBox(nullptr, L"Справка не установлена!", L"VERDO Mobile", MB_OKCANCEL), IDOK);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(responder.Seen()[0].caption, L"VERDO Mobile");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::None);  // no icon added here
    EXPECT_EQ(carried, static_cast<UINT_PTR>(MB_OKCANCEL));
}

}  // namespace
