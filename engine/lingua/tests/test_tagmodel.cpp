// The converter's counting of a part-of-speech model from small hand-written analyser streams:
// how a tagged stream's classes are counted, and how a word an untagged stream leaves ambiguous is
// decided from the words around it.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "../convert/sources.h"
#include "../convert/tagmodel.h"
#include "datafile.h"
#include "lingua_test_data.h"
#include "text.h"

using namespace lingua;

namespace {

class TagModelTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& path : {streamPath_, wordsPath_, classesPath_}) DeleteFileW(path.c_str());
    }
    // Counts the model of `lang` from `stream`; false with the converter's error.
    bool Count(const std::wstring& lang, const std::wstring& stream, std::wstring* error) {
        if (!convert::WriteUtf8(streamPath_, stream)) return false;
        if (!convert::CountTaggerModel(lang, wordsPath_, classesPath_, streamPath_, error)) return false;
        return words_.Load(wordsPath_, "TAGR", error);
    }
    // A word's counts of each class in the model's words file (none: the word is not stored).
    std::map<std::wstring, int> Counts(const wchar_t* word) {
        std::map<std::wstring, int> out;
        auto value = words_.Get("word").Find(word);
        if (!value) return out;
        auto f = Split(*value, L' ');
        for (size_t i = 0; i + 1 < f.size(); i += 2) out[std::wstring(f[i])] = std::stoi(std::wstring(f[i + 1]));
        return out;
    }
    static std::wstring Repeat(const std::wstring& text, int times) {
        std::wstring out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    }
    std::wstring streamPath_ = TempPath(L"stream"), wordsPath_ = TempPath(L"model-words"),
                 classesPath_ = TempPath(L"model-classes");
    DataFile words_;
};

TEST_F(TagModelTest, ATaggedStreamCountsTheTaggersClasses) {
    // English, as its package's tagger leaves it: one reading a word.
    std::wstring stream = Repeat(L"^He/he<prn><subj><p3><m><sg>$ ^drinks/drink<vblex><pri><p3><sg>$ "
                                 L"^the/the<det><def><sp>$ ^drinks/drink<n><pl>$^./.<sent>$\n",
                                 4);
    std::wstring error;
    ASSERT_TRUE(Count(L"en", stream, &error)) << ToUtf8(error);
    EXPECT_EQ(Counts(L"drinks"), (std::map<std::wstring, int>{{L"v.3sg", 4}, {L"n.pl", 4}}));
    EXPECT_EQ(Counts(L"he"), (std::map<std::wstring, int>{{L"pron.subj", 4}}));
    EXPECT_EQ(Counts(L"the"), (std::map<std::wstring, int>{{L"det.def", 4}}));
}

TEST_F(TagModelTest, AnAmbiguousWordIsDecidedByTheWordsAroundIt) {
    // A nominative noun is followed by a past verb in the unambiguous sentences; "жила" (lived, or
    // a vein) after one is the verb. An adverb opens the sentences before a subject pronoun;
    // "завтра" (tomorrow, or the noun in any of six cases) there is the adverb, though its noun
    // readings are many more.
    std::wstring stream =
        Repeat(L"^Мама/мама<n><f><aa><sg><nom>$ ^пела/петь<vblex><impf><tv><past><f><sg>$^./.<sent>$\n", 6) +
        Repeat(L"^Жена/жена<n><f><aa><sg><nom>$ ^жила/жила<n><f><nn><sg><nom>/жить<vblex><impf><iv><past><f><sg>$"
               L"^./.<sent>$\n",
               4) +
        Repeat(L"^Сегодня/сегодня<adv>$ ^я/я<prn><pers><p1><mf><sg><nom>$ ^пел/петь<vblex><impf><tv><past><m><sg>$"
               L"^./.<sent>$\n",
               6) +
        Repeat(L"^Завтра/завтра<adv>/завтра<n><nt><nn><sg><nom>/завтра<n><nt><nn><sg><gen>/завтра<n><nt><nn><sg><dat>/"
               L"завтра<n><nt><nn><sg><acc>/завтра<n><nt><nn><sg><ins>/завтра<n><nt><nn><sg><prp>$ "
               L"^я/я<prn><pers><p1><mf><sg><nom>$ ^пел/петь<vblex><impf><tv><past><m><sg>$^./.<sent>$\n",
               4);
    std::wstring error;
    ASSERT_TRUE(Count(L"ru", stream, &error)) << ToUtf8(error);
    auto lived = Counts(L"жила");
    EXPECT_GT(lived[L"v.past"], lived[L"n.nom"]);
    auto tomorrow = Counts(L"завтра");
    int nouns = 0;
    for (const auto& [cls, n] : tomorrow) nouns += cls.starts_with(L"n.") ? n : 0;
    EXPECT_GT(tomorrow[L"adv"], nouns);
}

