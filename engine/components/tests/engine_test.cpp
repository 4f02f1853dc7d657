// The direction engines loaded by file name from the device's install folder, driven as the
// gateway drives them: Init with the direction folder and the dictionary database, then runs of
// 8-bit text (engine code) or UTF-16 text into a recording sink.
#include "component_test.h"

#include <engine/directions.h>
#include <sources.h>

#include <vector>

using namespace componenttest;
using namespace engine;

namespace {

// Records what the engine reports, in order; answers as the gateway's sink does.
class RecordingSink : public IVerdoTranslateCallBack2 {
public:
    // For Unknown and Text the string sits in bytes (a Text event stays in engine code), for TextW
    // in wide; the other string stays empty. Both are owned copies, so a test can examine them
    // after the engine call has returned.
    struct Event {
        enum Kind { Unknown, Text, TextW } kind;
        std::string bytes;
        std::wstring wide;
    };
    std::vector<Event> events;

    // Refuses every interface, clearing the out pointer first, so the engine has to work with the
    // callback pointer it was handed.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        if (out) *out = nullptr;
        return E_FAIL;
    }
    // The count is a constant because sinks live on a test's stack: Release must not delete them,
    // and the sink has to outlive the translation call.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnTranslatedText(int length, const char* text) override {
        // Copies by the given length, so the text needs no terminating zero.
        events.push_back({Event::Text, std::string(text, size_t(length)), {}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUnknownWord(const char* word) override {
        events.push_back({Event::Unknown, word, {}});
        return S_OK;
    }
    // The reserved callbacks succeed without leaving an event, so no test here notices whether or
    // when the engine calls them.
    HRESULT STDMETHODCALLTYPE OnReserved1(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved2(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved3(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved4(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTranslatedTextW(int length, const wchar_t* text) override {
        events.push_back({Event::TextW, {}, std::wstring(text, size_t(length))});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnReserved5(int) override { return S_OK; }

    std::vector<std::string> UnknownWords() const {
        std::vector<std::string> words;
        for (const auto& e : events)
            if (e.kind == Event::Unknown) words.push_back(e.bytes);
        return words;
    }
};

// One direction, loaded as the gateway loads it.
class Direction {
public:
    // Both the folder and the file name carry the prefix: "ER" gives "ER\ERNOVTA32.DLL".
    explicit Direction(const std::wstring& prefix)
        : prefix_(prefix), engineLibrary_(prefix + L"\\" + prefix + L"NOVTA32.DLL") {}

    // The order matters: the database must exist and have its dictionaries open before Init
    // receives it. A failed ASSERT merely returns from Load, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Load() {
        ASSERT_TRUE(engineLibrary_.Loaded());
        ASSERT_EQ(databaseLibrary_.Create(CLSID_DictionaryBase, IID_IDictionaryBase2, database_.put_void()), S_OK);
        ASSERT_TRUE(sources::ReadSubjects(Folder() + L"subjects.txt", &subjects_));
        std::vector<std::string> names;
        for (const auto& s : subjects_) names.push_back(g.ToBytes(s.templateName));
        // The pointers are taken in a second loop, once names is complete. Taking them while names
        // still grows would leave them dangling, because a reallocation can move the strings.
        std::vector<const char*> pointers;
        for (const auto& n : names) pointers.push_back(n.c_str());
        // Starting from E_FAIL makes an entry that the database leaves unwritten show up as a
        // failure below.
        std::vector<HRESULT> statuses(names.size(), E_FAIL);
        std::string path = g.ToBytes(Folder()), prefix = g.ToBytes(prefix_);
        ASSERT_EQ(database_->OpenDictionariesEx(kDictionaryBaseVersion, prefix.c_str(), path.c_str(), path.c_str(),
                                                "GUEST", 0, int(names.size()), pointers.data(), statuses.data()),
                  S_OK);
        // Every dictionary has to open. The database numbers the ones that opened, so a skipped
        // file would shift the later numbers away from the positions in subjects_, which the
        // subject test passes to EnableDictionary.
        for (HRESULT s : statuses) EXPECT_EQ(s, S_OK);
        ASSERT_EQ(engineLibrary_.Create(ClassId(), IID_IEngineTranslator, engine_.put_void()), S_OK);
        // The path and prefix are the same strings the database was opened with.
        ASSERT_EQ(engine_->Init(path.c_str(), prefix.c_str(), database_.get()), S_OK);
    }

    // The run as the gateway sends it: UTF-16 -> 8-bit -> engine code; the output back likewise.
    std::wstring TranslateA(const std::wstring& text, RecordingSink* sink) {
        std::string bytes = g.ToBytes(text);
        // Converts in place, which works because both codes use one byte per character.
        g.byteToEngine(Source(), bytes.data(), bytes.data(), int(bytes.size()));
        EXPECT_EQ(engine_->TranslateA(bytes.c_str(), sink), S_OK);
        // Joins the Text events in order of arrival. It reads everything in the sink, so each run
        // needs a fresh one; a reused sink would put the earlier output in front of the new one.
        std::wstring out;
        for (const auto& e : sink->events) {
            if (e.kind != RecordingSink::Event::Text) continue;
            // Converts a copy, so the recorded event keeps the engine's own bytes for later
            // checks.
            std::string b = e.bytes;
            g.engineToByte(Target(), b.data(), b.data(), int(b.size()));
            out += g.FromBytes(Target(), b);
        }
        return out;
    }
    std::wstring TranslateW(const std::wstring& text, RecordingSink* sink) {
        // The UTF-16 path is a second interface of the same engine object, so it uses the state
        // that Init set up. The function returns a value and cannot use ASSERT, hence the EXPECT
        // followed by an early return.
        Ref<IEngineTranslatorW> wide;
        EXPECT_EQ(engine_->QueryInterface(IID_IEngineTranslatorW, wide.put_void()), S_OK);
        if (!wide) return {};
        EXPECT_EQ(wide->TranslateW(text.c_str(), sink), S_OK);
        std::wstring out;
        for (const auto& e : sink->events)
            if (e.kind == RecordingSink::Event::TextW) out += e.wide;
        return out;
    }

    std::wstring Folder() const { return InstallFolder() + prefix_ + L"\\"; }
    unsigned Source() const { return DirSource(sources::DirIdOfPrefix(prefix_)); }
    unsigned Target() const { return DirTarget(sources::DirIdOfPrefix(prefix_)); }
    // Yields CLSID_NULL for a prefix that the table of shipped directions does not hold.
    const CLSID& ClassId() const {
        const ShippedDirection* d = FindShippedDirection(prefix_.c_str());
        return d ? *d->engineClass : CLSID_NULL;
    }

    Glottacore g;
    std::wstring prefix_;
    // Members are destroyed in reverse order, so engine_ and database_ are released before the
    // libraries whose code implements them. Keep the two references declared below the libraries.
    Library engineLibrary_;
    Library databaseLibrary_{L"vrdoldb.dll"};
    Ref<IDictionaryBase2> database_;
    Ref<IEngineTranslator> engine_;
    std::vector<sources::Subject> subjects_;
};

// One letter between А (0x410) and я (0x44F) is enough. Ё (0x401) and ё (0x451) lie outside that
// range and do not count by themselves.
bool HasCyrillic(const std::wstring& s) {
    for (wchar_t c : s)
        if (c >= 0x410 && c <= 0x44F) return true;
    return false;
}
// Accented letters do not count, but French and German sentences hold plain ones too.
bool HasLatin(const std::wstring& s) {
    for (wchar_t c : s)
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) return true;
    return false;
}

// ---- every direction ----

struct Sample {
    const char* prefix;
    std::wstring text;  // a short sentence in the source language
};
// GoogleTest prints the parameter through this overload, so a failure names the direction.
void PrintTo(const Sample& s, std::ostream* os) { *os << s.prefix; }

class EveryDirection : public ::testing::TestWithParam<Sample> {};

TEST_P(EveryDirection, TranslatesTheSameThroughTheEightBitAndTheWidePath) {
    const Sample& s = GetParam();
    // Widens the prefix character by character; it is two ASCII letters.
    Direction d(std::wstring(s.prefix, s.prefix + 2));
    ASSERT_NO_FATAL_FAILURE(d.Load());
    // Two sinks keep the two runs apart, for the joined output as well as for the unknown words
    // compared at the end.
    RecordingSink a, w;
    std::wstring viaBytes = d.TranslateA(s.text, &a);
    std::wstring viaWide = d.TranslateW(s.text, &w);
    EXPECT_FALSE(viaWide.empty());
    // French and German letters of the output survive the 8-bit path, as Russian ones do.
    EXPECT_EQ(viaBytes, viaWide);
    // Equality of the paths alone would also hold if both returned the source untouched, so the
    // script of the output is checked too.
    if (d.Target() == TLANG_RUSSIAN) EXPECT_TRUE(HasCyrillic(viaWide)) << "output: " << testing::PrintToString(viaWide);
    else EXPECT_TRUE(HasLatin(viaWide)) << "output: " << testing::PrintToString(viaWide);
    EXPECT_EQ(a.UnknownWords(), w.UnknownWords());
}

// The prefix becomes the test's name suffix, so it must be unique in this list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Directions, EveryDirection,
    ::testing::Values(Sample{"ER", L"The old man reads a good book."},
                      Sample{"RE", L"Старый человек читает хорошую книгу."},
                      Sample{"GR", L"Der alte Mann liest ein gutes Buch."},
                      Sample{"FR", L"Le vieil homme lit un bon livre."},
                      Sample{"RG", L"Старый человек читает хорошую книгу."},
                      Sample{"RF", L"Старый человек читает хорошую книгу."}),
    [](const auto& info) { return std::string(info.param.prefix); });

// ---- English to Russian in detail ----

class EnglishRussian : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(d.Load()); }
    Direction d{L"ER"};
};

TEST_F(EnglishRussian, UnknownWordsAreReportedOnceBeforeTheOutputHoldingThem) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "TranslateW" : "TranslateA");
        RecordingSink sink;
        std::wstring out = wide ? d.TranslateW(L"The zorblax sees a house and the zorblax sleeps.", &sink)
                                : d.TranslateA(L"The zorblax sees a house and the zorblax sleeps.", &sink);
        // The word occurs twice in the sentence, yet the expected list holds it once; a second
        // report would make the vectors differ.
        EXPECT_EQ(sink.UnknownWords(), std::vector<std::string>{"zorblax"});
        EXPECT_NE(out.find(L"zorblax"), std::wstring::npos);
        EXPECT_TRUE(HasCyrillic(out));
        // The report comes before any output holding the word.
        size_t reported = sink.events.size(), shown = sink.events.size();
        // Both positions start at events.size(), meaning "not found", and keep the first match.
        // With the events [Unknown "zorblax", Text holding "zorblax"], reported becomes 0 and
        // shown 1, so 0 < 1 passes. Without a report, reported stays at the size and the
        // comparison fails.
        for (size_t i = 0; i < sink.events.size(); ++i) {
            const auto& e = sink.events[i];
            if (e.kind == RecordingSink::Event::Unknown && reported == sink.events.size()) reported = i;
            // Text events are searched as raw engine bytes, which relies on ASCII letters having
            // the same values in the engine code.
            bool holds = e.kind == RecordingSink::Event::TextW ? e.wide.find(L"zorblax") != std::wstring::npos
                                                               : e.bytes.find("zorblax") != std::string::npos;
            if (e.kind != RecordingSink::Event::Unknown && holds && shown == sink.events.size()) shown = i;
        }
        EXPECT_LT(reported, shown);
    }
}

