// File dialogs as the callers set them up, answered by the test the way a user answers them.
#include <gtest/gtest.h>

#include <string>

#include "classlib/filedialog.h"

namespace {

// The filter as the dialog receives it: "a\0b\0\0" read back as "a|b|".
std::wstring Filter(const OPENFILENAMEW& settings) {
    std::wstring shown;
    // Each step skips one text and its terminator: for "Pocket Word\0*.psw\0\0", p moves 12
    // characters on to "*.psw", then 6 on to an empty text, which ends the loop. A null filter
    // gives an empty string.
    for (const wchar_t* p = settings.lpstrFilter; p && *p; p += wcslen(p) + 1) shown += std::wstring(p) + L"|";
    return shown;
}

// The settings are a shallow copy whose pointers still lead to the dialog's buffers, so the name
// and filter are copied into strings that the test can compare after DoModal.
struct Answered {
    OPENFILENAMEW settings{};
    std::wstring initialName, filter;
    BOOL open = FALSE;
};

// Answers every file dialog with `path` (nullptr: cancel), recording what it was shown.
class FileDialogAnswered : public testing::Test {
protected:
    // The lambda keeps the pointer, not the text, so the path must live until DoModal returns; the
    // tests pass literals.
    void Answer(const wchar_t* path) {
        AfxSetFileDialogAnswer([this, path](const OPENFILENAMEW& settings, BOOL open, CString& chosen) -> INT_PTR {
            seen.settings = settings;
            seen.initialName = settings.lpstrFile;
            seen.filter = Filter(settings);
            seen.open = open;
            // Recording comes first, so a cancelled dialog is recorded too.
            if (!path) return IDCANCEL;
            chosen = path;
            return IDOK;
        });
    }
    // The answer holds this fixture's address, and each test gets a fixture of its own, so one
    // left installed would write into a destroyed object.
    void TearDown() override { AfxSetFileDialogAnswer(nullptr); }
    Answered seen;
};

TEST_F(FileDialogAnswered, OpenShowsTheCallersSettingsAndGivesThePath) {
    Answer(L"\\My Documents\\Отчёт.rtf");
    CFileDialog dialog(TRUE, nullptr, L"старый.txt", OFN_FILEMUSTEXIST, L"Текст (*.txt)|*.txt|Rich Text|*.rtf|");
    // The filter index counts pairs from 1, so 2 selects Rich Text.
    dialog.m_ofn.nFilterIndex = 2;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.initialName, L"старый.txt");
    EXPECT_EQ(seen.filter, L"Текст (*.txt)|*.txt|Rich Text|*.rtf|");
    EXPECT_EQ(seen.settings.nFilterIndex, 2u);
    EXPECT_TRUE(seen.settings.Flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(dialog.GetPathName(), L"\\My Documents\\Отчёт.rtf");
    EXPECT_EQ(dialog.GetFileName(), L"Отчёт.rtf");
    EXPECT_EQ(dialog.GetFileExt(), L"rtf");
}

TEST_F(FileDialogAnswered, AFilterTheCallerSetsDirectlyIsShown) {
    Answer(L"\\a.psw");
    CFileDialog dialog(FALSE);
    dialog.m_ofn.lpstrFilter = L"Pocket Word\0*.psw\0\0";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(seen.filter, L"Pocket Word|*.psw|");
}

// A null defaultExt means the caller gives none; ext is written without its dot.
struct ExtensionCase {
    const char* name;
    const wchar_t* defaultExt;
    const wchar_t* answer;
    const wchar_t* path;
    const wchar_t* ext;
};
void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.name; }

class SaveDialogName : public FileDialogAnswered, public testing::WithParamInterface<ExtensionCase> {};

// Only a dot after the last backslash counts as an extension: "\My.Folder\page" with "htm" becomes
// "\My.Folder\page.htm".
TEST_P(SaveDialogName, GetsTheDefaultExtensionOnlyWhenItHasNone) {
    const ExtensionCase& c = GetParam();
    Answer(c.answer);
    CFileDialog dialog(FALSE, c.defaultExt);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), c.path);
    EXPECT_EQ(dialog.GetFileExt(), c.ext);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveDialogName, testing::Values(
    ExtensionCase{"NoExtension", L"txt", L"\\Temp\\перевод", L"\\Temp\\перевод.txt", L"txt"},
    ExtensionCase{"OwnExtension", L"txt", L"\\Temp\\перевод.RTF", L"\\Temp\\перевод.RTF", L"RTF"},
    ExtensionCase{"DotInTheFolderOnly", L"htm", L"\\My.Folder\\page", L"\\My.Folder\\page.htm", L"htm"},
    ExtensionCase{"NoDefault", nullptr, L"\\Temp\\plain", L"\\Temp\\plain", L""}),
    [](const testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

TEST_F(FileDialogAnswered, CancelGivesCancel) {
    Answer(nullptr);
    CFileDialog dialog(TRUE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// No fixture here, so no answer function is installed and the dialog takes the variable's value: a
// path, which still gets the default extension, or the word "cancel".
TEST(FileDialogFromOutside, TakesTheAnswerLeftInTheEnvironment) {
    SetEnvironmentVariableW(L"SUITE_FILE_DIALOG_ANSWER", L"\\My Documents\\письмо");
    CFileDialog chosen(FALSE, L"txt");
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetPathName(), L"\\My Documents\\письмо.txt");
    SetEnvironmentVariableW(L"SUITE_FILE_DIALOG_ANSWER", L"cancel");
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // A null value deletes the variable, so later tests in this process don't inherit the answer.
    SetEnvironmentVariableW(L"SUITE_FILE_DIALOG_ANSWER", nullptr);
}

}  // namespace
