// docverter.exe in the device, driven as a user drives it: started with a document on its
// command line, "Перевести" pressed, its message read; the real gateway and English-Russian engine.
#include <gtest/gtest.h>

#include <iostream>

#include "DocverterDlg.h"
#include "RichInkCtrl.h"
#include "docverter_fixture.h"
#include "drive.h"
#include "richink/pocketword.h"

namespace {

using docvertertest::HasCyrillic;
using docvertertest::ReadBytes;
using docverterdrive::Outcome;
using uiauto::Narrow;

// 0x40000 is MB_TOPMOST; 0x10 adds MB_ICONHAND and 0x40 adds MB_ICONASTERISK, the same sums that
// OnTranslate passes to its message boxes.
constexpr UINT kErrorBox = 0x40010, kDoneBox = 0x40040;

// The tests start docverter.exe as a separate process, so the direction is made current here
// before that start, and the stored value is put back afterwards.
class Docverter : public testing::Test {
protected:
    void SetUp() override {
        // Read ahead of the ASSERT below: TearDown runs even when SetUp fails, and would otherwise
        // write an empty value over the stored direction.
        saved = engine.ReadSetting(L"pverdo", L"direction");
        int english = docverterdrive::FindDirection(engine, L"ER");
        ASSERT_GE(english, 0);
        engine.SetCurrentDirection(english);
    }
    void TearDown() override { engine.WriteSetting(L"pverdo", L"direction", saved); }

    // Reads a result back through the same control class, this time in the test process. A file
    // that fails to load gives an empty string, which then fails the caller's HasCyrillic check,
    // so a broken file cannot pass as a translation.
    static std::wstring RichTextOf(const CString& path) {
        CRichInkCtrl reader;
        CString text;
        if (reader.StreamIn(kStreamRichText, path)) reader.GetText(text);
        return text.GetString();
    }

    CEngineClient engine;
    CString saved;
    docvertertest::ScratchFolder scratch;
};

const char kEnglish[] = "The house is big.\r\nThe book is on the table.\r\n";

TEST_F(Docverter, TranslatesAPlainTextFileIntoUtf16Russian) {
    // The blank in the name also checks that the path reaches the program as one argument.
    CString source = scratch.Write(L"My letter.txt", kEnglish);
    Outcome outcome = docverterdrive::TranslateDocument(source.GetString());
    ASSERT_TRUE(outcome.dialogShown);
    EXPECT_EQ(Narrow(outcome.text), "Файл успешно переведён!");
    EXPECT_EQ(outcome.type, kDoneBox);
    // Under its box the dialog takes no second "Перевести".
    EXPECT_TRUE(outcome.boxOwnedByDialog);
    EXPECT_EQ(outcome.exitCode, 0u);

    std::string bytes = ReadBytes(scratch.Path(L"Trans-My letter.txt"));
    // Four bytes are the byte-order mark and at least one UTF-16 unit, so the subtraction of 2
    // below cannot wrap around.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(HasCyrillic(text)) << Narrow(text);
    EXPECT_EQ(text.find(L"house"), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"\r\n"), std::wstring::npos);
    // The source has to come through byte for byte; only the target may be written.
    EXPECT_EQ(ReadBytes(source), kEnglish);
}

TEST_F(Docverter, WritesRichTextAndPocketWordDocumentsBackAsRussianRichText) {
    // One bold and one plain paragraph, built in memory and written as a Pocket Word file. Both
    // this note.pwi and the hand-written story.rtf must come out with an .rtf target, since
    // OnTranslate writes Rich Text for every target that is not .txt on system version 5 or later.
    pocketword::Document document;
    document.fonts = {L"Tahoma"};
    document.paragraphs = {{{{L"The house is big.", 0, pocketword::kBold}}}, {{{L"The book is on the table.", 0, 0}}}};
    std::vector<unsigned char> pwi = pocketword::Write(document);
    const std::pair<CString, const wchar_t*> cases[] = {
        {scratch.Write(L"story.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 The house is big.\\par The book is on the table.}"),
         L"Trans-story.rtf"},
        {scratch.Write(L"note.pwi", std::string(pwi.begin(), pwi.end())), L"Trans-note.rtf"},
    };
    for (const auto& [source, target] : cases) {
        SCOPED_TRACE(Narrow(source.GetString()));
        Outcome outcome = docverterdrive::TranslateDocument(source.GetString());
        EXPECT_EQ(Narrow(outcome.text), "Файл успешно переведён!");
        EXPECT_EQ(outcome.type, kDoneBox);
        CString written = scratch.Path(target);
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix without scanning the file.
        EXPECT_EQ(ReadBytes(written).rfind("{\\rtf", 0), 0u);
        std::wstring text = RichTextOf(written);
        EXPECT_TRUE(HasCyrillic(text)) << Narrow(text);
        EXPECT_EQ(text.find(L"house"), std::wstring::npos) << Narrow(text);
    }
}

