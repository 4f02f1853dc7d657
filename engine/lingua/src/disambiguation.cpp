// Disambiguation: which of its readings a word has in its sentence.
#include "engine.h"

#include <algorithm>

#include "text.h"

namespace lingua {

// The part of speech of each word, from the direction's model of its source language.
void Engine::TagWords(Sentence& s) const {
    s.posTags.assign(s.words.size(), {});
    if (!tagger_.Loaded()) return;
    // What the model says of a word depends on the word and its readings alone: it is worked out
    // once for each word of the store of analysed words.
    std::vector<const Tagger::WordClasses*> classes(s.words.size());
    for (size_t w = 0; w < s.words.size(); ++w)
        classes[w] = &s.readings[w].Classes([&] {
            std::vector<std::wstring> options;
            for (const auto& a : s.readings[w]) {
                std::wstring reading = a.features.empty() ? a.pos : a.pos + L"." + a.features;
                if (std::find(options.begin(), options.end(), reading) == options.end()) options.push_back(std::move(reading));
            }
            return tagger_.Classes(s.folded[w], options);
        });
    s.posTags = tagger_.Tag(classes);
}

// The English model decides first, and English rules after it. The other sources' rules know what
// their models miss (a Russian clause's first noun is its subject, a French negation's verb
// follows it): they decide first, their model where they say nothing.
bool Engine::ModelDecidesFirst() const { return tagger_.Loaded() && source_ == Language::English; }

// The reading the context asks for: a noun after a determiner or preposition, a verb after a
// subject pronoun, "to", a modal or an auxiliary (the model's tag where the direction has one).
std::wstring Engine::WantedPos(const Sentence& s, size_t w) const {
    const auto& words = s.words;
    const auto& readings = s.readings;
    const auto& units = s.units;
    const Unit* prev = units.empty() ? nullptr : &units.back();
    std::wstring wanted;
    const bool modelFirst = ModelDecidesFirst();
    if (modelFirst) {
        wanted = s.posTags[w];
        // A sentence that opens with a verb's plain form and then, within two words, an
        // article or a preposition gives an order ("Walk past the church"): a bare
        // singular noun does not open a sentence so.
        if (w == 0 && std::any_of(readings[w].begin(), readings[w].end(),
                                  [](const Analysis& a) { return a.pos == L"v" && a.features.empty(); })) {
            for (size_t k = 1; k <= 2 && k < words.size(); ++k) {
                auto rule = Rule(L"closed", s.folded[k]);
                // "Snow fell", "Water boils": a finite verb after it is the sentence's verb.
                bool finite = std::any_of(readings[k].begin(), readings[k].end(), [](const Analysis& a) {
                    return a.pos == L"v" && (HasTag(a.features, L"past") || HasTag(a.features, L"3sg"));
                });
                if (!rule && finite) break;
                if (!rule) continue;
                auto cls = Split(*rule, kField)[0];
                if (cls == L"drop" || cls == L"prep" || cls == L"adjlike") wanted = L"v";
                break;
            }
        }
    } else if (prev) {
        const auto& c = prev->cls;
        if (c == L"drop" && HasTag(prev->features, L"neg")) wanted = L"v";  // "ne marche pas"
        else if (c == L"drop" || c == L"prep" || c == L"adjlike") wanted = L"n";
        // After a French numeral comes what it counts (deux cents employés).
        else if (c == L"num" && source_ == Language::French) wanted = L"n";
        // French says a few adjectives before the noun: after a determiner and one of them comes the
        // noun ("les nouvelles maisons").
        else if (source_ == Language::French && prev->pos == L"adj" && units.size() >= 2 &&
                 (units[units.size() - 2].cls == L"drop" || units[units.size() - 2].cls == L"adjlike"))
            wanted = L"n";
        // A Russian adjective stands before its noun ("новые правила": rules, not править's past).
        else if (source_ == Language::Russian && prev->pos == L"adj" && !HasTag(prev->features, L"short")) wanted = L"n";
        // A Russian clause's first noun is mostly its subject, and a finite verb may follow it
        // ("женщина жила": lived, not жила, a vein).
        else if (source_ == Language::Russian && prev->pos == L"n" &&
                 s.verbUnits == 0 &&
                 std::any_of(readings[w].begin(), readings[w].end(), [](const Analysis& a) {
                     return a.pos == L"v" && (HasTag(a.features, L"past") || HasTag(a.features, L"pri") || HasTag(a.features, L"fti"));
                 }))
            wanted = L"v";
        else if (c == L"pron" || c == L"to" || c == L"modal" || c == L"will" || c == L"aux" || c == L"neg") wanted = L"v";
        else if (c == L"be") {
            bool progressive = std::any_of(readings[w].begin(), readings[w].end(),
                                           [](const Analysis& a) { return a.pos == L"v" && HasTag(a.features, L"ing"); });
            wanted = progressive ? L"v" : L"adj";
        }
    }
    if (!modelFirst && wanted.empty() && tagger_.Loaded()) wanted = s.posTags[w];
    if (modelFirst && prev) {
        // "He lives", "I work": after a subject pronoun, a word with a verb's form that agrees with
        // it is that verb ("lives" is not the plural of "life" there).
        if (prev->cls == L"pron" && !HasTag(prev->features, L"obj")) {
            bool third = HasTag(prev->features, L"p3") && HasTag(prev->features, L"sg");
            if (std::any_of(readings[w].begin(), readings[w].end(), [&](const Analysis& a) {
                    return a.pos == L"v" && (HasTag(a.features, L"past") || (third ? HasTag(a.features, L"3sg") : a.features.empty()));
                }))
                wanted = L"v";
        }
        if (VerbAfterNounSubject(s, w)) wanted = L"v";
        // "the square.", "more light.": a word that can be a noun and ends the group a
        // determiner opened is its noun, whatever the words' usual classes.
        size_t k = units.size() - s.trailingAdjectives;
        const Unit* opener = k > 0 ? &units[k - 1] : nullptr;
        bool determined = opener && (opener->cls == L"drop" || opener->cls == L"adjlike" || opener->cls == L"num" || opener->cls == L"qnt");
        if (determined && EndsNounGroup(s, w)) wanted = L"n";
        // "walk past the church": after a verb, a word that can be a preposition and stands before
        // a determiner is one.
        if (prev->pos == L"v" && w + 1 < words.size() &&
            std::any_of(readings[w].begin(), readings[w].end(), [](const Analysis& a) { return a.pos == L"prep"; }))
            if (auto next = Rule(L"closed", s.folded[w + 1])) {
                auto cls = Split(Split(*next, kRecord)[0], kField)[0];
                if (cls == L"drop" || cls == L"adjlike") wanted = L"prep";
            }
    }
    // "новые книги": a Russian word that can be an adjective agreeing with a noun after it is that
    // adjective (not новь, a noun of the same forms).
    if (!modelFirst && source_ == Language::Russian && w + 1 < words.size()) {
        auto agree = [](const Analysis& adjective, const Analysis& noun) {
            for (const wchar_t* tag : {L"sg", L"pl"})
                if (HasTag(adjective.features, tag) != HasTag(noun.features, tag)) return false;
            for (const wchar_t* c : {L"nom", L"gen", L"dat", L"acc", L"ins", L"prp"})
                if (HasTag(adjective.features, c) && HasTag(noun.features, c)) return true;
            return false;
        };
        for (const auto& a : readings[w])
            if (a.pos == L"adj" && !HasTag(a.features, L"short") &&
                std::any_of(readings[w + 1].begin(), readings[w + 1].end(), [&](const Analysis& n) { return n.pos == L"n" && agree(a, n); })) {
                wanted = L"adj";
                break;
            }
    }
    // "Alte Computer": German capitalises a sentence's first word, whatever it is; one that can be
    // an adjective before a capitalised word that can be a noun is that adjective.
    if (source_ == Language::German && w == 0 && words.size() > 1 && IsUpper(s.tokens[words[1]].text[0]) &&
        std::any_of(readings[0].begin(), readings[0].end(), [](const Analysis& a) { return a.pos == L"adj"; }) &&
        std::any_of(readings[1].begin(), readings[1].end(), [](const Analysis& a) { return a.pos == L"n"; }))
        wanted = L"adj";
    // "the old town": a word that can be an adjective before a possible noun is one.
    if (!modelFirst && wanted == L"n" && w + 1 < words.size() && !Rule(L"closed", s.folded[w + 1]) &&
        std::any_of(readings[w].begin(), readings[w].end(), [](const Analysis& a) { return a.pos == L"adj"; }) &&
        std::any_of(readings[w + 1].begin(), readings[w + 1].end(), [](const Analysis& a) { return a.pos == L"n"; }))
        wanted = L"adj";
    return wanted;
}

// Whether word w can be a noun and nothing after it can go on with its noun group: punctuation,
// the sentence's end or a closed-class word follows it (a preposition, a conjunction, an
// auxiliary, the determiner of another group), not an open word it could qualify.
bool Engine::EndsNounGroup(const Sentence& s, size_t w) const {
    const auto& words = s.words;
    const auto& readings = s.readings;
    if (!std::any_of(readings[w].begin(), readings[w].end(), [](const Analysis& a) { return a.pos == L"n"; })) return false;
    if (w + 1 == words.size()) return true;
    if (std::any_of(s.tokens.begin() + std::ptrdiff_t(words[w] + 1), s.tokens.begin() + std::ptrdiff_t(words[w + 1]),
                    [](const Token& t) { return t.kind == Token::Punct; }))
        return true;
    return Rule(L"closed", s.folded[w + 1]).has_value();
}

// Whether word w is the verb of a clause whose subject is the noun group just before it: "The
// program checks the data", "Water boils", "How much does this shirt cost" (a form that is also a
// noun's plural or singular, which the model reads as a noun after a noun). The clause has no verb
// yet, the word has the verb's form that agrees with the noun (its plain form after "do" or a
// plural), and no later word of the clause could be that verb instead ("the system logs show",
// "the security checks are": a compound noun, the first noun its modifier).
bool Engine::VerbAfterNounSubject(const Sentence& s, size_t w) const {
    const auto& units = s.units;
    if (units.empty() || units.back().pos != L"n" || units.back().cls != L"open") return false;
    bool afterDo = false;
    // Back to the clause's start: punctuation, or a word that opens a clause ("when", "if").
    size_t next = s.words[w];
    for (size_t k = units.size(); k-- > 0; next = units[k].first) {
        const Unit& x = units[k];
        if (std::any_of(s.tokens.begin() + std::ptrdiff_t(x.last + 1), s.tokens.begin() + std::ptrdiff_t(next),
                        [](const Token& t) { return t.kind == Token::Punct; }) ||
            HasTag(x.features, L"clause"))
            break;
        const auto& c = x.cls;
        if (x.pos == L"v" || c == L"be" || c == L"have" || c == L"modal" || c == L"must" || c == L"will" || c == L"cond") return false;
        if (c == L"aux") afterDo = true;
    }
    bool plural = HasTag(units.back().features, L"pl");
    auto agrees = [&](const Analysis& a) {
        if (a.pos != L"v") return false;
        if (afterDo) return a.features.empty();
        return HasTag(a.features, L"past") || (plural ? a.features.empty() : HasTag(a.features, L"3sg"));
    };
    const auto& readings = s.readings[w];
    if (!std::any_of(readings.begin(), readings.end(), agrees) ||
        !std::any_of(readings.begin(), readings.end(), [](const Analysis& a) { return a.pos == L"n"; }))
        return false;
    for (size_t k = w + 1; k < s.words.size(); ++k) {
        if (std::any_of(s.tokens.begin() + std::ptrdiff_t(s.words[k - 1] + 1), s.tokens.begin() + std::ptrdiff_t(s.words[k]),
                        [](const Token& t) { return t.kind == Token::Punct; }))
            break;
        if (auto rule = Rule(L"closed", s.folded[k])) {
            auto c = Split(Split(*rule, kRecord)[0], kField)[0];
            if (c == L"be" || c == L"have" || c == L"modal" || c == L"must" || c == L"will" || c == L"aux") return false;
            if (c == L"fixed" || c == L"prep" || c == L"drop" || c == L"adjlike" || c == L"pron" || c == L"qnt") break;
            continue;
        }
        // A later verb of the compound's number, or any the model reads as a verb.
        if (std::any_of(s.readings[k].begin(), s.readings[k].end(), agrees) || s.posTags[k] == L"v") return false;
    }
    return true;
}

bool Engine::OrderPossible(const Sentence& s, size_t w) const {
    const auto& words = s.words;
    // An imperative opens its sentence with no subject after it ("Fermez la porte", not
    // "Aimez-vous le café ?"), past a particle that has no word of its own ("N'oubliez pas").
    bool orderPossible = w == 0;
    if (w == 1) {
        if (auto before = Rule(L"closed", s.folded[0]))
            orderPossible = Split(Split(*before, kRecord)[0], kField)[0] == L"drop";
        // A word set off by a comma before it, a plea or an address, leaves the order to open the
        // clause ("Пожалуйста, закройте дверь", "Anna, ferme la porte").
        for (size_t t = s.words[0] + 1; t < s.words[1]; ++t)
            if (s.tokens[t].kind == Token::Punct && s.tokens[t].text == L",") orderPossible = true;
    }
    if (orderPossible && w + 1 < words.size())
        if (auto next = Rule(L"closed", s.folded[w + 1])) {
            auto f = Split(Split(*next, kRecord)[0], kField);
            orderPossible = !(f[0] == L"pron" && !(f.size() > 2 && HasTag(f[2], L"obj")));
        }
    return orderPossible;
}

}  // namespace lingua

