// Proper names between the Latin and the Cyrillic alphabet: how a name is written in the other
// language's letters, and how Russian declines a name it has taken over. Shared by the engine and
// its data converter (which spells the known names the Russian source may meet).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lingua {

// The languages a name is spelt from; the same letters say different sounds in each.
enum class Spelling { English, German, French, Russian };

// A name (a capital first, as written) in the other alphabet: a Latin name of `from` in Russian
// letters, or a Russian name (`from` Russian) in the letters of `to`. The result keeps the capital.
std::wstring Transcribe(std::wstring_view name, Spelling from, Spelling to);

// What Russian declines a taken-over name by: a person's (its gender, when known: "m", "f" or
// empty) or a place's, whose accusative is its nominative.
struct NameKind {
    std::wstring_view gender;
    bool place = false;
};

// The Russian form of a taken-over name (a Russian spelling) in a number and case ("sg.gen",
// "pl.dat"...): a name that ends in a consonant (a man's or a place's), in -а or in -я declines
// as a noun of that ending does; any other name (Мэри, Токио, a woman's name in a consonant) is
// not declined.
std::wstring DeclineName(const std::wstring& name, NameKind kind, std::wstring_view numberAndCase);

// The nominatives a declined taken-over name may be a form of, likeliest first (Джона: Джон;
// Анну: Анна; Германии: Германия), each a guess the caller checks; none for a word in an ending
// no declension above makes (Токио).
std::vector<std::wstring> NominativesOf(std::wstring_view form);

}  // namespace lingua
