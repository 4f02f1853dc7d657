// The main dialog: default target names, the labels, the pickers and the direction label.
#include <gtest/gtest.h>

#include "classlib/filedialog.h"
#include "docverter_fixture.h"
#include "uiauto/window_reader.h"

namespace {

using docvertertest::DialogTest;
using uiauto::Narrow;

// Paths given to the dialog and the texts its four labels must then show.
struct LabelCase {
    const wchar_t* source;
    const wchar_t* target;         // chosen before, "" for the default
    const wchar_t* targetPath;     // what the dialog keeps
    const wchar_t* sourceLabel;
    const wchar_t* targetLabel;
    const wchar_t* sourceFormat;
    const wchar_t* targetFormat;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << Narrow(c.source) << " " << Narrow(c.target); }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from DialogTest.
class FileLabels : public DialogTest, public testing::WithParamInterface<LabelCase> {};

TEST_P(FileLabels, ShowTheSourceAndTheTargetItIsSavedAs) {
    const LabelCase& c = GetParam();
    dialog.SetSourcePath(c.source);
    dialog.SetTargetPath(c.target);
    // Has to follow both setters: it fills in the default target when none was chosen, so
    // GetTargetPath is read only after it.
    dialog.UpdateFileLabels();
    EXPECT_EQ(Narrow(dialog.GetTargetPath().GetString()), Narrow(c.targetPath));
    EXPECT_EQ(Narrow(Label(IDC_SOURCE_NAME)), Narrow(c.sourceLabel));
    EXPECT_EQ(Narrow(Label(IDC_TARGET_NAME)), Narrow(c.targetLabel));
    EXPECT_EQ(Narrow(Label(IDC_SOURCE_FORMAT)), Narrow(c.sourceFormat));
    EXPECT_EQ(Narrow(Label(IDC_TARGET_FORMAT)), Narrow(c.targetFormat));
}

// Labels have room for 26 characters. A source name of 26 letters is shown whole, while one of 27
// is cut to its first 20 and "...". A target name is cut at 26 with no dots, so "Trans-" leaves
// room for 20 letters of the name. The kept path is not shortened in either case.
INSTANTIATE_TEST_SUITE_P(Paths, FileLabels, testing::Values(
    LabelCase{L"\\Temp\\a.pwi", L"", L"\\Temp\\Trans-a.rtf", L"a", L"Trans-a", L"PWI", L"RTF"},
    LabelCase{L"\\Temp\\b.PSW", L"", L"\\Temp\\Trans-b.rtf", L"b", L"Trans-b", L"PSW", L"RTF"},
    // A word-processor .doc is written back as Rich Text too: the name says what the file holds.
    LabelCase{L"\\Temp\\d.doc", L"", L"\\Temp\\Trans-d.rtf", L"d", L"Trans-d", L"DOC", L"RTF"},
    LabelCase{L"\\Temp\\c.txt", L"", L"\\Temp\\Trans-c.txt", L"c", L"Trans-c", L"TXT", L"TXT"},
    LabelCase{L"\\Temp\\readme", L"", L"\\Temp\\Trans-readme", L"readme", L"Trans-readme", L"", L""},
    LabelCase{L"\\Temp\\abcdefghijklmnopqrstuvwxyz.txt", L"", L"\\Temp\\Trans-abcdefghijklmnopqrstuvwxyz.txt",
              L"abcdefghijklmnopqrstuvwxyz", L"Trans-abcdefghijklmnopqrst", L"TXT", L"TXT"},
    LabelCase{L"\\Temp\\abcdefghijklmnopqrstuvwxyz1.rtf", L"", L"\\Temp\\Trans-abcdefghijklmnopqrstuvwxyz1.rtf",
              L"abcdefghijklmnopqrst...", L"Trans-abcdefghijklmnopqrst", L"RTF", L"RTF"},
    LabelCase{L"\\Temp\\abcdefghijklmnopqrstuvwxy.txt", L"", L"\\Temp\\Trans-abcdefghijklmnopqrstuvwxy.txt",
              L"abcdefghijklmnopqrstuvwxy", L"Trans-abcdefghijklmnopqrst", L"TXT", L"TXT"},
    LabelCase{L"\\Temp\\e.txt", L"\\My Documents\\abcdefghijklmnopqrstuvwxyz1234.rtf",
              L"\\My Documents\\abcdefghijklmnopqrstuvwxyz1234.rtf", L"e", L"abcdefghijklmnopqrstuvwxyz", L"TXT", L"RTF"},
    LabelCase{L"", L"", L"", L"Нажмите здесь для выбора файла", L"...", L"", L""}));

// The pickers, answered through the file-dialog seam; records what each was asked with.
class Pickers : public DialogTest {
protected:
    // Replaces the real file dialog with a fixed result and path, and notes the settings of each
    // request in asked. The path is captured as a bare pointer, so it must outlive the answer; the
    // string literals passed here do.
    void Answer(INT_PTR result, const wchar_t* path) {
        AfxSetFileDialogAnswer([this, result, path](const OPENFILENAMEW& settings, BOOL open, CString& chosen) {
            asked.push_back({settings.nFilterIndex, settings.Flags, open, settings.lpstrFilter});
            chosen = path;
            return result;
        });
    }
    void TearDown() override {
        // The installed answer holds a pointer to this fixture, so it has to be removed before the
        // fixture is destroyed.
        AfxSetFileDialogAnswer(nullptr);
        DialogTest::TearDown();
    }
    struct Asked {
        DWORD filterIndex, flags;
        BOOL open;
        // Only the pointer is kept, so the filter list must still exist when a test reads it after
        // the picker has returned.
        LPCWSTR filter;
    };
    std::vector<Asked> asked;
};

TEST_F(Pickers, TheOpenPickerStartsOnTheFilterOfTheSourceExactlyAsWritten) {
    Answer(IDCANCEL, L"");
    // Filter numbers start at 1, which is also the fallback. The extension is compared with its
    // case, so "a.rtf" selects 2 but "a.RTF" drops to 1, as does "a.doc", which has no filter of
    // its own.
    const std::pair<const wchar_t*, DWORD> cases[] = {
        {L"", 1}, {L"\\Temp\\a.txt", 1}, {L"\\Temp\\a.rtf", 2}, {L"\\Temp\\a.RTF", 1},
        {L"\\Temp\\a.pwi", 3}, {L"\\Temp\\a.psw", 4}, {L"\\Temp\\a.doc", 1}};
    for (auto [source, index] : cases) {
        dialog.SetSourcePath(source);
        EXPECT_FALSE(dialog.PickSourceFile());
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().filterIndex, index) << Narrow(source);
        EXPECT_TRUE(asked.back().open);
        EXPECT_EQ(asked.back().flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), DWORD(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
        // The cancelled picker hands back an empty path, which must not replace the source.
        EXPECT_EQ(dialog.GetSourcePath(), CString(source));
    }
    // The open list: four pairs, patterns led by two blanks.
    LPCWSTR filter = asked.back().filter;
    // A filter list is a run of zero-terminated strings closed by an empty one, so the walk steps
    // over each string and its terminator until it meets a zero. Four pairs of label and pattern
    // make 8 parts, and the last is the pattern of filter 4, the one chosen for .psw above.
    std::vector<std::wstring> parts;
    for (LPCWSTR p = filter; *p; p += wcslen(p) + 1) parts.push_back(p);
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts[0], L"Plain Text (*.txt)");
    EXPECT_EQ(parts[1], L"  *.txt");
    EXPECT_EQ(parts[7], L"  *.psw");
}

