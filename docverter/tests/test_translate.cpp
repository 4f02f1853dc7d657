// "Перевести" in the test process: every box of the command reached through its cause, and the
// translated files it writes, with the installed gateway and engines.
#include <gtest/gtest.h>

#include <functional>

#include "RichInkCtrl.h"
#include "common/paths.h"
#include "docverter_fixture.h"
#include "richink/pocketword.h"
#include "testsupport/modal_responder.h"

namespace {

using docvertertest::DialogTest;
using docvertertest::ReadBytes;
using uiauto::Narrow;

// Box types are compared whole, so a change of any flag in the command's message box fails the
// tests.
constexpr UINT kErrorBox = 0x40010, kDoneBox = 0x40040;
const wchar_t kWaitCaption[] = L"Перевод";

// What Run saw of the message box. The strings stay empty and the type 0 when no box appeared.
struct Box {
    std::wstring caption, text;
    UINT type;
};

// Run drives one whole command, from setting the paths to closing its message box, and returns
// what the box showed; ExpectBox then compares text, caption and type.
class Translate : public DialogTest {
protected:
    // Runs the command with the given paths and answers its message box; the wait window, when
    // the responder sees it, is left to close by itself.
    Box Run(const CString& source, const CString& target, bool waits) {
        dialog.SetSourcePath(source);
        dialog.SetTargetPath(target);
        testsupport::ModalResponder responder;
        Box box{};
        // Declared before it is assigned because the lambda hands itself to the responder again.
        // It captures by reference, so this variable, the box and the responder must all outlive
        // OnTranslate, as they do here.
        std::function<void(const uiauto::DialogSnapshot&)> answer;
        answer = [&](const uiauto::DialogSnapshot& snap) {
            if (!snap.isMessageBox) {
                // Registers the same handler again, so that the dialog following the wait window
                // is answered too.
                responder.Then(answer);  // still waiting for the box
                return;
            }
            // The type must be read before OK is pressed, because the property goes away with the
            // window.
            box.type = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(snap.hwnd, kMessageBoxTypeProperty)));
            uiauto::PressButton(snap.hwnd, IDOK);
        };
        // The handler has to be in place before the command starts: the message box is modal and
        // holds OnTranslate until somebody answers it.
        responder.Then(answer);
        dialog.OnTranslate();
        // The box is what counts; the wait window of a quick translation may be gone before the
        // responder looks (the wait window itself is tested with notelift).
        bool sawWait = false;
        const uiauto::DialogSnapshot* shown = nullptr;
        std::vector<uiauto::DialogSnapshot> seen = responder.Seen();
        // If several message boxes were seen, the last one is kept. The pointer refers into the
        // local vector, so caption and text are copied into the result before returning.
        for (const auto& snap : seen) {
            if (snap.isMessageBox) shown = &snap;
            else if (snap.caption == kWaitCaption) sawWait = true;
        }
        // With waits set, a wait window is allowed but not demanded; without it, seeing one is a
        // failure.
        EXPECT_TRUE(waits || !sawWait) << "a wait window for a command that should fail first";
        EXPECT_NE(shown, nullptr) << "no message box";
        // EXPECT_NE does not end the function, so this return keeps the null pointer from being
        // used.
        if (!shown) return box;
        box.caption = shown->caption;
        box.text = shown->text;
        return box;
    }
    void ExpectBox(const Box& box, const wchar_t* text, UINT type) {
        EXPECT_EQ(Narrow(box.text), Narrow(text));
        EXPECT_EQ(box.caption, L"VERDO Mobile");
        EXPECT_EQ(box.type, type);
    }
};

// Both paths are empty, which fixes the order of the checks: the missing source is reported ahead
// of the missing target.
TEST_F(Translate, NoSourceAsksForOneBeforeAnythingElse) {
    ExpectBox(Run(L"", L"", false), L"Пожалуйста, укажите файл для перевода.", kErrorBox);
}

