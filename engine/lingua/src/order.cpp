// The target's placement of words: where a language that places its verb by the kind of clause
// (German) wants the finite verb and the verb's other parts, where adjectives and adverbs stand, the
// subject a Russian verb leaves unsaid, and the preposition a noun chooses.
#include "engine.h"

#include <algorithm>

#include "text.h"

namespace lingua {

// German places its finite verb by the clause: second in a main clause, after the one phrase that
// opens it ("Morgen repariere ich das Fahrrad", "Ich trinke immer Milch"); first in a question
// without a question word ("Lieben Sie Kaffee?"); last in a clause a subordinating conjunction opens
// ("..., wenn das Gerät bereit ist"). The infinitive a verb governs closes its main clause, with
// "nicht" before it and after the verb's objects ("Ich kann meine Schlüssel nicht finden").
// Russian gives its words in an order of its own; a clause whose parts are not told apart is left
// as it came.
void Engine::OrderClauses(Sentence& s) const {
    OrderVerbs(s);
    // A language that says its adverb after the finite verb ("il marchait lentement", "il boit
    // toujours") takes the Russian one from before it.
    if (Rule(L"adverbplace", L"afterverb"))
        for (size_t u = 0; u + 1 < s.units.size(); ++u) {
            const Unit& adverb = s.units[u];
            const Unit& verb = s.units[u + 1];
            if (adverb.pos == L"adv" && adverb.cls == L"open" && !adverb.clauseEnd && verb.pos == L"v" && !verb.out.empty() &&
                !verb.infinitive && !HasTag(verb.features, L"inf"))
                MoveUnit(s.units, u, u + 1), ++u;
        }
    SupplyDroppedSubjects(s);
    AskQuestions(s);
    ElideBeforeVowels(s.units);
}

// Whether a closed-class word of the source is a preposition: its rules say so (the one-letter
// Russian ones, "в", "с", "к", have no reading of their own), or its reading does.
bool Engine::IsPreposition(const Unit& unit) const {
    if (unit.cls != L"fixed") return false;
    if (HasTag(unit.features, L"prep")) return true;
    if (unit.source.empty()) return false;
    auto readings = Analyse(FoldKey(unit.source));
    return std::any_of(readings.begin(), readings.end(), [](const Analysis& a) { return a.pos == L"prep"; });
}

// Whether the source word of a unit is a preposition: by its analysis, or for Russian by the
// cases the Russian rules' "prepositioncase" lines give it (в, на, к).
bool Engine::IsSourcePreposition(const Unit& unit) const {
    return IsPreposition(unit) || (source_ == Language::Russian && !unit.source.empty() && Rule(L"prepositioncase", FoldKey(unit.source)));
}

// A language that drops the vowel of its small words before a vowel (the rules' "elide" words: je,
// que, ne, de, le) writes them as one with the next word: j'ai, qu'elle.
void Engine::ElideBeforeVowels(std::vector<Unit>& units) const {
    auto elision = Rule(L"elision", L"before");
    if (!elision) return;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        std::wstring& word = units[u].out;
        size_t next = u + 1;
        while (next < units.size() && units[next].out.empty() && !units[next - 1].clauseEnd) ++next;
        if (word.size() < 2 || units[u].clauseEnd || next >= units.size() || units[next - 1].clauseEnd) continue;
        // The last word of the unit ("nous que"), elided into the next unit's first.
        size_t space = word.rfind(L' ');
        std::wstring last = space == std::wstring::npos ? word : word.substr(space + 1);
        const std::wstring& following = units[next].out;
        if (!Rule(L"elide", FoldKey(last)) || following.empty() || elision->find(ToLower(following[0])) == std::wstring_view::npos) continue;
        std::wstring elided = last.substr(0, last.size() - 1) + L"'";
        units[next].out = elided + following;
        word = space == std::wstring::npos ? L"" : word.substr(0, space);
    }
}