TEST_F(Pickers, ANewSourceDiscardsTheTargetChosenBefore) {
    dialog.SetSourcePath(L"\\Temp\\old.txt");
    dialog.SetTargetPath(L"\\My Documents\\mine.rtf");
    // Shows the hand-picked target first, so the check below proves that it was replaced and not
    // merely never set.
    dialog.UpdateFileLabels();
    Answer(IDOK, L"\\My Documents\\new.pwi");
    CDocverterDlg::OnSourceLabelClick(&dialog);
    EXPECT_EQ(dialog.GetSourcePath(), CString(L"\\My Documents\\new.pwi"));
    // The new default follows the new source in both folder and name, and the .pwi source turns
    // into an .rtf target.
    EXPECT_EQ(dialog.GetTargetPath(), CString(L"\\My Documents\\Trans-new.rtf"));
    EXPECT_EQ(Label(IDC_TARGET_NAME), L"Trans-new");
}

TEST_F(Pickers, CancellingAPickerChangesNothing) {
    dialog.SetSourcePath(L"\\Temp\\old.txt");
    dialog.UpdateFileLabels();
    Answer(IDCANCEL, L"");
    CDocverterDlg::OnSourceLabelClick(&dialog);
    CDocverterDlg::OnTargetLabelClick(&dialog);
    EXPECT_EQ(dialog.GetSourcePath(), CString(L"\\Temp\\old.txt"));
    EXPECT_EQ(dialog.GetTargetPath(), CString(L"\\Temp\\Trans-old.txt"));
    // Both pickers really opened, so the unchanged paths come from the cancel and not from clicks
    // that did nothing.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(Pickers, TheSavePickerOffersTheTargetAndAsksBeforeReplacingAFile) {
    const std::pair<const wchar_t*, DWORD> cases[] = {
        {L"\\Temp\\Trans-a.txt", 1}, {L"\\Temp\\Trans-a.rtf", 2}, {L"\\Temp\\Trans-a.pwi", 3}, {L"\\Temp\\Trans-a.RTF", 1}};
    for (auto [target, index] : cases) {
        dialog.SetSourcePath(L"\\Temp\\a.txt");
        // Set again in each round, because the accepted answer of the round before left chosen.rtf
        // as the target.
        dialog.SetTargetPath(target);
        Answer(IDOK, L"\\My Documents\\chosen.rtf");
        CDocverterDlg::OnTargetLabelClick(&dialog);
        ASSERT_FALSE(asked.empty());
        // The save picker matches case as the open one does: "Trans-a.RTF" falls back to filter 1.
        EXPECT_EQ(asked.back().filterIndex, index) << Narrow(target);
        EXPECT_FALSE(asked.back().open);
        EXPECT_TRUE(asked.back().flags & OFN_OVERWRITEPROMPT);
    }
    EXPECT_EQ(dialog.GetTargetPath(), CString(L"\\My Documents\\chosen.rtf"));
    EXPECT_EQ(Label(IDC_TARGET_NAME), L"chosen");
    EXPECT_EQ(Label(IDC_TARGET_FORMAT), L"RTF");
}

