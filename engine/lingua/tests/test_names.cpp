/*
 * Checks how names pass between alphabets and take Russian case endings. Transcribe spells a name
 * by the rules of a source and a target language, DeclineName puts a Russian spelling into a case,
 * and NominativesOf goes back from a declined form to possible nominatives. Each function is
 * tested alone on fixed rows, without data files.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "names.h"
#include "text.h"

using namespace lingua;

// The language matters as well as the letters: J becomes "Дж" in the English "John" but "Ж" in the
// French "Jean", and "ж" becomes "sh" in German.
TEST(NamesTest, NamesAreSpeltInTheOtherAlphabet) {
    const struct {
        const wchar_t* name;
        Spelling from, to;
        const wchar_t* spelt;
    } cases[] = {
        {L"John", Spelling::English, Spelling::Russian, L"Джон"},
        {L"Mary", Spelling::English, Spelling::Russian, L"Мэри"},
        {L"Kate", Spelling::English, Spelling::Russian, L"Кейт"},     // a long vowel before a silent e
        {L"Alice", Spelling::English, Spelling::Russian, L"Алис"},    // no long vowel in a longer name
        {L"Smith", Spelling::English, Spelling::Russian, L"Смит"},
        {L"Richard", Spelling::English, Spelling::Russian, L"Ричард"},
        {L"Thomas", Spelling::German, Spelling::Russian, L"Томас"},
        {L"Müller", Spelling::German, Spelling::Russian, L"Мюллер"},
        {L"Schneider", Spelling::German, Spelling::Russian, L"Шнайдер"},
        {L"Pierre", Spelling::French, Spelling::Russian, L"Пьер"},
        {L"Jean", Spelling::French, Spelling::Russian, L"Жан"},
        {L"Renaud", Spelling::French, Spelling::Russian, L"Рено"},
        {L"Наташа", Spelling::Russian, Spelling::English, L"Natasha"},
        {L"Жуков", Spelling::Russian, Spelling::German, L"Shukow"},
        {L"Чайковский", Spelling::Russian, Spelling::French, L"Tchaïkovskiï"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(Transcribe(c.name, c.from, c.to)), ToUtf8(c.spelt)) << ToUtf8(c.name);
}

// The ending alone doesn't settle the form: "Том" as a man's name takes -ом in the instrumental,
// while "Кейт" as a woman's also ends in a consonant and stays as it is.
TEST(NamesTest, TakenOverNamesDeclineByTheirEnding) {
    // A place has an empty gender and sets the second member to true; the other two leave that
    // member at its default.
    const NameKind man{L"m"}, woman{L"f"}, place{L"", true};
    const struct {
        const wchar_t* name;
        NameKind kind;
        const wchar_t* wanted;
        const wchar_t* form;
    } cases[] = {
        {L"Джон", man, L"sg.acc", L"Джона"},     // a person's accusative is the genitive
        {L"Лондон", place, L"sg.acc", L"Лондон"},  // a place's is the nominative
        {L"Лондон", place, L"sg.prp", L"Лондоне"},
        {L"Том", man, L"sg.ins", L"Томом"},
        {L"Анна", woman, L"sg.dat", L"Анне"},
        {L"Анна", woman, L"sg.acc", L"Анну"},
        {L"Ольга", woman, L"sg.gen", L"Ольги"},  // и after к, г, х
        {L"Мария", woman, L"sg.prp", L"Марии"},
        {L"Андрей", man, L"sg.dat", L"Андрею"},
        {L"Мэри", woman, L"sg.gen", L"Мэри"},  // a name in another vowel is not declined
        {L"Кейт", woman, L"sg.ins", L"Кейт"},  // nor a woman's in a consonant
        {L"Джон", man, L"sg.nom", L"Джон"},
    };
    // Both sides are turned into UTF-8 so that a failure shows the names as text.
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(DeclineName(c.name, c.kind, c.wanted)), ToUtf8(c.form)) << ToUtf8(c.name) << " " << ToUtf8(c.wanted);
}

// A form alone tells neither gender nor case: "Джона" is declined from "Джон", yet its -а is also
// how the nominative "Анна" ends. Several nominatives may therefore come back, and the test asks
// only that the right one is among them.
TEST(NamesTest, DeclinedNamesLeadBackToTheirNominative) {
    const struct {
        const wchar_t* form;
        const wchar_t* nominative;
    } cases[] = {
        {L"Джона", L"Джон"}, {L"Анну", L"Анна"}, {L"Анной", L"Анна"}, {L"Германии", L"Германия"},
        {L"Андрею", L"Андрей"}, {L"Ольги", L"Ольга"}, {L"Томом", L"Том"},
    };
    for (const auto& c : cases) {
        // The ending is replaced, not just cut: "Анной" needs -ой turned into -а, "Андрею" -ю into
        // -й, and "Германии" its last -и into -я, while "Томом" only loses -ом.
        auto nominatives = NominativesOf(c.form);
        EXPECT_NE(std::find(nominatives.begin(), nominatives.end(), c.nominative), nominatives.end()) << ToUtf8(c.form);
    }
    EXPECT_TRUE(NominativesOf(L"Токио").empty());  // no declension ends in о
}
