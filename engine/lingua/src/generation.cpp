// Generation: agreement within the clause and the target language's forms of every unit.
#include "engine.h"
#include "names.h"

#include <algorithm>

#include "text.h"

namespace lingua {
namespace {

std::wstring Number(std::wstring_view features) { return HasTag(features, L"pl") ? L"pl" : L"sg"; }

// A form of a Russian verb the generator lacks (перезагружать, синхронизировать), by the regular
// pattern its infinitive shows: the past of any verb in -ть (-л, -ла, -ло, -ли), the present and
// the imperative of the first conjugation's -ать, -ять and -овать/-евать (-ает, -ует; -айте,
// -уйте), the imperative of a verb in -ить (-ите); empty where no pattern is sure.
std::wstring RegularVerbForm(const std::wstring& lemma, std::wstring_view wanted) {
    std::wstring verb = lemma, reflexive;
    if (verb.ends_with(L"ся")) reflexive = L"ся", verb.resize(verb.size() - 2);
    if (verb.size() < 4 || !verb.ends_with(L"ть")) return {};
    std::wstring base = verb.substr(0, verb.size() - 2);  // перезагружа
    auto tags = Split(wanted, L'.');
    auto has = [&](std::wstring_view t) { return std::find(tags.begin(), tags.end(), t) != tags.end(); };
    auto vowelEnd = [](const std::wstring& form) { return std::wstring_view(L"аеёиоуыэюя").find(form.back()) != std::wstring_view::npos; };
    auto withReflexive = [&](std::wstring form) { return reflexive.empty() ? form : form + (vowelEnd(form) ? L"сь" : L"ся"); };
    if (has(L"past")) return withReflexive(base + (has(L"pl") ? L"ли" : has(L"f") ? L"ла" : has(L"nt") ? L"ло" : L"л"));
    std::wstring stem;  // the present's stem before its ending, with its vowel: перезагружа-, синхронизиру-
    if (base.ends_with(L"ова") || base.ends_with(L"ева")) stem = base.substr(0, base.size() - 3) + (base.ends_with(L"ева") ? L"ю" : L"у");
    else if (base.ends_with(L"а") || base.ends_with(L"я")) stem = base;
    if (has(L"imp")) {
        if (!stem.empty()) return withReflexive(stem + L"йте");
        if (base.ends_with(L"и") && base.size() > 2) return withReflexive(base.substr(0, base.size() - 1) + L"ите");
        return {};
    }
    if (!has(L"pres") || stem.empty()) return {};
    bool plural = has(L"pl");
    std::wstring ending = has(L"p1") ? (plural ? L"ем" : L"ю") : has(L"p2") ? (plural ? L"ете" : L"ешь") : (plural ? L"ют" : L"ет");
    return withReflexive(stem + ending);
}
std::wstring Gender(std::wstring_view features) {
    return HasTag(features, L"f") ? L"f" : HasTag(features, L"nt") ? L"nt" : L"m";
}

}  // namespace

void Engine::Generate(Sentence& s) const {
    auto& units = s.units;
    Clause clause;
    // The subject may follow its verb in a question ("can you help"): the first one found leads.
    for (const auto& unit : units) {
        if (unit.cls == L"pron" && !HasTag(unit.features, L"obj")) {
            clause.subject = unit.features;
            break;
        }
        if (unit.pos == L"n" && unit.grammaticalCase == L"nom") {
            clause.subject = NounSubject(unit);
            break;
        }
    }
    // A third person's possessive before an object, in a clause whose subject it can name, refers
    // to that subject: Russian says свой ("Er hat sein Auto verkauft": продал свою машину, "Ils ont
    // vendu leur voiture": продали свою). его names a singular (a masculine one, unless the source's
    // word names either: "anygender", French "sa"), её a feminine or a plural (German "ihr"), их a
    // plural.
    auto ownPossessive = [&](size_t u, const std::wstring& subject) {
        const Unit& unit = units[u];
        if (target_ != Language::Russian || !(unit.cls == L"adjlike" || unit.cls == L"fixed") || !HasTag(subject, L"p3")) return false;
        bool plural = HasTag(subject, L"pl");
        bool his = !plural && (!HasTag(subject, L"f") || HasTag(unit.features, L"anygender"));
        if (!((unit.lemma == L"его" && his) || (unit.lemma == L"её" && (plural || HasTag(subject, L"f"))) ||
              (unit.lemma == L"их" && plural)))
            return false;
        bool subjectBefore = std::any_of(units.begin(), units.begin() + std::ptrdiff_t(u), [](const Unit& x) {
            return (x.cls == L"pron" && !HasTag(x.features, L"obj")) || (x.pos == L"n" && x.grammaticalCase == L"nom");
        });
        size_t k = u + 1;
        while (k < units.size() && (units[k].pos == L"adj" || units[k].cls == L"adjlike")) ++k;
        return subjectBefore && k < units.size() && units[k].pos == L"n" && !units[k].grammaticalCase.empty() &&
               units[k].grammaticalCase != L"nom";
    };
    if (target_ != Language::Russian) MarkNounGenitives(units), MarkConditionals(s);
    // A relative clause has a subject and tense of its own; the clause it interrupts goes on with
    // its own after it (Женщина, которую я видел, работает).
    Clause outside;
    size_t relativeEnd = units.size();
    for (size_t u = 0; u < units.size(); ++u) {
        auto& unit = units[u];
        const auto& c = unit.cls;
        if (u == relativeEnd + 1) clause = outside, relativeEnd = units.size();
        if (ownPossessive(u, clause.subject)) unit.cls = unit.pos = L"adjlike", unit.lemma = L"свой";
        if (unit.existential) {
            // есть / был, была, было, были / будет, agreeing with what exists.
            std::wstring thing = L"p3.sg.nt";
            for (size_t k = u + 1; k < units.size(); ++k)
                if (units[k].pos == L"n") {
                    thing = NounSubject(units[k]);
                    break;
                }
            // Past by its own form or by "did" before it ("I did not have time").
            bool past = HasTag(unit.features, L"past") || clause.past;
            bool future = clause.future || HasTag(unit.features, L"fut");  // "will be", "il y aura"
            if (unit.negated)  // "there is no ...", "I don't have ...": нет, не было, не будет
                unit.out = past ? L"не было" : future ? L"не будет" : L"нет";
            else if (past)
                unit.out = russian_.Generate(L"быть", L"vbser", L"past." + (HasTag(thing, L"pl") ? std::wstring(L"pl") : L"sg." + Gender(thing))).value_or(L"");
            else
                unit.out = future ? L"будет" : L"есть";
            // "Is there a cafe here?": the verb asked about opens the question with ли (есть ли).
            if (u + 1 < units.size() && units[u + 1].cls == L"there" && !unit.out.empty()) unit.out += L" ли";
        } else if (c == L"relative") {
            // который: its noun's gender, number and animacy, the case of its part in its clause.
            std::wstring number = Number(unit.features);
            std::wstring wanted = number + L"." + (unit.grammaticalCase.empty() ? L"nom" : unit.grammaticalCase);
            if (number == L"sg") wanted += L"." + Gender(unit.features);
            wanted += HasTag(unit.features, L"aa") ? L".aa" : L".nn";
            unit.out = russian_.Generate(unit.lemma, L"", wanted).value_or(unit.lemma);
            outside = clause;
            for (relativeEnd = u; relativeEnd + 1 < units.size() && !units[relativeEnd].clauseEnd;) ++relativeEnd;
            clause = Clause{};
            if (unit.grammaticalCase.empty() || unit.grammaticalCase == L"nom") clause.subject = unit.features;
        } else if (c == L"own") {
            unit.out = OwnPossessive(units, u);
        } else if (c == L"cond") {
            clause.past = true;  // "would go": пошёл бы
            // "Would you like ...?": бы after the subject it opens the question with (Вы бы хотели).
            bool asks = u == 0 && u + 1 < units.size() && units[u + 1].cls == L"pron";
            unit.out = asks ? L"" : unit.lemma;
        } else if (c == L"must") {
            // должен, должна, должно, должны: a short adjective agreeing with the subject.
            auto forms = Split(unit.lemma, L' ');
            size_t i = HasTag(clause.subject, L"pl") ? 3 : HasTag(clause.subject, L"f") ? 1 : HasTag(clause.subject, L"nt") ? 2 : 0;
            unit.out = forms.size() == 4 ? std::wstring(forms[i]) : unit.lemma;
        } else if (c == L"modal" && HasTag(unit.features, L"past") && u == 0 && units.size() > 1 && units[1].cls == L"pron" &&
                   HasTag(units[1].features, L"p2")) {
            unit.out = L"не могли бы";  // "Could you ...?": the polite request
        } else if (c == L"num") {
            unit.out = unit.lemma;
            // два, две: the numeral two takes the gender of its noun; in the genitive, dative,
            // instrumental or prepositional it takes its noun's case (с тремя друзьями).
            for (size_t k = u + 1; k < units.size() && k <= u + 3; ++k)
                if (units[k].pos == L"n") {
                    const std::wstring& nounCase = units[k].grammaticalCase;
                    if (nounCase == L"gen" || nounCase == L"dat" || nounCase == L"ins" || nounCase == L"prp")
                        unit.out = russian_.Generate(unit.lemma, L"num", nounCase).value_or(unit.lemma);
                    else if (unit.lemma == L"два" && HasTag(NounSubject(units[k]), L"f")) unit.out = L"две";
                    break;
                }
        } else if (c == L"pron") {
            unit.out = unit.lemma;
            if (!HasTag(unit.features, L"obj")) clause.subject = unit.features;
            if (u == 1 && units[0].cls == L"cond" && units[0].out.empty()) unit.out += L" " + units[0].lemma;
        } else if (c == L"be" && unit.perfect) {
            clause.past = true;  // "ist ... gekommen": the participle says it
        } else if (c == L"be") {
            // A finished passive says быть itself, past a negation (не был построен).
            bool progressive = u + 1 < units.size() &&
                               (units[u + 1].pos == L"v" ||
                                (units[u + 1].cls == L"neg" && u + 2 < units.size() && units[u + 2].passive && units[u + 2].perfective));
            if (HasTag(unit.features, L"past") || unit.perfect) clause.past = true;
            if (HasTag(unit.features, L"fut")) clause.future = true;
            if (!progressive && clause.past && target_ == Language::Russian)
                unit.out = russian_.Generate(L"быть", L"vbser", L"past." + (HasTag(clause.subject, L"pl") ? std::wstring(L"pl") : L"sg." + std::wstring(HasTag(clause.subject, L"f") ? L"f" : HasTag(clause.subject, L"nt") ? L"nt" : L"m"))).value_or(L"");
            else if (!progressive && clause.future)
                unit.out = russian_.Generate(L"быть", L"", L"fut." + std::wstring(HasTag(clause.subject, L"p1") ? L"p1" : HasTag(clause.subject, L"p2") ? L"p2" : L"p3") + L"." + Number(clause.subject)).value_or(L"");
        } else if (c == L"will") {
            clause.future = true;
        } else if (c == L"aux") {
            if (HasTag(unit.features, L"past")) clause.past = true;
        } else if (c == L"have") {
            bool perfect = unit.perfect || (u + 1 < units.size() && (HasTag(units[u + 1].features, L"past") || units[u + 1].cls == L"neg"));
            if (perfect) {
                clause.past = true;
            } else {
                Unit verb = unit;  // "has two children": the verb иметь
                verb.pos = L"v";
                unit.out = Inflect(verb, clause);
            }
        } else if (c == L"phrase" && unit.pos == L"v" && target_ == Language::English) {
            // "открыл дверь": answered the door, the phrase's verb in the source verb's form.
            size_t space = unit.lemma.find(L' ');
            Unit head = unit;
            head.lemma = unit.lemma.substr(0, space);
            unit.out = InflectEnglish(head) + (space == std::wstring::npos ? L"" : unit.lemma.substr(space));
        } else if (c == L"phrase" && unit.pos == L"v" && target_ == Language::Russian) {
            size_t space = unit.lemma.find(L' ');
            Unit head = unit;
            head.lemma = unit.lemma.substr(0, space);
            unit.out = Inflect(head, clause) + (space == std::wstring::npos ? L"" : unit.lemma.substr(space));
            if (unit.negated && !unit.out.empty()) unit.out = L"не " + unit.out;
        } else if (c == L"open" || c == L"adjlike" || c == L"modal") {
            if (unit.pos == L"n" && unit.grammaticalCase == L"nom" &&
                ((!HasTag(clause.subject, L"p1") && !HasTag(clause.subject, L"p2")) || OpensAClause(units, u)))
                clause.subject = NounSubject(unit);
            if (target_ != Language::Russian && target_ != Language::English && u > 0 && units[u - 1].cls == L"neg") {
                Unit negated = unit;  // a Russian verb after не
                negated.negated = true;
                unit.out = InflectFromRules(negated, clause, &unit.closing);
            } else {
                // A name taken over is declined as Russian declines such names; other languages
                // leave it as it is written.
                unit.out = HasTag(unit.features, L"name") && target_ != Language::Russian ? unit.lemma
                           : target_ == Language::Russian                                  ? Inflect(unit, clause)
                           : target_ == Language::English                                  ? InflectEnglish(unit)
                                                                                           : InflectFromRules(unit, clause, &unit.closing);
            }
            if (unit.negated && !unit.out.empty()) unit.out = L"не " + unit.out;
            if (!unit.attribute.empty() && !unit.out.empty()) unit.out += L" " + unit.attribute;
        } else {
            unit.out = unit.lemma;
            // The subject of a relative clause (который) lends its verb its noun's person; a phrase
            // that names many (tout le monde: все) takes a plural verb.
            if (c == L"fixed" && HasTag(unit.features, L"rel")) clause.subject = unit.features;
            if (c == L"phrase" && unit.pos.empty() && Rule(L"pluralsubject", FoldKey(unit.lemma))) clause.subject = L"p3.pl";
        }
    }
    if (target_ != Language::Russian) SayOwnersHave(units), SayWhatExists(s), SayDativeSubjects(units);
    // "в девять часов": a preposition, a numeral and the noun of hours say a time of the clock (the
    // rules' "clocktime" by the source preposition: the noun's lemma, the target's preposition and
    // word for it: at nine o'clock).
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        auto clock = target_ == Language::Russian ? std::nullopt : Rule(L"clocktime", FoldKey(units[u].source));
        if (!clock || units[u + 1].cls != L"num" || units[u + 2].pos != L"n" || units[u].clauseEnd || units[u + 1].clauseEnd) continue;
        auto f = Split(*clock, kField);
        if (f.size() < 3 || FoldKey(units[u + 2].lemma) != f[0]) continue;
        units[u].out = std::wstring(f[1]);
        units[u + 2].out = std::wstring(f[2]);
    }
    if (target_ != Language::Russian) {
        PlaceAdjectives(units), ChoosePrepositions(units), AddArticles(units), SayNounGenitives(units);
        Contract(units), PlaceObjectPronouns(units), SupportNegation(units), MarkInfinitives(units);
        for (auto& unit : units)
            if (!unit.clitics.empty()) unit.out = BeforeWord(unit.clitics, unit.out), unit.clitics.clear();
        SupplyCopula(s);
    }
    if (target_ == Language::Russian)
        for (size_t u = 0; u < units.size(); ++u) {
            auto& unit = units[u];
            if (!unit.governedPreposition.empty() && !unit.out.empty()) unit.out += L" " + unit.governedPreposition;
            // в саду, на полу, в прошлом году: after в and на some nouns have a locative of their own.
            if (unit.pos == L"n" && unit.grammaticalCase == L"prp" && Number(unit.features) == L"sg" &&
                unit.countNumber.empty() && unit.lemma.find(L' ') == std::wstring::npos && AfterInOrOn(units, u))
                if (auto form = russian_.Generate(unit.lemma, L"n", L"sg.loc")) unit.out = *form;

            // An object pronoun in the case it is governed in (помочь вам, со мной); a third
            // person's after a preposition begins with н (к нему, о них).
            if (unit.cls != L"pron" || unit.grammaticalCase.empty()) continue;
            if (auto forms = Rule(L"pronoun", FoldKey(unit.lemma)))
                for (auto record : Split(*forms, kRecord)) {
                    auto f = Split(record, kField);
                    if (f.size() == 2 && f[0] == unit.grammaticalCase) unit.out = std::wstring(f[1]);
                }
            bool afterPreposition = u > 0 && (units[u - 1].cls == L"prep" || units[u - 1].cls == L"to") && !units[u - 1].out.empty();
            if (afterPreposition && HasTag(unit.features, L"p3") && !unit.out.empty() &&
                std::wstring_view(L"еи").find(unit.out[0]) != std::wstring_view::npos)
                unit.out = L"н" + unit.out;
        }
    // Adjectives before a noun take its gender, number, case and animacy.
    if (target_ == Language::Russian)
        for (size_t u = 0; u < units.size(); ++u) {
            auto& unit = units[u];
            if (!(unit.pos == L"adj" || unit.cls == L"adjlike") || unit.lemma.find(L' ') != std::wstring::npos) continue;
            size_t k = u + 1;
            // An article between a determiner and its noun ("tous les jours") has no word of its own;
            // after an adjective it opens a group of its own ("était calme la nuit").
            while (k < units.size() && (units[k].pos == L"adj" || units[k].pos == L"adv" || units[k].cls == L"adjlike" ||
                                        (unit.cls == L"adjlike" && units[k].cls == L"drop" && units[k].out.empty())))
                ++k;
            if (k >= units.size() || units[k].pos != L"n" || units[k].lemma.find(L' ') != std::wstring::npos) continue;
            std::wstring tags = russian_.LemmaTags(units[k].lemma, L"n");
            std::wstring number = Number(units[k].features);
            std::wstring wanted = number + L"." + (units[k].grammaticalCase.empty() ? L"nom" : units[k].grammaticalCase);
            if (number == L"sg") wanted += HasTag(tags, L"f") ? L".f" : HasTag(tags, L"nt") ? L".nt" : L".m";
            wanted += HasTag(tags, L"aa") ? L".aa" : L".nn";
            if (auto form = russian_.Generate(unit.lemma, L"", wanted)) unit.out = *form;
            // "a quieter room": before its noun a comparative is более and the agreeing adjective.
            if (unit.pos == L"adj" && HasTag(unit.features, L"comp") && !unit.out.empty()) unit.out = L"более " + unit.out;
            if (unit.pos == L"adj" && HasTag(unit.features, L"sup")) unit.out = RussianSuperlative(unit.lemma, wanted, unit.out);
        }
    if (source_ == Language::English && target_ == Language::Russian) AskInStatementOrder(s);
    // у before an owner's group (у наших соседей есть), on its first word that is written.
    for (size_t u = 0; u < units.size(); ++u)
        if (units[u].possessor)
            for (size_t k = u; k < units.size(); ++k)
                if (!units[k].out.empty()) {
                    units[k].out = L"у " + units[k].out;
                    break;
                }
    for (auto& unit : units)
        if (!unit.prepositionBefore.empty() && !unit.out.empty()) unit.out = unit.prepositionBefore + L" " + unit.out;
    if (target_ == Language::Russian) VocalisePrepositions(units);
}