// Russian leaves out the subject its verb's ending names ("Хотите чаю?", "Иду домой"); German and
// French say it (the rules' "subjectpronoun" for the person and number): before a verb that opens
// a statement ("Ich gehe", "Je vais"), else after it ("Wollen Sie", "Voulez-vous", "Morgen gehe ich").
void Engine::SupplyDroppedSubjects(Sentence& s) const {
    if (!Rule(L"subjectpronoun", L"p1.sg")) return;
    auto& units = s.units;
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        size_t verb = units.size();
        bool subject = false;
        for (size_t k = first; k <= end; ++k) {
            const Unit& u = units[k];
            if (u.cls == L"pron" && !HasTag(u.features, L"obj")) subject = true;
            if (verb == units.size() && u.pos == L"v" && !u.out.empty() && !u.infinitive && !u.imperative && !HasTag(u.features, L"inf") &&
                !HasTag(u.features, L"imp") && (HasTag(u.features, L"p1") || HasTag(u.features, L"p2")))
                verb = k;
        }
        if (subject || verb == units.size()) continue;
        const Unit& v = units[verb];
        auto pronoun = Rule(L"subjectpronoun", std::wstring(HasTag(v.features, L"p1") ? L"p1" : L"p2") + (HasTag(v.features, L"pl") ? L".pl" : L".sg"));
        if (!pronoun) continue;
        std::wstring word(*pronoun);
        size_t opening = first;
        while (opening < verb && units[opening].out.empty()) ++opening;
        // The first clause of a question asks it ("Знаете, где он живёт?").
        bool question = AsksAQuestion(s, end) || (first == 0 && AsksAQuestion(s, units.size() - 1));
        // A language that asks with an auxiliary (English "do you want") says the subject before
        // the verb here; AskQuestions puts the auxiliary before it.
        bool asksWithAuxiliary = Rule(L"question", L"do").has_value();
        if (asksWithAuxiliary) {
            units[verb].out = word + L" " + v.out;
            units[verb].saysSubject = true;
        } else if (opening == verb && !question) {
            auto elision = Rule(L"elision", L"before");
            bool elided = elision && word.size() > 1 && word.back() == L'e' && elision->find(ToLower(v.out[0])) != std::wstring_view::npos;
            units[verb].out = elided ? word.substr(0, word.size() - 1) + L"'" + v.out : word + L" " + v.out;
        } else {
            // A verb said in one piece takes the pronoun after it, joined by the rules' "inverted" mark
            // where the language writes one (voulez-vous).
            auto joiner = Rule(L"subjectpronoun", L"inverted");
            size_t space = v.out.find(L' ');
            std::wstring head = v.out.substr(0, space), rest = space == std::wstring::npos ? L"" : v.out.substr(space);
            units[verb].out = head + (joiner ? std::wstring(*joiner) : L" ") + word + rest;
        }
    }
}

