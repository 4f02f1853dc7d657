// The part-of-speech model on a small hand-written model: what its counts and the analyser's
// readings make of a sentence, without the whole corpus.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "datafile.h"
#include "lingua_test_data.h"
#include "tagger.h"
#include "text.h"

using namespace lingua;

namespace {

// A model of a tiny English: a subject noun is followed by its verb far more often than by a
// second noun, and a verb in -s follows a singular noun; "needs" and "watches" are nouns more
// often than verbs in the corpus's own counts.
class TaggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataWriter words, classes;
        words.Add("word", L"the", L"det.def 50");
        words.Add("word", L"plant", L"n.sg 6 v.inf 2");
        words.Add("word", L"needs", L"n.pl 5 v.3sg 3");
        words.Add("word", L"watches", L"n.pl 4 v.3sg 3");
        words.Add("word", L"light", L"n.sg 5 adj 4");
        words.Add("word", L"we", L"pron.subj 20");
        classes.Add("trans", L"^", L"det.def 30 pron.subj 20 v.inf 5");
        classes.Add("trans", L"det.def", L"n.sg 30 adj 15 n.pl 10");
        classes.Add("trans", L"adj", L"n.sg 12 n.pl 6");
        classes.Add("trans", L"n.sg", L"v.3sg 20 n.sg 6 n.pl 4 ^ 10");
        classes.Add("trans", L"n.pl", L"v.pres 10 ^ 10 n.sg 2");
        classes.Add("trans", L"pron.subj", L"v.pres 15 v.past 5");
        classes.Add("trans", L"v.3sg", L"det.def 10 n.sg 8 adj 5");
        classes.Add("trans", L"v.pres", L"det.def 10 n.sg 8 n.pl 2");
        classes.Add("trans", L"v.inf", L"det.def 5");
        classes.Add("trans", L"v.past", L"det.def 5");
        classes.Add("triple", L"det.def n.sg", L"v.3sg 15 n.sg 2 n.pl 1 ^ 2");
        classes.Add("unseen", L"", L"n.sg 10 adj 4 v.inf 2");
        classes.Add("weights", L"", L"uni 1 bi 2 tri 4");
        std::wstring error;
        ASSERT_TRUE(words.Write(wordsPath_, "TAGR", &error)) << ToUtf8(error);
        ASSERT_TRUE(classes.Write(classesPath_, "TAGC", &error)) << ToUtf8(error);
        ASSERT_TRUE(tagger_.Load(wordsPath_, classesPath_, &error)) << ToUtf8(error);
    }
    void TearDown() override {
        DeleteFileW(wordsPath_.c_str());
        DeleteFileW(classesPath_.c_str());
    }
    std::vector<std::wstring> Tag(const std::vector<std::wstring_view>& words, std::vector<std::vector<std::wstring>> options = {}) {
        options.resize(words.size());
        return tagger_.Tag(words, options);
    }
    std::wstring wordsPath_ = TempPath(L"words"), classesPath_ = TempPath(L"classes");
    Tagger tagger_;
};

TEST_F(TaggerTest, AVerbAfterItsSubjectIsAVerbThoughTheWordIsMostlyANoun) {
    EXPECT_EQ(Tag({L"The", L"plant", L"needs", L"light"}), (std::vector<std::wstring>{L"det", L"n", L"v", L"n"}));
    EXPECT_EQ(Tag({L"the", L"plant", L"watches", L"the", L"light"}),
              (std::vector<std::wstring>{L"det", L"n", L"v", L"det", L"n"}));
}

TEST_F(TaggerTest, AnalyserReadingsLimitAWordTheCorpusNeverSaw) {
    // "glorp" is unknown to the model: after an article its likeliest class is a noun; where the
    // analyser offers only a verb in -s, a verb it is.
    EXPECT_EQ(Tag({L"the", L"glorp"}), (std::vector<std::wstring>{L"det", L"n"}));
    EXPECT_EQ(Tag({L"the", L"plant", L"glorps"}, {{}, {}, {L"v.3sg"}}), (std::vector<std::wstring>{L"det", L"n", L"v"}));
    // A reading the corpus never gave a known word still counts: "light" as a verb here.
    EXPECT_EQ(Tag({L"we", L"light", L"the", L"plant"}, {{}, {L"v", L"n", L"adj"}, {}, {}}),
              (std::vector<std::wstring>{L"pron", L"v", L"det", L"n"}));
}

TEST(TaggerFits, AModelClassFitsTheReadingsOfItsPartOfSpeechAndFeature) {
    struct Case {
        const wchar_t* modelClass;
        const wchar_t* reading;
        bool fits;
    } cases[] = {
        {L"v.3sg", L"v.3sg", true},      {L"v.past", L"v.past.pp", true}, {L"v.pp", L"v.past.pp", true},
        {L"v.inf", L"v", true},          {L"v.pres", L"v", true},         {L"v.3sg", L"v", false},
        {L"v.ing", L"v.past", false},    {L"n.sg", L"n", true},           {L"n.pl", L"n", false},
        {L"n.pl", L"n.pl", true},        {L"n.np", L"n", true},           {L"adj", L"adj.comp", true},
        {L"n.sg", L"v", false},          {L"det", L"det.def", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tagger::Fits(c.modelClass, c.reading), c.fits) << ToUtf8(c.modelClass) << " / " << ToUtf8(c.reading);
}

TEST(TaggerLoad, MissingOrForeignFilesLeaveTheTaggerUnloaded) {
    Tagger tagger;
    std::wstring error;
    EXPECT_FALSE(tagger.Load(L"C:\\no such folder\\source.tagger", L"C:\\no such folder\\source.classes", &error));
    EXPECT_FALSE(tagger.Loaded());
    EXPECT_FALSE(error.empty());
}

}  // namespace