namespace {

bool IsRussianConsonant(wchar_t c) { return std::wstring_view(L"бвгджзйклмнпрстфхцчшщ").find(c) != std::wstring_view::npos; }

// The form a one-letter Russian preposition takes before `next` (folded): в, с, к gain a vowel
// before a cluster that begins with their own sound (во вторник, со стола, ко всем) and before a
// few words (во мне, со мной); о is об before a vowel (об этом) and обо before мне, всё.
std::wstring_view VocalisedPreposition(std::wstring_view preposition, std::wstring_view next) {
    auto startsWithCluster = [&](std::wstring_view firsts) {
        return next.size() >= 2 && firsts.find(next[0]) != std::wstring_view::npos && IsRussianConsonant(next[1]);
    };
    auto oneOf = [&](std::initializer_list<std::wstring_view> words) { return std::find(words.begin(), words.end(), next) != words.end(); };
    if (preposition == L"в" && (startsWithCluster(L"вф") || oneOf({L"мне", L"многом", L"многих", L"дворе", L"сне", L"рту"}))) return L"во";
    if (preposition == L"с" && (startsWithCluster(L"сзшжщ") || next.starts_with(L"вс") || oneOf({L"мной", L"мною", L"многими"}))) return L"со";
    if (preposition == L"к" && (next.starts_with(L"вс") || next.starts_with(L"вт") || oneOf({L"мне", L"многим"}))) return L"ко";
    if (preposition == L"о" && (next.starts_with(L"вс") || oneOf({L"мне"}))) return L"обо";
    if (preposition == L"о" && !next.empty() && std::wstring_view(L"аиоуэ").find(next[0]) != std::wstring_view::npos) return L"об";
    return preposition;
}

}  // namespace

// English asks by putting a modal or a past or future "be" before its subject pronoun ("Can you
// help", "Where can I sign", "Was he there"); Russian asks with the statement's order and its
// voice (Вы можете помочь, Где я могу подписать, Он был там).
void Engine::AskInStatementOrder(Sentence& s) const {
    auto& units = s.units;
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t verb = start;
        start = end + 1;
        // A question word may open it ("Where can I").
        if (verb < end && units[verb].cls == L"fixed" && units[verb].out.find(L' ') == std::wstring::npos) ++verb;
        if (verb >= end || !AsksAQuestion(s, end)) continue;
        Unit& first = units[verb];
        Unit& subject = units[verb + 1];
        bool inverted = (first.cls == L"modal" || first.cls == L"must" || first.cls == L"be") && !first.out.empty() &&
                        first.out.find(L' ') == std::wstring::npos && subject.cls == L"pron" && !HasTag(subject.features, L"obj") &&
                        !subject.out.empty() && !subject.possessor;
        if (inverted) std::swap(first.out, subject.out);
    }
}

// A Russian preposition of one letter, alone, closing a verb's text ("нуждается в") or opening a
// unit's ("в вторник"), takes the form the next written word asks for.
void Engine::VocalisePrepositions(std::vector<Unit>& units) {
    // A preposition a unit says before its own word (во вторник).
    for (auto& unit : units) {
        const std::wstring& before = unit.prepositionBefore;
        if (before.size() != 1 || unit.out.size() < 3 || unit.out[0] != before[0] || unit.out[1] != L' ') continue;
        std::wstring next = FoldKey(unit.out.substr(2, unit.out.find(L' ', 2) - 2));
        std::wstring_view form = VocalisedPreposition(before, next);
        if (form.size() > 1) unit.out = std::wstring(form) + unit.out.substr(1);
    }
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        std::wstring& out = units[u].out;
        size_t space = out.rfind(L' ');
        std::wstring_view last = space == std::wstring::npos ? std::wstring_view(out) : std::wstring_view(out).substr(space + 1);
        if (last.size() != 1 || units[u].clauseEnd) continue;
        size_t k = u + 1;
        while (k < units.size() && units[k].out.empty()) ++k;
        if (k >= units.size()) continue;
        std::wstring next = FoldKey(units[k].out.substr(0, units[k].out.find(L' ')));
        std::wstring_view form = VocalisedPreposition(last, next);
        if (form.size() > 1) out = out.substr(0, out.size() - 1) + std::wstring(form);
    }
}

