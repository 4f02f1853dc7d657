/*
 * Rewrites names between Russian and Latin spelling, puts Cyrillic names into a case, and works
 * back from a case form to possible nominatives. Transcribe lowers the name, then spells it letter
 * by letter out of Russian, or runs a source language's ordered rule list over it into Russian,
 * and finally restores the first capital. Within a rule list order decides the result, since the
 * first rule whose spelling and position both hold is taken. DeclineName and NominativesOf work on
 * endings alone and mirror each other, so a change to the endings of one has to be matched in the
 * other.
 */
#include "names.h"

#include <algorithm>
#include <vector>

#include "text.h"

namespace lingua {
namespace {

// Where in a name a spelling rule holds.
enum class Where {
    // Holds everywhere, so it hides any later rule whose spelling begins with the same letters;
    // conditional rules for a spelling have to stand before it.
    Any,
    Start,           // the name's first letters
    End,             // its last letters
    BeforeVowel,     // a vowel follows
    BeforeFront,     // e, i or y follows (c and g say s and j there)
    BetweenVowels,   // a vowel before and after (s says z)
    NotBeforeVowel,  // a consonant follows, or nothing (French nasal vowels)
    AfterVowel,      // a vowel before (a silent h, й of a vowel pair)
};

// The views point into string literals, so a rule owns nothing. `from` must not be empty: it would
// match without moving forward and ToRussian would loop for ever. An empty `to` makes the letters
// silent.
struct Rule {
    std::wstring_view from, to;
    Where where = Where::Any;
};

// Expects lower case. The y counts as a vowel wherever it stands, which is what lets "Kyle" take
// the long vowel of "Kate".
bool LatinVowel(wchar_t c) { return std::wstring_view(L"aeiouyäöüéèêëîïôûùàâœæ").find(c) != std::wstring_view::npos; }
// A subset of LatinVowel: the vowels before which c and g soften.
bool FrontVowel(wchar_t c) { return std::wstring_view(L"eiyéèêëîï").find(c) != std::wstring_view::npos; }

// Each language's rules, longer spellings before their beginnings: the first that holds is taken.
// A practical transcription, as papers write foreign names: not every name comes out as custom has
// it (Paris is Париж), but the sounds do.
const std::vector<Rule>& EnglishRules() {
    // Built once, at the first call. The three y rules show the order at work: й at the start, й
    // after a vowel, and и for whatever is left. A silent spelling such as "gh" needs its own rule
    // with an empty result, because a letter without a rule is copied as it is.
    static const std::vector<Rule> rules = {
        {L"sch", L"ш"}, {L"tch", L"ч"}, {L"dge", L"дж"}, {L"ary", L"эри", Where::End}, {L"ch", L"ч"}, {L"sh", L"ш"},
        {L"th", L"т"}, {L"ph", L"ф"}, {L"ck", L"к"}, {L"kh", L"х"}, {L"zh", L"ж"}, {L"ts", L"ц"}, {L"wh", L"у"},
        {L"qu", L"кв"}, {L"gh", L""}, {L"ge", L"дж", Where::End}, {L"oo", L"у"}, {L"ee", L"и"}, {L"ea", L"и"},
        {L"ou", L"ау"}, {L"ow", L"оу", Where::End}, {L"aw", L"о"}, {L"au", L"о"}, {L"ai", L"ей"}, {L"ay", L"ей"},
        {L"ey", L"и", Where::End}, {L"ei", L"ей"}, {L"ie", L"и", Where::End}, {L"oa", L"оу"}, {L"oy", L"ой"},
        {L"oi", L"ой"}, {L"y", L"й", Where::Start}, {L"y", L"й", Where::AfterVowel}, {L"y", L"и"}, {L"j", L"дж"},
        {L"g", L"дж", Where::BeforeFront}, {L"c", L"с", Where::BeforeFront}, {L"c", L"к"}, {L"x", L"кс"}, {L"w", L"у"},
        {L"h", L"х", Where::Start}, {L"h", L"х", Where::BeforeVowel}, {L"h", L""}, {L"e", L"э", Where::Start},
        {L"e", L"", Where::End},
        {L"a", L"а"}, {L"e", L"е"}, {L"i", L"и"}, {L"o", L"о"}, {L"u", L"у"}, {L"b", L"б"}, {L"d", L"д"},
        {L"f", L"ф"}, {L"g", L"г"}, {L"k", L"к"}, {L"l", L"л"}, {L"m", L"м"}, {L"n", L"н"}, {L"p", L"п"},
        {L"r", L"р"}, {L"s", L"с"}, {L"t", L"т"}, {L"v", L"в"}, {L"z", L"з"},
    };
    return rules;
}

const std::vector<Rule>& GermanRules() {
    // "st" and "sp" at the start come before the single s, so "Stein" gives Штайн and not a з.
    // "ch" is taken whole before the silent h after a vowel is tried, so "Bach" keeps its х while
    // "Kohl" loses its h.
    static const std::vector<Rule> rules = {
        {L"tsch", L"ч"}, {L"sch", L"ш"}, {L"sp", L"шп", Where::Start}, {L"st", L"шт", Where::Start}, {L"ch", L"х"},
        {L"ck", L"к"}, {L"ph", L"ф"}, {L"th", L"т"}, {L"qu", L"кв"}, {L"tz", L"ц"}, {L"ei", L"ай"}, {L"ey", L"ай"},
        {L"ai", L"ай"}, {L"eu", L"ой"}, {L"äu", L"ой"}, {L"ie", L"и"}, {L"ss", L"сс"}, {L"h", L"", Where::AfterVowel},
        {L"s", L"з", Where::Start}, {L"s", L"з", Where::BetweenVowels}, {L"ß", L"сс"}, {L"z", L"ц"}, {L"j", L"й"},
        {L"w", L"в"}, {L"v", L"ф"}, {L"ä", L"е"}, {L"ö", L"ё"}, {L"ü", L"ю"}, {L"y", L"и"}, {L"x", L"кс"},
        {L"c", L"ц", Where::BeforeFront}, {L"c", L"к"}, {L"h", L"х"}, {L"e", L"э", Where::Start},
        {L"a", L"а"}, {L"e", L"е"}, {L"i", L"и"}, {L"o", L"о"}, {L"u", L"у"}, {L"b", L"б"}, {L"d", L"д"},
        {L"f", L"ф"}, {L"g", L"г"}, {L"k", L"к"}, {L"l", L"л"}, {L"m", L"м"}, {L"n", L"н"}, {L"p", L"п"},
        {L"r", L"р"}, {L"s", L"с"}, {L"t", L"т"},
    };
    return rules;
}

const std::vector<Rule>& FrenchRules() {
    // The silent final consonants come before the plain ones, and the nasal pairs before their
    // single vowels: "Dupont" gives Дюпон, its last t dropped. In "Marine" a vowel follows "in",
    // so the nasal rule fails and i and n are spelt apart: Марин.
    static const std::vector<Rule> rules = {
        {L"eaux", L"о", Where::End}, {L"eau", L"о"}, {L"ean", L"ан", Where::End}, {L"ier", L"ье", Where::End},
        {L"es", L"", Where::End}, {L"er", L"е", Where::End}, {L"ez", L"е", Where::End}, {L"ie", L"и", Where::End},
        {L"ie", L"ье"}, {L"au", L"о"}, {L"ou", L"у"}, {L"oi", L"уа"}, {L"ai", L"е"}, {L"ei", L"е"}, {L"eu", L"ё"},
        {L"ch", L"ш"}, {L"gn", L"нь"}, {L"qu", L"к"}, {L"ph", L"ф"}, {L"th", L"т"}, {L"ll", L"лл"}, {L"rr", L"р"},
        {L"in", L"ен", Where::NotBeforeVowel}, {L"ain", L"ен", Where::NotBeforeVowel}, {L"an", L"ан", Where::NotBeforeVowel},
        {L"en", L"ан", Where::NotBeforeVowel}, {L"on", L"он", Where::NotBeforeVowel}, {L"un", L"ен", Where::NotBeforeVowel},
        {L"g", L"ж", Where::BeforeFront}, {L"c", L"с", Where::BeforeFront}, {L"s", L"", Where::End},
        {L"t", L"", Where::End}, {L"d", L"", Where::End}, {L"x", L"", Where::End}, {L"z", L"", Where::End},
        {L"e", L"", Where::End}, {L"s", L"з", Where::BetweenVowels}, {L"ç", L"с"}, {L"c", L"к"}, {L"j", L"ж"},
        {L"h", L""}, {L"x", L"кс"}, {L"w", L"в"}, {L"y", L"и"}, {L"u", L"ю"}, {L"é", L"е"}, {L"è", L"е"},
        {L"ê", L"е"}, {L"ë", L"е"}, {L"î", L"и"}, {L"ï", L"и"}, {L"ô", L"о"}, {L"û", L"ю"}, {L"ù", L"ю"},
        {L"à", L"а"}, {L"â", L"а"}, {L"e", L"э", Where::Start},
        {L"a", L"а"}, {L"e", L"е"}, {L"i", L"и"}, {L"o", L"о"}, {L"b", L"б"}, {L"d", L"д"}, {L"f", L"ф"},
        {L"g", L"г"}, {L"k", L"к"}, {L"l", L"л"}, {L"m", L"м"}, {L"n", L"н"}, {L"p", L"п"}, {L"r", L"р"},
        {L"s", L"с"}, {L"t", L"т"}, {L"v", L"в"}, {L"z", L"з"},
    };
    return rules;
}

// Russian letters in the Latin of each language: а..я, then the one letter's spelling.
struct RussianLetter {
    wchar_t letter;
    std::wstring_view english, german, french;
};
// Each letter appears once. The hard and soft signs are listed with empty spellings so that they
// vanish; left out of the table, they would be copied into the Latin text.
constexpr RussianLetter kRussianLetters[] = {
    {L'а', L"a", L"a", L"a"},       {L'б', L"b", L"b", L"b"},        {L'в', L"v", L"w", L"v"},
    {L'г', L"g", L"g", L"g"},       {L'д', L"d", L"d", L"d"},        {L'е', L"e", L"e", L"e"},
    {L'ё', L"yo", L"jo", L"io"},    {L'ж', L"zh", L"sh", L"j"},      {L'з', L"z", L"s", L"z"},
    {L'и', L"i", L"i", L"i"},       {L'й', L"y", L"j", L"ï"},        {L'к', L"k", L"k", L"k"},
    {L'л', L"l", L"l", L"l"},       {L'м', L"m", L"m", L"m"},        {L'н', L"n", L"n", L"n"},
    {L'о', L"o", L"o", L"o"},       {L'п', L"p", L"p", L"p"},        {L'р', L"r", L"r", L"r"},
    {L'с', L"s", L"s", L"s"},       {L'т', L"t", L"t", L"t"},        {L'у', L"u", L"u", L"ou"},
    {L'ф', L"f", L"f", L"f"},       {L'х', L"kh", L"ch", L"kh"},     {L'ц', L"ts", L"z", L"ts"},
    {L'ч', L"ch", L"tsch", L"tch"}, {L'ш', L"sh", L"sch", L"ch"},    {L'щ', L"shch", L"schtsch", L"chtch"},
    {L'ъ', L"", L"", L""},          {L'ы', L"y", L"y", L"y"},        {L'ь', L"", L"", L""},
    {L'э', L"e", L"e", L"e"},       {L'ю', L"yu", L"ju", L"iou"},    {L'я', L"ya", L"ja", L"ia"},
};

// Each letter is spelt without regard to its neighbours. `lower` must be in lower case, as the
// table has no capitals.
std::wstring FromRussian(std::wstring_view lower, Spelling to) {
    std::wstring out;
    for (wchar_t c : lower) {
        const RussianLetter* found = nullptr;
        for (const auto& l : kRussianLetters)
            if (l.letter == c) found = &l;
        // Hyphens, apostrophes and letters outside the table pass through unchanged.
        if (!found) {
            out += c;
            continue;
        }
        // Any target other than German or French gets the English spelling.
        out += to == Spelling::German ? found->german : to == Spelling::French ? found->french : found->english;
    }
    return out;
}

// An English vowel made long by a silent e after one consonant ("Kate", "Mike", "Rose", "Steve").
std::wstring_view LongVowel(wchar_t vowel) {
    // Vowels with no long reading here, such as ö, give an empty view, which the caller tests
    // before it treats the e as silent.
    switch (vowel) {
    case L'a': return L"ей";
    case L'i': case L'y': return L"ай";
    case L'o': return L"оу";
    case L'u': return L"ю";
    case L'e': return L"и";
    default: return {};
    }
}

// Goes left to right, taking at each place the first rule that holds. `lower` is taken by value
// because a silent final e is cut from it; `english` turns that step on.
std::wstring ToRussian(std::wstring lower, const std::vector<Rule>& rules, bool english) {
    std::wstring out;
    size_t n = lower.size();
    // "Kate": in a word of one syllable the vowel before the last consonant is long and the e is
    // not said (a longer name stresses an earlier one: Alice).
    size_t longVowel = std::wstring::npos;
    // Looks at the letters before the candidate vowel at n - 3: none of them may be a vowel. In
    // "Alice" the a fails the test, so the i stays short and the name comes out as Алис.
    auto oneSyllable = [&] {
        for (size_t i = 0; i + 3 < n; ++i)
            if (LatinVowel(lower[i])) return false;
        return true;
    };
    // The length test comes first because the later ones index back from the end. A final "re" is
    // left to the ordinary rules: "Clare" gives Клар, not a long vowel.
    if (english && n >= 4 && lower[n - 1] == L'e' && !LatinVowel(lower[n - 2]) && LatinVowel(lower[n - 3]) && oneSyllable() &&
        lower[n - 2] != L'r' && !LongVowel(lower[n - 3]).empty()) {
        // For "Kate" this marks index 1 and leaves "kat", which becomes к, ей, т. From here n is
        // the shortened length, so rules for the end of the name apply to the last consonant.
        longVowel = n - 3;
        lower.pop_back();
        n = lower.size();
    }
    for (size_t i = 0; i < n;) {
        // Tested before the rules, which would give the vowel its short sound. Without a long
        // vowel the mark is npos, which i never reaches.
        if (i == longVowel) {
            out += LongVowel(lower[i]);
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& r : rules) {
            // Near the end compare takes only the letters that remain, so a spelling longer than
            // the rest simply does not match.
            if (lower.compare(i, r.from.size(), r.from) != 0) continue;
            size_t end = i + r.from.size();
            bool holds = true;
            // Conditions look at the source letters on both sides, never at the Cyrillic already
            // written.
            switch (r.where) {
            case Where::Any: break;
            case Where::Start: holds = i == 0; break;
            case Where::End: holds = end == n; break;
            case Where::BeforeVowel: holds = end < n && LatinVowel(lower[end]); break;
            case Where::BeforeFront: holds = end < n && FrontVowel(lower[end]); break;
            case Where::BetweenVowels: holds = i > 0 && LatinVowel(lower[i - 1]) && end < n && LatinVowel(lower[end]); break;
            case Where::NotBeforeVowel: holds = end == n || !LatinVowel(lower[end]); break;
            case Where::AfterVowel: holds = i > 0 && LatinVowel(lower[i - 1]); break;
            }
            // The search goes on, so a later rule for the same letters, often the unconditional
            // one, can still apply.
            if (!holds) continue;
            out += r.to;
            i = end;
            matched = true;
            break;
        }
        // A character without a rule, such as a hyphen, is copied; i has to advance here too or
        // the loop would not end.
        if (!matched) out += lower[i++];
    }
    return out;
}

}  // namespace

// `to` matters only when the source is Russian; from every other language the result is in Russian
// letters.
std::wstring Transcribe(std::wstring_view name, Spelling from, Spelling to) {
    std::wstring lower = Lower(name);
    std::wstring out;
    if (from == Spelling::Russian) out = FromRussian(lower, to);
    else if (from == Spelling::German) out = ToRussian(lower, GermanRules(), false);
    else if (from == Spelling::French) out = ToRussian(lower, FrenchRules(), false);
    else out = ToRussian(lower, EnglishRules(), true);
    // The capital goes to the first letter written, whichever source letter it came from: French
    // "Hugo" loses its h and becomes Юго, and Щукин becomes Shchukin. The result may be empty when
    // all letters were silent, hence the first test.
    if (!out.empty() && !name.empty() && IsUpper(name[0])) out[0] = ToUpper(out[0]);
    return out;
}

// Returns the name unchanged whenever it does not decline or the case is not known here, so a
// caller cannot tell these apart from a form that equals the nominative.
std::wstring DeclineName(const std::wstring& name, NameKind kind, std::wstring_view numberAndCase) {
    // At least two letters are needed, as the stem's last letter is read below.
    if (name.size() < 2 || name.find(L' ') != std::wstring::npos) return name;
    // Only the part after the last dot counts: "sg.gen" gives "gen". Without a dot rfind's npos
    // plus one wraps to 0 and the whole text is the case.
    std::wstring_view grammaticalCase = numberAndCase.substr(numberAndCase.rfind(L'.') + 1);
    if (grammaticalCase == L"nom" || grammaticalCase.empty()) return name;
    if (grammaticalCase == L"loc") grammaticalCase = L"prp";
    wchar_t last = name.back();
    std::wstring stem = name.substr(0, name.size() - 1);
    auto hushing = [](wchar_t c) { return std::wstring_view(L"жшчщц").find(c) != std::wstring_view::npos; };
    auto velarOrHushing = [&](wchar_t c) { return hushing(c) || std::wstring_view(L"гкх").find(c) != std::wstring_view::npos; };
    // These endings decline whatever the gender. The stem's last letter picks the vowel: Анна
    // gives Анны but Ольга gives Ольги, and Саша gives Сашей where Анна gives Анной.
    if (last == L'а' || last == L'я') {
        bool soft = last == L'я';
        bool ia = soft && stem.ends_with(L'и');  // Мария: Марии, not Марие
        if (grammaticalCase == L"gen") return stem + (soft || velarOrHushing(stem.back()) ? L"и" : L"ы");
        if (grammaticalCase == L"dat" || grammaticalCase == L"prp") return stem + (ia ? L"и" : L"е");
        if (grammaticalCase == L"acc") return stem + (soft ? L"ю" : L"у");
        if (grammaticalCase == L"ins") return stem + (soft || hushing(stem.back()) ? L"ей" : L"ой");
        return name;
    }
    // Names ending in other vowels, in a soft sign or in Latin letters stay as they are, and so do
    // feminine names ending in a consonant.
    bool consonant = IsCyrillic(last) && std::wstring_view(L"аеёиоуыэюяьъ").find(last) == std::wstring_view::npos;
    if (!consonant || kind.gender == L"f") return name;
    bool soft = last == L'й';
    // The й gives way to the ending (Андрей, Андрея), while a hard consonant stays and the ending
    // is added (Томас, Томаса).
    std::wstring base = soft ? stem : name;
    // The accusative of a person equals the genitive; that of a place equals the nominative, so
    // Лондон falls through to the last return.
    if (grammaticalCase == L"gen" || (grammaticalCase == L"acc" && !kind.place)) return base + (soft ? L"я" : L"а");
    if (grammaticalCase == L"dat") return base + (soft ? L"ю" : L"у");
    if (grammaticalCase == L"ins") return base + (soft || hushing(last) ? L"ем" : L"ом");
    if (grammaticalCase == L"prp") return base + L"е";
    return name;
}

// Gives candidates, not an answer: several nominatives can share a form, and the caller has to
// choose. The form itself is never among them, so a name that does not change has to be considered
// separately.
std::vector<std::wstring> NominativesOf(std::wstring_view form) {
    // Each ending with what takes its place in the nominative, as DeclineName's endings come from.
    static constexpr std::pair<std::wstring_view, std::wstring_view> kEndings[] = {
        {L"ии", L"ия"}, {L"ией", L"ия"}, {L"ию", L"ия"}, {L"ой", L"а"}, {L"ей", L"я"}, {L"ей", L"а"}, {L"ом", L""},
        {L"ем", L"й"},  {L"ем", L""},   {L"ы", L"а"},   {L"и", L"а"},  {L"и", L"я"},  {L"у", L"а"},  {L"у", L""},
        {L"ю", L"я"},   {L"ю", L"й"},   {L"е", L""},    {L"е", L"а"},  {L"е", L"я"},  {L"а", L""},   {L"я", L"й"},
    };
    std::vector<std::wstring> nominatives;
    // All endings are tried, in the table's order, and at least two letters must remain before the
    // ending. Марии gives Мария from "ии", then Мариа from "и"; the last match gives Мария again
    // and is dropped.
    for (const auto& [ending, nominative] : kEndings)
        if (form.size() > ending.size() + 1 && form.ends_with(ending)) {
            std::wstring candidate = std::wstring(form.substr(0, form.size() - ending.size())) + std::wstring(nominative);
            if (std::find(nominatives.begin(), nominatives.end(), candidate) == nominatives.end()) nominatives.push_back(std::move(candidate));
        }
    return nominatives;
}

}  // namespace lingua
