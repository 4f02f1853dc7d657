// The pipeline with the real engines, as the device's installation registered them.
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gatewaytest/device.h"

namespace gatewaytest {
namespace {

// Runs each test on a fresh Gateway, after the fixture has turned two DirIDs into the direction
// indexes that the translation calls take. Expected texts are mostly built from the engines' own
// answers: a word is translated alone first, and a longer text must then equal those answers
// joined by its unchanged separators, so no exact wording is fixed here. HasCyrillic tells Russian
// output from text left in the source language. The progress lambda captures nothing and reports
// through g_progress, which has to be cleared before each measured translation.
constexpr DWORD ER = 0x00020001, RE = 0x00010002;

std::vector<std::pair<int, int>> g_progress;

bool HasCyrillic(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] >= 0x0400 && text[i] <= 0x04FF) return true;
    return false;
}

class Engines : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(gateway.DirCount(), 0);
        er = Find(ER);
        re = Find(RE);
        // A fatal failure in SetUp keeps the test body from running, so the tests use er and re as
        // indexes without checking them for -1.
        ASSERT_GE(er, 0);
        ASSERT_GE(re, 0);
    }
    void TearDown() override { gateway.RegisterProgress(nullptr); }
    int Find(DWORD dirId) const {
        for (int i = 0; i < gateway.DirCount(); ++i)
            if (gateway.DirID(i) == dirId) return i;
        return -1;
    }
    CString Translate(int direction, const CString& text, int mode = TRANSLATE_PLAIN) const {
        CString result;
        // Not an ASSERT: GoogleTest's fatal assertions return void and can't be used in a function
        // that returns a value.
        EXPECT_TRUE(gateway.Translate(direction, text, result, mode)) << testing::PrintToString(text);
        return result;
    }
    Gateway gateway;
    int er = -1, re = -1;
};

TEST_F(Engines, TheInstalledDirectionsComeInDirIdOrder) {
    // Into and out of Russian, by the other language: English, German, French.
    const DWORD expected[] = {ER, RE, 0x00020004, 0x00040002, 0x00020008, 0x00080002};
    ASSERT_EQ(gateway.DirCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gateway.DirID(i), expected[i]) << i;
}

TEST_F(Engines, PlainModeTranslatesEachRunBetweenLineBreaksOnItsOwn) {
    const CString house = Translate(er, L"house"), dog = Translate(er, L"dog"), cat = Translate(er, L"cat");
    // Without this check, an engine that merely echoed its input would still satisfy the equality
    // below.
    for (const CString* word : {&house, &dog, &cat}) EXPECT_TRUE(HasCyrillic(*word)) << testing::PrintToString(*word);
    EXPECT_EQ(Translate(er, L"house\r\ndog\fcat\n"), house + L"\r\n" + dog + L"\f" + cat + L"\n");
    EXPECT_EQ(Translate(er, L"\r\n\f"), CString(L"\r\n\f"));
}

TEST_F(Engines, SegmentedModeTranslatesEachPieceAndReportsIt) {
    const CString house = Translate(er, L"house"), dog = Translate(er, L"dog");
    gateway.RegisterProgress([](int done, int total) { g_progress.emplace_back(done, total); });
    g_progress.clear();
    EXPECT_EQ(Translate(er, L"$house$dog", TRANSLATE_SEGMENTED), L"$" + house + L"$" + dog);
    EXPECT_EQ(g_progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    g_progress.clear();
    // The blanks between the second and third '$' form a piece of their own, which counts in the
    // progress: three calls for two translated words.
    EXPECT_EQ(Translate(er, L"$house$ \t $dog", TRANSLATE_SEGMENTED), L"$" + house + L"$ \t $" + dog)
        << "white space is copied unchanged";
    EXPECT_EQ(g_progress.size(), 3u);
}

TEST_F(Engines, UntranslatedWordsKeepTheSourceLanguage) {
    const CString english = Translate(er, L"Zqxwv house");
    // Five letters and the blank make 6 characters, so Mid(6) starts at the translation of the
    // known word.
    EXPECT_EQ(english.Left(6), CString(L"Zqxwv "));
    EXPECT_TRUE(HasCyrillic(english.Mid(6)));
    const CString russian = Translate(re, L"Щзыхв дом");
    EXPECT_EQ(russian.Left(6), CString(L"Щзыхв ")) << "the unknown Russian word stays Russian in the English text";
    EXPECT_FALSE(HasCyrillic(russian.Mid(6))) << testing::PrintToString(russian);
}

TEST_F(Engines, ThePoundSignComesThroughInBothDirections) {
    EXPECT_EQ(Translate(er, L"\u00a3 5"), CString(L"\u00a3 5"));
    EXPECT_EQ(Translate(re, L"\u00a3 5"), CString(L"\u00a3 5"));
}

TEST_F(Engines, SubjectsTranslateWithTheirDictionaries) {
    const int subjects = gateway.ThematicCount(er);
    ASSERT_GT(subjects, 1);
    for (int s = 0; s < subjects; ++s) {
        EXPECT_FALSE(gateway.ThematicName(er, s).IsEmpty()) << s;
        CString result;
        EXPECT_TRUE(gateway.TranslateThematic(er, s, L"The house is big.", result)) << s;
        EXPECT_TRUE(HasCyrillic(result)) << s;
    }
}

TEST_F(Engines, ACancelDuringALongRunReturnsWithinASecondAndLaterTranslationsAreRight) {
    const CString house = Translate(er, L"house");
    std::wstring line;  // one run of some megabytes: the engine takes seconds over it
    while (line.size() < 3000000) line += L"The old house by the river was sold to a family of seven last year. ";
    volatile int cancel = 0;
    gateway.RegisterBreak(const_cast<int*>(&cancel));
    // Nothing from here to the join may return early: destroying a thread that is still joinable
    // ends the process.
    std::thread canceller([&] {
        Sleep(500);
        InterlockedExchange(reinterpret_cast<volatile LONG*>(&cancel), 1);
    });
    CString result = L"untouched";
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(gateway.Translate(er, CString(line.c_str()), result));
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    canceller.join();
    // The flag is set after 0.5 s and noticed at most about 1 s later, so 1.5 s is expected and
    // the rest is margin.
    EXPECT_LT(seconds, 2.5) << "the break is read every second";
    EXPECT_EQ(cancel, 0);
    // The gateway outlives the local variable, so its address has to be withdrawn before the test
    // ends.
    gateway.RegisterBreak(nullptr);
    // The next translation waits for the abandoned run to leave the engine, then is right.
    EXPECT_EQ(Translate(er, L"house"), house);
    EXPECT_EQ(Translate(er, L"house\ndog"), house + L"\n" + Translate(er, L"dog"));
}

TEST_F(Engines, TheInformationTextOfADirectionHasOneCarriageReturn) {
    CString text;
    gateway.Export<PFNGETDIRCOPYRIGHT>("GetDirCopyright")(er, &text);
    const int lf = text.Find(L'\n');
    // Also guards the next line, which reads the character before the line feed.
    ASSERT_GT(lf, 0) << testing::PrintToString(text);
    EXPECT_EQ(text[lf - 1], L'\r');
    EXPECT_EQ(text.Find(L'\r', lf), -1) << "later lines end in a bare line feed";
    EXPECT_TRUE(HasCyrillic(text));
}

}  // namespace
}  // namespace gatewaytest