// A target language with articles gives a noun group one unless a word determines it already
// (a possessive, a demonstrative, a numeral: the rules' "determiner" words), another noun governs
// it ("cup tea", in a language without case) or it is a name (capitalised inside a Russian
// sentence). The article is the rules' "article:noun" (and "noun.pl", "noun.f", "noun.elided"
// where the form differs); a language that declines its noun groups has an article for each
// gender or plural and case ("noun.f.dat": der), and endings for the group's words: "adjective"
// (after an article, "weak"; after a determiner, "mixed"; else "strong"), "einending" (the
// "einword" determiners: unsere) and "nounending" (des Waldes, den Bäumen). A language without articles
// is left as it is.
void Engine::AddArticles(std::vector<Unit>& units) const {
    if (!Rule(L"article", L"noun")) return;
    bool declines = Rule(L"article", L"noun.m.nom").has_value();
    // The article's form: of a plural, of a word it elides before ("l'école"), of a feminine noun
    // (the generator's "feminine" forms), else the plain one.
    auto articleFor = [&](const Unit& noun, const std::wstring& first) {
        std::wstring_view kind = L"noun";
        auto elision = Rule(L"elision", L"before");
        if (HasTag(noun.features, L"pl") || !noun.countNumber.empty()) kind = L"noun.pl";
        else if (elision && !first.empty() && elision->find(ToLower(first[0])) != std::wstring_view::npos) kind = L"noun.elided";
        else if (Feminine(noun.lemma)) kind = L"noun.f";
        auto article = Rule(L"article", kind);
        return std::wstring(article ? *article : *Rule(L"article", L"noun"));
    };
    // An ending of the rules, "-" for none; nullopt when the rules have no such line.
    auto ending = [&](std::wstring_view kind, const std::wstring& key) -> std::optional<std::wstring> {
        auto e = Rule(kind, key);
        if (!e) return std::nullopt;
        return *e == L"-" ? std::wstring() : std::wstring(*e);
    };
    auto append = [](std::wstring& word, const std::wstring& end) {
        if (end.empty() || word.empty() || word.find(L' ') != std::wstring::npos) return;
        // A stem's own e takes an ending's (leise: leisen, unsere).
        word += word.back() == L'e' && end[0] == L'e' ? end.substr(1) : end;
    };
    // The names of days and months are written with a capital and say the one meant without an
    // article (on Tuesday, until Friday, in May): the rules' "calendarname" lines.
    for (auto& unit : units)
        if (unit.pos == L"n" && !unit.out.empty())
            if (auto name = Rule(L"calendarname", FoldKey(unit.out))) unit.out = std::wstring(*name), unit.bare = true;
    for (size_t u = 0; u < units.size(); ++u) {
        if (units[u].pos != L"n" || units[u].out.empty() || units[u].cls == L"unknown" || units[u].bare || HasTag(units[u].features, L"name") ||
            HasTag(units[u].features, L"np"))
            continue;
        // A determiner read as a noun ("эту" as эта: ce) is no noun group.
        if (Rule(L"determiner", FoldKey(units[u].out))) continue;
        if (u > 0 && IsUpper(units[u].source[0])) continue;
        // The group's first word, past its adjectives (and an adverb before one: "very old"); not past
        // a word its own preposition opens the group with, nor a predicate's short adjective
        // (довольны обслуживанием: satisfied with the service).
        size_t k = u;
        while (k > 0 && units[k].prepositionBefore.empty() &&
               (units[k - 1].pos == L"adj" || (units[k - 1].pos == L"adv" && units[k].pos == L"adj")) &&
               !HasTag(units[k - 1].features, L"short") && !Rule(L"determiner", FoldKey(units[k - 1].out)))
            --k;
        if (units[k].out.empty()) continue;
        Unit* determiner = nullptr;
        bool counted = false;
        if (k > 0) {
            Unit& before = units[k - 1];
            if (before.pos == L"n" && !declines && !units[u].ofNoun && units[k].prepositionBefore.empty()) continue;
            counted = before.cls == L"num" || before.pos == L"num";
            if (before.cls != L"pron" && Rule(L"determiner", FoldKey(before.out))) determiner = &before;
        }
        // A singular object that an adjective describes, right after its verb, is mostly one newly
        // named ("купили новый холодильник": einen neuen Kühlschrank, un nouveau réfrigérateur): the
        // indefinite article, where the rules give one.
        bool described = false;
        for (size_t a = k; a < u; ++a) described = described || units[a].pos == L"adj";
        bool introduced = described && !determiner && !counted && k > 0 && units[k - 1].pos == L"v" && !HasTag(units[u].features, L"pl") &&
                          units[u].countNumber.empty() && (HasTag(units[u].features, L"acc") || units[u].grammaticalCase == L"acc");
        // What someone has is newly named, described or not (Our neighbours have a dog), and so is
        // what someone becomes (стал врачом: became a doctor; the Russian rules'
        // "instrumentalpredicate" verbs with the noun in the instrumental).
        size_t verb = k;
        while (verb > 0 && units[verb - 1].out.empty()) --verb;
        bool single = !determiner && !counted && !HasTag(units[u].features, L"pl") && units[u].countNumber.empty();
        if (verb > 0 && units[verb - 1].existential && units[verb - 1].pos == L"v" && single) introduced = true;
        if (verb > 0 && units[verb - 1].pos == L"v" && single && HasTag(units[u].features, L"ins") &&
            Rule(L"instrumentalpredicate", FoldKey(units[verb - 1].sourceLemma)))
            introduced = true;
        // An adjective that picks one out (the last, the next, the same, the nearest: the rules'
        // "definiteadjective") makes the group the one meant.
        for (size_t a = k; a < u && introduced; ++a)
            if (units[a].pos == L"adj" && Rule(L"definiteadjective", FoldKey(units[a].out))) introduced = false;
        // What is said not to be had or to exist takes the rules' word for none (keine, de).
        auto none = units[u].denied && !determiner ? Rule(L"article", L"none") : std::nullopt;
        // After a word of quantity the language says its noun with a word of its own, no article
        // (beaucoup de travail, moins de carburant): the rules' "quantityword" lines.
        if (!none && !determiner && !counted && k > 0 && units[k - 1].pos == L"adv")
            none = Rule(L"quantityword", FoldKey(units[k - 1].out));
        if (!declines) {
            if (none && !counted) {
                units[k].out = BeforeWord(std::wstring(*none), units[k].out);
                continue;
            }
            if (counted || determiner || SaysSubstanceAtLarge(units, u)) continue;
            std::wstring article = articleFor(units[u], units[k].out);
            if (introduced)
                if (auto indefinite = Rule(L"article", Feminine(units[u].lemma) ? L"indefinite.f" : L"indefinite"))
                    article = std::wstring(*indefinite);
            // English "an" before a vowel (an old house): the rules' "indefinite.vowel" before a
            // word that starts with one of the "vowels" letters.
            if (introduced && !units[k].out.empty())
                if (auto vowels = Rule(L"article", L"vowels"); vowels && vowels->find(ToLower(units[k].out[0])) != std::wstring_view::npos)
                    if (auto before = Rule(L"article", L"indefinite.vowel")) article = std::wstring(*before);
            bool elided = !article.empty() && (article.back() == L'\'' || article.back() == 0x2019);
            units[k].out = article + (elided ? L"" : L" ") + units[k].out;
            continue;
        }
        std::wstring key = GroupKey(units, k, units[u]);
        bool derWord = false;  // a determiner declined as the article is, after which adjectives are weak
        if (Unit* d = determiner; d && Rule(L"einword", FoldKey(d->out))) {
            if (auto e = ending(L"einending", key)) append(d->out, *e);
        } else if (d) {
            // "derword" stems (dies, jed, welch) take the article's endings, "derending": jeden Tag,
            // dieses Auto, welche Stadt; whichever form the dictionary gave.
            std::wstring folded = FoldKey(d->out);
            for (std::wstring_view end : {L"er", L"es", L"em", L"en", L"e"})
                if (folded.size() > end.size() + 1 && folded.ends_with(end) &&
                    Rule(L"derword", folded.substr(0, folded.size() - end.size()))) {
                    if (auto e = ending(L"derending", key)) d->out = d->out.substr(0, folded.size() - end.size()) + *e;
                    derWord = true;
                    break;
                }
        }
        auto indefinite = introduced ? Rule(L"article", L"indefinite." + key) : std::nullopt;
        std::wstring declension = derWord ? L"weak" : determiner || indefinite || none ? L"mixed" : counted ? L"strong" : L"weak";
        for (size_t a = k; a < u; ++a)
            if (units[a].pos == L"adj")
                if (auto e = ending(L"adjective", declension + L"." + key)) append(units[a].out, *e);
        if (auto e = ending(L"nounending", key); e && !e->empty() && units[u].out.find(L' ') == std::wstring::npos) {
            // The plural's dative n only after e, l, r (den Bäumen, Kindern, Äpfeln; den Frauen, den
            // Autos as they are); the genitive's e only after a short stem (des Waldes, des Hauses;
            // des Lehrers, des Autos).
            const std::wstring& word = units[u].out;
            wchar_t last = ToLower(word.back());
            bool vowel = std::wstring_view(L"aeiouäöüy").find(last) != std::wstring_view::npos;
            bool unstressed = word.size() > 2 && word[word.size() - 2] == L'e' && std::wstring_view(L"lrnm").find(last) != std::wstring_view::npos;
            if ((*e)[0] == L'n') {
                if (last == L'e' || last == L'l' || last == L'r') units[u].out += *e;
            } else if (*e == L"es" && (vowel || unstressed || word.size() > 6)) {
                if (std::wstring_view(L"sßxz").find(last) == std::wstring_view::npos) units[u].out += L"s";
            } else {
                units[u].out += *e;
            }
        }
        if (none && !counted) {
            std::wstring word(*none);
            if (auto e = ending(L"einending", key)) append(word, *e);
            units[k].out = word + L" " + units[k].out;
        } else if (!determiner && !counted) {
            auto article = indefinite ? indefinite : Rule(L"article", L"noun." + key);
            units[k].out = std::wstring(article ? *article : *Rule(L"article", L"noun")) + L" " + units[k].out;
        }
    }
}

// A noun of a substance or of what is not counted (the rules' "uncountable": water, milk,
// information, software) says it at large without an article (Water boils, He drinks milk, We need
// information), but a part of something (the water of the lake), a thing a preposition after it
// places before the verb (the water in the tank is cold) and what was at hand in a past event
// (the coffee went cold) are the ones meant.
bool Engine::SaysSubstanceAtLarge(const std::vector<Unit>& units, size_t noun) const {
    const Unit& unit = units[noun];
    if (HasTag(unit.features, L"pl") || !Rule(L"uncountable", FoldKey(unit.lemma))) return false;
    size_t next = noun + 1;
    while (next < units.size() && !units[next - 1].clauseEnd && units[next].out.empty()) ++next;
    bool clauseGoesOn = next < units.size() && !units[next - 1].clauseEnd;
    if (clauseGoesOn && units[next].ofNoun) return false;
    bool beforeVerb = true;
    for (size_t k = noun; k-- > 0 && !units[k].clauseEnd;)
        if (units[k].pos == L"v" || units[k].cls == L"modal") beforeVerb = false;
    if (!beforeVerb) return true;
    if (clauseGoesOn && IsSourcePreposition(units[next])) return false;
    // The copula's past forms ("was", "were": the rules' "copula" lines for "past.am" ...).
    auto pastCopula = [&](const Unit& x) {
        if (x.cls != L"fixed") return false;
        for (const wchar_t* present : {L"past.am", L"past.is", L"past.are"})
            if (auto was = Rule(L"copula", present); was && FoldKey(*was) == FoldKey(x.lemma)) return true;
        return false;
    };
    for (size_t k = noun + 1; k < units.size(); ++k) {
        if (units[k].pos == L"v") return !HasTag(units[k].features, L"past");
        if (pastCopula(units[k])) return false;
        if (units[k].clauseEnd) break;
    }
    return true;
}

