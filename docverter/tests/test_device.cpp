// docverter.exe in the device, driven as a user drives it: started with a document on its
// command line, "Перевести" pressed, its message read; the real gateway and English-Russian engine.
#include <gtest/gtest.h>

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

constexpr UINT kErrorBox = 0x40010, kDoneBox = 0x40040;

class Docverter : public testing::Test {
protected:
    void SetUp() override {
        saved = engine.ReadSetting(L"pverdo", L"direction");
        int english = docverterdrive::FindDirection(engine, L"ER");
        ASSERT_GE(english, 0);
        engine.SetCurrentDirection(english);
    }
    void TearDown() override { engine.WriteSetting(L"pverdo", L"direction", saved); }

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
    CString source = scratch.Write(L"My letter.txt", kEnglish);
    Outcome outcome = docverterdrive::TranslateDocument(source.GetString());
    ASSERT_TRUE(outcome.dialogShown);
    EXPECT_EQ(Narrow(outcome.text), "Файл успешно переведён!");
    EXPECT_EQ(outcome.type, kDoneBox);
    // Under its box the dialog takes no second "Перевести".
    EXPECT_TRUE(outcome.boxOwnedByDialog);
    EXPECT_EQ(outcome.exitCode, 0u);

    std::string bytes = ReadBytes(scratch.Path(L"Trans-My letter.txt"));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(HasCyrillic(text)) << Narrow(text);
    EXPECT_EQ(text.find(L"house"), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"\r\n"), std::wstring::npos);
    EXPECT_EQ(ReadBytes(source), kEnglish);
}

TEST_F(Docverter, WritesRichTextAndPocketWordDocumentsBackAsRussianRichText) {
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
        EXPECT_EQ(ReadBytes(written).rfind("{\\rtf", 0), 0u);
        std::wstring text = RichTextOf(written);
        EXPECT_TRUE(HasCyrillic(text)) << Narrow(text);
        EXPECT_EQ(text.find(L"house"), std::wstring::npos) << Narrow(text);
    }
}

TEST_F(Docverter, ReportsWhatWentWrong) {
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
        EXPECT_EQ(outcome.boxOwnedByDialog, c.dialogShown);
        EXPECT_EQ(Narrow(outcome.text), c.text);
        EXPECT_EQ(outcome.type, c.type);
        EXPECT_EQ(outcome.exitCode, 0u);
    }
}

// A translation that shows no message in its time is reported as a time-out, and docverter is
// ended rather than left running.
TEST_F(Docverter, ATranslationPastItsTimeIsReportedAndEnded) {
    CString source = scratch.Write(L"slow.txt", kEnglish);
    Outcome outcome = docverterdrive::TranslateDocument(source.GetString(), 1);
    EXPECT_TRUE(outcome.dialogShown);
    EXPECT_FALSE(outcome.boxShown);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_NE(outcome.exitCode, static_cast<DWORD>(STILL_ACTIVE));
}

}  // namespace