// Cases marked false must fail before the wait window opens, which covers bad extensions and a
// target equal to its source; the others fail during the work itself. The .xls source does exist,
// so its extension alone causes the refusal. The UTF-32 bytes begin with FF FE just as UTF-16
// does, so the reader must look beyond the first two bytes to reject them; their explicit length
// of 8 keeps the embedded zeros.
TEST_F(Translate, EachFailureIsReportedByItsOwnBox) {
    CString text = scratch.Write(L"in.txt", "Hello");
    struct Case {
        const char* cause;
        CString source, target;
        bool waits;
        const wchar_t* box;
    } cases[] = {
        {"unsupported target", text, scratch.Path(L"out.htm"), false, L"Неверный формат файла. "},
        {"unsupported source", scratch.Write(L"in.xls", "x"), scratch.Path(L"out.txt"), false, L"Неверный формат файла. "},
        {"missing text source", scratch.Path(L"missing.txt"), scratch.Path(L"out.txt"), true, L"Ошибка при открытии файла."},
        {"missing rich text source", scratch.Path(L"missing.rtf"), scratch.Path(L"out.rtf"), true, L"Ошибка при получении текста."},
        {"damaged document", scratch.Write(L"bad.pwi", "{\\pwi not a document"), scratch.Path(L"out.rtf"), true,
         L"Ошибка при получении текста."},
        {"text target in no folder", text, scratch.Path(L"none\\out.txt"), true, L"Ошибка при записи файла."},
        {"rich text target in no folder", text, scratch.Path(L"none\\out.rtf"), true, L"Ошибка при записи файла."},
        {"UTF-32 text", scratch.Write(L"in32.txt", std::string("\xFF\xFE\0\0A\0\0\0", 8)), scratch.Path(L"out.txt"), true,
         L"Ошибка при открытии файла."},
        {"target is the source", text, text, false, L"Файл перевода не может заменить исходный файл. Выберите другое имя."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        ExpectBox(Run(c.source, c.target, c.waits), c.box, kErrorBox);
    }
    // The same source served several failing runs, including the one that named it as its own
    // target, and must come through unchanged.
    EXPECT_EQ(ReadBytes(text), "Hello");
}

// Paths longer than MAX_PATH are compared whole: the same file under another case is refused as
// the target, another file is not.
TEST_F(Translate, LongPathsAreComparedWhole) {
    // The two folder names alone take 150 + 1 + 150 = 301 characters, already beyond the 260 of
    // MAX_PATH.
    const CString folder = scratch.Path((std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b')).c_str());
    const CString source = folder + L"\\in.txt";
    CString sameInCapitals = source;
    sameInCapitals.MakeUpper();
    ExpectBox(Run(source, sameInCapitals, false), L"Файл перевода не может заменить исходный файл. Выберите другое имя.",
              kErrorBox);
    // Source and target now differ only after more than 260 shared characters. A comparison cut
    // off at MAX_PATH would call them equal and show the refusal; the open error shows that the
    // command got past that check.
    ExpectBox(Run(source, folder + L"\\out.txt", true), L"Ошибка при открытии файла.", kErrorBox);
}

// Two failures, one from the text and one from a direction number set straight on the engine, aim
// at the same target, so the single check at the end covers both.
TEST_F(Translate, AGatewayFailureWritesNoFile) {
    CString target = scratch.Path(L"out.txt");
    ExpectBox(Run(scratch.Write(L"in.txt", "fail here"), target, true), L"Ошибка при переводе.", kErrorBox);
    dialog.m_engine.SetCurrentDirection(99);
    ExpectBox(Run(scratch.Write(L"in.txt", "Hello"), target, true), L"Ошибка при переводе.", kErrorBox);
    EXPECT_EQ(GetFileAttributesW(target), INVALID_FILE_ATTRIBUTES);
}

// Reinterprets the bytes as UTF-16 in the machine's own order, with two bytes to a character and
// an odd last byte dropped. Callers strip the byte-order mark first.
std::wstring Utf16(const std::string& bytes) {
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

// Source and translation are string objects and not plain pointers, so that the cases with
// embedded NULs keep their full length.
struct TextCase {
    const char* name;
    std::string source;        // the bytes of the source file
    std::wstring translation;  // what the target holds after its byte-order mark
};

// Translate already derives from the test class, so only the parameter interface is added here;
// TestWithParam would bring in a second testing::Test base.
class TextFiles : public Translate, public testing::WithParamInterface<TextCase> {};

// The capital .TXT in the source name also checks that the command recognises the extension in any
// case.
TEST_P(TextFiles, BecomeUtf16TranslationsWithTheirLineBreaks) {
    CString source = scratch.Write(L"Letter.TXT", GetParam().source);
    CString target = scratch.Path(L"Trans-Letter.txt");
    ExpectBox(Run(source, target, true), L"Файл успешно переведён!", kDoneBox);
    std::string bytes = ReadBytes(target);
    // Must stop the test when it fails, since substr(2) throws on fewer than two bytes. The empty
    // source passes with exactly two, the mark alone.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Narrow(Utf16(bytes.substr(2))), Narrow(GetParam().translation));
}

// The expected texts show each line translated separately as <line>. "The house\r\nis big\n"
// becomes two lines, and its final line feed adds no third. Without a mark the bytes C4 EE EC are
// read in the code page as "Дом". The FF FE literals are split from the text after them because a
// hex escape would otherwise swallow a following A or a. The last argument names the tests, so
// case names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Encodings, TextFiles, testing::Values(
    TextCase{"CodePage", "The house\r\nis big\n", L"<The house>\r\n<is big>"},
    TextCase{"CodePageCyrillic", "\xC4\xEE\xEC", L"<Дом>"},
    TextCase{"Utf8", "\xEF\xBB\xBF\xD0\x94\xD0\xBE\xD0\xBC", L"<Дом>"},
    TextCase{"Utf16", std::string("\xFF\xFE" "A\0\r\0\n\0B\0", 10), L"<A>\r\n<B>"},
    TextCase{"Empty", "", L""},
    // A NUL inside a line: the rest of the line is translated, the NUL kept where it was.
    TextCase{"NulInALine", std::string("ab\0cd\r\nef", 9), std::wstring(L"<ab>\0<cd>\r\n<ef>", 15)},
    TextCase{"NulInAUtf16Line", std::string("\xFF\xFE" "a\0\0\0b\0", 8), std::wstring(L"<a>\0<b>", 7)}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Both kinds of source must end as Rich Text. Reading the target back through a fresh control
// proves that it holds the translated sentence as text, not merely an RTF header.
TEST_F(Translate, RichTextAndPocketWordDocumentsAreWrittenBackAsRichText) {
    pocketword::Document document;
    document.fonts = {L"Tahoma"};
    document.paragraphs = {{{{L"The house is big.", 0, 0}}}};
    std::vector<unsigned char> pwi = pocketword::Write(document);
    const std::pair<CString, CString> cases[] = {
        {scratch.Write(L"story.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 The house is big.}"), scratch.Path(L"Trans-story.rtf")},
        {scratch.Write(L"note.pwi", std::string(pwi.begin(), pwi.end())), scratch.Path(L"Trans-note.rtf")},
    };
    for (const auto& [source, target] : cases) {
        SCOPED_TRACE(Narrow(source.GetString()));
        scratch.Write(GetFileNameFromPath(target), std::string(50000, 'x'));  // an older, longer file
        ExpectBox(Run(source, target, true), L"Файл успешно переведён!", kDoneBox);
        std::string bytes = ReadBytes(target);
        EXPECT_EQ(bytes.rfind("{\\rtf", 0), 0u);
        EXPECT_EQ(bytes.find("xxxx"), std::string::npos);
        CRichInkCtrl reader;
        ASSERT_TRUE(reader.StreamIn(kStreamRichText, target));
        CString text;
        reader.GetText(text);
        EXPECT_EQ(Narrow(text.GetString()), "<The house is big.>");
    }
}

// A 4.20 handheld has no Rich Text writer in its control: every target receives UTF-16 text.
class OlderDevice : public Translate {
protected:
    // The version is saved before it is replaced, because TearDown has only savedVersion to
    // restore from.
    void SetUp() override {
        Translate::SetUp();
        wchar_t value[32] = L"";
        DWORD size = sizeof value;
        RegGetValueW(HKEY_LOCAL_MACHINE, kProfileKey, L"Version", RRF_RT_REG_SZ, nullptr, value, &size);
        savedVersion = value;
        SetVersion(L"4.20");
    }
    void TearDown() override {
        // The registry value outlives the test, so it must be put back or later tests would run as
        // the older device too.
        SetVersion(savedVersion.c_str());
        Translate::TearDown();
    }
    // REG_SZ data is sized in bytes and includes the terminating zero: "4.20" takes (4 + 1) * 2 =
    // 10 bytes.
    static void SetVersion(const wchar_t* version) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProfileKey, L"Version", REG_SZ, version,
                        static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
    }
    static constexpr const wchar_t* kProfileKey = L"Software\\SuiteDevice\\Profile";
    std::wstring savedVersion;
};

// The .rtf source is still read as Rich Text, since its markup is absent from the result; only the
// writing changes, to marked UTF-16 under the unchanged .rtf name.
TEST_F(OlderDevice, WritesUtf16TextEvenUnderARichTextName) {
    CString source = scratch.Write(L"story.rtf", "{\\rtf1\\ansi The house}"), target = scratch.Path(L"Trans-story.rtf");
    ExpectBox(Run(source, target, true), L"Файл успешно переведён!", kDoneBox);
    std::string bytes = ReadBytes(target);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Narrow(Utf16(bytes.substr(2))), "<The house>");
}

}  // namespace