// A Russian present clause says what something is without a verb: "Он врач", "Погода хорошая",
// "Директор в офисе", "Где ближайшая станция?". A target whose rules have a "copula" (is, ist,
// est) gets it, in the subject's person and number, between the subject's group and what is said
// of it: a second nominative, a predicative adjective (short, comparative, or a full one before
// no noun), a preposition; in a question, after the question word that opens it.
void Engine::SupplyCopula(Sentence& s) const {
    if (!Rule(L"copula", L"p3.sg")) return;
    auto& units = s.units;
    auto hasReading = [&](const Unit& unit, const wchar_t* pos) {
        if (unit.cls == L"unknown" || unit.source.empty()) return false;
        auto readings = Analyse(FoldKey(unit.source));  // the store's key: the word folded
        return std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) { return a.pos == pos; });
    };
    auto isNoun = [](const Unit& unit) { return unit.pos == L"n" && unit.cls == L"open"; };
    auto subjectOf = [](const Unit& unit) {
        // A form of either case (музей) is the subject where the sentence reads it as one.
        return (unit.cls == L"pron" && !HasTag(unit.features, L"obj")) ||
               (unit.pos == L"n" && (HasTag(unit.features, L"nom") || unit.grammaticalCase == L"nom"));
    };
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        // A verb of any form, "есть" or "был" included, or a word the clause does not know: left as it is.
        bool verbless = true;
        // A short adjective or short passive participle says what the subject is (открыт: open,
        // построен: built), though it is also a verb's form.
        auto shortPredicate = [](const Unit& u) {
            return (u.pos == L"adj" || u.pos == L"v") && HasTag(u.features, L"short");
        };
        for (size_t k = first; k <= end && verbless; ++k)
            verbless = shortPredicate(units[k]) ||
                       !(units[k].pos == L"v" || units[k].cls == L"unknown" || units[k].cls == L"phrase" || hasReading(units[k], L"v"));
        if (!verbless) continue;
        size_t subject = first;
        while (subject <= end && !subjectOf(units[subject])) ++subject;
        if (subject > end) continue;
        std::wstring person = units[subject].cls == L"pron"
                                  ? (HasTag(units[subject].features, L"p1") ? L"p1" : HasTag(units[subject].features, L"p2") ? L"p2" : L"p3")
                                  : L"p3";
        std::wstring number = HasTag(units[subject].features, L"pl") ? L"pl" : L"sg";
        auto copula = Rule(L"copula", person + L"." + number);
        if (!copula) continue;
        Unit* before = nullptr;  // the unit the copula follows
        bool question = subject > first && units[first].cls == L"fixed" && units[first].out.find(L' ') == std::wstring::npos &&
                        !IsPreposition(units[first]) && !hasReading(units[first], L"conj");
        if (question && AsksAQuestion(s, end)) {  // only a question opens with what it asks
            if (!units[first].out.empty()) units[first].out += L" " + std::wstring(*copula);
            continue;
        }
        for (size_t k = subject + 1; k <= end && !before; ++k) {
            const Unit& u = units[k];
            bool predicate = false;
            if (isNoun(u) && HasTag(u.features, L"nom")) predicate = true;
            else if (shortPredicate(u) || (u.pos == L"adj" && (HasTag(u.features, L"comp") || HasTag(u.features, L"cmp")))) predicate = true;
            else if (u.pos == L"adj" && HasTag(u.features, L"nom") && !(k + 1 <= end && (isNoun(units[k + 1]) || units[k + 1].pos == L"adj")))
                predicate = true;
            else if (IsPreposition(u)) predicate = true;
            else if (u.cls == L"neg") continue;  // "не": the copula goes before it (is not closed)
            else if (!(isNoun(u) || u.pos == L"adj" || u.cls == L"adjlike" || (u.cls == L"fixed" && u.pos != L"adv")))
                break;  // an adverb or anything else: not a sentence of that kind
            if (predicate) {
                size_t b = k - 1;
                while (b > subject && units[b].cls == L"neg") --b;
                before = &units[b];
            }
        }
        if (!before) continue;
        if (before->out.empty()) continue;
        before->out += L" " + std::wstring(*copula);
    }
}

// Russian says what someone has as what there is at them ("У наших соседей большая собака", "У
// меня есть машина", "У нас нет времени"); a target that says it with a verb (the rules'
// "havepreposition": the preposition, and the verb's plain and third-person forms) makes the owner
// the subject: a pronoun its subject form (the rules' "ownerpronoun"), a noun group as it is. The
// preposition becomes the verb, after the owner, in the tense the clause's "be" says (the rules'
// "havetense": was had, will be will have), negated by the clause's "not" (did not have); "no"
// stays (have no time). Only a clause with no verb of its own: "сидели у огня" is a place.
void Engine::SayOwnersHave(std::vector<Unit>& units) const {
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        size_t u = first;
        while (u <= end && units[u].out.empty()) ++u;
        if (u > end) continue;
        auto have = Rule(L"havepreposition", FoldKey(units[u].source));
        if (!have) continue;
        auto forms = Split(*have, kField);  // the plain verb, its third person singular
        // A target that inflects from its rules names the verb's lemma alone (haben, avoir).
        bool fromRules = target_ != Language::English;
        if (forms.size() < (fromRules ? 1 : 2)) continue;
        bool verbless = true, thing = false;
        // A target that inflects its verb says the tense быть gives (у меня было: ich hatte) and
        // denies with the rules' "article none" before the thing (нет времени: keine Zeit, pas de temps).
        auto isBe = [&](const Unit& x) { return fromRules && x.pos == L"v" && FoldKey(x.sourceLemma) == L"быть"; };
        for (size_t k = u + 1; k <= end; ++k) {
            if (isBe(units[k])) continue;
            if (units[k].pos == L"v" || units[k].cls == L"unknown" || units[k].cls == L"phrase") verbless = false;
            // "нет" is a noun's "no" only English says as it is (have no time).
            if (fromRules && FoldKey(units[k].source) == L"нет" && !Rule(L"article", L"none")) verbless = false;
            if (units[k].pos == L"n") thing = true;
        }
        if (!verbless || !thing) continue;
        // The owner: a pronoun, or a noun group ending with its noun.
        size_t owner = u + 1;
        std::wstring person;
        if (owner > end) continue;
        if (auto pronoun = Rule(L"ownerpronoun", FoldKey(units[owner].source))) {
            auto f = Split(*pronoun, kField);
            if (f.size() < 2) continue;
            units[owner].out = std::wstring(f[0]);
            person = std::wstring(f[1]);
        } else {
            while (owner <= end && units[owner].pos != L"n") ++owner;
            if (owner > end || !HasTag(units[owner].features, L"gen")) continue;
            person = HasTag(units[owner].features, L"pl") ? L"p3.pl" : L"p3.sg";
        }
        // The tense and the negation the clause's own words say, which the verb takes.
        std::wstring tense;
        bool negated = false;
        size_t negation = end + 1;  // the word that denied it, which says the denial where the target wants it
        for (size_t k = owner + 1; k <= end; ++k) {
            std::wstring word = FoldKey(units[k].source);
            if (fromRules && (word == L"нет" || word == L"не")) negated = true, negation = k, units[k].out.clear();
            else if (isBe(units[k])) {
                tense = HasTag(units[k].features, L"past") ? L"past" : HasTag(units[k].features, L"fut") ? L"fut" : L"";
                units[k].out.clear();
            } else if (units[k].cls == L"neg") negated = true, units[k].out.clear();
            else if (auto said = units[k].cls == L"fixed" ? Rule(L"havetense", FoldKey(units[k].out)) : std::nullopt) {
                tense = *said == L"-" ? L"" : std::wstring(*said);
                units[k].out.clear();
            } else {
                continue;
            }
        }
        if (fromRules) {
            // The owner is the subject, the thing the object (Unsere Nachbarn haben einen großen Hund).
            Unit& said = units[owner];
            if (said.cls == L"pron") said.features = person;  // a subject now, no object
            if (said.pos == L"n") {
                said.grammaticalCase = L"nom";
                std::wstring tags;
                for (auto tag : Split(said.features, L'.')) tags += (tags.empty() ? L"" : L".") + std::wstring(tag == L"gen" ? L"nom" : tag);
                said.features = tags;
            }
            // What is had is the object; what is denied, in the Russian genitive, too.
            bool deniedThing = false;
            for (size_t k = owner + 1; k <= end; ++k) {
                if (units[k].pos != L"n") continue;
                if (units[k].grammaticalCase == L"nom") units[k].grammaticalCase = L"acc";
                if (negated && !deniedThing && k > negation) {
                    std::wstring tags;
                    for (auto tag : Split(units[k].features, L'.'))
                        if (!(tag == L"nom" || tag == L"gen" || tag == L"par" || tag == L"dat" || tag == L"acc" || tag == L"ins" || tag == L"prp" || tag == L"loc"))
                            tags += (tags.empty() ? L"" : L".") + std::wstring(tag);
                    units[k].features = tags + L".acc", units[k].grammaticalCase = L"acc", units[k].denied = deniedThing = true;
                }
            }
            Unit verb;
            verb.lemma = std::wstring(forms[0]);
            verb.pos = L"v", verb.cls = L"open", verb.features = (tense.empty() ? L"pres" : tense) + L"." + person;
            Clause clause;
            clause.subject = person;
            Unit& preposition = units[u];
            preposition.out = InflectFromRules(verb, clause);
            preposition.lemma = verb.lemma, preposition.pos = L"v", preposition.cls = L"open", preposition.features = verb.features;
            preposition.existential = true;
            MoveUnit(units, u, owner);
            // A language that says its negation around the verb (je n'ai pas) has the denying word
            // there; one that says it with the thing's determiner (keine) has it say nothing.
            if (deniedThing && negation <= end && Rule(L"negative", L"around")) {
                units[negation].cls = L"neg";
                units[negation].out.clear();  // said around the verb it negates
                MoveUnit(units, negation, owner);
            }
            continue;
        }
        bool third = person == L"p3.sg";
        std::wstring verb = tense.empty() ? std::wstring(third ? forms[1] : forms[0]) : tense;
        if (negated) {
            // did not have, does not have, will not have
            auto words = Split(verb, L' ');
            bool past = tense.size() && !tense.starts_with(L"will") && words.size() == 1;
            auto rule = Rule(L"negative", past ? L"do" : third ? L"does" : L"do");
            if (words.size() > 1) {
                verb = std::wstring(words[0]) + L" not " + std::wstring(forms[0]);
            } else if (rule) {
                auto negative = Split(*rule, kField);
                verb = std::wstring(past && negative.size() > 1 ? negative[1] : negative[0]) + L" " + std::wstring(forms[0]);
            }
        }
        Unit& preposition = units[u];
        preposition.out = verb;
        preposition.pos = L"v", preposition.cls = L"open", preposition.existential = true;
        preposition.features = third ? L"pres.p3.sg" : L"pres";
        MoveUnit(units, u, owner);
    }
}

// Russian says that something is there with есть and that it is not with нет and the genitive
// ("Рядом с домом есть кафе", "Здесь нет магазина", "Здесь не было воды"); a target with words
// for it (the rules' "existential" lines by tense: the words after an opening phrase, the words
// opening a clause, the words denying it; "-" where the article of none denies: es gibt kein)
// says it so, the thing its object, newly named. A genitive before нет is someone or something
// absent ("Директора нет в офисе"): the subject of the copula, denied (ist nicht, n'est pas).
void Engine::SayWhatExists(Sentence& s) const {
    if (!Rule(L"existential", L"pres")) return;
    auto& units = s.units;
    auto isBe = [](const Unit& x) { return x.pos == L"v" && FoldKey(x.sourceLemma) == L"быть"; };
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        size_t marker = end + 1, be = end + 1, negation = end + 1;
        bool other = false;
        for (size_t k = first; k <= end; ++k) {
            std::wstring word = FoldKey(units[k].source);
            if (units[k].existential) other = true;
            else if (word == L"есть" || word == L"нет") marker = marker > end ? k : marker;
            else if (isBe(units[k])) be = k;
            else if (word == L"не") negation = k;
            else if (units[k].pos == L"v" || units[k].cls == L"unknown" || (units[k].cls == L"phrase" && !units[k].pos.empty())) other = true;
        }
        // не было: the past's denial, the verb in place of нет.
        bool past = be <= end && HasTag(units[be].features, L"past");
        if (marker > end && past && negation + 1 == be) marker = be;
        if (other || marker > end || (be <= end && marker != be && !past)) continue;
        bool denied = FoldKey(units[marker].source) != L"есть";
        if (denied && marker == be) units[negation].out.clear(), units[negation].cls = L"drop";
        else if (!denied && be <= end) continue;  // есть with быть: a clause of another kind
        auto nominative = [](const Unit& x) {
            return (x.cls == L"pron" && !HasTag(x.features, L"obj")) || (x.pos == L"n" && HasTag(x.features, L"nom"));
        };
        // The thing said to be there: the first noun after the marker outside a prepositional phrase.
        size_t thing = marker + 1;
        while (thing <= end && units[thing].pos != L"n" && !IsPreposition(units[thing])) ++thing;
        if (thing <= end && units[thing].pos != L"n") thing = end + 1;
        // Someone absent: a genitive before нет (an animate one's accusative is the same form).
        size_t absent = first;
        while (absent < marker && !(units[absent].pos == L"n" && (HasTag(units[absent].features, L"gen") || HasTag(units[absent].features, L"acc"))) &&
               !nominative(units[absent]))
            ++absent;
        if (absent < marker && nominative(units[absent])) continue;  // a subject before: "X есть Y" says what X is
        std::wstring tense = past ? L"past" : L"pres";
        if (denied && absent < marker && absent >= first && (thing > end || !HasTag(units[thing].features, L"gen"))) {
            // Someone absent: the subject of the copula, denied.
            auto copula = Rule(L"copula", HasTag(units[absent].features, L"pl") ? L"p3.pl" : L"p3.sg");
            auto said = Rule(L"existential", L"absent." + tense);
            if (!copula || past || !said) continue;
            Unit& subject = units[absent];
            std::wstring tags;
            for (auto tag : Split(subject.features, L'.'))
                if (tag != L"gen" && tag != L"acc") tags += (tags.empty() ? L"" : L".") + std::wstring(tag);
            subject.features = tags + L".nom", subject.grammaticalCase = L"nom";
            auto f = Split(*said, kField);
            if (f.size() < 2) continue;
            std::wstring verb(*copula);
            units[marker].out = (f[0] == L"-" ? verb : BeforeWord(std::wstring(f[0]), verb)) + L" " + std::wstring(f[1]);
            units[marker].pos = L"v", units[marker].cls = L"open", units[marker].lemma = std::wstring(*copula);
            units[marker].features = L"pres.p3." + std::wstring(HasTag(subject.features, L"pl") ? L"pl" : L"sg");
            continue;
        }
        if (thing > end) continue;
        auto forms = Rule(L"existential", tense);
        if (!forms) continue;
        auto f = Split(*forms, kField);
        if (f.size() < 3) continue;
        Unit& exists = units[marker];
        bool opening = marker == first && !AsksAQuestion(s, end);
        exists.out = std::wstring(denied && f[2] != L"-" ? f[2] : opening ? f[1] : f[0]);
        exists.pos = L"v", exists.cls = L"open", exists.existential = true;
        exists.lemma = exists.out.substr(0, exists.out.find(L' '));
        exists.features = tense + L".p3.sg";
        // The thing is the object (es gibt einen Hund), denied with the article of none (keinen, pas de).
        Unit& object = units[thing];
        std::wstring tags;
        for (auto tag : Split(object.features, L'.'))
            if (!(tag == L"nom" || tag == L"gen" || tag == L"par" || tag == L"acc")) tags += (tags.empty() ? L"" : L".") + std::wstring(tag);
        object.features = tags + L".acc", object.grammaticalCase = L"acc", object.denied = denied;
    }
}