namespace lingua {

// Many Russian noun forms are of either number (книги: a book's genitive, or books; кафе, every
// case of both): the form the sentence asks for. An adjective before it that has one number says
// it (новые правила); a verb after it that agrees in one number says a subject's (птицы пели); a
// preposition before it allows only its cases (the rules' "prepositioncase": после войны, a
// genitive); an object right after a verb is mostly an accusative (проверьте цифры). Else the
// singular, the more common number and the one the dictionary form names.
const Analysis& Engine::PreferredNounReading(const Sentence& s, size_t w, const Analysis& best) const {
    const auto& readings = s.readings;
    // What each hint costs a reading that goes against it: the preposition's cases and the
    // adjective's number are grammar, a verb's number and an object's case only likely.
    constexpr int kAgainstPreposition = 4, kAgainstAdjective = 4, kAgainstVerb = 2, kNotAnObject = 2, kPlural = 1, kNotASubject = 1;
    auto numberOf = [&](size_t k, auto isPos) -> std::wstring {
        bool sg = false, pl = false;
        for (const auto& a : readings[k])
            if (isPos(a)) sg = sg || HasTag(a.features, L"sg"), pl = pl || HasTag(a.features, L"pl");
        return sg == pl ? L"" : sg ? L"sg" : L"pl";
    };
    auto isAdjective = [](const Analysis& a) { return a.pos == L"adj" || a.pos == L"det" || a.pos == L"num"; };
    auto isVerb = [](const Analysis& a) { return a.pos == L"v" && !HasTag(a.features, L"inf"); };
    auto only = [&](size_t k, auto isPos) {
        return !readings[k].empty() && std::all_of(readings[k].begin(), readings[k].end(), isPos);
    };
    // The words of the noun's group before it: adjectives (a form that may be one: новые, not
    // the noun новь), past them the word that opens it.
    auto adjective = [&](size_t k) { return std::any_of(readings[k].begin(), readings[k].end(), isAdjective); };
    size_t k = w;
    while (k > 0 && adjective(k - 1)) --k;
    std::wstring adjectiveNumber = k < w ? numberOf(w - 1, isAdjective) : L"";
    std::optional<std::wstring_view> cases = k > 0 ? Rule(L"prepositioncase", s.folded[k - 1]) : std::nullopt;
    // A word of quantity before the group, or opening it (много may be read as a determiner),
    // asks the genitive.
    for (size_t q = k > 0 ? k - 1 : k; q < w && !cases; ++q)
        if (Rule(L"quantity", s.folded[q])) cases = L"gen";
    bool object = !cases && k > 0 && only(k - 1, isVerb);
    std::wstring verbNumber = w + 1 < readings.size() && only(w + 1, isVerb) ? numberOf(w + 1, isVerb) : L"";
    // A noun group that opens its clause, or follows only the conjunction that opens it, is mostly
    // the subject (..., когда устройство готово).
    bool subjectPlace = true;
    for (size_t b = k; b-- > 0 && subjectPlace;) {
        if (std::any_of(s.tokens.begin() + std::ptrdiff_t(s.words[b] + 1), s.tokens.begin() + std::ptrdiff_t(s.words[b + 1]),
                        [](const Token& t) { return t.kind == Token::Punct; }))
            break;
        subjectPlace = std::any_of(readings[b].begin(), readings[b].end(), [](const Analysis& a) { return a.pos == L"conj"; });
    }
    Pieces allowed = cases ? Split(*cases, L'.') : Pieces();
    auto same = [&](const Analysis& a) { return a.lemma == best.lemma && a.pos == best.pos; };
    auto subject = [&](const Analysis& a) { return HasTag(a.features, L"nom") && HasTag(a.features, verbNumber); };
    bool agrees = !verbNumber.empty() && std::any_of(readings[w].begin(), readings[w].end(), [&](const Analysis& a) { return same(a) && subject(a); });
    const Analysis* chosen = &best;
    int lowest = 1 << 30;
    for (const auto& a : readings[w]) {
        if (!same(a)) continue;
        int cost = HasTag(a.features, L"pl") ? kPlural : 0;
        if (cases && std::none_of(allowed.begin(), allowed.end(), [&](std::wstring_view c) { return HasTag(a.features, c); }))
            cost += kAgainstPreposition;
        if (!adjectiveNumber.empty() && !HasTag(a.features, adjectiveNumber)) cost += kAgainstAdjective;
        if (agrees && !subject(a)) cost += kAgainstVerb;
        if (object && !HasTag(a.features, L"acc")) cost += kNotAnObject;
        if (subjectPlace && !HasTag(a.features, L"nom")) cost += kNotASubject;
        if (cost < lowest) lowest = cost, chosen = &a;
    }
    return *chosen;
}

}  // namespace lingua