TEST_F(EnglishRussian, OutputKeepsTheOrderOfTheSource) {
    RecordingSink sink;
    // Two invented words and a number come through the translation recognisable, so their
    // positions in the output show whether the order was kept.
    std::wstring out = d.TranslateW(L"Qwertzia, 1942. Yxcvbnia!", &sink);
    size_t first = out.find(L"Qwertzia"), year = out.find(L"1942"), second = out.find(L"Yxcvbnia");
    ASSERT_NE(first, std::wstring::npos);
    ASSERT_NE(year, std::wstring::npos);
    ASSERT_NE(second, std::wstring::npos);
    EXPECT_LT(first, year);
    EXPECT_LT(year, second);
    EXPECT_EQ(sink.UnknownWords(), (std::vector<std::string>{"Qwertzia", "Yxcvbnia"}));
}

TEST_F(EnglishRussian, SubjectSwitchedOnInTheDatabaseChoosesItsSense) {
    // "trial" is a test in general use and a court hearing in law.
    size_t law = d.subjects_.size();
    for (size_t i = 0; i < d.subjects_.size(); ++i)
        if (d.subjects_[i].templateName == L"ER_LAW") law = i;
    ASSERT_LT(law, d.subjects_.size());
    // A new sink per call keeps the outputs separate. Init is not repeated between calls, so the
    // engine must pick up a switched dictionary by itself.
    auto translate = [&] {
        RecordingSink sink;
        return d.TranslateA(L"The trial was long.", &sink);
    };
    const std::wstring general = translate();
    ASSERT_EQ(d.database_->EnableDictionary(int(law), TRUE), S_OK);
    const std::wstring legal = translate();
    EXPECT_NE(legal, general);
    // Switching the subject off again must bring back the very same text, which shows that nothing
    // of the legal sense lingers in the engine.
    ASSERT_EQ(d.database_->EnableDictionary(int(law), FALSE), S_OK);
    EXPECT_EQ(translate(), general);
}

TEST_F(EnglishRussian, InitRefusesAnotherDirectionAndMissingData) {
    std::string path = d.g.ToBytes(d.Folder());
    EXPECT_EQ(d.engine_->Init(path.c_str(), "RE", d.database_.get()), E_INVALIDARG);
    EXPECT_EQ(d.engine_->Init(path.c_str(), "er", d.database_.get()), S_OK);  // the Prefix in any case
    // Failing HRESULTs are negative, so any error code is accepted here.
    EXPECT_LT(d.engine_->Init("\\No Such Folder\\", "ER", d.database_.get()), 0);
    RecordingSink sink;
    // The Init before the failed one succeeded, so this also shows that a failed Init leaves no
    // earlier state usable: the engine refuses the text and reports nothing to the sink.
    EXPECT_EQ(d.engine_->TranslateA("house", &sink), E_UNEXPECTED);
    EXPECT_TRUE(sink.events.empty());
}

}  // namespace
