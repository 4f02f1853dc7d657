/*
 * Drives a real dialog in a separate process and checks what the driver reads from it and the exit
 * code it ends with. Each test that needs the dialog starts its own copy, and the DeviceProcess
 * destructor ends it even when an ASSERT leaves the test early. The last test checks the
 * environment instead: drive, code page and folder.
 */
#include <gtest/gtest.h>

#include "fixture_ids.h"
#include "uiauto/ui_driver.h"

using namespace uiauto;

namespace {

const WindowQuery kDemo{.className = L"#32770", .title = L"Проба устройства"};

TEST(UiDriver, TypesIntoARealDialogOfAnotherProgramAndClicksItsButton) {
    DeviceProcess demo(L"demo_dialog.exe");
    ASSERT_TRUE(demo.Started());
    HWND dialog = demo.WaitForWindow(kDemo);
    ASSERT_NE(dialog, nullptr);

    EXPECT_EQ(ReadControl(dialog, IDC_DEMO_LABEL), L"Привет! Наберите текст и нажмите «Да».");
    Type(dialog, IDC_DEMO_EDIT, L"доброе утро");
    EXPECT_EQ(ReadControl(dialog, IDC_DEMO_EDIT), L"доброе утро");
    Click(dialog, IDOK);
    // The exit code is the typed text's length: 6 letters, a space and 4 letters.
    EXPECT_EQ(demo.WaitForExit(), 11u);
}

TEST(UiDriver, ReadsAndAnswersTheMessageBoxOfAnotherProgram) {
    DeviceProcess demo(L"demo_dialog.exe");
    HWND dialog = demo.WaitForWindow(kDemo);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, IDC_DEMO_EDIT, L"abc");
    // The demo now waits inside its message box, so the test can go on only because Click posts.
    Click(dialog, IDC_DEMO_ASK);

    HWND box = demo.WaitForWindow({.className = L"#32770", .title = L"VERDO Mobile"});
    ASSERT_NE(box, nullptr);
    DialogSnapshot snap = ReadDialog(box);
    EXPECT_TRUE(snap.isMessageBox);
    EXPECT_EQ(snap.text, L"Перевести документ?\r\nЭто займёт минуту.");
    EXPECT_NE(snap.icon, BoxIcon::None);  // a plain MessageBoxW carries no type property
    EXPECT_TRUE(snap.HasButton(IDYES));
    PressButton(box, IDYES);
    // 100 for the answer Yes plus the 3 characters typed.
    EXPECT_EQ(demo.WaitForExit(), 103u);
}

TEST(UiDriver, AProgramThatDoesNotEndIsReportedAndEnded) {
    DeviceProcess demo(L"demo_dialog.exe");
    ASSERT_NE(demo.WaitForWindow(kDemo), nullptr);
    EXPECT_EQ(demo.WaitForExit(200), STILL_ACTIVE);
    demo.Kill();
    // Kill ends the program with exit code 1, which differs from STILL_ACTIVE.
    EXPECT_NE(demo.WaitForExit(5000), STILL_ACTIVE);
}

TEST(UiDriver, ProgramsRunWithTheirCurrentDriveOnTheDevice) {
    wchar_t dir[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, dir);
    EXPECT_EQ(towupper(dir[0]), L'C') << "current folder: " << Narrow(dir);
    EXPECT_EQ(GetACP(), 1251u);
    EXPECT_NE(GetFileAttributesW(L"\\Temp"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