// Russian says who needs, may, feels or is something in the dative before an impersonal word, and
// whom something pleases before the verb that says so; a target that says it with a subject makes
// the pronoun its subject (the rules' "dativesubject" form):
// - before a word of need or possibility ("Нам нужно больше информации", "Мне надо идти": the
//   rules' "impersonalneed" words), a modal before an infinitive (I must go), else the verb (We need
//   more information), the third person singular's with -s;
// - before a verb of pleasing ("Мне нравится эта книга": the rules' "dativeverb" lines), that verb
//   in the pronoun's person and the verb's tense (I like this book, She liked the film);
// - before a word of a state ("Мне холодно", "Мне было жаль": the rules' "dativestate" lines), the
//   target's copula in the pronoun's person and the clause's tense with the state's word (I am cold,
//   I was sorry);
// - before a number of years ("Ему десять лет": the rules' "dativeage" noun and word), the copula
//   before the number and the word after the noun (he is ten years old).
void Engine::SayDativeSubjects(std::vector<Unit>& units) const {
    // "be" in a person (p1.sg...) and a tense: the present's copula, "was" or "were" for the past
    // (by the present's form: the "copula" line's "past.am" ...), "will be".
    auto be = [&](const std::wstring& person, bool past, bool future) -> std::wstring {
        if (future) return L"will be";
        auto present = Rule(L"copula", person);
        if (!present) return L"";
        if (!past) return std::wstring(*present);
        auto was = Rule(L"copula", L"past." + FoldKey(*present));
        return was ? std::wstring(*was) : std::wstring(*present);
    };
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        auto subject = Rule(L"dativesubject", FoldKey(units[u].source));
        if (!subject || units[u].out.empty() || units[u].clauseEnd) continue;
        size_t k = u + 1;
        while (k < units.size() && units[k].out.empty()) ++k;
        if (k >= units.size()) continue;
        auto f = Split(*subject, kField);
        std::wstring person = f.size() > 1 ? std::wstring(f[1]) : L"p3.sg";
        bool third = person == L"p3.sg";
        // The pronoun is the clause's subject now (a question asks with it: Do you like it?).
        auto saySubject = [&] { units[u].out = std::wstring(f[0]), units[u].cls = units[u].pos = L"pron", units[u].features = person; };
        // A form of быть between says the tense (Мне было холодно) and has no word of its own then.
        bool past = false, future = false;
        size_t tense = k;
        if (auto said = FoldKey(units[k].source); (said == L"было" || said == L"будет") && k + 1 < units.size() && !units[k].clauseEnd)
            past = said == L"было", future = said == L"будет", ++k;
        const std::wstring said = FoldKey(units[k].source);
        // The state's word, past adverbs of degree before it (Мне очень холодно: I am very cold).
        size_t word = k;
        while (word + 1 < units.size() && units[word].pos == L"adv" && !units[word].clauseEnd && !Rule(L"dativestate", FoldKey(units[word].source)))
            ++word;
        if (auto state = Rule(L"dativestate", FoldKey(units[word].source))) {
            bool infinitive = word + 1 < units.size() && !units[word].clauseEnd && units[word + 1].pos == L"v" && HasTag(units[word + 1].features, L"inf");
            std::wstring copula = be(person, past, future);
            if (infinitive || copula.empty()) continue;
            saySubject();
            if (tense != k) units[tense].out.clear();
            units[word].out = std::wstring(*state), units[word].pos = L"adj";
            units[k].out = copula + L" " + units[k].out;
            continue;
        }
        if (tense == k && units[k].pos == L"v")
            if (auto liking = Rule(L"dativeverb", FoldKey(units[k].sourceLemma))) {
                Unit verb = units[k];
                verb.lemma = std::wstring(*liking);
                verb.features = HasTag(units[k].features, L"past") ? L"past" : HasTag(units[k].features, L"fut") ? L"fut"
                                : third                                   ? L"pres.p3.sg"
                                                                          : L"pres";
                saySubject();
                units[k].out = InflectEnglish(verb);
                continue;
            }
        if (tense == k && units[k].cls == L"num") {
            size_t noun = k + 1;
            while (noun < units.size() && !units[noun - 1].clauseEnd && units[noun].cls == L"num") ++noun;
            if (noun >= units.size() || units[noun - 1].clauseEnd || units[noun].pos != L"n") continue;
            auto age = Rule(L"dativeage", FoldKey(units[noun].lemma));
            std::wstring copula = be(person, false, false);
            if (!age || copula.empty()) continue;
            saySubject();
            units[k].out = copula + L" " + units[k].out;
            units[noun].out += L" " + std::wstring(*age);
            continue;
        }
        if (tense != k) continue;
        auto verb = Rule(L"impersonalneed", said);
        if (!verb) continue;
        bool infinitive = false;
        for (size_t v = k + 1; v < units.size() && !infinitive; ++v) {
            infinitive = units[v].pos == L"v" && HasTag(units[v].features, L"inf");
            if (units[v].clauseEnd) break;
        }
        // Before an infinitive the pronoun is the modal's subject (Must I go?); before a noun the
        // word that needs stays the short adjective the clause's copula is not supplied for.
        if (infinitive) saySubject();
        else units[u].out = std::wstring(f[0]);
        auto forms = Split(*verb, kField);
        if (!infinitive && forms.size() > 1 && forms[1] != L"-") {
            units[k].out = std::wstring(forms[1]) + (third ? L"s" : L"");
            units[k].pos = L"v";  // no adjective of what follows (нужна помощь: needs help)
        }
    }
}

// A language that marks its infinitive with a word (the rules' "infinitiveword": English to) says
// it before a Russian infinitive that follows another word (хочу читать: want to read, начала
// читать: began to read), not after an "auxiliary" word, which takes the plain verb (can read,
// must go); a conjunction of "purpose" before it is that word instead (чтобы запустить: to start).
void Engine::MarkInfinitives(std::vector<Unit>& units) const {
    auto mark = Rule(L"infinitiveword", L"-");
    if (!mark) return;
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& verb = units[u];
        if (verb.pos != L"v" || verb.out.empty() || !HasTag(verb.features, L"inf")) continue;
        size_t p = u;
        // Past the infinitive's own object pronouns (забыл их купить).
        while (p > 0 && (units[p - 1].out.empty() || (units[p - 1].cls == L"pron" && HasTag(units[p - 1].features, L"obj") && p - 1 > 0 &&
                                                      units[p - 2].pos == L"v")))
            --p;
        if (p == 0) continue;
        Unit& before = units[p - 1];
        if (auto purpose = Rule(L"purpose", FoldKey(before.source)); purpose && before.cls == L"fixed") {
            before.out = std::wstring(*purpose);
            continue;
        }
        std::wstring last = before.out.substr(before.out.rfind(L' ') + 1);
        if (FoldKey(last) == FoldKey(std::wstring(*mark)) || Rule(L"auxiliary", FoldKey(last)) || before.clauseEnd) continue;
        if (!(before.pos == L"v" || before.pos == L"adj" || before.pos == L"n")) continue;
        // A language whose verbs take the plain infinitive or another word by the verb (German
        // modals: kann lesen; French commencer à, aimer): the "auxiliary" lemmas none, a verb's own
        // "infinitiveword" line its word.
        if (before.pos == L"v" && Rule(L"auxiliary", FoldKey(before.lemma))) continue;
        std::wstring word(before.pos == L"v" ? Rule(L"infinitiveword", FoldKey(before.lemma)).value_or(*mark) : *mark);
        // A separable verb takes the word between its particle and its verb (anzurufen).
        if (auto particle = Rule(L"particle", FoldKey(verb.out)); particle && verb.out.find(L' ') == std::wstring::npos) {
            verb.out = std::wstring(*particle) + word + verb.out.substr(particle->size());
            continue;
        }
        // The infinitive's object pronouns stand after the word (oublié de lui téléphoner), which
        // elides before a vowel (d'ouvrir).
        if (!verb.clitics.empty()) verb.out = BeforeWord(verb.clitics, verb.out), verb.clitics.clear();
        auto elision = Rule(L"elision", L"before");
        if (elision && word.size() > 1 && Rule(L"elide", FoldKey(word)) && elision->find(ToLower(verb.out[0])) != std::wstring_view::npos)
            verb.out = word.substr(0, word.size() - 1) + L"'" + verb.out;
        else
            verb.out = word + L" " + verb.out;
    }
}

// English says "not" with an auxiliary: "не понял" did not understand, "не работает" does not
// work, "не может" cannot (the rules' "negative" lines: the verb's own negative, else do's, in the
// present or the past).
// A language that says it around the verb ("negative:around" ne, pas) puts the first word before
// the finite verb, elided before a vowel, and the second after it: je ne peux pas, il n'a pas lu.
void Engine::SupportNegation(std::vector<Unit>& units) const {
    auto around = Rule(L"negative", L"around");
    if (!around && !Rule(L"negative", L"do")) return;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& negation = units[u];
        Unit& verb = units[u + 1];
        const auto& f = verb.features;
        if (negation.cls != L"neg" || verb.pos != L"v" || verb.infinitive || HasTag(f, L"inf") || HasTag(f, L"pp") || verb.out.empty() ||
            verb.lemma.find(L' ') != std::wstring::npos)
            continue;
        if (around) {
            auto words = Split(*around, kField);
            if (words.size() < 2) continue;
            std::wstring before(words[0]), after(words[1]);
            size_t space = verb.out.find(L' ');
            std::wstring head = verb.out.substr(0, space), rest = space == std::wstring::npos ? L"" : verb.out.substr(space);
            // The object pronouns stand inside the negation, before the verb (je ne le vois pas).
            if (!verb.clitics.empty()) head = BeforeWord(verb.clitics, head), verb.clitics.clear();
            auto elision = Rule(L"elision", L"before");
            bool elided = elision && !head.empty() && !before.empty() && elision->find(ToLower(head[0])) != std::wstring_view::npos;
            verb.out = (elided ? before.substr(0, before.size() - 1) + L"'" : before + L" ") + head + L" " + after + rest;
            negation.out.clear();
            continue;
        }
        // A perfective's future (will not go), a passive (is not saved): not after its auxiliary.
        size_t space = verb.out.find(L' ');
        if (space != std::wstring::npos && (verb.out.starts_with(L"will ") || Rule(L"auxiliary", FoldKey(verb.out.substr(0, space))))) {
            verb.out.insert(space + 1, negation.out + L" ");
            negation.out.clear();
            continue;
        }
        bool past = HasTag(f, L"past");
        auto own = Rule(L"negative", FoldKey(verb.lemma));
        auto rule = own ? own : Rule(L"negative", HasTag(f, L"pres") && HasTag(f, L"p3") && HasTag(f, L"sg") ? L"does" : L"do");
        if (!rule) continue;
        auto forms = Split(*rule, kField);
        std::wstring form(past && forms.size() > 1 && !forms[1].empty() ? forms[1] : forms[0]);
        verb.out = own ? form : form + L" " + verb.lemma;
        negation.out.clear();
    }
}

