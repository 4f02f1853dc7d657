// Whole programs built on the library, started in the device and read from outside.
#include <gtest/gtest.h>

#include "uiauto/ui_driver.h"

namespace {

using uiauto::BoxIcon;

TEST(ApplicationProgram, RunsInitInstanceAndEndsWhenItReturnsFalse) {
    uiauto::DeviceProcess program(L"classlib_app_program.exe", L"\"\\My Documents\\a b.TXT\" /s x");
    ASSERT_TRUE(program.Started());
    auto box = program.WaitForDialog();
    EXPECT_EQ(box.caption, L"Проба приложения");  // no name given: the program's string 57344
    EXPECT_EQ(box.text, L"[\\My Documents\\a b.TXT|0|0][s|1|0][x|0|1] file=\\My Documents\\a b.TXT"
                        L" key=Local AppWizard-Generated Applications");
    EXPECT_EQ(box.icon, BoxIcon::Exclamation);  // read from the box's type property
    uiauto::PressButton(box.hwnd, IDOK);
    EXPECT_EQ(program.WaitForExit(), 7u);  // the code of the quit message InitInstance posted
}

TEST(PlainProgram, UsesTheLibraryWithoutAnApplicationObject) {
    uiauto::DeviceProcess program(L"classlib_plain_program.exe", L"аргумент");
    ASSERT_TRUE(program.Started());
    auto box = program.WaitForDialog();
    EXPECT_EQ(box.caption, L"classlib_plain_program");  // no title string: the file name
    EXPECT_EQ(box.text, L"Без объекта приложения: аргумент");
    EXPECT_EQ(box.icon, BoxIcon::Question);
    uiauto::PressButton(box.hwnd, IDYES);
    EXPECT_EQ(program.WaitForExit(), 3u);
}

}  // namespace

namespace {

TEST(DialogProgram, IsDrivenAsAUserWould) {
    uiauto::DeviceProcess program(L"classlib_dialog_program.exe");
    ASSERT_TRUE(program.Started());
    HWND dialog = program.WaitForWindow({0, L"#32770", L"Проба диалога"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(uiauto::ReadControl(dialog, 202 /* IDC_NAME */), L"Иван");
    uiauto::Type(dialog, 202, L"Мария");
    uiauto::Click(dialog, 209 /* IDC_GO */);
    HWND shown = program.WaitForWindow({0, L"#32770", L"Проба приложения"});
    ASSERT_NE(shown, nullptr);
    auto box = uiauto::ReadDialog(shown);
    EXPECT_EQ(box.text, L"Пуск: Мария");
    EXPECT_EQ(box.caption, L"Проба приложения");
    EXPECT_EQ(box.icon, BoxIcon::Exclamation);
    uiauto::PressButton(box.hwnd, IDOK);
    uiauto::Click(dialog, IDOK);
    EXPECT_EQ(program.WaitForExit(), static_cast<DWORD>(IDOK));
}

}  // namespace