TEST_F(Docverter, ReportsWhatWentWrong) {
    // The first two files are refused before the dialog appears, with an exclamation box. The
    // others get as far as OnTranslate, where plain text fails with the open message and the
    // control's formats with the read message. deep.rtf has 41 opening and 41 closing braces, so
    // its depth alone is at fault. wide.txt starts with the same two bytes as UTF-16, and its
    // length of 12 is given because the literal contains zero bytes.
    struct Case {
        const char* cause;
        CString document;
        bool dialogShown;
        const char* text;
        UINT type;
    } cases[] = {
        {"unsupported type", scratch.Write(L"page.htm", "<p>x</p>"), false, "Этот формат файлов не поддерживается!",
         MB_OK | MB_ICONEXCLAMATION},
        {"no extension", scratch.Write(L"readme", "x"), false, "Этот формат файлов не поддерживается!", MB_OK | MB_ICONEXCLAMATION},
        {"missing text file", scratch.Path(L"missing.TXT"), true, "Ошибка при открытии файла.", kErrorBox},
        {"damaged document", scratch.Write(L"bad.psw", "{\\pwi damaged"), true, "Ошибка при получении текста.", kErrorBox},
        {"Rich Text without its last }", scratch.Write(L"cut.rtf", "{\\rtf1 Hello world"), true,
         "Ошибка при получении текста.", kErrorBox},
        {"Rich Text nested too deep", scratch.Write(L"deep.rtf", "{\\rtf1 " + std::string(40, '{') + "x" + std::string(41, '}')),
         true, "Ошибка при получении текста.", kErrorBox},
        {"UTF-32 text", scratch.Write(L"wide.txt", std::string("\xFF\xFE\0\0H\0\0\0i\0\0\0", 12)), true,
         "Ошибка при открытии файла.", kErrorBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        Outcome outcome = docverterdrive::TranslateDocument(c.document.GetString());
        EXPECT_EQ(outcome.dialogShown, c.dialogShown);
        // A box shown without the dialog has no dialog to own it, so both flags share one expected
        // value.
        EXPECT_EQ(outcome.boxOwnedByDialog, c.dialogShown);
        EXPECT_EQ(Narrow(outcome.text), c.text);
        EXPECT_EQ(outcome.type, c.type);
        // A refused or failed document still ends the program with code 0; the message box is what
        // tells the user.
        EXPECT_EQ(outcome.exitCode, 0u);
    }
}

// A translation that shows no message in its time is reported as a time-out, and docverter is
// ended rather than left running.
TEST_F(Docverter, ATranslationPastItsTimeIsReportedAndEnded) {
    CString source = scratch.Write(L"slow.txt", kEnglish);
    // The second argument cuts the allowed time to 1, too short for the message to appear.
    Outcome outcome = docverterdrive::TranslateDocument(source.GetString(), 1);
    EXPECT_TRUE(outcome.dialogShown);
    EXPECT_FALSE(outcome.boxShown);
    EXPECT_TRUE(outcome.timedOut);
    // STILL_ACTIVE is what Windows reports as the exit code of a running process, so any other
    // value shows that it has ended.
    EXPECT_NE(outcome.exitCode, static_cast<DWORD>(STILL_ACTIVE));
}

// About 20 MB of English lines, no two alike, so no cache of the engine's makes it short (the
// engine takes seconds over 5 MB of them).
std::string LargeEnglishDocument() {
    const char* subjects[] = {"The old man", "My sister", "The teacher", "A small dog", "Our neighbour", "The driver"};
    const char* verbs[] = {"reads", "sees", "buys", "finds", "wants", "carries", "opens"};
    const char* objects[] = {"a letter", "the red book", "a new house", "the green door", "an apple", "the big table"};
    const char* places[] = {"in the garden", "at home", "in the city", "near the river", "after work"};
    std::string text;
    for (unsigned line = 0; text.size() < 20u * 1024 * 1024; ++line) {
        text += subjects[line % 6];
        text += ' ';
        text += verbs[line / 6 % 7];
        text += ' ';
        text += objects[line / 42 % 6];
        text += ' ';
        text += places[line / 252 % 5];
        text += " on day " + std::to_string(line) + ".\r\n";
    }
    return text;
}

// A large document keeps its wait window answering the user the whole time, and closing the
// wait window ends the translation within the gateway's bound instead of after the document.
TEST_F(Docverter, ALargeDocumentsTranslationCanBeCancelledFromItsWaitWindow) {
    CString source = scratch.Write(L"large.txt", LargeEnglishDocument());
    // Started directly instead of through TranslateDocument, because the test has to act between
    // the press of the button and the final message.
    uiauto::DeviceProcess process(docverterdrive::DocverterPath(), L"\"" + std::wstring(source.GetString()) + L"\"");
    HWND dialog = uiauto::WaitForWindow({process.Id(), L"#32770", L"VERDO Mobile", IDC_TRANSLATE}, 30000);
    ASSERT_NE(dialog, nullptr);
    uiauto::Click(dialog, IDC_TRANSLATE);
    HWND wait = uiauto::WaitForWindow({process.Id(), L"#32770", L"Перевод"}, 60000);
    ASSERT_NE(wait, nullptr);

    // While the document is read and translated the wait window answers at once.
    for (int i = 0; i < 10; ++i) {
        DWORD_PTR answer = 0;
        DWORD asked = GetTickCount();
        // The call returns zero if the window hangs or takes longer than two seconds. Ten rounds
        // with half a second between them spread the check over at least five seconds of work.
        EXPECT_TRUE(SendMessageTimeoutW(wait, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
        EXPECT_LT(GetTickCount() - asked, 2000u);
        Sleep(500);
    }
    // A wait of 0 only looks whether the message is already there. If it is, there is nothing left
    // to cancel and the rest would prove nothing.
    ASSERT_EQ(docverterdrive::WaitForBox(process, 0), nullptr) << "the document was done before it could be cancelled";

    DWORD cancelled = GetTickCount();
    // Posted, not sent, so the test does not block inside the wait window's handling and the time
    // measured runs up to the message box.
    PostMessageW(wait, WM_SYSCOMMAND, SC_CLOSE, 0);  // the caption's close box
    HWND box = docverterdrive::WaitForBox(process, 60000);
    ASSERT_NE(box, nullptr) << "no message after the cancel";
    double seconds = (GetTickCount() - cancelled) / 1000.0;
    uiauto::DialogSnapshot snap = uiauto::ReadDialog(box);
    std::cout << "cancel answered in " << seconds << " s with \"" << Narrow(snap.text) << "\"\n";
    // OnTranslate closes the wait window before it shows any result, so it must be gone once the
    // box is up.
    EXPECT_FALSE(IsWindow(wait));
    // The translation stopped where it was: its last lines were never translated. (What was
    // translated before the cancel is written and reported as done, as for any translation.)
    std::string document = LargeEnglishDocument();
    // The generator gives the same text on each call, so the last day number can be taken from a
    // fresh copy. Starting at size - 3 skips the closing ".\r\n"; a last line ending in "day
    // 57.\r\n" yields "57.\r\n" here and "57" after the cut at the dot. Digits should survive
    // translation, so their absence from the target shows that the last line was not reached.
    std::string lastNumber = document.substr(document.rfind("day ", document.size() - 3) + 4);
    lastNumber.resize(lastNumber.find('.'));
    std::string written = ReadBytes(scratch.Path(L"Trans-large.txt"));
    std::wstring translation(reinterpret_cast<const wchar_t*>(written.data()), written.size() / 2);
    EXPECT_EQ(translation.find(std::wstring(lastNumber.begin(), lastNumber.end())), std::wstring::npos)
        << "the whole document was translated; " << written.size() << " bytes written";
    uiauto::PressButton(box, IDOK);
    // The dialog is disabled while its box is open, so the click on the exit button has to wait
    // until the box is gone, for five seconds at most.
    for (DWORD waited = 0; IsWindow(box) && waited < 5000; waited += 50) Sleep(50);
    uiauto::Click(dialog, IDC_EXIT);
    EXPECT_EQ(process.WaitForExit(15000), 0u);
}

}  // namespace