// The gender or plural and the case of a noun group in a language that declines it ("f.dat",
// "pl.acc"): the case its preposition governs (the rules' "governs" lines), else the Russian
// noun's own, the prepositional and instrumental read as the dative.
std::wstring Engine::GroupKey(const std::vector<Unit>& units, size_t first, const Unit& noun) const {
    std::wstring number = HasTag(noun.features, L"pl") || !noun.countNumber.empty() ? L"pl"
                          : Feminine(noun.lemma)                                   ? L"f"
                          : Rule(L"masculine", FoldKey(noun.lemma))                ? L"m"
                          : Rule(L"neuter", FoldKey(noun.lemma))                   ? L"nt"
                                                                                   : L"m";
    std::wstring grammaticalCase;
    for (size_t p = first; p-- > 0 && grammaticalCase.empty();) {
        if (units[p].out.empty() || units[p].pos == L"adj") continue;
        if (auto governed = Rule(L"governs", FoldKey(units[p].out))) grammaticalCase = *governed;
        if (!Rule(L"determiner", FoldKey(units[p].out))) break;  // past a determiner to its preposition
    }
    if (grammaticalCase.empty()) {
        const auto& f = noun.features;
        grammaticalCase = HasTag(f, L"gen") || HasTag(f, L"par") ? L"gen"
                          : HasTag(f, L"dat") || HasTag(f, L"prp") || HasTag(f, L"ins") || HasTag(f, L"loc") ? L"dat"
                          : HasTag(f, L"acc") ? L"acc"
                          : HasTag(f, L"nom") ? L"nom"
                          : noun.grammaticalCase.empty() ? L"nom" : noun.grammaticalCase;
        // A Russian nominative and accusative are often one form (стол, дело): the noun's place
        // before or after the verb tells them apart.
        if ((grammaticalCase == L"nom" || grammaticalCase == L"acc") &&
            (noun.grammaticalCase == L"nom" || noun.grammaticalCase == L"acc"))
            grammaticalCase = noun.grammaticalCase;
    }
    return number + L"." + grammaticalCase;
}

// Whether the target's noun is feminine: the generator's or dictionary's feminine nouns, but for
// those the rules say are masculine (a noun of both genders, or one the first entry misgives).
bool Engine::Feminine(const std::wstring& lemma) const {
    return Rule(L"feminine", FoldKey(lemma)) && !Rule(L"masculine", FoldKey(lemma));
}

// A preposition and the article after it written as one word where the language does ("in dem":
// im, "de le": du), from the rules' "contraction" lines.
void Engine::Contract(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        auto& next = units[u + 1].out;
        size_t space = next.find(L' ');
        if (units[u].out.empty() || units[u].out.find(L' ') != std::wstring::npos || space == std::wstring::npos) continue;
        if (auto joined = Rule(L"contraction", FoldKey(units[u].out + L" " + next.substr(0, space)))) {
            bool capital = IsUpper(units[u].out[0]);
            units[u].out = std::wstring(*joined);
            if (capital) units[u].out[0] = ToUpper(units[u].out[0]);
            next.erase(0, space + 1);
        }
    }
}

// The noun at `noun` is the object of в or на (past the adjectives and determiners of its group).
bool Engine::AfterInOrOn(const std::vector<Unit>& units, size_t noun) {
    for (size_t k = noun; k-- > 0;) {
        const auto& unit = units[k];
        if (unit.pos == L"adj" || unit.pos == L"adv" || unit.cls == L"adjlike" || (unit.cls == L"fixed" && unit.pos != L"prep") ||
            unit.out.empty())
            continue;
        std::wstring word = FoldKey(unit.out);
        return word == L"в" || word == L"во" || word == L"на";
    }
    return false;
}

// A small word before another, written as one where it elides before the other's vowel (the rules'
// "elide" words: "me" + "aide" m'aide, "de" + "eau" d'eau), and joined with the article it
// contracts with ("de" + "le frère": du frère).
std::wstring Engine::BeforeWord(const std::wstring& small, const std::wstring& word) const {
    if (word.empty()) return small;
    size_t space = word.find(L' ');
    if (space != std::wstring::npos)
        if (auto joined = Rule(L"contraction", FoldKey(small + L" " + word.substr(0, space)))) return std::wstring(*joined) + word.substr(space);
    size_t last = small.rfind(L' ');
    std::wstring lastWord = last == std::wstring::npos ? small : small.substr(last + 1);
    auto elision = Rule(L"elision", L"before");
    if (elision && lastWord.size() > 1 && Rule(L"elide", FoldKey(lastWord)) && elision->find(ToLower(word[0])) != std::wstring_view::npos)
        return small.substr(0, small.size() - 1) + L"'" + word;
    return small + L" " + word;
}

// A Russian noun group in the genitive right after a noun (книга моего брата, край леса, бутылка
// молока) owns or makes up that noun. After a noun of measure (the rules' "measure" lines: a bottle,
// a cup) it is said without article or case (zwei Flaschen Milch, deux bouteilles de lait); else
// German declines it in the genitive and French says it with de and its article (le bord de la
// forêt). A form that may be the genitive (брата, леса) is the genitive there.
void Engine::MarkNounGenitives(std::vector<Unit>& units) const {
    auto of = Rule(L"of", L"noun");
    if (!of) return;
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& noun = units[u];
        if (noun.pos != L"n" || noun.cls != L"open" || noun.lemma.find(L' ') != std::wstring::npos) continue;
        // Its group's first word: past its adjectives and determiners, not past a word its own
        // preposition opens the group with, nor a comparative (прочнее железа: than iron).
        size_t k = u;
        while (k > 0 && !units[k - 1].clauseEnd && units[k].prepositionBefore.empty() && !HasTag(units[k - 1].features, L"cmp") &&
               (units[k - 1].pos == L"adj" || units[k - 1].cls == L"adjlike" ||
                (units[k - 1].cls == L"fixed" && Rule(L"determiner", FoldKey(units[k - 1].lemma)))))
            --k;
        // A noun in the instrumental says when or how ("утром улицы были белыми"): no owner.
        if (k == 0 || units[k - 1].clauseEnd || units[k - 1].pos != L"n" || units[k - 1].cls != L"open" ||
            HasTag(units[k - 1].features, L"ins"))
            continue;
        bool genitive = HasTag(noun.features, L"gen");
        // A dative before it is the verb's object, not an owner ("дал брату книги"), unless a
        // preposition governs it ("к дому отца").
        bool headGoverned = k > 1 && (units[k - 2].pos == L"prep" || IsPreposition(units[k - 2]));
        if (!genitive && (HasTag(noun.features, L"acc") || HasTag(noun.features, L"nom")) &&
            (headGoverned || !HasTag(units[k - 1].features, L"dat"))) {
            for (const auto& a : Analyse(FoldKey(noun.source)))
                if (a.pos == L"n" && a.lemma == noun.sourceLemma && HasTag(a.features, L"gen")) {
                    noun.features = a.features, genitive = true;
                    break;
                }
        }
        if (!genitive) continue;
        if (Rule(L"measure", FoldKey(units[k - 1].lemma))) noun.bare = true;
        noun.ofNoun = *of != L"-";
    }
}

// The word a language says before a noun group that owns or makes up the noun before it (the
// rules' "of:noun": French de; German "-", none), on the group's first word: past its determiners, numerals and the
// adjectives that stand before a noun.
void Engine::SayNounGenitives(std::vector<Unit>& units) const {
    auto of = Rule(L"of", L"noun");
    if (!of) return;
    for (size_t u = 1; u < units.size(); ++u) {
        if (!units[u].ofNoun || units[u].out.empty()) continue;
        size_t k = u;
        while (k > 0 && !units[k - 1].clauseEnd && !units[k - 1].out.empty() &&
               ((units[k - 1].pos == L"adj" && Rule(L"prenominal", FoldKey(units[k - 1].lemma))) || units[k - 1].cls == L"num" ||
                Rule(L"determiner", FoldKey(units[k - 1].out))))
            --k;
        units[k].out = BeforeWord(std::wstring(*of), units[k].out);
    }
}

// The possessive a reflexive one (Russian свой) is in a language that has none: the one of the
// clause's subject before it (the rules' "ownpossessive" by person and number, a third person
// singular's by gender: рассказал о своём детстве, told about his childhood), a noun's by its
// gender if it names a living being, else "nt" (its); an order's is its addressee's (your).
std::wstring Engine::OwnPossessive(const std::vector<Unit>& units, size_t u) const {
    std::wstring key;
    for (size_t k = u; k-- > 0 && key.empty();) {
        const Unit& x = units[k];
        if (x.cls == L"pron" && !HasTag(x.features, L"obj")) {
            key = (HasTag(x.features, L"p1") ? L"p1" : HasTag(x.features, L"p2") ? L"p2" : L"p3") + std::wstring(L".") +
                  (HasTag(x.features, L"pl") ? L"pl" : L"sg");
            if (key == L"p3.sg") key += HasTag(x.features, L"f") ? L".f" : HasTag(x.features, L"nt") ? L".nt" : L".m";
        } else if (x.pos == L"n" && x.cls == L"open" && (x.grammaticalCase == L"nom" || HasTag(x.features, L"nom"))) {
            if (HasTag(x.features, L"pl") || !x.countNumber.empty()) {
                key = L"p3.pl";
            } else {
                std::wstring tags = russian_.LemmaTags(x.sourceLemma.empty() ? x.lemma : x.sourceLemma, L"n");
                key = !HasTag(tags, L"aa") ? L"p3.sg.nt" : HasTag(tags, L"f") ? L"p3.sg.f" : L"p3.sg.m";
            }
        } else if (x.pos == L"v" && (HasTag(x.features, L"p1") || HasTag(x.features, L"p2"))) {
            key = (HasTag(x.features, L"p1") ? L"p1." : L"p2.") + std::wstring(HasTag(x.features, L"pl") ? L"pl" : L"sg");
        }
    }
    if (key.empty()) return units[u].lemma;
    auto said = Rule(L"ownpossessive", key);
    return said ? std::wstring(*said) : units[u].lemma;
}

// Person, number and gender of a noun as a subject: "p3.pl", "p3.sg.f".
std::wstring Engine::NounSubject(const Unit& noun) const {
    std::wstring tags = russian_.LemmaTags(noun.lemma, L"n");
    // A taken-over name has the gender its list gives, else its ending's (Россия, Анна: feminine).
    if (HasTag(noun.features, L"name"))
        tags = HasTag(noun.features, L"m") || HasTag(noun.features, L"f") ? noun.features
               : noun.lemma.ends_with(L'а') || noun.lemma.ends_with(L'я')   ? L"f"
                                                                           : L"m";
    std::wstring number = noun.countNumber.empty() ? Number(noun.features) : L"pl";
    return L"p3." + number + (HasTag(tags, L"f") ? L".f" : HasTag(tags, L"nt") ? L".nt" : L".m");
}

