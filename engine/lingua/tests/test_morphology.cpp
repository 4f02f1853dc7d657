/*
 * Checks word analysis (a form to its lemmas) and Russian generation (a lemma and tags to a form)
 * against the compiled data in the directions' folders, so these tests need that data installed.
 * Analysers are loaded on first use and kept in static storage for all the tests, which pass rows
 * of a table through them. Source languages go through SourceMorphology and Russian through
 * Russian(), which alone is also asked to generate.
 */
#include <gtest/gtest.h>

#include "internal.h"
#include "lingua_test_data.h"
#include "text.h"

using namespace lingua;

namespace {

// Used for failure messages: each reading is written as lemma/pos/features and a space, and no
// readings give an empty string.
std::string Readings(const std::vector<Analysis>& readings) {
    std::string out;
    for (const auto& r : readings) out += ToUtf8(r.lemma) + "/" + ToUtf8(r.pos) + "/" + ToUtf8(r.features) + " ";
    return out;
}

// One matching reading is enough; a form may have others, and their order doesn't matter.
bool HasLemma(const std::vector<Analysis>& readings, const std::wstring& lemma) {
    for (const auto& r : readings)
        if (r.lemma == lemma) return true;
    return false;
}

// The references handed out stay valid while other directions are added, because a std::map
// doesn't move its elements.
const Morphology& SourceMorphology(const std::wstring& prefix) {
    static std::map<std::wstring, Morphology> loaded;
    // The entry is in the map before Load runs, so a failed load is reported once, in the test
    // that first asked, and later calls get the same object without another try.
    auto [it, added] = loaded.try_emplace(prefix);
    if (added) {
        std::wstring error;
        EXPECT_TRUE(it->second.Load(DirectionFolder(prefix) + L"\\source.morph", &error)) << ToUtf8(error);
    }
    return it->second;
}

// The Russian data is read from the ER folder. The static initialiser runs the load once, and it
// uses EXPECT_TRUE because ASSERT_TRUE can't be used in a function that returns a value.
const RussianMorphology& Russian() {
    static RussianMorphology russian;
    static bool loaded = [] {
        std::wstring error;
        bool ok = russian.Load(DirectionFolder(L"ER") + L"\\russian.morph", &error);
        EXPECT_TRUE(ok) << ToUtf8(error);
        return ok;
    }();
    (void)loaded;
    return russian;
}

struct AnalysisCase {
    const wchar_t* direction;  // whose source analyser; RE for Russian
    const wchar_t* form;
    const wchar_t* lemma;
};

// Lemmas are expected in lower case whatever the form's case: "Took" gives "take" and the German
// noun "Tische" gives "tisch".
TEST(MorphologyTest, AnalysesIrregularAndSuppletiveForms) {
    const AnalysisCase cases[] = {
        {L"ER", L"went", L"go"},      {L"ER", L"better", L"good"},  {L"ER", L"children", L"child"},
        {L"ER", L"cities", L"city"},  {L"ER", L"running", L"run"},  {L"ER", L"Took", L"take"},
        {L"RE", L"идём", L"идти"},    {L"RE", L"людей", L"человек"}, {L"RE", L"шли", L"идти"},
        {L"RE", L"погоды", L"погода"}, {L"RE", L"Старого", L"старый"},
        {L"GR", L"gab", L"geben"},    {L"GR", L"sind", L"sein"},    {L"GR", L"Tische", L"tisch"},
        {L"FR", L"vais", L"aller"},   {L"FR", L"yeux", L"œil"},     {L"FR", L"maisons", L"maison"},
        // A stem that keeps its e before the ending; a plural by its vowel, with or without ending;
        // an adjective in e; a word only the German-English dictionary has.
        {L"GR", L"arbeitet", L"arbeiten"}, {L"GR", L"öffnete", L"öffnen"}, {L"GR", L"Äpfel", L"apfel"},
        {L"GR", L"Bäume", L"baum"},   {L"GR", L"leises", L"leise"}, {L"GR", L"Wasser", L"wasser"},
    };
    for (const auto& c : cases) {
        // The direction is made a std::wstring because == on two wchar_t pointers would compare
        // addresses, not text. RE never reaches SourceMorphology, so no RE folder is needed.
        auto readings = std::wstring(c.direction) == L"RE" ? Russian().Analyse(c.form)
                                                            : SourceMorphology(c.direction).Analyse(c.form);
        EXPECT_TRUE(HasLemma(readings, c.lemma))
            << ToUtf8(c.form) << " -> " << ToUtf8(c.lemma) << "; got: " << Readings(readings);
    }
}

// Both words carry a familiar ending (-es, -ать), so an analyser that guessed from endings alone
// would fail here.
TEST(MorphologyTest, LeavesUnknownWordsUnanalysed) {
    EXPECT_TRUE(SourceMorphology(L"ER").Analyse(L"zorblaxes").empty());
    EXPECT_TRUE(Russian().Analyse(L"зюзюкать").empty());
}

struct GenerationCase {
    const wchar_t* lemma;
    const wchar_t* pos;
    const wchar_t* tags;
    const wchar_t* form;
};

TEST(MorphologyTest, GeneratesRussianFormsFromParadigms) {
    // Nouns are asked for by number and case alone, since gender belongs to the lemma. Adjectives
    // name the gender too, and the masculine accusative also needs nn or aa, which decides between
    // "старый" and "старого".
    const GenerationCase cases[] = {
        {L"погода", L"n", L"sg.gen", L"погоды"},
        {L"погода", L"n", L"pl.ins", L"погодами"},
        {L"старый", L"adj", L"m.nn.sg.acc", L"старый"},  // старый дом (inanimate accusative = nominative)
        {L"старый", L"adj", L"m.aa.sg.acc", L"старого"}, // старого человека (animate = genitive)
        {L"старый", L"adj", L"f.sg.ins", L"старой"},
        {L"идти", L"vblex", L"pres.p1.pl", L"идём"},
        {L"идти", L"vblex", L"past.f.sg", L"шла"},
        {L"человек", L"n", L"pl.gen", L"людей"},
        // Stems in й and ь: й and the ending's vowel are one soft vowel, whatever paradigm the
        // noun has.
        {L"чай", L"n", L"sg.gen", L"чая"},
        {L"чай", L"n", L"sg.ins", L"чаем"},
        {L"чай", L"n", L"pl.nom", L"чаи"},
        {L"музей", L"n", L"sg.gen", L"музея"},
        {L"музей", L"n", L"pl.gen", L"музеев"},
        {L"край", L"n", L"sg.dat", L"краю"},
        {L"край", L"n", L"sg.gen", L"края"},
        {L"герой", L"n", L"pl.nom", L"герои"},
        {L"герой", L"n", L"sg.dat", L"герою"},
        {L"словарь", L"n", L"sg.gen", L"словаря"},
        {L"тетрадь", L"n", L"pl.ins", L"тетрадями"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(Russian().Generate(c.lemma, c.pos, c.tags).value_or(L"(none)")), ToUtf8(c.form))
            << ToUtf8(c.lemma) << " " << ToUtf8(c.tags);
    // An unknown lemma gives no value, even with the part of speech left empty.
    EXPECT_FALSE(Russian().Generate(L"зюзюкать", L"", L"inf").has_value());
    // The lemma's own tags come without number or case, in the form that opens an adjective's tags
    // above, as in "m.aa.sg.acc".
    EXPECT_EQ(ToUtf8(Russian().LemmaTags(L"человек", L"n")), "m.aa");
}

}  // namespace