void Engine::OrderVerbs(Sentence& s) const {
    if (!Rule(L"wordorder", L"verbsecond")) return;
    auto& units = s.units;
    auto hasReading = [&](const Unit& unit, const wchar_t* pos) {
        if (unit.cls == L"unknown" || unit.source.empty()) return false;
        auto readings = Analyse(FoldKey(unit.source));
        return std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) { return a.pos == pos; });
    };
    auto isPreposition = [&](const Unit& u) { return IsPreposition(u); };
    auto isConjunction = [&](const Unit& u) { return !u.source.empty() && Rule(L"coordinating", FoldKey(u.source)).has_value(); };
    auto isNegation = [&](const Unit& u) { return u.cls == L"fixed" && FoldKey(u.source) == L"не"; };
    auto isFinite = [](const Unit& u) {
        return u.pos == L"v" && !u.out.empty() && !u.infinitive && !u.imperative && !HasTag(u.features, L"inf") &&
               !HasTag(u.features, L"imp") && !HasTag(u.features, L"pp");
    };
    auto isInfinitive = [](const Unit& u) { return u.pos == L"v" && !u.out.empty() && (u.infinitive || HasTag(u.features, L"inf")); };
    // What stands before a noun and belongs to its group: adjectives, numerals, determiners, and an
    // adverb before an adjective ("sehr alte").
    auto isModifier = [&](size_t k) {
        const Unit& u = units[k];
        if (u.pos == L"adj" || u.pos == L"det" || u.cls == L"adjlike" || u.cls == L"own" || u.cls == L"num") return true;
        if (u.cls == L"fixed" && Rule(L"determiner", FoldKey(u.lemma))) return true;
        return (u.pos == L"adv" || (u.cls == L"fixed" && FoldKey(u.source) == L"очень")) && k + 1 < units.size() &&
               units[k + 1].pos == L"adj";
    };
    // The end (one past) of the noun group from k within the clause ending at `end`, with the
    // genitives after its noun ("am Rand des Waldes"); `k` when none starts there.
    auto nounGroup = [&](size_t k, size_t end) {
        size_t i = k;
        while (i <= end && isModifier(i)) ++i;
        if (i > end || units[i].pos != L"n") return k;
        ++i;
        for (;;) {
            size_t j = i;
            while (j <= end && isModifier(j)) ++j;
            if (j > end || units[j].pos != L"n" || !HasTag(units[j].features, L"gen")) break;
            i = j + 1;
        }
        return i;
    };
    // The end (one past) of the phrase that opens a clause at k: a noun group, a prepositional
    // phrase, a pronoun, an adverb or a question word; k when it is none of these.
    auto phrase = [&](size_t k, size_t end) {
        const Unit& u = units[k];
        if (isPreposition(u)) {
            size_t e = nounGroup(k + 1, end);
            if (e != k + 1) return e;
            return k + 1 <= end && units[k + 1].cls == L"pron" ? k + 2 : k;
        }
        if (size_t e = nounGroup(k, end); e != k) return e;
        if (u.cls == L"pron" || u.pos == L"adv" || u.pos == L"pron") return k + 1;
        if (u.cls == L"fixed" && !isNegation(u) && (hasReading(u, L"adv") || hasReading(u, L"pron"))) return k + 1;
        return k;
    };
    size_t start = 0;
    // A sentence that opens with a subordinate clause has it as its first phrase: the main clause
    // after it opens with its verb ("Wenn das Gerät bereit ist, wird die Lampe grün").
    bool openedBySubordinate = false;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        bool afterSubordinate = openedBySubordinate;
        openedBySubordinate = false;
        // A coordinating conjunction stands before the clause's first phrase.
        while (first <= end && isConjunction(units[first])) ++first;
        if (first > end) continue;
        auto subordinator = Rule(L"subordinating", FoldKey(units[first].source));
        // A question word that opens a question asks; it does not subordinate ("Что вы делаете?").
        if (subordinator && first == 0 && AsksAQuestion(s, end)) subordinator.reset();
        size_t verb = first;
        while (verb <= end && !isFinite(units[verb])) ++verb;
        if (subordinator) {
            // The conjunction's own word in a clause of its kind (когда: wenn; of a past: als).
            auto words = Split(*subordinator, kField);
            bool past = verb <= end && HasTag(units[verb].features, L"past");
            if (!words.empty() && !words[0].empty())
                units[first].out = std::wstring(past && words.size() > 1 && !words[1].empty() ? words[1] : words[0]);
        }
        // An order opens with its verb ("Geben Sie Ihren Namen ein"), a negated one too, its
        // "nicht" after the verb's objects ("Öffnen Sie das Fenster nicht").
        auto isOrder = [&](const Unit& u) { return u.pos == L"v" && (u.imperative || HasTag(u.features, L"imp")); };
        if (verb > end && first + 1 <= end && isNegation(units[first]) && isOrder(units[first + 1])) MoveUnit(units, first, first + 1);
        bool order = verb > end && isOrder(units[first]);
        if (order) verb = first;
        if (verb > end && subordinator) {
            // A subordinate clause that says what something is: the copula the Russian leaves out
            // goes last ("wenn das Gerät bereit ist").
            openedBySubordinate = first == 0;
            for (const wchar_t* person : {L"p1.sg", L"p2.sg", L"p3.sg", L"p1.pl", L"p2.pl", L"p3.pl"}) {
                auto copula = Rule(L"copula", person);
                if (!copula) continue;
                std::wstring said = L" " + std::wstring(*copula);
                for (size_t k = first; k < end; ++k)
                    if (units[k].out.ends_with(said) && !units[end].out.empty()) {
                        units[k].out.erase(units[k].out.size() - said.size());
                        units[end].out += said;
                        k = end;
                    }
            }
            continue;
        }
        if (verb > end) continue;
        // A separable verb's particle, said after its finite form ("gibt ein").
        auto particle = Rule(L"particle", FoldKey(units[verb].lemma));
        std::wstring particleWord = particle ? L" " + std::wstring(*particle) : L"";
        if (particle && !units[verb].out.ends_with(particleWord)) particle.reset();
        if (subordinator) {
            openedBySubordinate = first == 0;
            // The verb goes last, after an infinitive it governs, in one word with its particle
            // ("wenn der Bus ankommt").
            if (particle) {
                std::wstring& out = units[verb].out;
                out = std::wstring(*particle) + out.substr(0, out.size() - particleWord.size());
            }
            // A perfect's auxiliary after its participle ("dass ich das Buch gekauft habe").
            if (!units[verb].closing.empty()) units[verb].out = units[verb].closing + L" " + units[verb].out, units[verb].closing.clear();
            MoveUnit(units, verb, end);
            continue;
        }
        bool question = AsksAQuestion(s, end);
        size_t opened = phrase(first, end);
        if (order) {
            // The order's verb stays first.
        } else if (afterSubordinate) {
            MoveUnit(units, verb, first);
            verb = first;
        } else if (question && verb > first && (units[first].cls == L"pron" || nounGroup(first, end) != first)) {
            // A question without a question word opens with its verb.
            MoveUnit(units, verb, first);
            verb = first;
        } else if (opened != first && verb > opened) {
            MoveUnit(units, verb, opened);
            verb = opened;
        } else if (opened == first && verb != first) {
            continue;  // a clause the order cannot read
        }
        // The segment the verb's parts close: to the clause's end, or to a conjunction that joins a
        // clause of its own verb ("prüft die Daten und druckt").
        size_t close = end;
        for (size_t k = verb + 1; k <= end; ++k)
            if (isConjunction(units[k]) && std::any_of(units.begin() + std::ptrdiff_t(k + 1), units.begin() + std::ptrdiff_t(end + 1), isFinite)) {
                close = k - 1;
                break;
            }
        // The infinitive goes to the segment's end, or the particle does.
        for (size_t k = verb + 1; k <= close; ++k)
            if (isInfinitive(units[k])) {
                MoveUnit(units, k, close);
                break;
            }
        if (particle && close > verb && !units[close].out.empty()) {
            std::wstring& out = units[verb].out;
            out.erase(out.size() - particleWord.size());
            units[close].out += particleWord;
        }
        // "nicht" after the finite verb moves past the verb's objects: the pronouns and noun
        // groups that follow without a preposition, up to a preposition or the closing infinitive.
        if (verb + 1 <= close && isNegation(units[verb + 1])) {
            size_t to = verb + 1;
            for (size_t k = verb + 2; k <= close;) {
                size_t e = units[k].cls == L"pron" ? k + 1 : nounGroup(k, close);
                if (e == k) break;
                to = e - 1, k = e;
            }
            MoveUnit(units, verb + 1, to);
        }
        // A perfect's participle closes the segment, after "nicht" and an infinitive ("Ich habe das
        // Buch nicht gelesen").
        if (!units[verb].closing.empty()) {
            size_t last = close;
            while (last > verb && units[last].out.empty()) --last;
            units[last].out += L" " + units[verb].closing;
            units[verb].closing.clear();
        }
    }
    // A participle of a clause the order could not read stays beside its auxiliary.
    for (auto& unit : units)
        if (!unit.closing.empty()) unit.out += L" " + unit.closing, unit.closing.clear();
}

}  // namespace lingua