using DirectionLabel = DialogTest;

TEST_F(DirectionLabel, NamesTheCurrentDirectionAndNothingForOneNotInstalled) {
    ASSERT_EQ(dialog.m_engine.GetDirCount(), 2);
    EXPECT_EQ(Label(IDC_DIRECTION), std::wstring(dialog.m_engine.GetDirNameString(0).GetString()));
    dialog.m_engine.SetCurrentDirection(1);
    // Changing the direction in the engine does not redraw the label; the dialog has to be told.
    dialog.UpdateDirectionLabel();
    EXPECT_EQ(Label(IDC_DIRECTION), std::wstring(dialog.m_engine.GetDirNameString(1).GetString()));
    // Without this, the comparisons above would also hold if the engine returned empty names.
    EXPECT_FALSE(Label(IDC_DIRECTION).empty());
    // Not the template's placeholder: an index outside the installed ones shows no name.
    dialog.m_engine.SetCurrentDirection(99);
    dialog.UpdateDirectionLabel();
    EXPECT_EQ(Label(IDC_DIRECTION), L"");
}

TEST_F(DirectionLabel, IsEmptyWhenTheGatewayHasNoDirection) {
    // The order matters: directions removed while the gateway stays loaded would still be known to
    // it, so it is unloaded and loaded again before the label is refreshed.
    device.RemoveDirections();
    dialog.m_engine.Unload();  // the gateway reads its directions when it is loaded
    dialog.m_engine.Reload();
    dialog.UpdateDirectionLabel();
    EXPECT_EQ(Label(IDC_DIRECTION), L"");
}

TEST_F(DialogTest, ShowsItsFixedTextsAndButtons) {
    EXPECT_EQ(uiauto::WindowText(dialog.m_hWnd), L"VERDO Mobile");
    EXPECT_EQ(Label(IDC_TITLE), L"VERDO Mobile: Перевод файла");
    EXPECT_EQ(Label(IDC_TRANSLATE), L"Перевести");
    EXPECT_EQ(Label(IDC_EXIT), L"Выход");
    EXPECT_EQ(Label(IDC_DIRECTION_CAPTION), L"Направление перевода");
    EXPECT_NE(dialog.m_btnTranslate.GetIcon(), nullptr);
    EXPECT_NE(dialog.m_btnExit.GetIcon(), nullptr);
    EXPECT_FALSE(dialog.m_btnTranslate.IsFlat());
}

// Controls overlap in the layout; whatever overlaps the title or the icon from below must clip
// itself, or it paints over their lower edge.
TEST_F(DialogTest, NothingBelowTheTitleOrTheIconPaintsOverThem) {
    for (int id : {IDC_TITLE, IDC_DIALOG_ICON}) {
        HWND upper = GetDlgItem(dialog.m_hWnd, id);
        RECT upperRect;
        GetWindowRect(upper, &upperRect);
        int overlapping = 0;
        // GW_HWNDNEXT walks down the Z order, so the loop meets just the sibling controls that lie
        // beneath the upper one.
        for (HWND below = GetWindow(upper, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
            RECT belowRect, common;
            GetWindowRect(below, &belowRect);
            // Both rectangles are in screen coordinates and can be compared directly;
            // IntersectRect returns zero when they share no area.
            if (!IntersectRect(&common, &upperRect, &belowRect)) continue;
            ++overlapping;
            // With WS_CLIPSIBLINGS a control leaves out the area covered by siblings above it when
            // it paints.
            EXPECT_TRUE(GetWindowLongW(below, GWL_STYLE) & WS_CLIPSIBLINGS)
                << "control " << GetDlgCtrlID(below) << " paints over control " << id;
        }
        // If the layout changed so that nothing overlapped, the loop would check nothing and still
        // pass; this count makes that visible.
        EXPECT_GT(overlapping, 0) << "the separator line overlaps control " << id;
    }
}

}  // namespace
