// The translation pipeline through lingate.dll, with the stand-in engine, which echoes each run
// it is given ("<run>") so that a result shows exactly what reached the engine.
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gatewaytest/device.h"

namespace gatewaytest {
namespace {

// Sends texts through the gateway to simulated directions and checks both ends: the text that
// comes back and, through the fake log, what the engine received. The fixture registers three
// directions before it creates the gateway; direction 2 has trans3 set and echoes in braces
// instead of angle brackets. Certain source words, such as "fail", "huge", "throw" and "sleep",
// make the engine misbehave on demand. The cancel tests share a break variable with a second
// thread, which in several of them waits until the log shows the run inside the engine before it
// sets the variable.
constexpr DWORD ER = 0x00020001, RE = 0x00010002;

class Pipeline : public testing::Test {
protected:
    void SetUp() override {
        device.Add({L"er", ER, L"ER", {{L"0", L"Общая", {}}, {L"1", L"Tech", {L"tech"}}}});
        device.Add({L"re", RE, L"RE"});
        Direction wide{L"wide", 0x00040002, L"RG"};
        wide.trans3 = 1;
        device.Add(wide);
        // Created only now, after the directions are in place; the count below confirms that the
        // gateway found all three.
        gateway = std::make_unique<Gateway>();
        ASSERT_EQ(gateway->DirCount(), 3);
    }
    void TearDown() override {
        // A test may have unloaded the library itself, and then there is nothing left to
        // unregister from. Otherwise the break pointer is withdrawn here even when a failed
        // assertion ended the test early, because it may point to a local of that test.
        if (gateway && gateway->Module()) {
            gateway->RegisterBreak(nullptr);
            gateway->RegisterProgress(nullptr);
        }
    }
    GatewayDevice device;
    // Declared after the device, so it is destroyed first: the gateway goes while the device it
    // was set up on still exists.
    std::unique_ptr<Gateway> gateway;
};

// The return value is listed apart from the text because a failed call can still deliver one:
// "ok\nfail" returns FALSE with both runs in the result.
struct Case {
    int direction;
    int mode;
    const wchar_t* source;
    const wchar_t* result;
    BOOL ok;
};

TEST_F(Pipeline, RunsAndPiecesReachTheEngineAndComeBackInPlace) {
    // In "$$one$two\r\n" the first '$' opens a piece and the second, with nothing between them,
    // belongs to it, giving "<$one>"; the line break stays inside the last piece, since segmented
    // mode doesn't split there. The row with mode 7 expects plain treatment, where '$' is ordinary
    // text.
    const Case cases[] = {
        // plain mode: runs between CR, LF and FF; the separators stay in place
        {0, TRANSLATE_PLAIN, L"one\r\ntwo", L"<one>\r\n<two>", TRUE},
        {0, TRANSLATE_PLAIN, L"a\fb\nc", L"<a>\f<b>\n<c>", TRUE},
        {0, TRANSLATE_PLAIN, L"\r\n\f\n", L"\r\n\f\n", TRUE},
        {0, TRANSLATE_PLAIN, L"", L"", TRUE},
        {0, 7, L"a$b", L"<a$b>", TRUE},
        // segmented mode: '$'-led pieces, white space copied, silence marked, the lead dropped
        {0, TRANSLATE_SEGMENTED, L"$one$two", L"$<one>$<two>", TRUE},
        {0, TRANSLATE_SEGMENTED, L"$one$  \t$two", L"$<one>$  \t$<two>", TRUE},
        {0, TRANSLATE_SEGMENTED, L"$silent$two", L"$\r\n$<two>", TRUE},
        {0, TRANSLATE_SEGMENTED, L"lead$one", L"$<one>", TRUE},
        {0, TRANSLATE_SEGMENTED, L"$$one$two\r\n", L"$<$one>$<two\r\n>", TRUE},
        {0, TRANSLATE_SEGMENTED, L"no pieces", L"$<no pieces>", TRUE},
        // the engine's output: a NUL ends it; untranslated words keep the source language
        {0, TRANSLATE_PLAIN, L"nul", L"ab", TRUE},
        {0, TRANSLATE_PLAIN, L"unk\u00e9 ab\u00e9", L"<unk\u00e9 ab\u0439>", TRUE},
        {0, TRANSLATE_PLAIN, L"ab\u00e9", L"<ab\u0439>", TRUE},
        // the export's result is the last completed run's
        {0, TRANSLATE_PLAIN, L"fail\nok", L"<fail>\n<ok>", TRUE},
        {0, TRANSLATE_PLAIN, L"ok\nfail", L"<ok>\n<fail>", FALSE},
        // a direction with the engine's UTF-16 interface switched on
        {2, TRANSLATE_PLAIN, L"one\ntwo", L"{one}\n{two}", TRUE},
    };
    for (const Case& c : cases) {
        // The preset text matters for the row with an empty source: the gateway has to write an
        // empty result, not leave the string alone.
        CString result = L"untouched";
        EXPECT_EQ(gateway->Translate(c.direction, c.source, result, c.mode), c.ok) << testing::PrintToString(std::wstring(c.source));
        EXPECT_EQ(std::wstring(result.GetString()), std::wstring(c.result));
    }
}

TEST_F(Pipeline, ANulInsideARunReachesTheOutputWithEverythingAfterIt) {
    using namespace std::string_literals;
    // The sources are std::wstring built from s-literals, which carry their length; a plain
    // pointer would end at the first NUL. The rows show that a NUL separates runs as a line break
    // does, even inside a '$' piece: "one\0two" is echoed as two runs with the NUL between them.
    const struct {
        int direction;
        int mode;
        std::wstring source, result;
    } cases[] = {
        {0, TRANSLATE_PLAIN, L"one\0two\nthree"s, L"<one>\0<two>\n<three>"s},
        {0, TRANSLATE_PLAIN, L"\0\0one\0"s, L"\0\0<one>\0"s},
        {0, TRANSLATE_SEGMENTED, L"$one\0two$three"s, L"$<one>\0<two>$<three>"s},
        {2, TRANSLATE_PLAIN, L"one\0two"s, L"{one}\0{two}"s},
    };
    for (const auto& c : cases) {
        CString result;
        EXPECT_TRUE(gateway->Translate(c.direction, CString(c.source.data(), int(c.source.size())), result, c.mode));
        // Compared by length, not up to the first NUL, or everything after it would go unchecked.
        EXPECT_EQ(std::wstring(result.GetString(), result.GetLength()), c.result) << testing::PrintToString(c.source);
    }
}

TEST_F(Pipeline, EveryUntranslatedWordOfALongRunKeepsItsSourceLanguageWhereverItStands) {
    // Hundreds of words of several lengths in one run, each also standing elsewhere in upper case
    // (found ignoring case); the letters between them are converted as translated text.
    std::wstring source, expected;
    for (int n = 0; n < 600; ++n) {
        // Multiplying by 37 gives numbers from 0 to 22163, so the words differ in length from one
        // digit to five.
        const std::wstring digits = std::to_wstring(n * 37);
        // The letters é and й share the byte 0xE9 in the Western and Cyrillic code pages, so the
        // letter that comes back shows which conversion a word got: é for an untranslated word, й
        // for translated text.
        source += L"unk" + digits + L"\u00e9 ab\u00e9 ";
        expected += L"unk" + digits + L"\u00e9 ab\u0439 ";
        if (n % 7 == 0) {
            // For n = 7 this adds "xUNK259éé", where "UNK259é" matches the untranslated word
            // "unk259é" ignoring case and keeps its é, while the second é lies outside the match
            // and becomes й.
            source += L"xUNK" + digits + L"\u00e9\u00e9 ";
            expected += L"xUNK" + digits + L"\u00e9\u0439 ";
        }
    }
    CString result;
    ASSERT_TRUE(gateway->Translate(0, CString(source.c_str()), result));
    EXPECT_EQ(std::wstring(result.GetString()), L"<" + expected + L">");
}

struct ByteCase {
    int direction;
    const wchar_t* source;
    const char* received;  // as the stand-in logs it
};

TEST_F(Pipeline, TheEngineReceivesItsOwnBytesForTheCharactersItKnows) {
    // The backslashes are literal text in the log, which writes such bytes as escapes. "\\x185" is
    // therefore the byte 0x18 followed by the digit 5, not one long escape.
    const ByteCase cases[] = {
        {0, L"\u00a35", "A:\\x185"},          // a pound sign from English
        {1, L"\u00a35", "A:\\xA35"},          // the same from Russian: its ordinary byte
        {0, L"\u2026\u2116", "A:\\xC1\\xFC"}, // ellipsis and numero sign
        {1, L"\u0434\u0430", "A:\\xE4\\xE0"},
    };
    for (const ByteCase& c : cases) {
        // Without this, a line logged for an earlier row could satisfy the check for this one.
        ClearFakeLog();
        CString result;
        EXPECT_TRUE(gateway->Translate(c.direction, c.source, result));
        EXPECT_TRUE(Logged(c.received)) << c.received << " in\n" << FakeLog();
    }
}

TEST_F(Pipeline, WhiteSpacePiecesAreNotTranslated) {
    CString result;
    ASSERT_TRUE(gateway->Translate(0, L"$one$   $two", result, TRANSLATE_SEGMENTED));
    // The result alone would show the blanks in place; the log shows that they never went to the
    // engine as a run.
    EXPECT_EQ(FakeLog().find("A:   "), std::string::npos) << FakeLog();
    EXPECT_TRUE(Logged("A:one"));
    EXPECT_TRUE(Logged("A:two"));
}

std::vector<std::pair<int, int>> g_progress;

TEST_F(Pipeline, SegmentedModeReportsEachPieceToTheProgressFunction) {
    g_progress.clear();
    gateway->RegisterProgress([](int done, int total) { g_progress.emplace_back(done, total); });
    CString result;
    ASSERT_TRUE(gateway->Translate(0, L"$one$two", result, TRANSLATE_SEGMENTED));
    EXPECT_EQ(g_progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    g_progress.clear();
    ASSERT_TRUE(gateway->Translate(0, L"one", result, TRANSLATE_SEGMENTED));
    // A text without '$' is still handled as one piece, but the total is reported as 0, so a
    // progress function must cope with done exceeding total and must not divide by total.
    EXPECT_EQ(g_progress, (std::vector<std::pair<int, int>>{{1, 0}}));
    g_progress.clear();
    ASSERT_TRUE(gateway->Translate(0, L"one$two", result, TRANSLATE_PLAIN));
    EXPECT_TRUE(g_progress.empty()) << "plain mode reports nothing";
}

TEST_F(Pipeline, ARunLongerThan65535CharactersStaysWhole) {
    // A length cut to 16 bits would leave 70000 - 65536 = 4464 characters, and a split run would
    // come back with more than one pair of brackets.
    const std::wstring run(70000, L'x');
    CString result;
    ASSERT_TRUE(gateway->Translate(0, CString(run.c_str()), result));
    EXPECT_EQ(std::wstring(result.GetString()), L"<" + run + L">");
}

TEST_F(Pipeline, AnErrorRaisedDuringATranslationFailsItWithTheResultUntouched) {
    // "huge": the engine hands on more output than memory holds; "throw": the engine lets a C++
    // exception out. Direction 0 runs on the worker, direction 2 through the UTF-16 interface.
    for (int direction : {0, 2}) {
        // The error stands both last and first: "huge\nok" must fail although a good run follows,
        // unlike "fail\nok", where the last completed run decides and the call succeeds.
        for (const wchar_t* source : {L"ok\nhuge", L"huge\nok", L"ok\nthrow", L"$one$throw"}) {
            CString result = L"untouched";
            EXPECT_FALSE(gateway->Translate(direction, source, result, source[0] == L'$' ? TRANSLATE_SEGMENTED : TRANSLATE_PLAIN))
                << direction << " " << testing::PrintToString(std::wstring(source));
            EXPECT_EQ(result, CString(L"untouched"));
        }
        CString result;
        EXPECT_TRUE(gateway->Translate(direction, L"after", result)) << "the direction stays usable";
        EXPECT_EQ(result, CString(direction == 2 ? L"{after}" : L"<after>"));
    }
}

TEST_F(Pipeline, ABreakVariableFoundSetSkipsTheTranslation) {
    int cancel = 0;
    gateway->RegisterBreak(&cancel);
    // Set after registering, because RegisterBreak zeroes the variable it is given.
    cancel = 1;
    CString result = L"untouched";
    // A skipped translation counts as a success, so a caller can't tell a cancel from the return
    // value.
    EXPECT_TRUE(gateway->Translate(0, L"one", result));
    EXPECT_EQ(result, CString(L"untouched"));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(FakeLog().find("A:"), std::string::npos);
}

TEST_F(Pipeline, ABreakSetWhileTheWorkerRunsAbandonsItAndSkipsTheLaterRuns) {
    volatile int cancel = 0;
    gateway->RegisterBreak(const_cast<int*>(&cancel));
    // Started first because Translate blocks this thread. Waiting for the log line makes sure that
    // the cancel arrives during the second run, not before it.
    std::thread canceller([&] {
        while (FakeLog().find("A:sleep") == std::string::npos) Sleep(10);
        // What the wait window calls while the translation runs answers at once.
        gateway->RegisterProgress(nullptr);
        // If these calls waited for the running translation, the cancel would be set only after
        // the engine's 6 s hold, and the time limit below would fail.
        gateway->LastError();
        InterlockedExchange(reinterpret_cast<volatile LONG*>(&cancel), 1);
    });
    CString result = L"untouched";
    auto start = std::chrono::steady_clock::now();
    BOOL ok = gateway->Translate(0, L"ok\nsleep\nlater", result);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    canceller.join();
    EXPECT_LT(seconds, 4.0) << "the stand-in holds its run for 6 s";
    EXPECT_TRUE(ok) << "the last completed run succeeded";
    // The first line feed follows "<ok>"; the second is the one after the abandoned run, which
    // itself adds nothing.
    EXPECT_EQ(std::wstring(result.GetString()), L"<ok>\n\n") << "the later run is skipped, its separator kept";
    EXPECT_EQ(FakeLog().find("A:later"), std::string::npos) << FakeLog();
    EXPECT_EQ(cancel, 0) << "the gateway clears the variable when the translation ends";

    // The abandoned run finishes inside the engine before the engine takes the next one.
    CString again;
    EXPECT_TRUE(gateway->Translate(0, L"after", again)) << "the direction stays usable";
    EXPECT_EQ(again, CString(L"<after>"));
    const std::string log = FakeLog();
    EXPECT_LT(log.find("A:sleep"), log.find("A:after"));
}

// Cancels the translation of "sleep" in `direction` once the stand-in holds it: the run is
// abandoned and stays inside the engine for about 5 s more.
void AbandonASleepingRun(const Gateway& gateway, int direction, volatile int& cancel) {
    // An "A:sleep" left from an earlier round would let the canceller fire before this run has
    // reached the engine.
    ClearFakeLog();
    std::thread canceller([&] {
        while (FakeLog().find("A:sleep") == std::string::npos) Sleep(10);
        InterlockedExchange(reinterpret_cast<volatile LONG*>(&cancel), 1);
    });
    CString result;
    EXPECT_TRUE(gateway.Translate(direction, L"sleep", result));
    canceller.join();
    // The log gets "slept" when the run ends. A fatal failure here leaves only this helper; the
    // calling test carries on.
    ASSERT_EQ(FakeLog().find("slept"), std::string::npos) << "the run is still inside the engine";
}

TEST_F(Pipeline, ACancelWhileAnAbandonedRunKeepsTheEngineBusyEndsTheWaitAndSkipsTheTranslation) {
    struct Next {
        const char* what;
        int direction;
        bool thematic;
    };
    for (const Next& next : {Next{"another direction", 1, false}, Next{"the same direction", 0, false},
                             Next{"a subject of the same direction", 0, true}}) {
        volatile int cancel = 0;
        gateway->RegisterBreak(const_cast<int*>(&cancel));
        AbandonASleepingRun(*gateway, 0, cancel);
        std::thread canceller([&] {
            // A fixed delay, because the next text is never meant to reach the engine and so gives
            // no log line to wait for.
            Sleep(300);
            InterlockedExchange(reinterpret_cast<volatile LONG*>(&cancel), 1);
        });
        CString result = L"untouched";
        auto start = std::chrono::steady_clock::now();
        BOOL ok = next.thematic ? gateway->TranslateThematic(next.direction, 1, L"next", result)
                                : gateway->Translate(next.direction, L"next", result);
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        canceller.join();
        EXPECT_LT(seconds, 3.0) << next.what << ": the abandoned run holds the engine about 5 s more";
        EXPECT_TRUE(ok) << next.what << ": a skipped translation succeeds";
        EXPECT_EQ(result, CString(L"untouched")) << next.what;
        EXPECT_EQ(cancel, 0) << next.what;
        const std::string log = FakeLog();
        EXPECT_EQ(log.find("A:next"), std::string::npos) << next.what << "\n" << log;
        // "enable" would show a subject being switched and "class RE" the other direction being
        // loaded, both while the abandoned run is still inside the engine.
        EXPECT_EQ(log.find("enable"), std::string::npos) << next.what << "\n" << log;
        EXPECT_EQ(log.find("class RE"), std::string::npos) << next.what << ": nothing is unloaded or loaded\n" << log;

        // Once the run has left the engine, translations are right again.
        CString after;
        // The break variable is still registered but back at 0, so this call waits for the
        // abandoned run instead of being skipped.
        EXPECT_TRUE(gateway->Translate(next.direction, L"after", after)) << next.what;
        EXPECT_EQ(after, CString(L"<after>")) << next.what;
        // `cancel` lives for one round of the loop only, so its address is withdrawn before it
        // goes out of scope.
        gateway->RegisterBreak(nullptr);
    }
}

TEST_F(Pipeline, ASubjectIsSwitchedOnlyOnceAnAbandonedRunHasLeftTheEngine) {
    volatile int cancel = 0;
    gateway->RegisterBreak(const_cast<int*>(&cancel));
    AbandonASleepingRun(*gateway, 0, cancel);
    CString result;
    ASSERT_TRUE(gateway->TranslateThematic(0, 1, L"next", result));
    EXPECT_EQ(result, CString(L"<next>"));
    const std::string log = FakeLog();
    // Needed before the comparison: a missing entry gives npos, the largest value, and "slept"
    // would then seem to come first.
    ASSERT_NE(log.find("enable 0 on"), std::string::npos) << log;
    EXPECT_LT(log.find("slept"), log.find("enable 0 on")) << "the engine reads its subjects while it translates\n" << log;
}

TEST_F(Pipeline, AGatewayUnloadedDuringACancelledRunGoesWhenTheRunHasLeftTheEngine) {
    // Starts at 1 to show that registering clears an old cancel; otherwise the translation would
    // be skipped and "sleep" would never reach the engine.
    int cancel = 1;
    std::thread canceller([&] {
        while (FakeLog().find("A:sleep") == std::string::npos) Sleep(10);
        InterlockedExchange(reinterpret_cast<volatile LONG*>(&cancel), 1);
    });
    gateway->RegisterBreak(&cancel);  // zeroes it
    CString result;
    EXPECT_TRUE(gateway->Translate(0, L"sleep", result));
    canceller.join();
    gateway->RegisterBreak(nullptr);
    wchar_t path[MAX_PATH];
    // The path is fetched before Unload, while the module handle can still be used.
    ASSERT_TRUE(GetModuleFileNameW(gateway->Module(), path, MAX_PATH));
    gateway->Unload();
    // GetModuleHandleW adds no reference, so asking doesn't itself keep the library loaded.
    EXPECT_NE(GetModuleHandleW(path), nullptr) << "the cancelled run still holds the library";
    // Waits up to 200 × 100 ms = 20 s, well beyond the engine's hold of 6 s.
    for (int i = 0; i < 200 && GetModuleHandleW(path); ++i) Sleep(100);
    EXPECT_EQ(GetModuleHandleW(path), nullptr) << "the run ended and took the library with it";
}

TEST_F(Pipeline, TranslationsFromSeveralThreadsEachGetTheirOwnResult) {
    // Each thread translates a text of many runs, in a direction of its own or a shared one.
    auto translate = [this](int direction, const std::wstring& word, int* wrong) {
        std::wstring source, expected;
        for (int run = 0; run < 40; ++run) {
            source += word + L"\n";
            expected += L"<" + word + L">\n";
        }
        for (int i = 0; i < 10; ++i) {
            CString result;
            if (!gateway->Translate(direction, source.c_str(), result) || std::wstring(result.GetString()) != expected)
                ++*wrong;
        }
    };
    // One counter per thread, read only after the joins, so plain ints need no lock.
    int wrong[3] = {0, 0, 0};
    // The first and third threads share direction 0 with different words, so a result handed to
    // the wrong thread would show.
    std::thread a(translate, 0, L"alpha", &wrong[0]), b(translate, 1, L"beta", &wrong[1]),
        c(translate, 0, L"gamma", &wrong[2]);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(wrong[0] + wrong[1] + wrong[2], 0);
}

}  // namespace
}  // namespace gatewaytest
