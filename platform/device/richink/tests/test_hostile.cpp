// Hostile and damaged documents: the check every Rich Text document passes before the rich edit
// underneath reads it, the documents found to take over, crash, hang or exhaust a program that
// read them bare (tests/hostile/, one case a file), and a few hundred mutations of them.
#include "inkx_fixture.h"

#include <psapi.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "richink/pocketword.h"
#include "richink/richtext_check.h"

namespace {

using namespace inkxtest;
using namespace std::string_literals;

std::string ReadDocument(const std::string& name) {
    // Opened as binary so that line ends and control bytes reach the check exactly as stored.
    std::ifstream file(std::string("Z:") + HOSTILE_DOCUMENTS + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // A file that cannot be opened fails the test here, but the caller still goes on, with an
    // empty document.
    EXPECT_TRUE(file.good()) << name;
    return bytes.str();
}

// Gives the verdict alone; the rewritten text is thrown away.
bool Refused(const std::string& document) {
    std::string safe;
    return !richtext::MakeSafe(document, safe);
}

std::string Safe(const std::string& document) {
    std::string safe;
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The message
    // shows at most the first 200 bytes of the document.
    EXPECT_TRUE(richtext::MakeSafe(document, safe)) << document.substr(0, 200);
    return safe;
}

// ---- the check on its own ----

TEST(RichTextCheck, RefusesWhatIsDamagedOrOutOfBounds) {
    const std::string word32(32, 'a'), word33(33, 'a');
    std::string deep = "{\\rtf1 ", deeper = "{\\rtf1 {";
    // `deep` starts with one open group and gains kMaxGroupDepth - 1 more, so it reaches the limit
    // exactly; `deeper` starts with two and ends one past it. The closing braces match in both, so
    // depth is the only thing that can get `deeper` refused.
    for (int i = 1; i < richtext::kMaxGroupDepth; ++i) deep += '{', deeper += '{';
    deep += "x" + std::string(richtext::kMaxGroupDepth, '}');
    deeper += "x" + std::string(richtext::kMaxGroupDepth + 1, '}');
    // Most limits are tried from both sides, the last value accepted and the first refused, so
    // that a limit moved by one shows up here.
    const struct {
        const char* name;
        std::string document;
        bool refused;
    } cases[] = {
        {"the least document", "{\\rtf1}", false},
        {"not Rich Text", "Hello {\\rtf1 x}", true},
        {"empty", "", true},
        {"the last } missing", "{\\rtf1 Hello world", true},
        {"a \\ at the very end", "{\\rtf1 x\\", true},
        {"a control word of the longest length", "{\\rtf1 \\" + word32 + " x}", false},
        {"a control word one letter longer", "{\\rtf1 \\" + word33 + " x}", true},
        {"a number of ten digits", "{\\rtf1 \\li1000000000 x}", false},
        {"a number of eleven digits", "{\\rtf1 \\li10000000000 x}", true},
        {"a number past 32 bits", "{\\rtf1 \\li4294967296 x}", true},
        {"the deepest groups", deep, false},
        {"one group deeper", deeper, true},
        {"binary data as long as what follows", "{\\rtf1 \\bin3 abc}", false},
        {"binary data longer than what follows", "{\\rtf1 \\bin300 abc}", true},
        {"binary data of a negative length", "{\\rtf1 \\bin-3 abc}", true},
        {"more Rich Text than the control reads", "{\\rtf1 " + std::string(richink::kMaxRichTextBytes, 'x') + "}", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Refused(c.document), c.refused) << c.name;
}

TEST(RichTextCheck, WritesTheTextAndItsFormattingInAPlainForm) {
    // The expected text is compared byte for byte, including the space after a written word.
    // Documents that hold a zero byte carry the s suffix, without which the string would end at
    // that byte.
    const struct {
        const char* name;
        std::string document;
        std::string safe;
    } cases[] = {
        {"text, paragraphs and formatting",
         "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard\\qc\\f0\\fs24 Hello, "
         "{\\b world}!\\par\r\nnext\\line line\\tab end}",
         "{\\rtf1\\uc1 \\ansi \\ansicpg1251 \\deff0 {\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard \\qc \\f0 \\fs24 "
         "Hello, {\\b world}!\\par next\\line line\\tab end}"},
        {"letters of the code page and Unicode letters, each fallback read once",
         "{\\rtf1 \\'e0\\u1073?\\uc2\\u1074\\'3f\\'3f{\\uc0\\u1075}\\u1076??x}",
         "{\\rtf1\\uc1 \\'e0\\u1073?\\u1074?{\\u1075?}\\u1076?x}"},
        {"escaped specials stay text, control characters go", "{\\rtf1 a\\{b\\}c\\\\d\x01\x7f\\'00e}"s,
         "{\\rtf1\\uc1 a\\{b\\}c\\\\de}"},
        {"a table becomes its text", "{\\rtf1 \\trowd\\itap2147483647\\cellx1000\\intbl one\\cell two\\cell\\row after}",
         "{\\rtf1\\uc1 one\\tab two\\tab \\par after}"},
        {"a field becomes its result",
         "{\\rtf1 Read {\\field{\\*\\fldinst{HYPERLINK \"INSTALL\"}}{\\fldrslt{\\ul INSTALL}}} now.}",
         "{\\rtf1\\uc1 Read {{{\\ul INSTALL}}} now.}"},
        {"pictures, information, styles and ignorable groups are left out",
         "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}{\\*\\generator g;}{\\pict\\bin2 \x00\x01}a{\\b\\pict ff}b}"s,
         "{\\rtf1\\uc1 a{\\b }b}"},
        {"font names cut, their escaped ';' and other specials dropped, unknown fonts not used",
         "{\\rtf1{\\fonttbl{\\f0 " + std::string(40, 'N') + ";}{\\f1{\\*\\panose 0}A\\'3bB\\{C;}\\f2 Plain;}\\f1 x\\f7 y}",
         "{\\rtf1\\uc1 {\\fonttbl{\\f0\\fnil " + std::string(richtext::kMaxFontNameChars, 'N') +
             ";}{\\f1\\fnil ABC;}{\\f2\\fnil Plain;}}\\f1 xy}"},
        {"colours in range and used only when defined",
         "{\\rtf1{\\colortbl;\\red300\\green0\\blue-5;}\\cf1 a\\cf2 b\\highlight1 c}",
         "{\\rtf1\\uc1 {\\colortbl;\\red255\\green0\\blue0;}\\cf1 ab\\highlight1 c}"},
        {"measures and sizes kept within a page", "{\\rtf1 \\li99999\\fi-99999\\fs0\\fs99999 x}",
         "{\\rtf1\\uc1 \\li31680 \\fi-31680 \\fs2 \\fs3276 x}"},
        {"what follows the document is not read", "{\\rtf1 x}\0garbage{"s, "{\\rtf1\\uc1 x}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string safe = Safe(c.document);
        EXPECT_EQ(safe, c.safe);
        // The safe form is its own safe form.
        EXPECT_EQ(Safe(safe), safe);
    }
}

// ---- the documents found ----

struct Found {
    const char* file;
    const wchar_t* text;  // the text read; nullptr: refused as damaged; L"*": either, as long as it is safe
};

// The mutation test below starts from these files too, so a new entry changes which documents its
// rounds mutate.
const Found kFound[] = {
    {"font-name-1100.rtf", L" x"},
    {"font-name-1200-hang.rtf", L" x"},
    {"font-name-2000-hang.rtf", L"*"},
    {"control-word-1100.rtf", nullptr},
    {"nest-31-ok.rtf", L"x"},
    {"nest-32-crash.rtf", nullptr},
    {"nest-50-assert.rtf", nullptr},
    {"nested-unicode-assert.rtf", nullptr},
    {"table-row-crash.rtf", L"\r\n\r\n\r\nt"},
    {"table-cells-hang.rtf", nullptr},
    {"table-depth-30000.rtf", L"x"},
    {"table-depth-max.rtf", L"x"},
    {"mutated-hang-1.rtf", L"*"},
    {"mutated-hang-2.rtf", L"*"},
    {"mutated-crash-1.rtf", L"*"},
    {"mutated-crash-2.rtf", L"*"},
    {"truncated.rtf", nullptr},
    {"hyperlink-field.rtf", L"Please read the file INSTALL for instructions.\r\nBold words and italic words here."},
};

using HostileDocuments = InkX;

// Every document found is read or refused through the check, in both formats that read Rich Text;
// a refused one leaves the text as it was.
TEST_F(HostileDocuments, AreReadSafelyOrRefusedAsDamaged) {
    for (const Found& found : kFound) {
        const std::string document = ReadDocument(found.file);
        // Both formats are given the same bytes and must come to the same verdict and text.
        for (WPARAM format : {static_cast<WPARAM>(SF_RTF), kPocketWordFormat}) {
            SCOPED_TRACE(std::string(found.file) + (format == SF_RTF ? " as Rich Text" : " as a document"));
            std::string safe;
            bool refused = !richtext::MakeSafe(document, safe);
            // Holds for a refused document as well, since MakeSafe then leaves `safe` empty.
            EXPECT_NE(safe, document);  // the rich edit never reads it as it came
            // Set again before each read, so that text left by the previous format cannot pass for
            // a result of this one.
            SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
            DWORD error = 0;
            LRESULT read = StreamIn(format, document, &error);
            if (!found.text) {
                // The check and the control are tested apart: MakeSafe refuses, and the control
                // reports the refusal as ERROR_INVALID_DATA with nothing read.
                EXPECT_TRUE(refused);
                EXPECT_EQ(read, 0);
                EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA));
                EXPECT_EQ(Text(ink), L"before");
            } else if (std::wstring(found.text) != L"*") {
                EXPECT_FALSE(refused);
                EXPECT_EQ(error, 0u);
                EXPECT_EQ(Text(ink), found.text);
            } else if (refused) {
                // For a "*" file that is accepted, no particular text is expected; it is enough
                // that the read comes back.
                EXPECT_EQ(Text(ink), L"before");
            }
        }
    }
}

// The word processor's documents whose font names hold ';': the text is read, and the names reach
// the control without the ';' (a font name in Rich Text cannot hold one).
TEST_F(HostileDocuments, FontNamesWithSemicolonsKeepTheTextAndTheName) {
    const struct {
        const char* file;
        const wchar_t* text;
        const wchar_t* face;
    } cases[] = {
        {"font-semicolon-text-lost.pwi", L"hello", L"XY"},
        {"font-semicolon-leak.pwi", L"hello world\r\nsecond", L"AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts as an error, so the 0 expected below has to come from StreamIn.
        DWORD error = 1;
        EXPECT_GT(StreamIn(kPocketWordFormat, ReadDocument(c.file), &error), 0);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(Text(ink), c.text);
        // Format selects the first character and asks the inner text window for its face, so this
        // sees the name the rich edit took, not the one in the file.
        EXPECT_STREQ(Format(0, 1).szFaceName, c.face);
    }
}

// The "richink" class reads Rich Text through the same check.
TEST_F(HostileDocuments, TheWordProcessorsDocumentClassChecksToo) {
    // Made directly, not inside an InkX window, so it is the reading of this class that is tested.
    // The fixture has already loaded the library and run InitInkX.
    HWND document = CreateWindowExW(0, kRichInkClass, L"", WS_CHILD | ES_MULTILINE, 0, 0, 100, 100, parent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(document, nullptr);
    SendMessageW(document, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
    for (const char* file : {"nest-32-crash.rtf", "truncated.rtf", "table-depth-max.rtf"}) {
        SCOPED_TRACE(file);
        // A new Memory for each file, because it keeps the read position.
        Memory m{ReadDocument(file)};
        EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&m), 0, ReadMemory};
        SendMessageW(document, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
        wchar_t text[64] = L"";
        SendMessageW(document, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        // The text has to agree with the error reported: untouched after a refusal, the document's
        // own after a read. The next line then checks which of the files was refused.
        EXPECT_STREQ(text, stream.dwError ? L"before" : L"x");
        EXPECT_EQ(stream.dwError != 0, std::string(file) != "table-depth-max.rtf");
    }
    DestroyWindow(document);
}

// Large documents: one long paragraph, and a long binary run, are read whole.
TEST_F(HostileDocuments, LongParagraphsAndBinaryRunsAreRead) {
    // With no device and a line width of 1, this message asks a rich edit not to wrap lines, which
    // spares it breaking a paragraph of this length.
    SendMessageW(ink, EM_SETTARGETDEVICE, 0, 1);
    std::string paragraph;
    while (paragraph.size() < 100000) paragraph += "the quick brown fox jumps over the lazy dog ";
    DWORD error = 1;
    EXPECT_GT(StreamIn(SF_RTF, "{\\rtf1 " + paragraph + "}", &error), 0);
    EXPECT_EQ(error, 0u);
    // The phrase has 44 characters, so the loop stops after 2273 of them, at 100012. Comparing
    // lengths shows that nothing was cut without printing the whole text on a failure.
    EXPECT_EQ(Text(ink).size(), paragraph.size());
    // The space after the number belongs to \bin, the 100000 bytes after it are stepped over, and
    // the space before the b is text, which leaves "a b".
    EXPECT_GT(StreamIn(SF_RTF, "{\\rtf1 a\\bin100000 " + std::string(100000, 'x') + " b}", &error), 0);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(Text(ink), L"a b");
}

// ---- mutations ----

// A small deterministic generator, so that a failing mutation can be made again.
class Mutator {
public:
    // A state of 0 would stay 0 through every shift and exclusive or, so seed 0 is replaced by 1.
    explicit Mutator(uint32_t seed) : state_(seed ? seed : 1) {}
    // Gives a number from 0 to bound - 1. A bound of 0 gives 0 instead of dividing by it, though
    // the state still moves on.
    uint32_t Next(uint32_t bound) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return bound ? state_ % bound : 0;
    }
    // Makes 1 to 8 edits on its own copy of the document, each one working on the result of the
    // edit before.
    std::string Mutate(std::string document) {
        static const char* const kPieces[] = {
            "{", "}", "\\", "{\\*", "\\u", "\\u-1", "\\u65535?", "\\uc9 ", "\\itap2147483647 ", "\\bin",
            "\\bin999999 ", "\\row", "\\cell", "\\intbl", "\\trowd", "\\nestcell", "\\par", "\\'", "\\'ff", ";",
            "{\\fonttbl{\\f0 ", "{\\field{\\*\\fldinst x}{\\fldrslt ", "\\f99999 ", "\\fs-5 ", "\x00", "\xff",
            "{{{{{{{{{{{{{{{{", "}}}}}}}}", "\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa ",
            "\\li99999999999 ", "\\pict ", "\\object ", "{\\colortbl;\\red1;", "\\cf200 "};
        int edits = 1 + static_cast<int>(Next(8));
        for (int i = 0; i < edits; ++i) {
            // An earlier edit may have emptied the document; position 0 is still valid for
            // inserting, erasing and resizing.
            size_t at = document.empty() ? 0 : Next(static_cast<uint32_t>(document.size()));
            switch (Next(5)) {
            case 0: {
                const char* piece = kPieces[Next(sizeof kPieces / sizeof kPieces[0])];
                // The piece "\x00" looks empty to strlen, so its length is given as 1 and the zero
                // byte goes in.
                document.insert(at, piece, piece[0] ? strlen(piece) : 1);
                break;
            }
            // Removes 1 to 16 bytes; erase stops at the end of the document if fewer are left.
            case 1: document.erase(at, 1 + Next(16)); break;
            case 2:
                if (!document.empty()) document[at] = static_cast<char>(Next(256));
                break;
            // Copies up to 63 bytes from elsewhere in the document. The start may equal the size,
            // which gives an empty piece and not an exception.
            case 3: document.insert(at, document.substr(Next(static_cast<uint32_t>(document.size() + 1)), Next(64))); break;
            // Cuts the document off here, which often leaves groups open.
            case 4: document.resize(at); break;
            }
        }
        return document;
    }

private:
    uint32_t state_;
};

// A few hundred mutations of the documents found: each is read or refused, never read bare; its
// safe form is its own safe form; a refused one leaves the text; memory stays bounded.
TEST_F(HostileDocuments, MutationsAreReadSafelyOrRefused) {
    SendMessageW(ink, EM_SETTARGETDEVICE, 0, 1);
    std::vector<std::string> documents;
    for (const Found& found : kFound) documents.push_back(ReadDocument(found.file));
    // The fixed seed gives the same run of mutations each time the program is run, so the round
    // number in the trace is enough to find a failing one.
    Mutator mutator(20261217);
    int refused = 0, read = 0;
    for (int round = 0; round < 400; ++round) {
        // Rounds go through the files in turn, and each starts from the file as read, not from an
        // earlier mutation.
        const std::string document = mutator.Mutate(documents[round % documents.size()]);
        SCOPED_TRACE("mutation " + std::to_string(round));
        std::string safe;
        if (richtext::MakeSafe(document, safe)) {
            EXPECT_NE(safe, document);
            // Rewriting the result must change nothing, which shows that the output holds only
            // forms the check itself would write.
            EXPECT_EQ(Safe(safe), safe);
        }
        SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
        DWORD error = 0;
        StreamIn(round % 2 ? kPocketWordFormat : SF_RTF, document, &error);
        // The verdict counted here is the control's own, taken from the stream's error, not the
        // one MakeSafe gave above.
        if (error) {
            ++refused;
            EXPECT_EQ(Text(ink), L"before");
        } else {
            ++read;
            // MakeSafe empties `safe` when it refuses, so text here shows that the control did not
            // read a document the check had refused.
            EXPECT_FALSE(safe.empty());
        }
    }
    // Both kinds were met, or the mutations test nothing.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory));
    // 512u << 20 is 536870912 bytes, or 512 MiB. The peak is that of the whole process, so tests
    // run earlier in it count as well.
    EXPECT_LT(memory.PeakWorkingSetSize, 512u << 20);
}

}  // namespace