namespace lingua {

// A language whose adjectives agree in its own genders (the rules' "adj.f", "adj.pl", "adj.f.pl"
// forms) gives each adjective the gender and number of its noun: the noun after it, or for one
// said of the subject ("les rues étaient blanches") the subject's gender and the adjective's own
// number. Its possessives and demonstratives agree the same way ("determinerform": mon ma mes).
// Where the language puts its adjectives after the noun ("adjectiveplace:after"), all but its
// few that stand before it ("prenominal": grand, petit, nouveau...) move there: "une maison blanche",
// "un nouveau plan".
void Engine::PlaceAdjectives(std::vector<Unit>& units) const {
    auto formOf = [&](const wchar_t* kind, const std::wstring& lemma) -> std::optional<std::wstring> {
        auto f = Rule(kind, FoldKey(lemma));
        if (!f) return std::nullopt;
        return std::wstring(Split(*f, kRecord)[0]);
    };
    bool agrees = Rule(L"adjectiveplace", L"agree").has_value();
    bool after = Rule(L"adjectiveplace", L"after").has_value();
    if (!agrees && !after) return;
    auto feminine = [&](const Unit& noun) { return Feminine(noun.lemma); };
    auto plural = [](const Unit& noun) { return HasTag(noun.features, L"pl") || !noun.countNumber.empty(); };
    // The noun a word before it describes: past adjectives, within the clause.
    auto nounAfter = [&](size_t u) -> const Unit* {
        size_t k = u + 1;
        while (k < units.size() && !units[k - 1].clauseEnd && units[k].pos == L"adj") ++k;
        return k < units.size() && !units[k - 1].clauseEnd && units[k].pos == L"n" ? &units[k] : nullptr;
    };
    if (agrees) {
        size_t clauseStart = 0;
        for (size_t u = 0; u < units.size(); ++u) {
            Unit& unit = units[u];
            if (u > 0 && units[u - 1].clauseEnd) clauseStart = u;
            if (unit.out.empty() || unit.out.find(L' ') != std::wstring::npos) continue;
            const Unit* noun = nounAfter(u);
            auto forms = Rule(L"determinerform", FoldKey(unit.out));
            if (unit.pos == L"adj" && !forms) {
                bool f = false, pl = false;
                if (noun) {
                    f = feminine(*noun), pl = plural(*noun);
                } else {
                    // Said of the subject: the clause's first pronoun or nominative noun before it.
                    const Unit* subject = nullptr;
                    for (size_t k = clauseStart; k < u && !subject; ++k)
                        if ((units[k].cls == L"pron" && !HasTag(units[k].features, L"obj")) ||
                            (units[k].pos == L"n" && HasTag(units[k].features, L"nom")))
                            subject = &units[k];
                    if (!subject) continue;
                    f = subject->cls == L"pron" ? HasTag(subject->features, L"f") : feminine(*subject);
                    pl = HasTag(unit.features, L"pl") || HasTag(subject->features, L"pl");
                }
                const wchar_t* kind = f ? (pl ? L"adj.f.pl" : L"adj.f") : pl ? L"adj.pl" : nullptr;
                if (kind)
                    if (auto form = formOf(kind, unit.lemma)) unit.out = *form;
            } else if (forms && noun) {
                // masculine, feminine, plural; then, where they differ, the masculine and the
                // feminine before a vowel (cet homme, mon école).
                auto f = Split(*forms, kField);
                const std::wstring& next = units[u + 1].out;
                auto elision = Rule(L"elision", L"before");
                bool vowel = !next.empty() && elision && elision->find(ToLower(next[0])) != std::wstring_view::npos;
                size_t i = plural(*noun) ? 2 : feminine(*noun) ? 1 : 0;
                if (vowel && i < 2 && f.size() > 3 + i && !f[3 + i].empty()) i += 3;
                if (i < f.size() && !f[i].empty()) unit.out = std::wstring(f[i]);
            }
        }
    }
    if (!after) return;
    // From the last: each adjective passes its noun and the adjectives it moved there before it,
    // which keep their order after it.
    for (size_t u = units.size(); u-- > 0;) {
        if (units[u].pos != L"adj" || units[u].out.empty() || Rule(L"prenominal", FoldKey(units[u].lemma)) ||
            Rule(L"determiner", FoldKey(units[u].out)))
            continue;
        size_t k = u + 1;
        while (k < units.size() && !units[k - 1].clauseEnd && units[k].pos == L"adj") ++k;
        if (k >= units.size() || units[k - 1].clauseEnd || units[k].pos != L"n") continue;
        MoveUnit(units, u, k);
    }
}

}  // namespace lingua