std::wstring Engine::Inflect(const Unit& unit, const Clause& clause) const {
    if (unit.passive && unit.perfective && target_ == Language::Russian) {
        // What was or will be done: быть in the clause's tense and the short participle agreeing
        // with the subject (был построен, будет отправлена, должны быть подписаны).
        std::wstring participle = ShortPassiveParticiple(unit.lemma);
        std::wstring be;
        const std::wstring& subject = clause.subject;
        std::wstring agreement = HasTag(subject, L"pl") ? L"pl" : L"sg." + Gender(subject);
        if (unit.infinitive) be = L"быть";
        else if (unit.state && !clause.past && !clause.future) be.clear();  // a state now: открыт
        else if (clause.future) be = russian_.Generate(L"быть", L"", L"fut.p3." + Number(subject)).value_or(L"");
        else be = russian_.Generate(L"быть", L"vbser", L"past." + agreement).value_or(L"");
        participle += HasTag(subject, L"pl") ? L"ы" : HasTag(subject, L"f") ? L"а" : HasTag(subject, L"nt") ? L"о" : L"";
        return be.empty() ? participle : be + L" " + participle;
    }
    if (unit.passive && unit.lemma.find(L' ') == std::wstring::npos) {
        // The Russian passive of a process is the reflexive verb: сохраняется, строился, будет
        // отправляться; the tense is the clause's.
        Unit active = unit;
        active.passive = false;
        active.features.clear();
        std::wstring form = Inflect(active, clause);
        if (form.empty() || form.ends_with(L"ся") || form.ends_with(L"сь")) return form;
        return form + (std::wstring_view(L"аеёиоуыэюя").find(form.back()) != std::wstring_view::npos ? L"сь" : L"ся");
    }
    const std::wstring& lemma = unit.lemma;
    // A verb of several words (путешествовать пешком): its first word inflected, the rest as given.
    if (size_t space = lemma.find(L' '); space != std::wstring::npos && unit.pos == L"v" && !unit.infinitive && target_ == Language::Russian) {
        Unit head = unit;
        head.lemma = lemma.substr(0, space);
        return Inflect(head, clause) + lemma.substr(space);
    }
    if (lemma.find(L' ') != std::wstring::npos) return unit.pos == L"n" ? InflectAdjectiveNoun(unit) : lemma;
    std::wstring subject = clause.subject;
    std::wstring person = HasTag(subject, L"p1") ? L"p1" : HasTag(subject, L"p2") ? L"p2" : L"p3";
    if (unit.pos == L"n") {
        std::wstring grammaticalCase = unit.grammaticalCase.empty() ? L"nom" : unit.grammaticalCase;
        // After "three" or "five" a noun in the nominative or accusative is in the genitive.
        bool counted = !unit.countNumber.empty() && (grammaticalCase == L"nom" || grammaticalCase == L"acc");
        std::wstring wanted = counted ? unit.countNumber + L".gen" : Number(unit.features) + L"." + grammaticalCase;
        if (HasTag(unit.features, L"name"))
            return DeclineName(lemma, {HasTag(unit.features, L"f") ? L"f" : HasTag(unit.features, L"m") ? L"m" : L"", HasTag(unit.features, L"place")},
                               wanted);
        // A genitive plural of another stem (год: пять лет, много лет).
        if (wanted == L"pl.gen")
            if (auto other = Rule(L"genitiveplural", FoldKey(lemma))) return std::wstring(*other);
        if (auto form = russian_.Generate(lemma, L"n", wanted)) return *form;
        // A noun of plural forms only (деньги): its plural's case (нет денег).
        if (wanted.starts_with(L"sg."))
            if (auto form = russian_.Generate(lemma, L"n", L"pl" + wanted.substr(2))) return *form;
        return lemma;
    }
    if (unit.pos == L"v" || unit.cls == L"modal") {
        if (unit.infinitive) return lemma;
        // An act beside the clause's verb: the adverbial participle (нажимая).
        if (HasTag(unit.features, L"gerund"))
            if (auto form = russian_.Generate(lemma, L"", L"pprs.adv")) return *form;
        // A verb the generator lacks takes its regular pattern's form.
        auto generate = [&](const std::wstring& wanted) -> std::optional<std::wstring> {
            if (auto form = russian_.Generate(lemma, L"", wanted)) return form;
            if (target_ != Language::Russian || russian_.Generate(lemma, L"", L"past.pl")) return std::nullopt;
            if (auto form = RegularVerbForm(lemma, wanted); !form.empty()) return form;
            return std::nullopt;
        };
        if (unit.imperative || HasTag(unit.features, L"imp")) return generate(L"imp.p2.pl").value_or(lemma);
        // A conditional is the past with бы: "viendrait" пришла бы.
        bool conditional = HasTag(unit.features, L"cond");
        bool past = clause.past || HasTag(unit.features, L"past") || conditional;
        if (past) {
            std::wstring wanted = HasTag(subject, L"pl") ? L"past.pl"
                                  : L"past.sg." + std::wstring(HasTag(subject, L"f") ? L"f" : HasTag(subject, L"nt") ? L"nt" : L"m");
            return generate(wanted).value_or(lemma) + (conditional ? L" бы" : L"");
        }
        std::wstring agreement = person + L"." + Number(subject);
        if (clause.future || HasTag(unit.features, L"fut")) {
            if (auto form = russian_.Generate(lemma, L"", L"fut." + agreement)) return *form;
            if (auto be = russian_.Generate(L"быть", L"", L"fut." + agreement)) return *be + L" " + lemma;
        }
        if (auto form = generate(L"pres." + agreement)) return *form;
        return russian_.Generate(lemma, L"", L"fut." + agreement).value_or(lemma);
    }
    if (unit.pos == L"adj" && !unit.grammaticalCase.empty()) return lemma;
    if (unit.pos == L"adj" && HasTag(unit.features, L"comp") && target_ == Language::Russian) {
        // "is stronger": the comparative's own form (сильнее), else более with the adjective.
        if (auto form = russian_.Generate(lemma, L"adj", L"comp")) return *form;
        if (auto form = RussianComparative(lemma); !form.empty()) return form;
        Unit plain = unit;
        plain.features.clear();
        return L"более " + Inflect(plain, clause);
    }
    if (unit.pos == L"adj") {
        // A predicative adjective agrees with the subject, in the instrumental after a verb that asks
        // it (становится зелёным); one the rules' "shortpredicate" lines name says a state in its
        // short form (я уверен, вы правы, она готова).
        std::wstring gender = HasTag(subject, L"f") ? L"f" : HasTag(subject, L"nt") ? L"nt" : L"m";
        if (!unit.instrumental && (Rule(L"shortpredicate", FoldKey(lemma)) || HasTag(unit.features, L"short")))
            if (auto form = russian_.Generate(lemma, L"adj", HasTag(subject, L"pl") ? L"short.pl" : L"short.sg." + gender)) return *form;
        std::wstring predicateCase = unit.instrumental ? L"ins" : L"nom";
        std::wstring wanted = HasTag(subject, L"pl") ? L"pl." + predicateCase : L"sg." + predicateCase + L"." + gender;
        std::wstring form = russian_.Generate(lemma, L"adj", wanted).value_or(lemma);
        return HasTag(unit.features, L"sup") ? RussianSuperlative(lemma, wanted, form) : form;
    }
    return lemma;
}

// The Russian comparative of an adjective (быстрый: быстрее): the Russian rules' "comparativeform"
// line of one that changes its stem (хороший: лучше, дешёвый: дешевле), else -ее for a stem that
// ends in neither к, г, х nor ст (whose comparatives change it: громче, строже, проще), with the
// stem's ё unstressed (тяжёлый: тяжелее); empty when neither says.
std::wstring Engine::RussianComparative(std::wstring_view adjective) const {
    if (auto irregular = Rule(L"comparativeform", FoldKey(adjective))) return std::wstring(*irregular);
    if (adjective.size() < 5 || !(adjective.ends_with(L"ый") || adjective.ends_with(L"ий") || adjective.ends_with(L"ой"))) return {};
    std::wstring stem(adjective.substr(0, adjective.size() - 2));
    if (std::wstring_view(L"кгхшжчщ").find(stem.back()) != std::wstring_view::npos || stem.ends_with(L"ст")) return {};
    std::replace(stem.begin(), stem.end(), L'ё', L'е');
    return stem + L"ее";
}

// The superlative of a Russian adjective in the form `wanted` (its gender, number and case), the
// adjective's own form being `form`: the Russian rules' "superlativeform" adjective of one that has
// its own (хороший: лучший, близкий: ближайший), else самый agreeing beside it (самый важный).
std::wstring Engine::RussianSuperlative(std::wstring_view adjective, const std::wstring& wanted, const std::wstring& form) const {
    if (form.empty() || adjective.find(L' ') != std::wstring_view::npos) return form;
    if (auto own = Rule(L"superlativeform", FoldKey(adjective)))
        if (auto agreeing = russian_.Generate(*own, L"", wanted)) return *agreeing;
    auto most = russian_.Generate(L"самый", L"", wanted);
    return most ? *most + L" " + form : form;
}

// A noun translated by an adjective and a noun ("университетский колледж"): the noun takes the
// case and number, the adjective agrees with it. Other word groups stay as they are.
std::wstring Engine::InflectAdjectiveNoun(const Unit& unit) const {
    auto words = Split(unit.lemma, L' ');
    if (words.size() != 2) return unit.lemma;
    std::wstring adjective(words[0]), noun(words[1]);
    std::wstring grammaticalCase = unit.grammaticalCase.empty() ? L"nom" : unit.grammaticalCase;
    std::wstring number = Number(unit.features);
    auto nounForm = russian_.Generate(noun, L"n", number + L"." + grammaticalCase);
    if (!nounForm) return unit.lemma;
    std::wstring tags = russian_.LemmaTags(noun, L"n");
    std::wstring wanted = number + L"." + grammaticalCase;
    if (number == L"sg") wanted += HasTag(tags, L"f") ? L".f" : HasTag(tags, L"nt") ? L".nt" : L".m";
    wanted += HasTag(tags, L"aa") ? L".aa" : L".nn";
    auto adjectiveForm = russian_.Generate(adjective, L"adj", wanted);
    if (!adjectiveForm) return unit.lemma;
    return *adjectiveForm + L" " + *nounForm;
}

// English forms of a Russian reading: plural nouns, third-person present, past and future verbs.
// The forms the English generator knows are in the direction's rules ("plural:child" -> children,
// "past:buy" -> bought); others follow the regular endings.
std::wstring Engine::InflectEnglish(const Unit& unit) const {
    const std::wstring& word = unit.lemma;
    if (word.empty()) return word;
    bool verb = unit.pos == L"v";
    // A verb of two words (switch off) is inflected on its first (switched off, will switch off).
    if (size_t space = word.find(L' '); space != std::wstring::npos) {
        if (!verb) return word;
        Unit head = unit;
        head.lemma = word.substr(0, space);
        return InflectEnglish(head) + word.substr(space);
    }
    const wchar_t* kind = nullptr;
    // A passive (a Russian reflexive read as its transitive verb's: сохраняется) is "be" in the
    // verb's tense and number (the rules' "passivebe") and the participle: is saved, were built.
    if (verb && HasTag(unit.features, L"pass") && !unit.infinitive && !HasTag(unit.features, L"inf"))
        if (auto be = Rule(L"passivebe", std::wstring(HasTag(unit.features, L"past") ? L"past" : HasTag(unit.features, L"fut") ? L"fut" : L"pres") +
                                             (HasTag(unit.features, L"pl") ? L".pl" : L".sg"))) {
            Unit participle = unit;
            participle.features = L"past";
            std::wstring pp = InflectEnglish(participle);
            if (auto own = Rule(L"pp", word)) pp = std::wstring(Split(*own, kRecord)[0]);
            return std::wstring(*be) + L" " + pp;
        }
    // A short passive participle (построен, закрыта) says what was done: the target's participle,
    // after the "be" the clause has or is given (was built, is closed).
    if (verb && HasTag(unit.features, L"pp")) {
        if (auto own = Rule(L"pp", word)) return std::wstring(Split(*own, kRecord)[0]);
        Unit past = unit;
        past.features = L"past";
        return InflectEnglish(past);
    }
    // A Russian comparative (прочнее): the generator's form (stronger, better), else "more" before
    // the adjective (more expensive).
    if (unit.pos == L"adj" && HasTag(unit.features, L"cmp")) {
        if (auto form = Rule(L"comp", word)) return std::wstring(Split(*form, kRecord)[0]);
        return L"more " + word;
    }
    // "три яблока": a counted noun is in the genitive singular, in English the plural.
    if (unit.pos == L"n" && (HasTag(unit.features, L"pl") || !unit.countNumber.empty())) kind = L"plural";
    else if (verb && HasTag(unit.features, L"pres") && HasTag(unit.features, L"p3") && HasTag(unit.features, L"sg")) kind = L"3sg";
    else if (verb && HasTag(unit.features, L"past")) kind = L"past";
    // A perfective verb's present-looking form is its future: отремонтирую "will repair".
    else if (verb && HasTag(unit.features, L"fut")) return L"will " + word;
    if (!kind) return word;
    if (auto form = Rule(kind, word)) return std::wstring(Split(*form, kRecord)[0]);
    auto ends = [&](const wchar_t* e) { return word.ends_with(e); };
    if (std::wstring_view(kind) == L"past") {
        if (ends(L"e")) return word + L"d";
        if (word.size() > 1 && ends(L"y") && std::wstring_view(L"aeiou").find(word[word.size() - 2]) == std::wstring_view::npos)
            return word.substr(0, word.size() - 1) + L"ied";
        return word + L"ed";
    }
    if (ends(L"s") || ends(L"x") || ends(L"z") || ends(L"ch") || ends(L"sh") || (ends(L"o") && unit.pos == L"v")) return word + L"es";
    if (word.size() > 1 && ends(L"y") && std::wstring_view(L"aeiou").find(word[word.size() - 2]) == std::wstring_view::npos)
        return word.substr(0, word.size() - 1) + L"ies";
    return word + L"s";
}

