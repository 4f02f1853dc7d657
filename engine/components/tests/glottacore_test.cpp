// glottacore.dll as the gateway uses it: texts through the 8-bit path and back.
#include "component_test.h"

#include <set>

using namespace componenttest;
using engine::TLANG_ENGLISH;
using engine::TLANG_FRENCH;
using engine::TLANG_GERMAN;
using engine::TLANG_RUSSIAN;

namespace {

const std::wstring kRussianLetters = L"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
// This list includes ü and Ü, which German shares; the test for shared bytes depends on that.
const std::wstring kFrenchLetters = L"àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ";
const std::wstring kGermanLetters = L"äöüßÄÖÜ";

class GlottacoreTest : public ::testing::Test {
protected:
    // Checks every function pointer first, so a missing export stops the test here instead of
    // crashing in a call.
    void SetUp() override {
        ASSERT_TRUE(g.library.Loaded());
        ASSERT_TRUE(g.wideToByte && g.byteToEngine && g.engineToByte && g.engineToByteZ && g.byteToWide && g.byteToWideZ);
    }
    // The gateway's way in and out: UTF-16 -> 8-bit -> engine code, and back.
    std::string ToEngine(unsigned language, const std::wstring& text) {
        // The output buffer is sized from the UTF-16 text but filled by the byte count. The two
        // agree because ToBytes gives one byte per UTF-16 unit, a question mark included.
        std::string bytes = g.ToBytes(text), engine(text.size(), '\0');
        g.byteToEngine(language, bytes.data(), engine.data(), int(bytes.size()));
        return engine;
    }
    // Takes the string by value, since the conversion overwrites it.
    std::wstring FromEngine(unsigned language, std::string engine) {
        g.engineToByte(language, engine.data(), engine.data(), int(engine.size()));  // in place, as the gateway does
        return g.FromBytes(language, engine);
    }
    Glottacore g;
};

struct RoundTrip {
    const char* name;
    unsigned language;
    std::wstring text;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class GlottacoreRoundTrip : public GlottacoreTest, public ::testing::WithParamInterface<RoundTrip> {};

// Goes there and back under the text's own language, then again under English. For the Cyrillic
// texts, too, the second pass shows that the result does not hang on the language given.
TEST_P(GlottacoreRoundTrip, TextSurvivesTheEightBitPathBothWays) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(FromEngine(c.language, ToEngine(c.language, c.text)), c.text);
    // The gateway tells the language per character: Western letters always come as English.
    EXPECT_EQ(FromEngine(c.language, ToEngine(TLANG_ENGLISH, c.text)), c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, GlottacoreRoundTrip,
    ::testing::Values(
        RoundTrip{"Cyrillic", TLANG_RUSSIAN, kRussianLetters},
        RoundTrip{"French", TLANG_FRENCH, kFrenchLetters},
        RoundTrip{"German", TLANG_GERMAN, kGermanLetters},
        RoundTrip{"RussianSentence", TLANG_RUSSIAN, L"Съешь же ещё этих мягких французских булок, да выпей чаю. № 5…"},
        RoundTrip{"FrenchSentence", TLANG_FRENCH, L"Où est l'hôtel de la gare ? Ça coûte 5 € « très cher »."},
        RoundTrip{"GermanSentence", TLANG_GERMAN, L"Größe: „Übermäßig“ — Straße, Öl, Äpfel £ 3,50."},
        RoundTrip{"Ascii", TLANG_ENGLISH, L"The quick brown fox (1/2) jumps over 3 lazy dogs! @#$%^&*[]{}~"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlottacoreTest, CyrillicAndWesternLettersNeverShareAByte) {
    // Adds just those German letters that the French list lacks: substr gives ä and ö, then come
    // ß, Ä and Ö. Taking ü or Ü again would look like a shared byte. That makes 66 + 32 + 5 = 103
    // letters needing 103 different bytes.
    const std::wstring all = kRussianLetters + kFrenchLetters + kGermanLetters.substr(0, 2) + L"ß" + L"ÄÖ";
    std::set<unsigned char> seen;
    for (wchar_t c : all) {
        unsigned char b = static_cast<unsigned char>(g.ToBytes(std::wstring(1, c))[0]);
        // Without this check the first letter lacking a code would enter the set as a question
        // mark and pass as a byte of its own.
        EXPECT_NE(b, '?') << "U+" << std::hex << unsigned(c);
        EXPECT_TRUE(seen.insert(b).second) << "U+" << std::hex << unsigned(c) << " shares byte " << unsigned(b);
    }
}

TEST_F(GlottacoreTest, RussianEightBitTextIsCodePage1251) {
    std::string expected(kRussianLetters.size(), '\0');
    // Lengths are passed explicitly, so no terminating zero is written. The buffer fits exactly,
    // as each Russian letter takes one byte in code page 1251.
    WideCharToMultiByte(1251, 0, kRussianLetters.data(), int(kRussianLetters.size()), expected.data(),
                        int(expected.size()), nullptr, nullptr);
    EXPECT_EQ(g.ToBytes(kRussianLetters), expected);
}

struct FixedByte {
    const char* name;
    wchar_t ch;
    unsigned char engine;
};
void PrintTo(const FixedByte& c, std::ostream* os) { *os << c.name; }
class GlottacoreFixedByte : public GlottacoreTest, public ::testing::WithParamInterface<FixedByte> {};

// Checks both directions under both languages: "…" must become 0xC1 in engine code, and a lone
// 0xC1 must become "…" again, whether the language is English or Russian.
TEST_P(GlottacoreFixedByte, GatewaysFixedBytesMeanTheirCharacters) {
    const FixedByte& c = GetParam();
    for (unsigned language : {TLANG_ENGLISH, TLANG_RUSSIAN}) {
        std::string engine = ToEngine(language, std::wstring(1, c.ch));
        EXPECT_EQ(static_cast<unsigned char>(engine[0]), c.engine);
        EXPECT_EQ(FromEngine(language, std::string(1, char(c.engine))), std::wstring(1, c.ch));
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, GlottacoreFixedByte,
    ::testing::Values(FixedByte{"Ellipsis", L'\u2026', 0xC1}, FixedByte{"Numero", L'\u2116', 0xFC},
                      FixedByte{"Pound", L'\u00A3', 0x18}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlottacoreTest, LettersDisplacedByTheFixedBytesStillRoundTrip) {
    // Б and ь sit at 0xC1 and 0xFC in the 8-bit code, which the engine code gives to … and №.
    std::string engine = ToEngine(TLANG_RUSSIAN, L"Бь");
    EXPECT_NE(static_cast<unsigned char>(engine[0]), 0xC1);
    EXPECT_NE(static_cast<unsigned char>(engine[1]), 0xFC);
    EXPECT_EQ(FromEngine(TLANG_RUSSIAN, engine), L"Бь");
}

TEST_F(GlottacoreTest, CharactersOutsideTheCodeBecomeQuestionMarks) {
    // Code page 1251 does have a place for U+0491, yet a question mark is expected. The 8-bit code
    // therefore matches 1251 for the Russian letters without being that code page throughout.
    EXPECT_EQ(g.ToBytes(L"a\u4E2Db\u0491"), "a?b?");
}

TEST_F(GlottacoreTest, ZeroEndedFormsStopAtTheNul) {
    const char source[] = "ab\0cd";
    char bytes[8];
    // The filler shows where writing stops: after "ab" and its zero the fourth byte must still be
    // 'x'. The returned length, 2, leaves the zero out.
    memset(bytes, 'x', sizeof(bytes));
    EXPECT_EQ(g.engineToByteZ(TLANG_ENGLISH, source, bytes), 2);
    EXPECT_EQ(std::string(bytes, 4), std::string("ab\0x", 4));

    wchar_t wide[8];
    wmemset(wide, L'x', 8);
    // 0xC0 and 0xFF are the first and last letters of the Russian block, А and я. The explicit
    // length of 4 in the comparison keeps the characters after the zero in play.
    EXPECT_EQ(g.byteToWideZ(TLANG_RUSSIAN, "\xC0\xFF\0z", wide), 2);
    EXPECT_EQ(std::wstring(wide, 4), std::wstring(L"Ая\0x", 4));
}

}  // namespace