namespace lingua {

// Some nouns take a preposition of their own where Russian says в or на ("на море": ans Meer, à la
// mer; "в отпуск": en congé; "в понедельник": am Montag): the rules' "nounpreposition" lines, by the
// translated preposition and noun, give the word to say instead ("-": none) and whether the noun
// goes without its article ("bare") or only after a numeral ("counted"), and the noun said instead.
void Engine::ChoosePrepositions(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        if (units[u].cls != L"fixed" || units[u].out.empty() || units[u].clauseEnd) continue;
        size_t k = u + 1;
        while (k < units.size() && k <= u + 3 && !units[k - 1].clauseEnd && (units[k].pos == L"adj" || units[k].cls == L"num" || units[k].pos == L"num"))
            ++k;
        if (k >= units.size() || units[k - 1].clauseEnd || units[k].pos != L"n") continue;
        // A place's name chooses by the Russian case (в Германию, where it goes: nach) and by its
        // ending (a name in -e, mostly a feminine country's: en Allemagne; else à Berlin): the
        // rules' "placepreposition" lines, the most particular first.
        if (HasTag(units[k].features, L"place") && !units[k].out.empty()) {
            std::wstring preposition = FoldKey(units[u].out);
            std::wstring grammaticalCase = HasTag(units[k].features, L"acc") ? L".acc" : HasTag(units[k].features, L"gen") ? L".gen" : L"";
            std::wstring ending = ToLower(units[k].out.back()) == L'e' ? L".e" : L"";
            for (const auto& key : {preposition + grammaticalCase + ending, preposition + grammaticalCase, preposition + ending, preposition})
                if (auto said = Rule(L"placepreposition", key)) {
                    units[u].out = *said == L"-" ? L"" : std::wstring(*said);
                    break;
                }
            continue;
        }
        auto rule = Rule(L"nounpreposition", FoldKey(units[u].out) + L"." + FoldKey(units[k].lemma));
        if (!rule) continue;
        auto f = Split(*rule, kField);
        // "counted": only with a numeral before the noun, which then says a time of the clock
        // (в девять часов: um neun Uhr), the noun said as the rules' last field.
        bool counted = std::any_of(units.begin() + std::ptrdiff_t(u + 1), units.begin() + std::ptrdiff_t(k),
                                   [](const Unit& x) { return x.cls == L"num" || x.pos == L"num"; });
        if (f.size() > 1 && f[1] == L"counted" && !counted) continue;
        units[u].out = f[0] == L"-" ? L"" : std::wstring(f[0]);
        if (f.size() > 1 && f[1] == L"bare") units[k].bare = true;
        if (f.size() > 2 && !f[2].empty()) units[k].out = std::wstring(f[2]);
    }
}

}  // namespace lingua

