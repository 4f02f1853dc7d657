// The converter's readers of the dictionary sources, on entries shaped like the real ones.
#include <gtest/gtest.h>
#include <windows.h>

#include "../convert/sources.h"
#include "text.h"

using namespace lingua;
using namespace lingua::convert;

namespace {

std::vector<std::string> Translations(const SourceSense& sense) {
    std::vector<std::string> out;
    for (const auto& t : sense.translations) out.push_back(ToUtf8(t));
    return out;
}

// German forms from entries shaped like the German-English dictionary's: an entry refers to the
// forms of its synonyms too, and a form's own entry to its verb.
TEST(SourcesTest, GermanFormsAreTheNearestNamedOnes) {
    const std::vector<std::wstring> entries = {
        L"Vogel /f/ <masc, n, sg>\nbird <n>\n see: {Vögel}\n",
        L"Vögel /f/ <pl>\nbirds\n see: {Vogel}\n",
        L"Haus /h/ <n, neut>\nhouse\n see: {Häuser}, {Hütten}\n",
        L"Häuser /h/ <pl>\nhouses\n",
        L"Hütten /h/ <pl>\nhuts\n",
        L"denken /d/ <v>\nthink <v>\n see: {denkend}, {findend}, {gefunden}, {er/sie findet}, {ich/er/sie fand}\n",
        L"singen /z/ <v, intr>\nsing <v>\n see: {singend}, {gesungen}, {er/sie singt}, {ich/er/sie sang}, {ich/er/sie sänge}\n",
        L"ich/er/sie stand auf /i/\nI got up\n see: {aufstehen}, {aufgestanden}\n",
        L"stehen /s/ <v>\nstand <v>\n see: {stehend}, {gestanden}\n",
    };
    size_t nouns = 0, verbs = 0;
    std::string listing = ToUtf8(GermanFormsListing(entries, &nouns, &verbs));
    for (const char* line : {"Vogel<n><m><pl>:Vögel\n", "Haus<n><nt><sg>:Haus\n", "Haus<n><nt><pl>:Häuser\n",
                             "singen<vblex><past><sg>:sang\n", "singen<vblex><past><pl>:sangen\n",
                             "singen<vblex><pp>:gesungen\n", "singen<vblex><pres><p3><sg>:singt\n",
                             "stehen<vblex><past><sg>:stand\n", "stehen<vblex><pp>:gestanden\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << listing;
    // A synonym's forms, whose onset differs, are not the verb's own.
    EXPECT_EQ(listing.find("denken<vblex>"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("sänge"), std::string::npos) << listing;
    EXPECT_EQ(verbs, 2u);
}

TEST(SourcesTest, WikdictEntryKeepsSensesGenderAndDomainLabels) {
    SourceEntry e = ParseWikdictEntry(
        L"Bank /baŋk/ <n, fem>\n1. скамья, скамейка, лавка\nSitz- oder Ablagegelegenheit\n2. банк 2.\n"
        L"Geldinstitut\n 3.\nGlücksspiellokal\n3. прилавок, стойка\nChemie, Biologie: etwas\n");
    EXPECT_EQ(ToUtf8(e.headword), "Bank");
    EXPECT_EQ(ToUtf8(e.gender), "f");
    ASSERT_EQ(e.senses.size(), 3u);  // " 2." and " 3." number glosses, not translations
    EXPECT_EQ(ToUtf8(e.senses[0].pos), "n");
    EXPECT_EQ(Translations(e.senses[0]), (std::vector<std::string>{"скамья", "скамейка", "лавка"}));
    EXPECT_EQ(Translations(e.senses[1]), (std::vector<std::string>{"банк"}));
    EXPECT_EQ(Translations(e.senses[2]), (std::vector<std::string>{"прилавок", "стойка"}));
    EXPECT_EQ(e.senses[2].labels, (std::vector<std::wstring>{L"chemie", L"biologie"}));
}

// The X-English dictionaries: the part of speech and gender in any order on the headword line, a
// sense a line (numbered or not), the English side's marks dropped, examples and references (indented)
// not senses; a plural's own entry gives none.
TEST(SourcesTest, EnglishGlossEntryKeepsSensesOfItsLinesOnly) {
    SourceEntry water = ParseEnglishGlossEntry(
        L"Wasser /ˈvasɐ/ <neut, n, sg>\nwater <n>, aqua <n> [chem.]\n      \"Wasser holen\"  - fetch water\n"
        L"   Synonym: {Nass}\n see: {Wasserhahn}\n");
    EXPECT_EQ(ToUtf8(water.headword), "Wasser");
    EXPECT_EQ(ToUtf8(water.gender), "nt");
    ASSERT_EQ(water.senses.size(), 1u);
    EXPECT_EQ(ToUtf8(water.senses[0].pos), "n");
    EXPECT_EQ(Translations(water.senses[0]), (std::vector<std::string>{"water", "aqua"}));
    SourceEntry service = ParseEnglishGlossEntry(L"service /sɛʀvis/ <n, masc>\n1. favor, favour\n2. service\n");
    EXPECT_EQ(ToUtf8(service.gender), "m");
    ASSERT_EQ(service.senses.size(), 2u);
    EXPECT_EQ(Translations(service.senses[1]), (std::vector<std::string>{"service"}));
    SourceEntry help = ParseEnglishGlossEntry(L"helfen /hˈɛlfən/ <v, intr>\nto help <v>\n");
    ASSERT_EQ(help.senses.size(), 1u);
    EXPECT_EQ(Translations(help.senses[0]), (std::vector<std::string>{"help"}));
    EXPECT_TRUE(ParseEnglishGlossEntry(L"Männer /ˈmɛnɐ/ <pl>\nmen\n").senses.empty());
    // A sense of a subject opens with its labels, indented; the examples after it are no senses.
    SourceEntry file = ParseEnglishGlossEntry(
        L"Datei /datˈaɪ/ <fem, n, sg>\n [comp.] [ugs.] computer file <n>, file <n>\n      \"eine Datei öffnen\"  - open a file\n");
    ASSERT_EQ(file.senses.size(), 1u);
    EXPECT_EQ(Translations(file.senses[0]), (std::vector<std::string>{"computer file", "file"}));
    EXPECT_EQ(file.senses[0].labels, (std::vector<std::wstring>{L"comp.", L"ugs."}));
    EXPECT_TRUE(water.senses[0].labels.empty());
}

// A verb's entry may name the objects it takes on either side ("etw. verbrauchen": use up sth.):
// the entry is the verb's, and its English the verb's alone.
TEST(SourcesTest, AVerbsObjectMarksAreNotItsWords) {
    SourceEntry use = ParseEnglishGlossEntry(L"etw. verbrauchen /ˈɛtf fɛɾbɾˈaʊxən/ <v, trans>\nuse up sth. <v>, use sth. <v>\n");
    EXPECT_EQ(ToUtf8(use.headword), "verbrauchen");
    ASSERT_EQ(use.senses.size(), 1u);
    EXPECT_EQ(Translations(use.senses[0]), (std::vector<std::string>{"use up", "use"}));
    const std::pair<const wchar_t*, const char*> headwords[] = {
        {L"jdn./etw. prüfen", "prüfen"}, {L"jdnetw prüfen", "prüfen"}, {L"sich erinnern", "erinnern"},
        {L"(sich) waschen", "waschen"},  {L"sich", "sich"},            {L"etwas Neues", "etwas Neues"},
        {L"Wasser", "Wasser"},
    };
    for (const auto& [headword, verb] : headwords) EXPECT_EQ(ToUtf8(WithoutObjectMarks(headword)), verb) << ToUtf8(headword);
}

TEST(SourcesTest, TextIsCleanedOfStressMarksAndTypographicHyphens) {
    SourceEntry alt = ParseWikdictEntry(L"alt /alt/ <adj>\nстарый, пожило\u0301й 2.\nvon hohem Alter\n");
    ASSERT_EQ(alt.senses.size(), 1u);
    EXPECT_EQ(Translations(alt.senses[0]), (std::vector<std::string>{"старый", "пожилой"}));
    SourceEntry someone = ParseWikdictEntry(L"jemand /ˈjeːmant/ <pron>\nкто\u2010то\n");
    ASSERT_EQ(someone.senses.size(), 1u);
    EXPECT_EQ(Translations(someone.senses[0]), (std::vector<std::string>{"кто-то"}));
    EXPECT_EQ(ToUtf8(FoldKey(L"Ещё")), "еще");
}

TEST(SourcesTest, EnglishEntryGivesPartsOfSpeechLabelsAndExamplePhrases) {
    std::vector<PhrasePair> phrases;
    SourceEntry nut = ParseMuellerEntry(L"nut\n   [nʌt] _n.\n   1) орех\n   2) _тех. гайка; lock nut контргайка\n", &phrases);
    EXPECT_EQ(ToUtf8(nut.headword), "nut");
    ASSERT_EQ(nut.senses.size(), 2u);
    EXPECT_EQ(ToUtf8(nut.senses[0].pos), "n");
    EXPECT_TRUE(nut.senses[0].labels.empty());
    EXPECT_EQ(nut.senses[1].labels, (std::vector<std::wstring>{L"тех"}));
    EXPECT_EQ(Translations(nut.senses[1]), (std::vector<std::string>{"гайка"}));
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_EQ(ToUtf8(phrases[0].source), "lock nut");
    EXPECT_EQ(ToUtf8(phrases[0].target), "контргайка");

    phrases.clear();
    SourceEntry go = ParseMuellerEntry(
        L"this\n   [ðɪs] _pron. _demonstr. (_pl. these) этот, эта, это\n   а) указывает на предмет: this day "
        L"сегодня; these days в наши дни; to go to bed ложиться спать\n",
        &phrases);
    ASSERT_FALSE(go.senses.empty());
    EXPECT_EQ(ToUtf8(go.senses[0].pos), "pron");
    EXPECT_EQ(Translations(go.senses[0]), (std::vector<std::string>{"этот", "эта", "это"}));
    std::vector<std::string> mined;
    for (const auto& p : phrases) mined.push_back(ToUtf8(p.source) + "=" + ToUtf8(p.target));
    EXPECT_EQ(mined, (std::vector<std::string>{"these days=в наши дни", "go to bed=ложиться спать"}));
}

TEST(SourcesTest, MuellerSensesKnowTheirHomonym) {
    // "_I" opens the entry and the first homonym; each later mark opens the next one.
    SourceEntry yard = ParseMuellerEntry(L"yard\n   _I  [jɑ:d] _n.\n      1) ярд\n      2) _мор. рей\n   _II [jɑ:d]\n"
                                         L"         1. _n.\n      1) двор\n      2) склад\n         2. _v. загонять\n",
                                         nullptr);
    ASSERT_EQ(yard.senses.size(), 5u);
    const size_t homonyms[] = {0, 0, 1, 1, 1};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(yard.senses[i].homonym, homonyms[i]) << i;
    EXPECT_EQ(Translations(yard.senses[2]), (std::vector<std::string>{"двор"}));
    EXPECT_EQ(ToUtf8(yard.senses[4].pos), "v");
    // An entry without marks is one homonym.
    SourceEntry nut = ParseMuellerEntry(L"nut\n   [nʌt] _n.\n   1) орех\n   2) гайка\n", nullptr);
    ASSERT_EQ(nut.senses.size(), 2u);
    EXPECT_EQ(nut.senses[1].homonym, 0u);
}

TEST(SourcesTest, AdjectivesSharingANounsHeadTakeTheNoun) {
    // "большой, старинный город": "большой" alone is no translation of the noun "city".
    SourceEntry city = ParseMuellerEntry(L"city\n   [sɪtɪ] _n.\n   1) большой, старинный город (в Англии)\n", nullptr);
    ASSERT_EQ(city.senses.size(), 1u);
    EXPECT_EQ(Translations(city.senses[0]), (std::vector<std::string>{"большой город", "старинный город"}));
    // Adjectives of an adjective's sense stay as they are.
    SourceEntry old = ParseMuellerEntry(L"old\n   [əʊld] _a.\n   1) старый, пожилой человек\n", nullptr);
    ASSERT_EQ(old.senses.size(), 1u);
    EXPECT_EQ(Translations(old.senses[0]), (std::vector<std::string>{"старый", "пожилой человек"}));
}

TEST(SourcesTest, ASpellingThatOnlyRefersToAnotherHeadwordTakesItsSenses) {
    std::vector<SourceEntry> entries = {
        ParseMuellerEntry(L"connection\n   [kəˈnekʃən] = connexion\n", nullptr),
        ParseMuellerEntry(L"connexion\n   [kəˈnekʃən] _n.\n   1) связь; соединение\n   2) родство\n", nullptr),
        // A sense number after the reference, and a reference to a headword the dictionary lacks.
        ParseMuellerEntry(L"adherer\n   [ədˈhɪərə] = adherent 1\n", nullptr),
        ParseMuellerEntry(L"adherent\n   [ədˈhɪərənt] _n. приверженец\n", nullptr),
        ParseMuellerEntry(L"aery\n   [ˈeərɪ] = eyrie\n", nullptr),
        // An entry with senses of its own keeps them.
        ParseMuellerEntry(L"acid-proof\n   [ˈæsɪdpruːf] = acid-resisting [ˈæsɪdrɪzɪstɪŋ] _a. кислотоупорный\n", nullptr),
    };
    EXPECT_EQ(ToUtf8(entries[0].sameAs), "connexion");
    EXPECT_EQ(ToUtf8(entries[2].sameAs), "adherent");
    EXPECT_EQ(FollowReferences(entries), 2u);
    ASSERT_EQ(entries[0].senses.size(), 2u);
    EXPECT_EQ(Translations(entries[0].senses[0]), (std::vector<std::string>{"связь", "соединение"}));
    EXPECT_EQ(ToUtf8(entries[0].senses[0].pos), "n");
    EXPECT_EQ(entries[0].bodyChars, entries[1].bodyChars);
    ASSERT_EQ(entries[2].senses.size(), 1u);
    EXPECT_EQ(Translations(entries[2].senses[0]), (std::vector<std::string>{"приверженец"}));
    EXPECT_TRUE(entries[4].senses.empty());
    ASSERT_EQ(entries[5].senses.size(), 1u);
    EXPECT_EQ(Translations(entries[5].senses[0]), (std::vector<std::string>{"кислотоупорный"}));
}

}  // namespace

namespace {

// A rule table written to a temporary file, read back by the converter's reader.
bool ReadTable(const std::wstring& text, Rules* rules, std::wstring* error) {
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"rul", 0, path);
    EXPECT_TRUE(WriteUtf8(path, text));
    bool ok = ReadRules(path, rules, error);
    DeleteFileW(path);
    return ok;
}

TEST(SourcesTest, RuleTablesAreCheckedAgainstTheirVocabulary) {
    Rules rules;
    std::wstring error;
    ASSERT_TRUE(ReadTable(L"# comment\nclosed\tthe\tdrop\nsuffix\te\t\tadj\t\npenalty\tуст\n"
                          L"subject\tтех\tTECH\tТехника\n", &rules, &error)) << ToUtf8(error);
    ASSERT_EQ(rules.lines.size(), 2u);
    // A trailing empty field (no features) is kept as an empty field.
    EXPECT_EQ(rules.lines[1], (std::vector<std::wstring>{L"suffix", L"e", L"", L"adj", L""}));
    EXPECT_TRUE(rules.penalised.count(L"уст"));
    EXPECT_EQ(rules.subjects[L"тех"].first, L"TECH");

    const struct {
        const wchar_t* table;
        const char* why;
    } bad[] = {
        {L"closed\tthe\tdrop\nclosedd\tthe\tdrop\n", ":2: unknown kind \"closedd\""},
        {L"\n\nclosed\tthe\tarticle\n", ":3: unknown class \"article\""},
        {L"word\tgo\tv\n", ":1: \"word\" needs 4 fields"},
    };
    for (const auto& b : bad) {
        Rules r;
        EXPECT_FALSE(ReadTable(b.table, &r, &error));
        EXPECT_NE(ToUtf8(error).find(b.why), std::string::npos) << ToUtf8(error);
    }
}

}  // namespace