TEST_F(TagModelTest, RussianClassesAreTheEnginesPartsOfSpeechWithTheirCaseOrTense) {
    // An adjective listed as a noun too ("новые": the new ones) is counted as the adjective; a
    // word the analysers lack is a noun of any case; prepositions and conjunctions keep their kind.
    std::wstring stream = Repeat(L"^Новые/новый<adj><sint><mfn><an><pl><nom>/новый<n><mfn><aa><pl><nom>$ "
                                 L"^правила/правило<n><nt><nn><pl><nom>$ ^пришли/прийти<vblex><perf><iv><past><mfn><pl>$ "
                                 L"^в/в<pr>$ ^Кащеево/*Кащеево$ ^и/и<cnjcoo>$ ^ушли/уйти<vblex><perf><iv><past><mfn><pl>$"
                                 L"^./.<sent>$\n",
                                 4);
    std::wstring error;
    ASSERT_TRUE(Count(L"ru", stream, &error)) << ToUtf8(error);
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"новые", L"adj.nom"}, {L"правила", L"n.nom"}, {L"пришли", L"v.past"},
        {L"в", L"prep"},        {L"кащеево", L"n"},     {L"и", L"conj.cnjcoo"},
    };
    for (const auto& [word, cls] : cases)
        EXPECT_EQ(Counts(word), (std::map<std::wstring, int>{{cls, 4}})) << ToUtf8(word);
}

TEST_F(TagModelTest, GermanClassesAreTheEnginesReadingsAndTheRulesClosedClasses) {
    // The engine's own German analyser names a noun's plural, a verb's participle, past or
    // infinitive with zu (a plain form is a present); a closed-class word comes as its rules' class.
    std::wstring stream = Repeat(L"^Wir/wir<pron><p1><pl>$ ^haben/haben<have>$ ^ihn/ihn<pron><p3><sg><obj>$ "
                                 L"^angerufen/anrufen<v><pp>$ ^und/und<fixed>$ ^kamen/kommen<v><past>$ ^um/um<prep>$ "
                                 L"^Bücher/buch<n><pl>$ ^anzusehen/ansehen<v><inf>$^./.<sent>$\n"
                                 L"^Der/der<drop>$ ^alte/alt<adj>$ ^Mann/mann<n>$ ^liest/lesen<v><pres>$ ^gern/gern<adv>$"
                                 L"^./.<sent>$\n",
                                 4);
    std::wstring error;
    ASSERT_TRUE(Count(L"de", stream, &error)) << ToUtf8(error);
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"wir", L"pron"},     {L"haben", L"have"},   {L"ihn", L"pron.obj"}, {L"angerufen", L"v.pp"},
        {L"und", L"fixed"},    {L"kamen", L"v.past"}, {L"um", L"prep"},      {L"bücher", L"n.pl"},
        {L"anzusehen", L"v.inf"}, {L"der", L"drop"},  {L"alte", L"adj"},     {L"mann", L"n.sg"},
        {L"liest", L"v.pres"}, {L"gern", L"adv"},
    };
    for (const auto& [word, cls] : cases)
        EXPECT_EQ(Counts(word), (std::map<std::wstring, int>{{cls, 4}})) << ToUtf8(word);
}

TEST_F(TagModelTest, ALanguageWithoutClassesFails) {
    std::wstring error;
    EXPECT_FALSE(Count(L"xx", L"^a/a<n><sg>$", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