namespace lingua {

// A language that says its object pronouns before the verb (the rules' "clitic" lines, with each
// one's stressed form: French me, moi) puts a Russian object pronoun there: before the verb right
// after it ("Я тебя люблю": je t'aime), else before the nearest verb before it in its clause ("Он дал
// мне книгу": il m'a donné, "Вы можете помочь мне": vous pouvez m'aider). After a preposition it is
// the stressed form (avec moi); after an order, the stressed form joined by a hyphen (donnez-moi).
void Engine::PlaceObjectPronouns(std::vector<Unit>& units) const {
    if (!Rule(L"clitic", L"me")) return;
    auto isVerb = [](const Unit& x) { return x.pos == L"v" && !x.out.empty(); };
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& pronoun = units[u];
        if (pronoun.cls != L"pron" || !HasTag(pronoun.features, L"obj") || pronoun.out.empty()) continue;
        auto stressed = Rule(L"clitic", FoldKey(pronoun.out));
        if (!stressed) continue;
        bool afterPreposition = u > 0 && !units[u - 1].clauseEnd && (units[u - 1].pos == L"prep" || IsPreposition(units[u - 1]));
        if (afterPreposition) {
            pronoun.out = std::wstring(*stressed);
            continue;
        }
        Unit* host = nullptr;
        size_t next = u + 1;
        while (next < units.size() && !units[next - 1].clauseEnd && units[next].cls == L"neg") ++next;
        if (!pronoun.clauseEnd && next < units.size() && !units[next - 1].clauseEnd && isVerb(units[next])) host = &units[next];
        for (size_t k = u; !host && k-- > 0 && !units[k].clauseEnd;)
            if (isVerb(units[k])) host = &units[k];
        if (!host) continue;
        bool negated = host > &units[0] && (host - 1)->cls == L"neg";
        if ((host->imperative || HasTag(host->features, L"imp")) && !negated) {
            bool own = pronoun.out == L"me" || pronoun.out == L"te";  // donnez-moi, donnez-le
            host->out += L"-" + (own ? std::wstring(*stressed) : pronoun.out);
        } else {
            host->clitics += (host->clitics.empty() ? L"" : L" ") + pronoun.out;
        }
        pronoun.out.clear();
    }
}

}  // namespace lingua