// Russian says the conditional with the past and бы, which stands after the verb or before it in its
// clause ("могли бы вы", "я бы пришёл"): that verb is the target's conditional, but after the
// conjunction the rules' "conditional:notafter" names. A question that asks
// with не and бы is a polite request, not a negated one ("Не могли бы вы позвонить?": könnten Sie).
void Engine::MarkConditionals(Sentence& s) const {
    auto& units = s.units;
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        for (size_t b = first; b <= end; ++b) {
            if (units[b].cls != L"drop" || FoldKey(units[b].source) != L"бы") continue;
            size_t verb = units.size();
            for (size_t k = b; k-- > first && verb == units.size();)
                if (units[k].pos == L"v" && !units[k].infinitive && HasTag(units[k].features, L"past")) verb = k;
            for (size_t k = b + 1; k <= end && verb == units.size(); ++k)
                if (units[k].pos == L"v" && !units[k].infinitive && HasTag(units[k].features, L"past")) verb = k;
            if (verb == units.size()) continue;
            // A language that says a condition in the past (French si elle pouvait) keeps it.
            auto opening = Rule(L"conditional", L"notafter");
            units[verb].conditional = !(opening && FoldKey(units[first].lemma) == *opening);
            bool question = AsksAQuestion(s, end) || (first == 0 && AsksAQuestion(s, units.size() - 1));
            if (question && verb > first && FoldKey(units[verb - 1].source) == L"не")
                units[verb - 1].cls = L"drop", units[verb - 1].lemma.clear();
        }
    }
}

// Forms of a target language that its generator or its rules give ("pres.p3.sg:acheter" achète,
// "fut.p1.pl:", "imp:", "pp:", "past.p3.sg:", "plural:"): the person and number the Russian verb
// carries, else its subject's; a past is the "perfect:past" auxiliary's present and the participle
// (a acheté) where the rules name one. A form the rules lack leaves the lemma. Given `closing`, a
// language whose clause closes with the participle (German: "Ich habe das Buch gekauft") gets it
// there, the auxiliary alone returned for the word order to place.
std::wstring Engine::InflectFromRules(const Unit& unit, const Clause& clause, std::wstring* closing) const {
    const std::wstring& word = unit.lemma;
    if (word.empty() || word.find(L' ') != std::wstring::npos) return word;
    // The form the rules list for the lemma, else the first regular ending that fits it
    // ("ending:pres.p3.sg" en -> t: kaufen kauft).
    auto form = [&](const std::wstring& kind, std::wstring_view lemma) -> std::optional<std::wstring> {
        if (auto f = Rule(kind, FoldKey(lemma))) return std::wstring(Split(*f, kRecord)[0]);
        if (auto endings = Rule(L"ending", kind))
            for (auto record : Split(*endings, kRecord)) {
                auto e = Split(record, kField);
                if (e.size() == 2 && lemma.size() > e[0].size() + 1 && lemma.ends_with(e[0]))
                    return std::wstring(lemma.substr(0, lemma.size() - e[0].size())) + std::wstring(e[1]);
            }
        return std::nullopt;
    };
    // The participle the rules list, else the regular ending with the rules' "participle:prefix"
    // before the stem (ge: gekauft, gearbeitet), but for a lemma that starts with an unstressed
    // prefix or ends as one taking none (bezahlt, verkauft, repariert).
    auto participleOf = [&](const std::wstring& lemma) -> std::optional<std::wstring> {
        auto participle = form(L"pp", lemma);
        auto prefix = Rule(L"participle", L"prefix");
        if (!participle || !prefix || Rule(L"pp", FoldKey(lemma))) return participle;
        for (auto p : Split(Rule(L"participle", L"unstressed").value_or(L""), kRecord))
            if (!p.empty() && lemma.size() > p.size() + 3 && lemma.starts_with(p)) {
                // A strong verb's prefixed form has its base's participle without the prefix
                // (bekommen: gekommen, bekommen; verstehen: verstanden).
                if (auto base = Rule(L"pp", FoldKey(lemma.substr(p.size())))) {
                    std::wstring_view listed = Split(*base, kRecord)[0];
                    if (listed.starts_with(*prefix)) return std::wstring(p) + std::wstring(listed.substr(prefix->size()));
                }
                // Else a strong one's is mostly its lemma (vergessen, erhalten, verlassen): a past
                // listed of its own, not the weak -te.
                auto past = Rule(L"past.p3.sg", FoldKey(lemma));
                if (past && !Split(*past, kRecord)[0].ends_with(L"te")) return lemma;
                return participle;
            }
        for (auto e : Split(Rule(L"participle", L"unprefixed").value_or(L""), kRecord))
            if (!e.empty() && lemma.ends_with(e)) return participle;
        return std::wstring(*prefix) + *participle;
    };
    const std::wstring& f = unit.features;
    if (unit.pos == L"n")
        return HasTag(f, L"pl") || !unit.countNumber.empty() ? form(L"plural", word).value_or(word) : word;
    // A Russian infinitive ("хочу читать") is the target's.
    if (unit.pos != L"v" || unit.infinitive || HasTag(f, L"inf")) return word;
    // A negated past says the thing did not happen at all (не читал: n'a pas lu), as a perfective does.
    if (unit.negated && HasTag(f, L"past") && !HasTag(f, L"perf")) {
        Unit done = unit;
        done.negated = false;
        done.features += L".perf";
        return InflectFromRules(done, clause, closing);
    }
    // A separable verb is inflected as its base verb, the particle after it, for the word order
    // to put at the clause's end ("macht ... auf").
    if (auto particle = Rule(L"particle", FoldKey(word)); particle && word.size() > particle->size()) {
        Unit base = unit;
        base.lemma = word.substr(particle->size());
        std::wstring participle;
        std::wstring finite = InflectFromRules(base, clause, closing ? &participle : nullptr);
        // A perfect's participle takes the particle before it (eingekauft, angekommen).
        if (!participle.empty()) {
            *closing = std::wstring(*particle) + participle;
            return finite;
        }
        return finite + L" " + std::wstring(*particle);
    }
    if (unit.imperative || HasTag(f, L"imp")) {
        // The polite plural order names its addressee after the verb (schließen Sie).
        auto polite = HasTag(f, L"sg") ? std::nullopt : Rule(L"subjectpronoun", L"imperative.pl");
        return form(L"imp", word).value_or(word) + (polite ? L" " + std::wstring(*polite) : L"");
    }
    // A short passive participle (построен, закрыта): the target's participle, agreeing where the
    // rules give its feminine and plural forms (fermée).
    if (HasTag(f, L"pp") && HasTag(f, L"short")) {
        std::wstring kind = std::wstring(L"pp") + (HasTag(f, L"f") ? L".f" : L"") + (HasTag(f, L"pl") ? L".pl" : L"");
        if (auto agreeing = form(kind, word)) return *agreeing;
        return participleOf(word).value_or(word);
    }
    const std::wstring& s = clause.subject;
    std::wstring person = HasTag(f, L"p1") ? L"p1" : HasTag(f, L"p2") ? L"p2" : HasTag(f, L"p3") ? L"p3"
                          : HasTag(s, L"p1") ? L"p1" : HasTag(s, L"p2") ? L"p2" : L"p3";
    std::wstring number = HasTag(f, L"pl") ? L"pl" : HasTag(f, L"sg") ? L"sg" : Number(s);
    std::wstring agreement = person + L"." + number;
    // A Russian past names no person: the subject's pronoun does (мы купили: we).
    if ((HasTag(f, L"past") || clause.past || unit.conditional) && (HasTag(s, L"p1") || HasTag(s, L"p2")))
        person = HasTag(s, L"p1") ? L"p1" : L"p2", agreement = person + L"." + number;
    if (unit.conditional) {
        // The conditional: the verb's own form (pourriez, könnten, voudrais), else the rules'
        // auxiliary's with the infinitive, which German says at the clause's end (würde ... kaufen).
        if (auto own = form(L"cond." + agreement, word)) return *own;
        if (auto auxiliary = Rule(L"conditional", L"auxiliary")) {
            std::wstring finite = form(L"cond." + agreement, *auxiliary).value_or(std::wstring(*auxiliary));
            if (closing && Rule(L"wordorder", L"verbsecond")) {
                *closing = word;
                return finite;
            }
            return finite + L" " + word;
        }
    }
    if (HasTag(f, L"past") || clause.past) {
        // An imperfective past (a state, a habit, a scene; быть, which has no perfective) is the
        // target's imperfect where its rules have one: était, chantait.
        if (!HasTag(f, L"perf"))
            if (auto imperfect = form(L"imperfect." + agreement, word)) return *imperfect;
        auto own = Rule(L"perfect", FoldKey(word));
        // A language that keeps its perfect for conversation ("perfectperson": German, the speaker
        // or the one spoken to) tells a third person's past in the simple past, and a verb whose
        // auxiliary is "-" (sein, haben, the modals: ich war, wir konnten) always.
        bool simple = (own && *own == L"-") || (Rule(L"perfectperson", L"p1") && !Rule(L"perfectperson", person));
        auto participle = simple ? std::nullopt : participleOf(word);
        // A verb with an auxiliary of its own ("perfect:aller" être) agrees its participle with the
        // subject, in the gender and number the Russian past carries (ушла: partie), else the subject's.
        if (own && !simple) {
            bool feminine = HasTag(f, L"f") || (!HasTag(f, L"m") && HasTag(s, L"f"));
            bool plural = HasTag(f, L"pl") || (!HasTag(f, L"sg") && HasTag(s, L"pl"));
            std::wstring kind = std::wstring(L"pp") + (feminine ? L".f" : L"") + (plural ? L".pl" : L"");
            if (auto agreeing = form(kind, word)) participle = agreeing;
        }
        // The auxiliary's present; a plural the rules give no ending is its infinitive (wir haben).
        if (auto auxiliary = own ? own : Rule(L"perfect", L"past"); auxiliary && participle) {
            std::wstring present = form(L"pres." + agreement, *auxiliary).value_or(std::wstring(*auxiliary));
            if (closing && Rule(L"wordorder", L"verbsecond")) {
                *closing = *participle;
                return present;
            }
            return present + L" " + *participle;
        }
        return form(L"past." + agreement, word).value_or(participle.value_or(word));
    }
    if (HasTag(f, L"fut") || clause.future)
        if (auto future = form(L"fut." + agreement, word)) return *future;
    return form(L"pres." + agreement, word).value_or(word);
}

}  // namespace lingua