namespace lingua {

// A language that asks with an auxiliary (the rules' "question" lines: English) puts one before the
// subject of a clause that asks: the verb's own when it opens with one of the rules' "auxiliary"
// words (Can you help me? Will you come? Is the museum open?), else do's form for the verb's tense
// and person, the verb in its plain form (Do you like coffee? Does it work? Did he understand?).
// A subject after its verb, as Russian asks ("Сколько стоит эта рубашка?"), goes before it first;
// a clause whose question word is its subject (Who came?) is left as it is.
void Engine::AskQuestions(Sentence& s) const {
    auto doForm = Rule(L"question", L"do");
    if (!doForm) return;
    auto& units = s.units;
    auto firstWord = [](const std::wstring& text) { return text.substr(0, text.find(L' ')); };
    auto restAfterFirst = [](const std::wstring& text) {
        size_t space = text.find(L' ');
        return space == std::wstring::npos ? std::wstring() : text.substr(space + 1);
    };
    auto isAuxiliary = [&](const std::wstring& word) { return !word.empty() && Rule(L"auxiliary", FoldKey(word)).has_value(); };
    auto isFinite = [](const Unit& u) {
        return u.pos == L"v" && !u.out.empty() && !u.infinitive && !u.imperative && !HasTag(u.features, L"inf") &&
               !HasTag(u.features, L"imp") && !HasTag(u.features, L"pp");
    };
    auto isSubject = [](const Unit& u) {
        return !u.out.empty() && ((u.cls == L"pron" && !HasTag(u.features, L"obj")) ||
                                  (u.pos == L"n" && u.cls == L"open" && (u.grammaticalCase == L"nom" || HasTag(u.features, L"nom"))));
    };
    // The first unit of the noun group whose noun is at `noun`: its determiners and adjectives.
    auto groupStart = [&](size_t noun, size_t first) {
        size_t k = noun;
        while (k > first && (units[k - 1].pos == L"adj" || units[k - 1].cls == L"adjlike" || units[k - 1].cls == L"num" ||
                             (units[k - 1].cls == L"fixed" && Rule(L"determiner", FoldKey(units[k - 1].out)))))
            --k;
        return k;
    };
    // The first clause of a question asks it ("Знаете, где он живёт?": Do you know where he
    // lives?); a later one only when that one asked nothing.
    bool sentenceAsks = !units.empty() && AsksAQuestion(s, units.size() - 1), asked = false;
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        if (!((first == 0 && sentenceAsks) || (!asked && AsksAQuestion(s, end)))) continue;
        size_t verb = first;
        while (verb <= end && !isFinite(units[verb])) ++verb;
        if (verb > end) {
            // No verb: the copula the source leaves out, said after the subject's group ("the
            // museum is"), goes before it (Is the museum open?).
            for (size_t k = first; k <= end; ++k) {
                if (!isSubject(units[k])) continue;
                for (size_t c = k; c <= end; ++c) {
                    const std::wstring& out = units[c].out;
                    size_t space = out.rfind(L' ');
                    if (space == std::wstring::npos || !Rule(L"auxiliary", FoldKey(out.substr(space + 1)))) continue;
                    std::wstring copula = out.substr(space + 1);
                    bool isCopula = false;
                    for (const wchar_t* person : {L"p1.sg", L"p2.sg", L"p3.sg", L"p1.pl", L"p2.pl", L"p3.pl"})
                        if (auto said = Rule(L"copula", person); said && *said == copula) isCopula = true;
                    if (!isCopula) continue;
                    size_t group = units[k].cls == L"pron" ? k : groupStart(k, first);
                    if (group == first && !units[group].out.empty()) {
                        units[c].out.erase(space);
                        units[group].out = copula + L" " + units[group].out;
                        asked = true;
                    }
                    break;
                }
                break;
            }
            continue;
        }
        Unit& v = units[verb];
        if (v.saysSubject) {
            // "you want": the auxiliary between the verb and the subject it says.
            std::wstring pronoun = firstWord(v.out), rest = restAfterFirst(v.out);
            std::wstring head = firstWord(rest);
            if (isAuxiliary(head)) v.out = head + L" " + pronoun + (restAfterFirst(rest).empty() ? L"" : L" " + restAfterFirst(rest));
            else v.out = std::wstring(*Rule(L"question", HasTag(v.features, L"past") ? L"did" : L"do")) + L" " + pronoun + L" " + v.lemma;
            asked = true;
            continue;
        }
        // The subject: before the verb, or right after it.
        size_t subject = end + 1;
        size_t groupFloor = first;  // where the subject's group may start
        for (size_t k = first; k < verb && subject > end; ++k)
            if (isSubject(units[k])) subject = k;
        if (subject > end && verb + 1 <= end) {
            size_t k = verb + 1;
            while (k <= end && (units[k].out.empty() || units[k].pos == L"adj" || units[k].cls == L"adjlike" || units[k].cls == L"num" ||
                                (units[k].cls == L"fixed" && Rule(L"determiner", FoldKey(units[k].out)))))
                ++k;
            // A Russian question word before the verb leaves its subject after it (Сколько стоит
            // билет?, Что читает мальчик?): a noun whose form may be the nominative is it.
            auto mayBeSubject = [&](const Unit& x) {
                if (isSubject(x)) return true;
                if (source_ != Language::Russian || x.pos != L"n" || x.cls != L"open") return false;
                auto readings = Analyse(FoldKey(x.source));
                return std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) { return a.pos == L"n" && HasTag(a.features, L"nom"); });
            };
            // A question word that is a subject itself (the rules' "questionsubject": кто) asks who
            // did it (Кто открыл окно?: Who opened the window?).
            bool askedWhoDid = false;
            for (size_t q = first; q < verb; ++q) askedWhoDid = askedWhoDid || Rule(L"questionsubject", FoldKey(units[q].source));
            if (k <= end && (askedWhoDid ? isSubject(units[k]) : mayBeSubject(units[k])) && first < verb) {
                // The verb after its subject ("how much does this shirt cost").
                MoveUnit(units, verb, k);
                groupFloor = verb;  // not the question word before it (What does the boy read?)
                subject = k - 1;
                verb = k;
            }
        }
        if (subject > end) continue;
        size_t group = units[subject].cls == L"pron" ? subject : groupStart(subject, groupFloor);
        Unit& finite = units[verb];
        std::wstring head = firstWord(finite.out);
        std::wstring auxiliary;
        if (isAuxiliary(head)) {
            auxiliary = head;
            finite.out = restAfterFirst(finite.out);
        } else {
            bool third = units[subject].cls == L"pron" ? HasTag(units[subject].features, L"p3") && HasTag(units[subject].features, L"sg")
                                                       : !HasTag(units[subject].features, L"pl") && units[subject].countNumber.empty();
            const wchar_t* kind = HasTag(finite.features, L"past") ? L"did" : third ? L"does" : L"do";
            auxiliary = std::wstring(*Rule(L"question", kind));
            finite.out = finite.lemma;
        }
        if (auxiliary.empty() || units[group].out.empty()) continue;
        units[group].out = auxiliary + L" " + units[group].out;
        asked = true;
    }
}

}  // namespace lingua
