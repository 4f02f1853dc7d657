// Structural transfer: clauses, verb brackets, the cases nouns take, infinitives, orders and what
// numerals count.
#include "engine.h"

#include <algorithm>

#include "text.h"

namespace lingua {

void Engine::Transfer(Sentence& s) const {
    const auto& tokens = s.tokens;
    size_t to = s.to;
    auto& units = s.units;
    // Where clauses end: punctuation between a unit and the next, or the sentence's end.
    for (size_t u = 0; u < units.size(); ++u) {
        size_t next = u + 1 < units.size() ? units[u + 1].first : to;
        units[u].clauseEnd = u + 1 == units.size() ||
                             std::any_of(tokens.begin() + std::ptrdiff_t(units[u].last + 1), tokens.begin() + std::ptrdiff_t(next),
                                         [](const Token& t) { return t.kind == Token::Punct; });
    }
    if (source_ == Language::German)
        LeaveOutModalParticles(units), LeaveOutReflexivePronouns(units), ReadGermanRelativeClauses(units), ReadDemonstrativePronouns(units), ReadNounNumberFromDeterminers(units), ReadGenitiveAttributes(units),
            ReadDirectionsFromDeterminers(units), SayPlainAdjectivesBesideVerbsAsAdverbs(units), ReadPostpositions(units),
            PutFiniteVerbsAfterSubordinateSubjects(units), ReadPronounNumberFromVerbs(units), CloseVerbBrackets(units), MarkPoliteOrders(s),
            PutSubjectPronounsFirst(s), ReadPrepositionsBeforePersons(units), SayImpersonalVerbsWithoutSubject(units),
            SayImpersonalStates(units);
    if (source_ == Language::French)
        ReadInvertedSubjects(s), ReadGerunds(units), ReadAdverbialPronouns(units), ReadBeParticiples(units), NegateVerbsBeforeTheirNegation(units), SayWhatThereIs(units), JoinVerbGroups(units), SayTheWeather(units), PutAdverbsBeforeVerbs(units), DropPartitiveArticles(units),
            SayComparisons(units), ReadRelativePronouns(units), SayWishedActsInThePast(units);
    if (Rule(L"adjectiveorder", L"after")) PutAdjectivesBeforeNouns(units);
    if (source_ == Language::English && target_ == Language::Russian) SayNounAttributesAfterTheirNoun(units);

    // Pass 2: grammatical case of each noun, from prepositions and verbs before it; which verbs
    // are infinitives, imperatives or negated; what numerals count.
    auto isVerb = [](const Unit& x) { return x.pos == L"v"; };
    // The verb a modal governs, past its subject in a question ("can you help").
    auto governedVerb = [&](size_t u) -> Unit* {
        for (size_t k = u + 1; k < units.size() && k <= u + 4; ++k) {
            if (isVerb(units[k])) return &units[k];
            const auto& c = units[k].cls;
            if (!(c == L"pron" || c == L"neg" || c == L"drop" || c == L"adjlike" || c == L"fixed" || c == L"be" || units[k].pos == L"n" ||
                  units[k].pos == L"adj" || units[k].pos == L"adv"))
                return nullptr;
        }
        return nullptr;
    };
    // "I have to go": an obligation, as "must" says it (должен идти).
    if (auto must = Rule(L"closed", L"must"))
        for (size_t u = 0; u + 2 < units.size(); ++u)
            if (units[u].cls == L"have" && !HasTag(units[u].features, L"past") && units[u + 1].cls == L"to" && isVerb(units[u + 2])) {
                auto f = Split(Split(*must, kRecord)[0], kField);
                units[u].cls = units[u].pos = std::wstring(f[0]);
                units[u].lemma = f.size() > 1 ? std::wstring(f[1]) : L"";
            }
    // "Combien coûte cette chemise ?", "Que fait ton frère ?": a French question may put its noun
    // subject after the verb, when nothing before the verb in its clause is one (Сколько стоит эта
    // рубашка?).
    auto subjectAfterVerb = [&](size_t verb) {
        if (source_ != Language::French) return false;
        size_t start = verb;
        while (start > 0 && !units[start - 1].clauseEnd) --start;
        for (size_t k = start; k < verb; ++k)
            if (units[k].pos == L"n" || (units[k].cls == L"pron" && !HasTag(units[k].features, L"obj"))) return false;
        size_t end = verb;
        while (end + 1 < units.size() && !units[end].clauseEnd) ++end;
        return AsksAQuestion(s, end);
    };
    bool unreal = MarkUnrealConditions(units);
    std::wstring pending;
    bool verbSeen = false, negativeWord = false;
    for (size_t u = 0; u < units.size(); ++u) {
        auto& unit = units[u];
        // A preposition of purpose before an infinitive ("pour vérifier", "avant d'ouvrir", past
        // "de" and object pronouns) is the rules' "purpose" word: чтобы проверить.
        if (unit.cls == L"prep" && source_ != Language::German)
            if (auto purpose = Rule(L"purpose", FoldKey(unit.source))) {
                size_t k = u + 1;
                while (k < units.size() && ((units[k].cls == L"prep" && units[k].lemma.empty()) ||
                                            (units[k].cls == L"pron" && HasTag(units[k].features, L"obj"))))
                    ++k;
                if (k < units.size() && isVerb(units[k]) && units[k].features.empty()) {
                    unit.lemma = std::wstring(*purpose), unit.cls = unit.pos = L"fixed", unit.features.clear();
                    for (size_t d = u + 1; d < k; ++d)
                        if (units[d].cls == L"prep") units[d].cls = L"drop";
                    units[k].infinitive = true;
                    // The aim of one act done to an object (pour démarrer la machine: чтобы запустить).
                    if (*purpose == L"чтобы" && TakesAnObject(units, k)) units[k].perfective = true;
                }
            }
        // A clause of its own opens after punctuation or a word that joins one ("when", "if"): a
        // noun before its verb is its subject again ("..., and in the morning the streets were
        // white"). A list after a comma has no verb of its own and goes on as it was.
        if (u > 0 && (units[u - 1].clauseEnd || HasTag(units[u - 1].features, L"clause")))
            for (size_t k = u; k < units.size(); ++k) {
                const auto& c = units[k].cls;
                if (isVerb(units[k]) || c == L"be" || c == L"have" || c == L"modal" || c == L"must" || c == L"will") {
                    verbSeen = false;
                    break;
                }
                if (units[k].clauseEnd) break;
            }
        // A clause a conjunction of time opens ("before you open", "after he left", "until it
        // becomes") tells one event, by the perfective (прежде чем вы откроете, после того как он
        // ушёл): the rules mark such a conjunction "perf"; Russian says until when as "while not"
        // (пока он не станет), the conjunction marked "negverb".
        if (unit.cls == L"fixed" && (HasTag(unit.features, L"perf") || HasTag(unit.features, L"negverb")))
            for (size_t k = u + 1; k < units.size() && !units[k - 1].clauseEnd; ++k) {
                const auto& c = units[k].cls;
                if (isVerb(units[k])) {
                    if (HasTag(unit.features, L"perf") && !HasTag(units[k].features, L"ing")) units[k].perfective = true;
                    if (HasTag(unit.features, L"negverb")) units[k].negated = true;
                    break;
                }
                if (c == L"be" || c == L"have" || c == L"modal" || c == L"must" || c == L"will" || c == L"aux" || c == L"neg") break;
            }
        // "signé par les deux parties": who does what a passive says is in the instrumental, with
        // no preposition (подписан обеими сторонами): the rules' "agent" prepositions.
        bool agent = (unit.cls == L"prep" || unit.cls == L"open") && target_ == Language::Russian && Rule(L"agent", FoldKey(unit.source)) &&
                     [&] {
                         for (size_t k = u; k-- > 0 && !units[k].clauseEnd;)
                             if (units[k].passive) return true;
                         return false;
                     }();
        if (agent) unit.lemma.clear(), pending = L"ins";
        else if (unit.cls == L"relative") {
            // A relative pronoun after a preposition takes the case it governs (с которым).
            if (!pending.empty()) unit.grammaticalCase = pending;
            pending.clear();
        } else if (unit.cls == L"prep") {
            pending = unit.features;
            // "for five years", "for an hour": how long, in the accusative with no preposition (пять
            // лет, час): a noun of the rules' "duration" lines counted or after a "durationarticle".
            if (Rule(L"durationpreposition", FoldKey(unit.source))) {
                size_t k = u + 1;
                bool counted = false;
                while (k < units.size() && (units[k].cls == L"num" || units[k].cls == L"drop" || units[k].pos == L"adj" || units[k].cls == L"adjlike")) {
                    counted = counted || units[k].cls == L"num" || (units[k].cls == L"drop" && Rule(L"durationarticle", FoldKey(units[k].source)));
                    ++k;
                }
                if (counted && k < units.size() && units[k].pos == L"n" && Rule(L"duration", FoldKey(units[k].sourceLemma.empty() ? units[k].source : units[k].sourceLemma)))
                    unit.lemma.clear(), pending = L"acc";
            }
        }
        // A preposition the dictionary gives ("past": мимо) takes the case the Russian one governs.
        else if (unit.cls == L"open" && unit.pos == L"prep") pending = std::wstring(Rule(L"governs", FoldKey(unit.lemma)).value_or(L""));
        // A phrase that is a preposition ("à cause de": из-за, "à côté de": рядом с) governs the case
        // of its last Russian word, the first the Russian rules give it.
        else if (unit.cls == L"phrase" && unit.pos.empty() && target_ == Language::Russian) {
            std::wstring last = FoldKey(unit.lemma.substr(unit.lemma.rfind(L' ') + 1));
            if (auto cases = Rule(L"prepositioncase", last); cases && u + 1 < units.size() && !unit.clauseEnd)
                pending = std::wstring(cases->substr(0, cases->find(L'.')));
        }
        // "more light", "many books": a quantity takes its noun in the genitive (больше света).
        else if (unit.cls == L"qnt") {
            size_t k = u + 1;
            while (k < units.size() && (units[k].pos == L"adj" || units[k].cls == L"adjlike")) ++k;
            if (k < units.size() && units[k].pos == L"n") pending = unit.features;
        }
        else if (unit.cls == L"to" && u + 1 < units.size() && isVerb(units[u + 1])) {
            units[u + 1].infinitive = true;
            unit.lemma.clear();  // the infinitive's "to" has no word of its own
            // "Press the button to start the machine": after a clause's object, the infinitive
            // says what for (чтобы запустить), one act with an object of its own.
            if (u > 0 && (units[u - 1].pos == L"n" || units[u - 1].cls == L"phrase") && verbSeen && target_ == Language::Russian) {
                unit.lemma = L"чтобы";
                if (TakesAnObject(units, u + 1)) units[u + 1].perfective = true;
            }
            // "want to save the changes", "decided to buy a car": after a verb of wishing, deciding or
            // trying (the Russian rules' "perfectiveinfinitive"), an act on an object is one act
            // (хотите сохранить, решил купить).
            if (u > 0 && isVerb(units[u - 1]) && Rule(L"perfectiveinfinitive", FoldKey(units[u - 1].lemma)) && TakesAnObject(units, u + 1))
                units[u + 1].perfective = true;
        } else if (unit.cls == L"to") pending = unit.features;
        else if (unit.cls == L"modal" || unit.cls == L"must") {
            if (Unit* verb = governedVerb(u)) verb->infinitive = true;
            // "Ich möchte ein Zimmer": a modal without a verb of its own is the clause's verb, its
            // object after it (хотел бы комнату).
            else verbSeen = true, pending.clear();
            if (HasTag(unit.features, L"neg")) unit.negated = true;  // "cannot"
        } else if (unit.cls == L"be" && !unit.existential && target_ == Language::Russian && source_ == Language::French) {
            // A noun after "be" is what the subject is, no object (L'homme qui parle est mon père).
            verbSeen = false, pending.clear();
        } else if (isVerb(unit) || unit.cls == L"have") {
            verbSeen = !subjectAfterVerb(u), pending.clear();
            if (negativeWord && !(u > 0 && units[u - 1].cls == L"neg")) unit.negated = true;
        } else if (unit.nounAttribute) {
            unit.grammaticalCase = L"gen";
        } else if (unit.pos == L"n" && unit.ofNoun && target_ == Language::Russian) {
            // "die Farbe des Autos": a noun group that owns the noun before it is in the genitive.
            unit.grammaticalCase = L"gen";
            pending.clear();
        } else if (unit.pos == L"n" && u > 0 && units[u - 1].pos == L"n" && !units[u - 1].clauseEnd && source_ != Language::Russian &&
                   Rule(L"measure", FoldKey(units[u - 1].sourceLemma))) {
            // "eine Tasse Tee", "zwei Flaschen Milch": what a noun of measure (the rules' "measure"
            // lines, of the source) measures is in the genitive (чашка чая, две бутылки молока).
            unit.grammaticalCase = L"gen";
            pending.clear();
        } else if (unit.pos == L"n" || (unit.cls == L"pron" && HasTag(unit.features, L"obj")) ||
                   // "help you", "with you": the pronoun whose object form is its subject form
                   (unit.cls == L"pron" && HasTag(unit.features, L"p2") && u > 0 &&
                    (isVerb(units[u - 1]) || units[u - 1].cls == L"prep" || units[u - 1].cls == L"to"))) {
            // A pronoun of the indirect object ("lui", "leur") is in the dative unless a preposition governs it.
            bool dative = unit.cls == L"pron" && HasTag(unit.features, L"dat");
            unit.grammaticalCase = !pending.empty() ? pending : dative ? L"dat" : verbSeen && !OpensAClause(units, u) ? L"acc" : L"nom";
            pending.clear();
            // A Russian form of both cases before the verb of a clause whose subject is a pronoun is
            // no subject: an object or a time put first (Каждый день я читаю: Jeden Tag lese ich).
            if (unit.grammaticalCase == L"nom" && unit.pos == L"n" && source_ == Language::Russian && SubjectPronounInClause(units, u)) {
                auto readings = Analyse(FoldKey(unit.source));
                if (std::any_of(readings.begin(), readings.end(), [](const Analysis& a) { return a.pos == L"n" && HasTag(a.features, L"acc"); }))
                    unit.grammaticalCase = L"acc";
            }
        }
        // "going to" + verb: an intention, собираться + infinitive.
        // "is saved", "was built": a participle after a form of "be" is a passive (сохраняется).
        // "ont vendu", "est venue": a participle after "have", or after "be" when the verb makes its
        // perfect with "be" (the rules' "perfect" lines), is a finished event.
        if (isVerb(unit) && HasTag(unit.features, L"pp"))
            for (size_t k = u; k-- > 0;) {
                bool perfectWithBe = units[k].cls == L"be" && (unit.perfective || Rule(L"perfect", FoldKey(unit.sourceLemma)));
                if (units[k].cls == L"have" || perfectWithBe) unit.perfective = true;
                else if (units[k].cls == L"be") unit.passive = true, unit.perfective = FinishedPassive(units, k);
                // A word said by none between them (the inverted "il" of "est-il ouvert") is no break.
                if (!(units[k].cls == L"neg" || units[k].pos == L"adv" || (units[k].cls == L"drop" && units[k].lemma.empty()))) break;
            }
        // A past narrated as a single event (the French simple past), and the consequence of an
        // unreal condition, are finished events: продал, пришла бы (a polite "je voudrais" is not).
        if (isVerb(unit) && (HasTag(unit.features, L"done") || (HasTag(unit.features, L"cond") && unreal))) unit.perfective = true;
        if (isVerb(unit) && FoldKey(unit.source) == L"going" && u + 2 < units.size() && units[u + 1].cls == L"to" &&
            isVerb(units[u + 2]) && target_ == Language::Russian)
            unit.lemma = L"собираться", unit.features.clear(), unit.cls = L"open";
        if (HasTag(unit.features, L"negword")) negativeWord = true;
        if (unit.cls == L"fixed" && (unit.lemma == L"и" || unit.lemma == L"но" || unit.lemma == L"или")) negativeWord = false;
        // "there is a cafe", "is there a cafe": the verb says that something exists.
        if (unit.cls == L"there") {
            Unit* be = u + 1 < units.size() && units[u + 1].cls == L"be"                                          ? &units[u + 1]
                       : u + 2 < units.size() && units[u + 1].cls == L"will" && units[u + 2].cls == L"be" ? &units[u + 2]  // there will be
                       : u > 0 && units[u - 1].cls == L"be"                                                ? &units[u - 1]
                                                                                                           : nullptr;
            if (be) be->existential = true, unit.lemma.clear();
        }
        // A number in digits counts the noun right after it as its last digits say: 1 and 21 the
        // singular, 2 to 4 the genitive singular, 5 to 20 and 0 the genitive plural ("10 Minuten":
        // 10 минут).
        if (unit.pos == L"n" && target_ == Language::Russian && unit.first > s.from) {
            size_t t = unit.first - 1;
            while (t > s.from && tokens[t].kind == Token::Space) --t;
            if (tokens[t].kind == Token::Number && std::all_of(tokens[t].text.begin(), tokens[t].text.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; })) {
                const std::wstring& digits = tokens[t].text;
                int last = digits.back() - L'0', tens = digits.size() > 1 ? digits[digits.size() - 2] - L'0' : 0;
                if (tens != 1 && last >= 2 && last <= 4) unit.countNumber = L"sg";
                else if (tens == 1 || last == 0 || last >= 5) unit.countNumber = L"pl";
            }
        }
        // A numeral and the next one that Russian says as one word ("two hundred": двести, by the
        // rules' "numeraljoin" lines): the first has no word of its own.
        if (unit.cls == L"num" && u + 1 < units.size() && units[u + 1].cls == L"num" && !unit.clauseEnd)
            if (auto joined = Rule(L"numeraljoin", unit.lemma + L" " + units[u + 1].lemma))
                units[u + 1].lemma = std::wstring(*joined), unit.lemma.clear();
        // A numeral counts the noun after it (past its adjectives): "three books" три книги.
        if (unit.cls == L"num" && (HasTag(unit.features, L"few") || HasTag(unit.features, L"many"))) {
            size_t k = u + 1;
            while (k < units.size() && (units[k].pos == L"adj" || units[k].cls == L"adjlike")) ++k;
            if (k < units.size() && units[k].pos == L"n") units[k].countNumber = HasTag(unit.features, L"few") ? L"sg" : L"pl";
        }
    }
    // "have received", "could you open", "will send", "check the oil": a finished action or one
    // single act asked for is said with the perfective verb (получили, открыть, отправлю,
    // проверьте); an ability, a habit or a process keeps the dictionary's imperfective.
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& unit = units[u];
        // "Did you close the window?": do's past asks about a finished act too.
        bool pastQuestion = unit.cls == L"aux" && HasTag(unit.features, L"past");
        if (!(unit.cls == L"have" || unit.cls == L"modal" || unit.cls == L"must" || unit.cls == L"will" || unit.cls == L"cond" || pastQuestion))
            continue;
        for (size_t k = u + 1; k < units.size() && k <= u + 4; ++k) {
            Unit& verb = units[k];
            if (isVerb(verb)) {
                bool perfect = unit.cls == L"have" && (HasTag(verb.features, L"pp") || HasTag(verb.features, L"past"));
                if (perfect || (unit.cls != L"have" && TakesAnObject(units, k))) verb.perfective = true;
                // "would like": a wish, with a verb of its own (хотел бы), not a liking.
                if (auto wish = unit.cls == L"cond" ? Rule(L"conditionalverb", FoldKey(verb.sourceLemma)) : std::nullopt) {
                    verb.lemma = std::wstring(*wish), verb.cls = L"open", verb.perfective = false;
                }
                break;
            }
            const auto& c = verb.cls;
            if (!(c == L"pron" || c == L"neg" || c == L"drop" || c == L"adjlike" || verb.pos == L"n" || verb.pos == L"adv")) break;
        }
    }
    // French names a command by its infinitive: a label inside a sentence (le bouton Enregistrer,
    // choisissez Imprimer), or a sentence of its own that no finite verb joins (Enregistrer le
    // fichier, Annuler) is the one act to do (Сохранить, Отменить); so is one done to an object after
    // a word that says it can or must be (impossible d'ouvrir le fichier: невозможно открыть).
    if (source_ == Language::French && target_ == Language::Russian) {
        bool finite = std::any_of(units.begin(), units.end(), [&](const Unit& x) {
            return (isVerb(x) && !x.infinitive && !HasTag(x.features, L"gerund")) || x.cls == L"be" || x.cls == L"have" || x.cls == L"modal" ||
                   x.cls == L"must";
        });
        for (size_t u = 0; u < units.size(); ++u) {
            Unit& verb = units[u];
            if (!isVerb(verb) || !verb.infinitive || verb.cls != L"open") continue;
            bool label = u > 0 && !verb.source.empty() && IsUpper(verb.source[0]);
            bool alone = !finite && (u == 0 || units[u - 1].clauseEnd);
            bool afterPredicate = u > 0 && units[u - 1].cls == L"phrase" && units[u - 1].pos.empty() && !units[u - 1].clauseEnd &&
                                  TakesAnObject(units, u);
            if (label || alone || afterPredicate) verb.perfective = true;
        }
    }
    // "The bank opened a new branch", "we heard a noise": a simple past done to an object that a
    // determiner makes definite or counts is a finished act ("played football", a bare noun, is
    // an activity). French tells its pasts apart itself: the imparfait is a scene or a habit
    // (chantait une chanson: пела), the passé composé and the passé simple finished events.
    for (size_t u = 0; u < units.size() && source_ != Language::French; ++u) {
        Unit& verb = units[u];
        if (!isVerb(verb) || verb.cls != L"open" || !HasTag(verb.features, L"past") || verb.infinitive || verb.passive) continue;
        bool auxiliary = u > 0 && (units[u - 1].cls == L"have" || units[u - 1].cls == L"be" || units[u - 1].cls == L"aux" || units[u - 1].cls == L"neg");
        // "became ready", "became a doctor": a change to what the predicate after it says (стал).
        bool change = Rule(L"instrumentalpredicate", FoldKey(verb.lemma)) && u + 1 < units.size() && !verb.clauseEnd &&
                      (units[u + 1].pos == L"adj" || units[u + 1].cls == L"drop" || units[u + 1].cls == L"adjlike");
        if (!auxiliary && ((TakesAnObject(units, u) && units[u + 1].pos != L"n") || change)) verb.perfective = true;
    }
    // A sentence that opens with a plain verb, before any subject, gives an order: that verb, and
    // the verbs joined to it, are imperatives ("Walk past the church and cross the square").
    bool ordering = false;
    for (size_t u = 0; u < units.size(); ++u) {
        auto& unit = units[u];
        const auto& c = unit.cls;
        if (c == L"pron" || c == L"be" || c == L"will" || c == L"modal" || c == L"have" || c == L"cond" || c == L"must" ||
            c == L"there" || unit.pos == L"n" || (c == L"aux" && u + 1 < units.size() && units[u + 1].cls != L"neg"))
            break;
        if (isVerb(unit) && !unit.infinitive && unit.features.empty()) {
            ordering = true;
            break;
        }
    }
    if (ordering)
        for (size_t u = 0; u < units.size(); ++u) {
            auto& unit = units[u];
            if (unit.cls == L"pron" || (unit.pos == L"n" && unit.grammaticalCase == L"nom")) break;
            if (isVerb(unit) && !unit.infinitive && unit.features.empty()) {
                unit.imperative = true;
                if (!unit.negated && !(u > 0 && units[u - 1].cls == L"neg") && (TakesAnObject(units, u) || GovernsThePrepositionAfter(units, u)))
                    unit.perfective = true;
            }
        }
    if (target_ == Language::Russian && source_ == Language::English) SaySuggestions(units), SayTheEnglishWeather(units), SayWhatItIsByTheAdverb(units);
    if (target_ == Language::Russian)
        for (auto& unit : units) {
            // A present, or a past that is no finished event (a scene, a habit), is said with the
            // imperfective verb: a perfective one the dictionary gives first (найти) has its partner
            // (находить), whose present is a present and not a future.
            bool process = HasTag(unit.features, L"pres") ||
                           (HasTag(unit.features, L"past") && !HasTag(unit.features, L"pp") && !HasTag(unit.features, L"done"));
            if (!unit.perfective && unit.cls == L"open" && unit.pos == L"v" && !unit.infinitive && !unit.imperative && process)
                if (auto imperfective = Rule(L"imperfective", FoldKey(unit.lemma))) unit.lemma = std::wstring(Split(*imperfective, kRecord)[0]);
            // A phrase's verb is its first word ("строить из").
            bool phrase = (unit.cls == L"phrase" || unit.cls == L"open") && unit.pos == L"v";
            if (!unit.perfective || !(unit.cls == L"open" || phrase)) continue;
            size_t space = phrase ? unit.lemma.find(L' ') : std::wstring::npos;
            std::wstring rest = space == std::wstring::npos ? L"" : unit.lemma.substr(space);
            std::wstring partner = PerfectivePartner(unit.lemma.substr(0, space));
            // A finished passive is the perfective's short participle; without one, the process's
            // reflexive verb.
            if (unit.passive && (ShortPassiveParticiple(partner).empty() || !HasTag(russian_.LemmaTags(partner, L"vblex"), L"perf")))
                unit.perfective = false;
            else unit.lemma = partner + rest;
        }
    // "went home", "came home": a word the rules' "afterverb" lines name is an adverb right after
    // a verb (домой), not that verb's object.
    for (size_t u = 1; u < units.size(); ++u)
        if (auto adverb = isVerb(units[u - 1]) && !units[u - 1].clauseEnd ? Rule(L"afterverb", FoldKey(units[u].source)) : std::nullopt) {
            units[u].lemma = std::wstring(*adverb), units[u].cls = L"fixed", units[u].pos = L"adv";
            units[u].grammaticalCase.clear();
        }
    // "devient vert", "wird grün": a predicative adjective after a verb of becoming or seeming (the
    // Russian rules' "instrumentalpredicate") is in the instrumental (становится зелёной).
    if (target_ == Language::Russian)
        for (size_t u = 0; u + 1 < units.size(); ++u) {
            if (units[u].pos != L"v" || units[u].clauseEnd || !Rule(L"instrumentalpredicate", FoldKey(units[u].lemma))) continue;
            size_t k = u + 1;
            while (k < units.size() && units[k].pos == L"adv" && !units[k - 1].clauseEnd) ++k;
            if (k >= units.size() || units[k - 1].clauseEnd || units[k].pos != L"adj") continue;
            bool noun = k + 1 < units.size() && !units[k].clauseEnd && units[k + 1].pos == L"n";
            if (!noun && units[k].grammaticalCase.empty()) units[k].instrumental = true;
        }
    // "became a doctor", "remains an engineer": a noun group after a verb of becoming or staying is
    // in the instrumental too (стал врачом, остаётся инженером).
    if (target_ == Language::Russian && source_ == Language::English)
        for (size_t u = 0; u + 1 < units.size(); ++u) {
            if (units[u].pos != L"v" || units[u].clauseEnd || !Rule(L"instrumentalpredicate", FoldKey(units[u].lemma))) continue;
            size_t k = u + 1;
            while (k < units.size() && !units[k - 1].clauseEnd &&
                   (units[k].pos == L"adv" || units[k].pos == L"adj" || units[k].cls == L"drop" || units[k].cls == L"adjlike"))
                ++k;
            if (k < units.size() && !units[k - 1].clauseEnd && units[k].pos == L"n" &&
                (units[k].grammaticalCase.empty() || units[k].grammaticalCase == L"acc"))
                units[k].grammaticalCase = L"ins";
        }
    // "était calme", "will be simple": a predicative adjective after быть in the past, the future or
    // the infinitive is in the instrumental too (был тихим, будет простым, должен быть простым);
    // one whose predicate is short (the Russian rules' "shortpredicate") keeps its short form (был
    // готов), and the present has no быть to take it (город тихий).
    if (target_ == Language::Russian)
        for (size_t u = 0; u + 1 < units.size(); ++u) {
            const Unit& be = units[u];
            if (be.cls != L"be" || be.existential || be.clauseEnd ||
                !(HasTag(be.features, L"past") || HasTag(be.features, L"fut") || HasTag(be.features, L"inf")))
                continue;
            size_t k = u + 1;
            while (k < units.size() && (units[k].pos == L"adv" || units[k].cls == L"neg") && !units[k - 1].clauseEnd) ++k;
            if (k >= units.size() || units[k - 1].clauseEnd || units[k].pos != L"adj" || !units[k].grammaticalCase.empty() ||
                HasTag(units[k].features, L"comp") || HasTag(units[k].features, L"short") || Rule(L"shortpredicate", FoldKey(units[k].lemma)))
                continue;
            bool noun = k + 1 < units.size() && !units[k].clauseEnd && units[k + 1].pos == L"n";
            if (!noun) units[k].instrumental = true;
        }
    if (target_ == Language::Russian && source_ == Language::English) SayWhatThingsDo(units);
    if (target_ == Language::Russian) SayWhoHasWhat(units), SayThereIsNone(units), SayWhen(units), SayTimesAndPlaces(units);
    // French says when with a bare noun group (ouvre le lundi): known by now, it is no object.
    if (target_ == Language::Russian && source_ == Language::French) SayWhatThingsDo(units);
    if (source_ == Language::Russian)
        SayWhereMotionGoes(units), SayPluralOnlyNounsAsOne(units), SayObligationsAsVerbs(units), SayBareInstrumentals(units),
            SayGenitivesOfComparison(units), SayPrepositionsVerbsTake(units), SayRecipients(units);
    Govern(units);
    // "speak German": a language after a verb of speaking is an adverb, по-немецки from the name's
    // sense "немецкий язык".
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        if (!isVerb(units[u]) || !Rule(L"languageadverb", FoldKey(units[u].lemma)) || units[u + 1].cls != L"open") continue;
        Unit& language = units[u + 1];
        for (const auto& sense : Senses(FoldKey(language.source))) {
            auto words = Split(sense.translation, L' ');
            if (words.size() != 2 || words[1] != L"язык" || !words[0].ends_with(L"ий")) continue;
            language.lemma = L"по-" + std::wstring(words[0].substr(0, words[0].size() - 2)) + L"и";
            language.cls = L"fixed", language.pos = L"adv", language.grammaticalCase.clear();
            break;
        }
    }
}

// Whether the passive whose "be" is at `be` says what was or will be done, once: "was built",
// "will be sent", "must be signed" (был построен, будет отправлен, должен быть подписан), not what
// is being done or is done again and again ("is saved", "is checked every day": the reflexive verb).
bool Engine::FinishedPassive(const std::vector<Unit>& units, size_t be) const {
    if (target_ != Language::Russian || !(source_ == Language::English || source_ == Language::French)) return false;
    const Unit& form = units[be];
    // French says the future in be's own form (sera vendue: будет продана).
    bool past = HasTag(form.features, L"past") || HasTag(form.features, L"fut");
    bool afterAVerb = HasTag(form.features, L"inf") && be > 0 &&
                      (units[be - 1].cls == L"will" || units[be - 1].cls == L"must" || units[be - 1].cls == L"modal" ||
                       units[be - 1].cls == L"neg");
    if (!past && !afterAVerb) return false;
    return !SaysAHabit(units);
}

// Whether a word of the sentence says that something happens again and again (the rules'
// "habitual": every, chaque, jeden).
bool Engine::SaysAHabit(const std::vector<Unit>& units) const {
    return std::any_of(units.begin(), units.end(), [&](const Unit& x) { return Rule(L"habitual", FoldKey(x.source)).has_value(); });
}

// English and French use many verbs both with an object and without ("opens the door", "the shop
// opens", "le magasin ouvre"); Russian says what happens to a thing, with no object, by the
// reflexive verb: магазин открывается, дверь закрылась, совещание начнётся (a single event to
// come: the perfective). A person's verb without an object keeps its own meaning (она читает).
void Engine::SayWhatThingsDo(std::vector<Unit>& units) const {
    // A noun group after the verb that says when (в понедельник, вечером) is no object.
    auto saysWhen = [&](size_t k) {
        while (k < units.size() && (units[k].cls == L"drop" || units[k].cls == L"adjlike" || units[k].pos == L"adj") && !units[k].clauseEnd) ++k;
        return k < units.size() && units[k].pos == L"n" && (!units[k].prepositionBefore.empty() || units[k].grammaticalCase == L"ins");
    };
    bool habitual = std::any_of(units.begin(), units.end(), [&](const Unit& x) { return Rule(L"habitual", FoldKey(x.source)).has_value(); });
    for (size_t u = 0; u < units.size(); ++u) {
        const Unit& subject = units[u];
        if (subject.pos != L"n" || subject.grammaticalCase != L"nom" || subject.lemma.find(L' ') != std::wstring::npos ||
            HasTag(russian_.LemmaTags(subject.lemma, L"n"), L"aa"))
            continue;
        size_t v = u + 1;
        bool future = false;
        // French says "not" with ne before the verb (ne marche pas).
        while (v < units.size() && !units[v - 1].clauseEnd &&
               (units[v].cls == L"will" || units[v].cls == L"neg" || units[v].pos == L"adv" || (units[v].cls == L"drop" && HasTag(units[v].features, L"neg"))))
            future = future || units[v].cls == L"will", ++v;
        if (v >= units.size() || units[v - 1].clauseEnd) continue;
        Unit& verb = units[v];
        // French says the future in the verb's own form (commencera: начнётся).
        future = future || HasTag(verb.features, L"fut");
        if (verb.pos != L"v" || verb.cls != L"open" || verb.passive || verb.infinitive || verb.imperative ||
            verb.lemma.find(L' ') != std::wstring::npos || verb.lemma.ends_with(L"ся") || (TakesAnObject(units, v) && !saysWhen(v + 1)))
            continue;
        if (russian_.LemmaTags(verb.lemma + L"ся", L"vblex").empty() || Rule(L"noreflexive", FoldKey(verb.lemma)) ||
            GovernsThePrepositionAfter(units, v))
            continue;
        verb.lemma += L"ся";
        if (future && !habitual) verb.lemma = PerfectivePartner(verb.lemma), verb.perfective = true;
    }
}

// Whether a preposition right after the verb at `verb` introduces its object by a "govern" rule
// (discutera du budget: обсудят бюджет).
bool Engine::GovernsThePrepositionAfter(const std::vector<Unit>& units, size_t verb) const {
    if (verb + 1 >= units.size() || units[verb].clauseEnd || units[verb + 1].cls != L"prep") return false;
    // Past an object pronoun put after the verb, the verb's (m'a parlé de: говорил мне о).
    size_t head = verb;
    if (units[head].cls == L"pron" && head > 0) --head;
    auto rules = Rule(L"govern", FoldKey(units[head].lemma));
    if (!rules) return false;
    std::wstring preposition = FoldKey(units[verb + 1].source);
    if (auto joined = Rule(L"joined", preposition)) preposition = std::wstring(*joined);
    for (auto record : Split(*rules, kRecord))
        if (auto f = Split(record, kField); !f.empty() && f[0] == preposition) return true;
    return false;
}

// Whether the verb at `verb` has an object after it: a noun group or an object pronoun.
bool Engine::TakesAnObject(const std::vector<Unit>& units, size_t verb) const {
    if (verb + 1 >= units.size() || units[verb].clauseEnd) return false;
    const Unit& next = units[verb + 1];
    // A pronoun right after a verb is its object ("open it"); a fixed word is a possessive when
    // a noun or an adjective follows it ("open his bag").
    bool possessive = next.cls == L"fixed" && verb + 2 < units.size() && !next.clauseEnd &&
                      (units[verb + 2].pos == L"n" || units[verb + 2].pos == L"adj");
    return next.cls == L"drop" || next.cls == L"adjlike" || next.cls == L"num" || next.cls == L"qnt" || next.pos == L"n" ||
           next.cls == L"pron" || possessive;
}

// The perfective partner of a Russian verb: the verb itself when it is perfective, the pair the
// rules name ("perfective:делать" сделать), else the first ending change they list that makes a
// perfective verb the generator knows ("-ывать" ыть: открывать, открыть); else the verb as it is.
std::wstring Engine::PerfectivePartner(const std::wstring& verb) const {
    if (verb.find(L' ') != std::wstring::npos) return verb;
    std::wstring base = verb, reflexive;
    if (base.ends_with(L"ся") || base.ends_with(L"сь")) reflexive = base.substr(base.size() - 2), base.resize(base.size() - 2);
    auto perfective = [&](const std::wstring& lemma) { return HasTag(russian_.LemmaTags(lemma + reflexive, L"vblex"), L"perf"); };
    // The rules' pairs first: the generator calls some imperfectives perfective too (строить); a
    // reflexive verb whose partner is no reflexive (становиться: стать) is paired as a whole.
    if (auto pair = reflexive.empty() ? std::nullopt : Rule(L"perfective", FoldKey(verb))) return std::wstring(Split(*pair, kRecord)[0]);
    if (auto pair = Rule(L"perfective", FoldKey(base))) return std::wstring(Split(*pair, kRecord)[0]) + reflexive;
    if (perfective(base)) return verb;
    for (size_t cut = std::min<size_t>(8, base.size() - 1); cut >= 2; --cut) {
        auto changes = Rule(L"perfective", L"-" + base.substr(base.size() - cut));
        if (!changes) continue;
        for (auto ending : Split(*changes, kRecord)) {
            std::wstring candidate = base.substr(0, base.size() - cut) + std::wstring(ending);
            if (perfective(candidate)) return candidate + reflexive;
        }
    }
    return verb;
}

// The short passive participle of a perfective verb, masculine singular, from its infinitive:
// -ать/-ять give -ан/-ян (написан, потерян; -нять and -зять keep т: принят, взят), -ыть, -уть, -оть
// and -еть with a vowel before it give -т (открыт, одет), -еть -ен (увиден), -ить -ен after the
// stem's changed consonant (построен, куплен, отправлен, оплачен, брошен, запрещён). Verbs in
// -ти, -чь and reflexive ones have none here.
std::wstring Engine::ShortPassiveParticiple(const std::wstring& verb) {
    if (verb.size() < 4 || !verb.ends_with(L"ть")) return L"";
    std::wstring stem = verb.substr(0, verb.size() - 2);
    wchar_t vowel = stem.back();
    stem.pop_back();
    if (vowel == L'а' || vowel == L'я') {
        if (vowel == L'я' && (stem.ends_with(L"н") || stem.ends_with(L"вз"))) return stem + L"ят";
        return stem + vowel + L"н";
    }
    if (vowel == L'ы' || vowel == L'у' || vowel == L'о') return stem + vowel + L"т";
    if (vowel == L'е') return std::wstring_view(L"аеиоуыюя").find(stem.back()) != std::wstring_view::npos ? stem + L"ет" : stem + L"ен";
    if (vowel != L'и' || stem.size() < 2) return L"";
    static const std::pair<std::wstring_view, std::wstring_view> kChanges[] = {
        {L"ст", L"щ"}, {L"б", L"бл"}, {L"в", L"вл"}, {L"п", L"пл"}, {L"м", L"мл"}, {L"ф", L"фл"},
        {L"т", L"ч"},  {L"д", L"ж"},  {L"с", L"ш"},  {L"з", L"ж"},
    };
    for (const auto& [from, to] : kChanges)
        if (stem.ends_with(from)) return stem.substr(0, stem.size() - from.size()) + std::wstring(to) + L"ен";
    return stem + L"ен";
}

// Whether the noun at `u` is the subject of a clause of its own after a conjunction or a comma,
// its finite verb right after it ("Ich habe Hunger und mein Bruder hat Durst").
bool Engine::OpensAClause(const std::vector<Unit>& units, size_t u) const {
    if (u + 1 >= units.size() || units[u].clauseEnd) return false;
    const Unit& next = units[u + 1];
    bool finite = (next.pos == L"v" && !next.features.empty() && !HasTag(next.features, L"pp") && !HasTag(next.features, L"ing")) ||
                  next.cls == L"have" || next.cls == L"be" || next.cls == L"modal" || next.cls == L"must" || next.cls == L"will";
    if (!finite) return false;
    size_t k = u;
    auto groupStart = [&](size_t k) {
        while (k > 0 && (units[k - 1].pos == L"adj" || units[k - 1].cls == L"adjlike" || units[k - 1].cls == L"drop")) --k;
        return k;
    };
    k = groupStart(k);
    // A time of day before the subject says when ("et le matin les rues étaient blanches").
    if (k > 0 && !units[k - 1].clauseEnd && units[k - 1].pos == L"n" && Rule(L"timeofday", FoldKey(units[k - 1].lemma))) k = groupStart(k - 1);
    return k > 0 && (units[k - 1].clauseEnd || (units[k - 1].cls == L"fixed" && Rule(L"commajoin", FoldKey(units[k - 1].lemma))));
}

// A pronoun of two numbers ("sie": she or they) is the rules' "singular" reading beside a finite
// verb of the singular: one without a plural ending of the rules' "pluralending" lines ("sie
// hat": она, "sie haben": они).
void Engine::ReadPronounNumberFromVerbs(std::vector<Unit>& units) const {
    auto finite = [](const Unit& x) { return x.pos == L"v" || x.cls == L"have" || x.cls == L"be" || x.cls == L"modal" || x.cls == L"must" || x.cls == L"will"; };
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& pronoun = units[u];
        if (pronoun.cls != L"pron") continue;
        auto singular = Rule(L"singular", pronoun.source);  // as written: a capital may say another pronoun
        if (!singular && u == 0) singular = Rule(L"singular", FoldKey(pronoun.source));
        if (!singular) continue;
        const Unit* verb = u + 1 < units.size() && finite(units[u + 1]) ? &units[u + 1] : u > 0 && finite(units[u - 1]) ? &units[u - 1] : nullptr;
        if (!verb) continue;
        std::wstring form = FoldKey(verb->source);
        bool plural = false;
        for (size_t n = 1; n <= form.size() && n <= 4 && !plural; ++n) plural = Rule(L"pluralending", form.substr(form.size() - n)).has_value();
        if (plural) continue;
        auto f = Split(*singular, kField);
        pronoun.lemma = std::wstring(f[0]);
        pronoun.features = f.size() > 1 ? std::wstring(f[1]) : L"";
    }
}

// Whether the clause of units[u] has a subject pronoun (ich, je; no object form).
bool Engine::SubjectPronounInClause(const std::vector<Unit>& units, size_t u) {
    size_t first = u, last = u;
    while (first > 0 && !units[first - 1].clauseEnd) --first;
    while (last + 1 < units.size() && !units[last].clauseEnd) ++last;
    for (size_t k = first; k <= last; ++k)
        if (units[k].cls == L"pron" && !HasTag(units[k].features, L"obj")) return true;
    return false;
}

// Moves units[from] to index `to`, the units between shifting by one. Each place keeps the source
// words it stands at (and so their spacing and punctuation); the sentence's capital stays with its
// first place.
void Engine::MoveUnit(std::vector<Unit>& units, size_t from, size_t to) {
    if (from == to) return;
    size_t low = std::min(from, to), high = std::max(from, to);
    struct Place {
        size_t first, last;
        bool clauseEnd;
    };
    std::vector<Place> places;
    for (size_t k = low; k <= high; ++k) places.push_back({units[k].first, units[k].last, units[k].clauseEnd});
    bool capital = low == 0 && !units[0].source.empty() && IsUpper(units[0].source[0]);
    if (capital) units[0].source[0] = ToLower(units[0].source[0]);
    if (from < to) std::rotate(units.begin() + std::ptrdiff_t(from), units.begin() + std::ptrdiff_t(from + 1), units.begin() + std::ptrdiff_t(to + 1));
    else std::rotate(units.begin() + std::ptrdiff_t(to), units.begin() + std::ptrdiff_t(from), units.begin() + std::ptrdiff_t(from + 1));
    for (size_t k = low; k <= high; ++k) {
        const Place& p = places[k - low];
        units[k].first = p.first, units[k].last = p.last, units[k].clauseEnd = p.clauseEnd;
    }
    if (capital && !units[0].source.empty()) units[0].source[0] = ToUpper(units[0].source[0]);
}

// A condition in the past beside a conditional ("Elle viendrait si elle pouvait", "If I had
// time, I would come") is an unreal one: Russian says если бы, with the past.
// Returns whether there is one.
bool Engine::MarkUnrealConditions(std::vector<Unit>& units) const {
    bool conditional = std::any_of(units.begin(), units.end(), [](const Unit& x) { return HasTag(x.features, L"cond") || x.cls == L"cond"; });
    if (!conditional || target_ != Language::Russian) return false;
    bool unreal = false;
    for (size_t u = 0; u < units.size(); ++u) {
        if (units[u].lemma != L"если" || units[u].clauseEnd) continue;
        for (size_t k = u + 1; k < units.size(); ++k) {
            const Unit& verb = units[k];
            if (verb.pos == L"v" || verb.cls == L"be" || verb.cls == L"have" || verb.cls == L"modal") {
                bool perfect = k + 1 < units.size() && HasTag(units[k + 1].features, L"pp");
                if (HasTag(verb.features, L"past") && !HasTag(verb.features, L"pp") && !perfect) units[u].lemma = L"если бы", unreal = true;
                break;
            }
            if (verb.clauseEnd) break;
        }
    }
    return unreal;
}

// A language that puts its adjectives after the noun ("les pierres chaudes") gives them to Russian
// before it (тёплые камни): each unit keeps the place of the words it stands at.
void Engine::PutAdjectivesBeforeNouns(std::vector<Unit>& units) const {
    for (size_t u = 1; u < units.size(); ++u) {
        if (units[u].pos != L"adj" || units[u - 1].pos != L"n" || units[u - 1].clauseEnd) continue;
        std::swap(units[u - 1], units[u]);
        std::swap(units[u - 1].first, units[u].first);
        std::swap(units[u - 1].last, units[u].last);
        std::swap(units[u - 1].clauseEnd, units[u].clauseEnd);
    }
}

// French says "not" after the finite verb ("ne marche pas", "n'ai pas lu"); Russian puts не before
// the verb: the verb itself, or the participle or infinitive an auxiliary or modal governs.
// "ne" with another negative word after the verb ("ne fume plus", "n'a jamais vu", "ne vois
// rien", "personne n'a ouvert") negates the verb too, the word taking its Russian form (больше,
// никогда, ничего, никто); "ne ... que" says "only" and negates nothing.
void Engine::NegateVerbsBeforeTheirNegation(std::vector<Unit>& units) const {
    auto finite = [](const Unit& x) { return x.pos == L"v" || x.cls == L"modal" || x.cls == L"have" || x.cls == L"be" || x.cls == L"must"; };
    for (size_t n = 0; n + 1 < units.size(); ++n) {
        if (!(units[n].cls == L"drop" && HasTag(units[n].features, L"neg")) || units[n].clauseEnd) continue;
        size_t v = n + 1;
        while (v < units.size() && !finite(units[v]) && !units[v].clauseEnd && v < n + 3) ++v;
        if (v >= units.size() || !finite(units[v])) continue;
        Unit* negated = &units[v];
        if (units[v].cls == L"have" || units[v].cls == L"be") {
            size_t p = v + 1;
            while (p < units.size() && (units[p].cls == L"neg" || Rule(L"negativeword", FoldKey(units[p].source))) && !units[p - 1].clauseEnd) ++p;
            negated = p < units.size() && units[p].pos == L"v" && !units[p - 1].clauseEnd ? &units[p] : nullptr;
            if (negated && units[v].cls == L"have") units[v].perfect = true;
        }
        bool negative = false;
        for (size_t k = v; k < units.size(); ++k) {
            if (k > v && units[k].cls == L"fixed" && units[k].lemma == L"что") {  // ne ... que
                units[k].lemma = L"только";
                break;
            }
            if (units[k].cls == L"neg") break;  // "pas": below
            if (auto word = Rule(L"negativeword", FoldKey(units[k].source)); word && k > v) {
                units[k].lemma = std::wstring(*word), units[k].cls = units[k].pos = L"fixed", units[k].grammaticalCase.clear();
                negative = true;
                // Russian says the negative word before the negated verb (больше не курит, никогда не
                // видел, ничего не сказал), French after the finite verb.
                // Each place keeps its clause end.
                if (negated && negated < &units[k]) ++negated;
                MoveUnit(units, k, v);
                ++v;
            }
            if (units[k].clauseEnd) break;
        }
        // A negative subject before ne: никто не открыл.
        if (n > 0)
            if (auto subject = Rule(L"negativesubject", FoldKey(units[n - 1].source))) {
                Unit& who = units[n - 1];
                who.lemma = std::wstring(*subject), who.cls = who.pos = L"pron", who.features = L"p3.sg.m", who.grammaticalCase.clear();
                negative = true;
            }
        if (negative && negated) negated->negated = true;
    }
    for (size_t u = 1; u < units.size(); ++u) {
        if (units[u].cls != L"neg") continue;
        Unit& before = units[u - 1];
        Unit* negated = nullptr;
        if (before.pos == L"v" || before.cls == L"modal") negated = &before;
        else if ((before.cls == L"have" || before.cls == L"be") && u + 1 < units.size() && units[u + 1].pos == L"v") negated = &units[u + 1];
        if (!negated) continue;
        negated->negated = true;
        units[u].lemma.clear();
    }
}

// The verb groups of a language whose infinitive is a form of its own (French):
// - a verb in that form is an infinitive, never an order;
// - an article before a verb is its object pronoun ("je le vois"), "se" the reflexive one;
// - a verb of weather or need (the rules' "impersonal") has no subject in Russian (il pleut: идёт
//   дождь);
// - the rules' "nearfuture" verb in the present before an infinitive says that verb's future ("va
//   changer le système": изменит систему), the "recentpast" one with its preposition an act just
//   done ("vient de partir": только что ушла), the "politeorder" word an order ("Veuillez fermer
//   la porte": пожалуйста, закройте дверь);
// - an object pronoun, which French puts before its verb (or its auxiliary), goes after the verb
//   as Russian says it (вижу его, помог мне); one of the subject's own person makes the verb
//   reflexive (je me lève: поднимаюсь).
void Engine::JoinVerbGroups(std::vector<Unit>& units) const {
    auto isVerb = [](const Unit& x) { return x.pos == L"v"; };
    auto objectPronoun = [](const Unit& x) { return x.cls == L"pron" && HasTag(x.features, L"obj"); };
    for (auto& unit : units)
        if (isVerb(unit) && (unit.cls == L"open" || unit.cls == L"phrase") && unit.features.empty()) unit.infinitive = true;
    // "Ouvrez le menu et choisissez Imprimer": a form in -ez joined by et or ou to an order, with no
    // subject of its own, is an order too.
    for (size_t u = 2; u < units.size(); ++u) {
        Unit& verb = units[u];
        const Unit& conjunction = units[u - 1];
        bool joined = conjunction.cls == L"fixed" && Rule(L"commajoin", FoldKey(conjunction.lemma)) && !conjunction.clauseEnd;
        if (!joined || !isVerb(verb) || !HasTag(verb.features, L"pres") || !FoldKey(verb.source).ends_with(L"ez")) continue;
        bool order = false;
        for (size_t k = u - 1; k-- > 0;) {
            if (units[k].cls == L"pron" && !HasTag(units[k].features, L"obj")) break;
            if (isVerb(units[k]) && HasTag(units[k].features, L"imp")) order = true;
        }
        if (order) verb.features = L"imp";
    }
    // "à" is where one goes after a verb of motion (those that make their perfect with être: aller
    // à l'école, в школу), else where one is (habiter au deuxième étage: на втором этаже).
    const Unit* clauseVerb = nullptr;
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& unit = units[u];
        if (isVerb(unit)) clauseVerb = &unit;
        bool time = u + 1 < units.size() && units[u + 1].cls == L"num";  // à dix heures: в десять часов
        bool motion = clauseVerb && Rule(L"perfect", FoldKey(clauseVerb->sourceLemma));
        if (unit.cls == L"prep" && unit.lemma == L"в" && unit.features == L"acc" && !time && !motion)
            unit.features = L"prp";
        // After a verb that puts something somewhere (the rules' "into" lines: copier, déplacer),
        // dans and sur say where it goes: the accusative (copiez le fichier dans le dossier: в папку).
        if (unit.cls == L"prep" && (unit.lemma == L"в" || unit.lemma == L"на") && !Rule(L"recipient", FoldKey(unit.source)) && clauseVerb &&
            Rule(L"into", FoldKey(clauseVerb->sourceLemma)))
            unit.features = L"acc";
        // "de" right after a verb of motion is where one comes from: из a place, с one that one is
        // on (с работы), от a person (sortir de la maison: из дома, venir de son frère: от брата).
        if (motion && unit.cls == L"prep" && unit.lemma.empty() && unit.features == L"gen" && u > 0) {
            size_t v = u - 1;
            while (v > 0 && units[v].pos == L"adv" && !units[v].clauseEnd) --v;
            size_t k = u + 1;
            while (k < units.size() && (units[k].cls == L"drop" || units[k].cls == L"adjlike" || units[k].pos == L"adj") && !units[k - 1].clauseEnd) ++k;
            if (&units[v] == clauseVerb && !units[v].clauseEnd && k < units.size() && units[k].pos == L"n" && units[k].cls == L"open" && !units[k - 1].clauseEnd) {
                const std::wstring& place = units[k].lemma;
                unit.lemma = HasTag(russian_.LemmaTags(place, L"n"), L"aa") ? L"от" : Rule(L"placeon", FoldKey(place)) ? L"с" : L"из";
            }
        }
        if (unit.clauseEnd) clauseVerb = nullptr;
    }
    auto finiteNext = [&](size_t u) {
        const Unit& next = units[u + 1];
        // A participle after an article is a noun or an adjective ("les données").
        return !HasTag(next.features, L"pp") && (isVerb(next) || next.cls == L"have" || next.cls == L"be" || next.cls == L"modal");
    };
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& unit = units[u];
        // An article or a possessive before a verb is its object pronoun (le, la, les; leur, of the
        // indirect object: the rules' case, "dat").
        if (!(unit.cls == L"drop" || unit.cls == L"adjlike") || unit.clauseEnd || !finiteNext(u)) continue;
        if (auto pronoun = Rule(L"objectpronoun", FoldKey(unit.source))) {
            auto f = Split(*pronoun, kField);
            unit.cls = unit.pos = L"pron", unit.lemma = std::wstring(f[0]), unit.features = L"p3.obj";
            if (f.size() > 1 && !f[1].empty()) unit.features += L"." + std::wstring(f[1]);
        }
    }
    // "Nous vous remercions", "je vous envoie": a subject pronoun after the subject, before the
    // verb, is its object (вас, нас); one of the subject's own person makes the verb reflexive below.
    for (size_t u = 1; u + 1 < units.size(); ++u) {
        Unit& unit = units[u];
        if (unit.cls != L"pron" || HasTag(unit.features, L"obj") || unit.clauseEnd || units[u - 1].clauseEnd) continue;
        size_t b = u - 1;
        if (b > 0 && units[b].cls == L"drop" && HasTag(units[b].features, L"neg")) --b;  // "nous ne vous oublions pas"
        bool subjectBefore = units[b].cls == L"pron" && !HasTag(units[b].features, L"obj");
        size_t v = u + 1;
        while (v + 1 < units.size() && objectPronoun(units[v]) && !units[v].clauseEnd) ++v;
        if (subjectBefore && v > u && finiteNext(v - 1)) unit.features += L".obj";
    }
    // "commence à lire": a recipient's preposition before an infinitive has no word of its own.
    for (size_t u = 0; u + 1 < units.size(); ++u)
        if (units[u].cls == L"prep" && Rule(L"recipient", FoldKey(units[u].source)) && units[u + 1].infinitive && !units[u].clauseEnd)
            units[u].lemma.clear(), units[u].cls = L"drop", units[u].pos.clear(), units[u].features.clear();
    SayImpersonalVerbsWithoutSubject(units);
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& verb = units[u];
        if (verb.clauseEnd) continue;
        auto please = Rule(L"politeorder", FoldKey(verb.source));
        bool present = isVerb(verb) && HasTag(verb.features, L"pres");
        auto recent = present ? Rule(L"recentpast", FoldKey(verb.sourceLemma)) : std::nullopt;
        bool future = present && Rule(L"nearfuture", FoldKey(verb.sourceLemma));
        if (!please && !recent && !future) continue;
        size_t k = u + 1;
        std::wstring recentPreposition, recentWords;
        if (recent) {
            auto f = Split(*recent, kField);
            if (f.size() < 2) continue;
            recentPreposition = std::wstring(f[0]), recentWords = std::wstring(f[1]);
            std::wstring preposition = FoldKey(units[k].source);
            const std::wstring& wanted = recentPreposition;
            if (!(units[k].cls == L"prep" && (preposition == wanted || preposition == wanted.substr(0, wanted.size() - 1) + L"'"))) continue;
            ++k;
        }
        while (k < units.size() && (objectPronoun(units[k]) || Rule(L"objectpronoun", FoldKey(units[k].source))) && !units[k - 1].clauseEnd) ++k;
        if (k >= units.size() || !units[k].infinitive || units[k - 1].clauseEnd) continue;
        Unit& governed = units[k];
        governed.infinitive = false;
        if (please) {
            verb.lemma = std::wstring(*please), verb.cls = verb.pos = L"fixed", verb.features.clear();
            governed.imperative = true;
            governed.perfective = TakesAnObject(units, k);
        } else if (recent) {
            verb.lemma = recentWords, verb.cls = verb.pos = L"fixed", verb.features.clear();
            units[u + 1].lemma.clear(), units[u + 1].cls = L"drop", units[u + 1].pos.clear();
            governed.features = L"past";
            governed.perfective = true;
        } else {
            governed.features = L"fut";
            governed.perfective = TakesAnObject(units, k);
            governed.negated = verb.negated;
            verb.lemma.clear(), verb.cls = L"drop", verb.pos.clear(), verb.features.clear(), verb.negated = false;
        }
    }
    // A simple future done to an object is one act (discutera le budget: обсудят бюджет), and so is
    // an order to do something to one (Vérifiez la pression: проверьте давление) unless it forbids.
    for (size_t u = 0; u < units.size(); ++u)
        if (isVerb(units[u]) && units[u].cls == L"open" && (HasTag(units[u].features, L"fut") || (HasTag(units[u].features, L"imp") && !units[u].negated)) &&
            (TakesAnObject(units, u) || GovernsThePrepositionAfter(units, u)))
            units[u].perfective = true;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        if (!objectPronoun(units[u]) || units[u].clauseEnd) continue;
        size_t k = u + 1;
        if (units[k].cls == L"have" || units[k].cls == L"be") {
            size_t p = k + 1;
            while (p < units.size() && units[p].cls == L"neg" && !units[p - 1].clauseEnd) ++p;
            if (p < units.size() && isVerb(units[p]) && HasTag(units[p].features, L"pp") && !units[p - 1].clauseEnd) k = p;
        }
        if (!isVerb(units[k])) continue;
        // Of the subject's own person and number (or "se"): the verb's reflexive form.
        const Unit* subject = nullptr;
        for (size_t b = u; b-- > 0 && !units[b].clauseEnd;)
            if (units[b].cls == L"pron" && !HasTag(units[b].features, L"obj")) {
                subject = &units[b];
                break;
            }
        auto person = [](const std::wstring& f) {
            return std::wstring(HasTag(f, L"p1") ? L"p1" : HasTag(f, L"p2") ? L"p2" : L"p3") + (HasTag(f, L"pl") ? L"pl" : L"sg");
        };
        bool reflexive = units[u].lemma == L"себя" || (subject && !HasTag(units[u].features, L"p3") && person(subject->features) == person(units[u].features));
        if (reflexive) {
            Unit& verb = units[k];
            // The French reflexive verb's own sense (se lever: вставать, s'appeler: называться),
            // else the Russian verb's reflexive form.
            std::wstring french = FoldKey(verb.sourceLemma);
            bool vowel = !french.empty() && std::wstring_view(L"aeiouyéèêhâîô").find(french[0]) != std::wstring_view::npos;
            auto senses = french.empty() ? std::vector<Sense>{} : Senses((vowel ? L"s'" : L"se ") + french);
            std::wstring own = verb.lemma + L"ся";
            bool ownSense = !senses.empty() && senses[0].pos.starts_with(L"v") && !senses[0].translation.empty();
            // Many who do it to one another (ils se connaissent: знают друг друга): the rules'
            // "reciprocal" words after the verb, said where the pronoun was.
            auto reciprocal = Rule(L"reciprocal", french);
            if (reciprocal && PluralSubject(units, u)) {
                units[u].lemma = std::wstring(*reciprocal), units[u].cls = L"fixed", units[u].pos.clear(), units[u].features.clear();
                MoveUnit(units, u, k);
                u = k;
                continue;
            }
            // With an object of its own, se says for whom or on whom (se lave les mains: моет руки,
            // s'achète une voiture): the verb's own sense unless that is the reflexive one.
            // (A subject after the verb, as a question puts it, and a time said with a bare noun
            // group, le soir, are no objects.)
            bool subjectBefore = false;
            for (size_t b = u; b-- > 0 && !units[b].clauseEnd && !subjectBefore;)
                subjectBefore = (units[b].cls == L"pron" && !HasTag(units[b].features, L"obj")) || units[b].pos == L"n";
            size_t object = k + 1;
            while (object < units.size() && (units[object].cls == L"drop" || units[object].cls == L"adjlike" || units[object].pos == L"adj" ||
                                             units[object].cls == L"num") && !units[object - 1].clauseEnd)
                ++object;
            bool time = object < units.size() && units[object].pos == L"n" &&
                        (Rule(L"time", FoldKey(units[object].sourceLemma)) || Rule(L"duration", FoldKey(units[object].sourceLemma)) ||
                         Rule(L"timeofday", FoldKey(units[object].lemma)));
            bool objectAfter = subjectBefore && !time && TakesAnObject(units, k) && units[k + 1].cls != L"pron";
            bool ownReflexive = ownSense && (senses[0].translation.ends_with(L"ся") || senses[0].translation.ends_with(L"сь") ||
                                             senses[0].translation.find(L"ся ") != std::wstring_view::npos);
            if (objectAfter && (!ownSense || ownReflexive)) {
                if (verb.passive) verb.passive = false;
                if (k > u + 1 && units[u + 1].cls == L"be") verb.perfective = true;
                units[u].lemma.clear(), units[u].cls = L"drop", units[u].pos.clear();
                continue;
            }
            if (ownSense) {
                std::wstring sense(senses[0].translation);
                if (sense.find(L' ') == std::wstring::npos) verb.lemma = sense;
                else verb.lemma = sense, verb.cls = L"phrase";
            } else if (verb.lemma.ends_with(L"ть") && russian_.Generate(own, L"", L"past.pl")) verb.lemma = own;
            if (verb.passive) verb.passive = false;
            if (k > u + 1 && units[u + 1].cls == L"be") verb.perfective = true;  // "s'est éteinte": a finished act
            units[u].lemma.clear(), units[u].cls = L"drop", units[u].pos.clear();
            continue;
        }
        // me, te, nous, vous are direct or indirect objects: beside a direct object of the verb's
        // own ("je vous envoie le document", "il m'a donné le livre") the indirect one, the dative.
        if (!HasTag(units[u].features, L"p3") && !HasTag(units[u].features, L"dat") && TakesAnObject(units, k) && units[k + 1].cls != L"pron")
            units[u].features += L".dat";
        MoveUnit(units, u, k);
        u = k;
    }
}

// Whether the subject of the clause before `u` names many: a plural pronoun or noun, or a phrase
// of the rules' "pluralsubject" lines (tout le monde: все).
bool Engine::PluralSubject(const std::vector<Unit>& units, size_t u) const {
    for (size_t b = u; b-- > 0 && !units[b].clauseEnd;) {
        const Unit& x = units[b];
        if (x.cls == L"pron" && !HasTag(x.features, L"obj")) return HasTag(x.features, L"pl");
        if (x.pos == L"n") return HasTag(x.features, L"pl");
        if (x.cls == L"phrase" && Rule(L"pluralsubject", FoldKey(x.lemma))) return true;
    }
    return false;
}

// French asks by putting the subject pronoun after its verb, joined by a hyphen ("Pouvez-vous",
// "Où puis-je", "Le musée est-il ouvert ?"); Russian keeps the order of a statement. The pronoun
// goes before its verb, and after a noun subject, which it repeats, it has no word of its own
// (Музей открыт?). A conditional's request keeps its order (Не могли бы вы).
void Engine::ReadInvertedSubjects(Sentence& s) const {
    auto& units = s.units;
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& pronoun = units[u];
        if (pronoun.cls != L"pron" || HasTag(pronoun.features, L"obj") || pronoun.first <= s.from) continue;
        size_t t = pronoun.first - 1;
        if (s.tokens[t].kind == Token::Word && t > s.from) --t;  // the "t" of "va-t-il"
        if (!s.tokens[t].hyphen) continue;
        size_t end = u;
        while (end + 1 < units.size() && !units[end].clauseEnd) ++end;
        if (!AsksAQuestion(s, end)) continue;
        size_t verb = u - 1;
        const Unit& v = units[verb];
        if (!(v.pos == L"v" || v.cls == L"be" || v.cls == L"have" || v.cls == L"modal" || v.cls == L"must")) continue;
        if (HasTag(v.features, L"cond")) continue;
        size_t k = verb;
        while (k > 0 && !units[k - 1].clauseEnd && (units[k - 1].cls == L"drop" || units[k - 1].pos == L"adj" || units[k - 1].cls == L"adjlike"))
            --k;
        bool nounSubject = k > 0 && !units[k - 1].clauseEnd && units[k - 1].pos == L"n";
        if (nounSubject) {
            pronoun.lemma.clear(), pronoun.cls = L"drop", pronoun.pos.clear(), pronoun.features.clear();
            continue;
        }
        MoveUnit(units, u, verb);
    }
}

// French names what was spoken of, or a place, by a pronoun before the verb: en (j'en ai besoin, il
// y en a trois, j'en veux deux) and y (j'y pense, j'y vais). Russian leaves them unsaid, but after a
// verb of motion (the rules' "perfect" lines) says where to or where from: the rules'
// "adverbialpronoun" word after the verb (j'y vais: иду туда, j'en viens: иду оттуда). "il y a"
// keeps its y; "en" before a participle (en mangeant) is no pronoun.
void Engine::ReadAdverbialPronouns(std::vector<Unit>& units) const {
    auto finite = [](const Unit& x) {
        return (x.pos == L"v" && !HasTag(x.features, L"ing")) || x.cls == L"have" || x.cls == L"be" || x.cls == L"modal" || x.cls == L"must";
    };
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& clitic = units[u];
        auto rule = Rule(L"adverbialpronoun", FoldKey(clitic.source));
        if (!rule || clitic.clauseEnd || clitic.cls == L"drop") continue;
        // Its place: after the subject pronoun, ne, another clitic, or opening an order's clause.
        bool placed = u == 0 || units[u - 1].clauseEnd || units[u - 1].cls == L"pron" || units[u - 1].cls == L"there" ||
                      (units[u - 1].cls == L"drop" && HasTag(units[u - 1].features, L"neg"));
        size_t v = u + 1;
        while (v < units.size() && units[v].cls == L"pron" && HasTag(units[v].features, L"obj") && !units[v - 1].clauseEnd) ++v;
        if (!placed || v >= units.size() || units[v - 1].clauseEnd || !finite(units[v])) continue;
        // "il y a", "il n'y a pas": what there is.
        if (clitic.cls == L"there" && units[v].cls == L"have") {
            size_t s = u - (u > 0 ? 1 : 0);
            if (s > 0 && units[s].cls == L"drop" && HasTag(units[s].features, L"neg")) --s;
            if (units[s].cls == L"pron" && HasTag(units[s].features, L"p3") && HasTag(units[s].features, L"sg") && !HasTag(units[s].features, L"obj")) continue;
        }
        bool motion = units[v].pos == L"v" && Rule(L"perfect", FoldKey(units[v].sourceLemma));
        if (motion && !rule->empty() && *rule != L"-") {
            clitic.lemma = std::wstring(*rule), clitic.cls = L"fixed", clitic.pos = L"adv", clitic.features.clear();
            MoveUnit(units, u, v);
        } else {
            clitic.lemma.clear(), clitic.cls = L"drop", clitic.pos.clear(), clitic.features.clear();
        }
    }
}

// A relative pronoun after a noun (le fichier qui manque, le livre que je lis, le fichier dont vous
// avez besoin) is который in the noun's gender and number and in the case of its part in its
// clause (the rules' "relative" lines: qui the subject, que the object, dont the genitive, or the
// preposition and case the clause's verb governs de with: dont vous avez besoin: в котором). Its
// clause is a clause of its own; as its subject it lends its verb the noun's person.
void Engine::ReadRelativePronouns(std::vector<Unit>& units) const {
    if (target_ != Language::Russian) return;
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& relative = units[u];
        if (relative.cls != L"fixed" || relative.clauseEnd) continue;
        auto rule = Rule(L"relative", FoldKey(relative.source));
        auto closed = Rule(L"closed", FoldKey(relative.source));
        // A que another pass has read (ne ... que: только; plus ... que: чем) is no relative.
        if (!rule || !closed || Split(Split(*closed, kRecord)[0], kField).size() < 2 || relative.lemma != Split(Split(*closed, kRecord)[0], kField)[1]) continue;
        auto f = Split(*rule, kField);
        if (f.size() < 2) continue;
        // Its noun, past the adjectives and participles that follow it.
        size_t n = u - 1;
        while (n > 0 && (units[n].pos == L"adj" || (units[n].pos == L"v" && HasTag(units[n].features, L"pp"))) && !units[n - 1].clauseEnd) --n;
        const Unit& noun = units[n];
        if (noun.pos != L"n" || noun.lemma.empty() || noun.lemma.find(L' ') != std::wstring::npos) continue;
        // After a noun of what is thought or said (the rules' "contentnoun": l'impression que, l'idée
        // que) que opens what it says: что.
        if (f[1] == L"acc" && Rule(L"contentnoun", FoldKey(noun.sourceLemma.empty() ? noun.source : noun.sourceLemma))) continue;
        std::wstring grammaticalCase(f[1]), preposition;
        if (grammaticalCase == L"gen")
            for (size_t k = u + 1; k < units.size(); ++k) {
                if (units[k].pos == L"v" || (units[k].cls == L"phrase" && units[k].pos == L"v") || units[k].cls == L"phrase")
                    if (auto rules = Rule(L"govern", FoldKey(units[k].lemma)))
                        for (auto record : Split(*rules, kRecord))
                            if (auto g = Split(record, kField); g.size() >= 3 && g[0] == L"de") {
                                preposition = g[1] == L"-" ? L"" : std::wstring(g[1]), grammaticalCase = std::wstring(g[2]);
                                break;
                            }
                if (units[k].pos == L"v" || units[k].clauseEnd) break;
            }
        std::wstring tags = russian_.LemmaTags(noun.lemma, L"n");
        std::wstring number = HasTag(noun.features, L"pl") ? L"pl" : L"sg";
        std::wstring gender = HasTag(tags, L"f") ? L"f" : HasTag(tags, L"nt") ? L"nt" : L"m";
        std::wstring wanted = number + L"." + grammaticalCase + (number == L"sg" ? L"." + gender : L"") + (HasTag(tags, L"aa") ? L".aa" : L".nn");
        auto form = russian_.Generate(std::wstring(f[0]), L"", wanted);
        if (!form) continue;
        relative.lemma = (preposition.empty() ? L"" : preposition + L" ") + *form;
        relative.features = L"clause";
        if (grammaticalCase == L"nom") relative.features += L".rel.p3." + number + L"." + gender;
    }
}

// "en appuyant", "en mangeant": the rules' "gerund" preposition before a present participle says
// what goes on beside the clause's verb: the Russian adverbial participle (нажимая), no preposition.
void Engine::ReadGerunds(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& preposition = units[u];
        Unit& verb = units[u + 1];
        if (preposition.cls != L"prep" || preposition.clauseEnd || !Rule(L"gerund", FoldKey(preposition.source))) continue;
        if (verb.pos != L"v" || !HasTag(verb.features, L"ing")) continue;
        preposition.lemma.clear(), preposition.cls = L"drop", preposition.pos.clear(), preposition.features.clear();
        verb.features = L"gerund";
    }
}

// What a conjunction of purpose or need asks for (pour que, il faut que: the subjonctif) Russian
// says after чтобы in the past (чтобы вы могли, нужно, чтобы он пришёл): the first verb after a
// word of the rules' "pastafter" lines, in its clause.
void Engine::SayWishedActsInThePast(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        const Unit& conjunction = units[u];
        if (conjunction.clauseEnd || conjunction.lemma.empty() || !(conjunction.cls == L"phrase" || conjunction.cls == L"fixed")) continue;
        std::wstring last = conjunction.lemma.substr(conjunction.lemma.rfind(L' ') + 1);
        if (!Rule(L"pastafter", FoldKey(last))) continue;
        for (size_t k = u + 1; k < units.size(); ++k) {
            Unit& verb = units[k];
            bool finite = verb.pos == L"v" || verb.cls == L"be" || verb.cls == L"have" || verb.cls == L"modal";
            if (finite && HasTag(verb.features, L"pres")) {
                std::wstring features;
                for (auto tag : Split(verb.features, L'.'))
                    features += (features.empty() ? L"" : L".") + std::wstring(tag == L"pres" ? L"past" : tag);
                verb.features = features;
            }
            if (finite || verb.clauseEnd) break;
        }
    }
}

// French says what there is with "il y a" (il y avait, il y aura, il n'y a pas de): Russian with
// есть (был, будет; нет and the genitive), no subject of its own; before a span of units of time
// counted ("il y a deux ans", "il y a quelques jours"), it says how long ago: the rules' "ago" word
// after the span (два года назад).
void Engine::SayWhatThereIs(std::vector<Unit>& units) const {
    for (size_t y = 1; y + 1 < units.size(); ++y) {
        Unit& there = units[y];
        // "il y en a trois": the clitic en between them has no word.
        size_t h = y + 1;
        if (h + 1 < units.size() && units[h].cls == L"drop" && Rule(L"adverbialpronoun", FoldKey(units[h].source))) ++h;
        Unit& have = units[h];
        if (there.cls != L"there" || there.clauseEnd || have.cls != L"have") continue;
        size_t s = y - 1;
        bool negated = false;
        if (s > 0 && units[s].cls == L"drop" && HasTag(units[s].features, L"neg")) negated = true, --s;
        Unit& subject = units[s];
        if (!(subject.cls == L"pron" && !HasTag(subject.features, L"obj") && HasTag(subject.features, L"p3") && HasTag(subject.features, L"sg")))
            continue;
        subject.lemma.clear(), subject.cls = L"drop", subject.pos.clear(), subject.features.clear();
        size_t k = h + 1;
        bool counted = false;
        while (k < units.size() && !units[k - 1].clauseEnd && (units[k].cls == L"num" || units[k].cls == L"adjlike" || units[k].cls == L"drop")) {
            counted = counted || units[k].cls == L"num" || units[k].cls == L"adjlike" || HasTag(units[k].features, L"one");
            ++k;
        }
        auto ago = Rule(L"ago", FoldKey(there.source));
        if (!negated && ago && k < units.size() && !units[k - 1].clauseEnd && units[k].pos == L"n" && counted &&
            Rule(L"timeunit", FoldKey(units[k].lemma))) {
            there.lemma.clear(), there.cls = L"drop";
            have.lemma.clear(), have.cls = L"drop", have.pos.clear(), have.features.clear();
            units[k].attribute = std::wstring(*ago);
            continue;
        }
        // The verb "be" of a thing that exists: the pass over the clause makes it existential.
        have.cls = have.pos = L"be";
        if (negated) {
            have.negated = true;
            if (h + 1 < units.size() && units[h + 1].cls == L"neg") units[h + 1].lemma.clear();
        }
    }
}

// French says the weather with an impersonal "il fait" and an adjective or a noun (il fait froid,
// il faisait beau, il fera du vent); Russian with a word of its own and no subject (холодно, была
// хорошая погода, будет ветрено): the rules' "weather" lines give the word and the gender its past
// agrees in. faire is "be" in its tense (было холодно).
// French makes be's perfect with avoir (a été): after it the participle of être (the rules'
// "beparticiple") is be's past, and a participle after that a passive done once (a été construit:
// был построен).
void Engine::ReadBeParticiples(std::vector<Unit>& units) const {
    for (size_t u = 1; u < units.size(); ++u) {
        size_t h = u - 1;
        while (h > 0 && units[h].cls == L"neg" && !units[h - 1].clauseEnd) --h;  // n'a pas été
        if (units[h].cls != L"have" || units[h].clauseEnd || !Rule(L"beparticiple", FoldKey(units[u].source))) continue;
        Unit& been = units[u];
        been.cls = been.pos = L"be", been.lemma.clear(), been.features = L"past", been.grammaticalCase.clear();
    }
}

// "Let's go", "let us discuss the plan": a suggestion to do something together is давайте and the
// first person plural of the verb's perfective (давайте пойдём, давайте обсудим план), of the
// imperfective's future where it has none (давайте будем работать).
void Engine::SaySuggestions(std::vector<Unit>& units) const {
    auto suggest = Rule(L"suggestion", L"let");
    if (!suggest) return;
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        Unit &let = units[u], &us = units[u + 1], &verb = units[u + 2];
        if (let.pos != L"v" || FoldKey(let.sourceLemma.empty() ? let.source : let.sourceLemma) != L"let" || let.clauseEnd || us.clauseEnd)
            continue;
        if (us.cls != L"pron" || !HasTag(us.features, L"p1") || !HasTag(us.features, L"pl") || verb.pos != L"v") continue;
        let.lemma = std::wstring(*suggest), let.cls = let.pos = L"fixed", let.features.clear(), let.imperative = false;
        us.lemma.clear(), us.features = L"p1.pl", us.grammaticalCase.clear();
        verb.imperative = verb.infinitive = false;
        verb.features = L"fut";
        verb.perfective = true;
    }
}

// "network settings", "the OK button", "the settings menu": English puts a noun before another as
// its attribute; Russian says it after its noun, in the genitive (настройки сети, меню настроек),
// and a word no dictionary knows after a determiner as it is (кнопка OK). A run of such nouns is
// said from its last (меню настроек сети). Names and nouns of time keep their place (John Smith,
// Monday morning).
void Engine::SayNounAttributesAfterTheirNoun(std::vector<Unit>& units) const {
    auto noun = [&](const Unit& x) {
        return x.cls == L"open" && x.pos == L"n" && !HasTag(x.features, L"name") &&
               !Rule(L"time", FoldKey(x.sourceLemma.empty() ? x.source : x.sourceLemma));
    };
    auto unknown = [](const Unit& x) { return x.cls == L"unknown" && !x.source.empty() && IsUpper(x.source[0]); };
    for (size_t start = 0; start < units.size();) {
        size_t end = start;  // one past the run
        while (end < units.size() && (noun(units[end]) || (end + 1 < units.size() && unknown(units[end]))) &&
               (end == start || !units[end - 1].clauseEnd))
            ++end;
        // A word no dictionary knows is an attribute inside a noun group only ("the OK button"), not
        // opening a text of its own.
        bool determined = start > 0 && !units[start - 1].clauseEnd &&
                          (units[start - 1].cls == L"drop" || units[start - 1].cls == L"adjlike" || units[start - 1].cls == L"fixed");
        if (end - start < 2 || !noun(units[end - 1]) || (unknown(units[start]) && !determined)) {
            start = std::max(end, start + 1);
            continue;
        }
        for (size_t i = start; i + 1 < end; ++i) {
            MoveUnit(units, end - 1, i);
            units[i + 1].nounAttribute = units[i + 1].cls == L"open";
        }
        start = end;
    }
}

// "It is important", "this is free": what "it" or "this" is, Russian says by the adjective's
// adverb (Это важно, это бесплатно), not an adjective agreeing with a thing.
void Engine::SayWhatItIsByTheAdverb(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        const Unit& it = units[u];
        bool pointing = (it.cls == L"pron" && FoldKey(it.source) == L"it") || (it.cls == L"fixed" && it.lemma == L"это");
        if (!pointing || it.clauseEnd || units[u + 1].cls != L"be" || units[u + 1].existential) continue;
        size_t k = u + 2;
        while (k < units.size() && !units[k - 1].clauseEnd && (units[k].pos == L"adv" || units[k].cls == L"neg" || units[k].lemma == L"очень")) ++k;
        if (k >= units.size() || units[k - 1].clauseEnd) continue;
        Unit& adjective = units[k];
        if (adjective.pos != L"adj" || adjective.cls != L"open" || !adjective.grammaticalCase.empty() || HasTag(adjective.features, L"comp") ||
            HasTag(adjective.features, L"sup") || (!adjective.clauseEnd && k + 1 < units.size() && (units[k + 1].pos == L"n" || units[k + 1].pos == L"adj")))
            continue;
        std::wstring adverb = RussianAdverbOf(adjective.lemma);
        if (adverb.empty()) continue;
        adjective.lemma = adverb, adjective.cls = adjective.pos = L"fixed", adjective.features.clear(), adjective.instrumental = false;
    }
}

// "It is raining", "it snowed", "it is cold": English says the weather with "it" as the subject;
// Russian says what falls as the subject of its verb (идёт дождь, шёл снег: the rules'
// "weatherverb" lines) and a state by the adverb alone (холодно, было темно: "weather" lines).
void Engine::SayTheEnglishWeather(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& it = units[u];
        if (it.cls != L"pron" || FoldKey(it.source) != L"it" || it.clauseEnd) continue;
        size_t k = u + 1;
        bool be = false;
        while (k < units.size() && !units[k - 1].clauseEnd &&
               (units[k].cls == L"be" || units[k].cls == L"will" || units[k].cls == L"neg" || units[k].cls == L"aux" || units[k].pos == L"adv" ||
                (units[k].cls == L"fixed" && units[k].lemma == L"очень")))
            be = be || units[k].cls == L"be", ++k;
        if (k >= units.size() || units[k - 1].clauseEnd) continue;
        Unit& word = units[k];
        std::wstring lemma = FoldKey(word.sourceLemma.empty() ? word.source : word.sourceLemma);
        if (word.pos == L"v") {
            auto rule = Rule(L"weatherverb", lemma);
            if (!rule) continue;
            auto f = Split(*rule, kField);
            if (f.size() < 3) continue;
            it.lemma.clear(), it.features = L"p3.sg." + std::wstring(f[2]);
            word.lemma = std::wstring(f[0]), word.attribute = std::wstring(f[1]), word.cls = L"open", word.perfective = false;
        } else if (be && word.pos == L"adj" && (k + 1 >= units.size() || word.clauseEnd || units[k + 1].pos != L"n")) {
            auto rule = Rule(L"weather", lemma);
            if (!rule) continue;
            auto f = Split(*rule, kField);
            if (f.size() < 2) continue;
            it.lemma.clear(), it.features = L"p3.sg." + std::wstring(f[1]);
            word.lemma = std::wstring(f[0]), word.cls = word.pos = L"fixed", word.features.clear(), word.grammaticalCase.clear();
            word.instrumental = false;
        }
    }
}

void Engine::SayTheWeather(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        Unit& il = units[u];
        if (il.cls != L"pron" || HasTag(il.features, L"obj") || !HasTag(il.features, L"p3") || !HasTag(il.features, L"sg") ||
            !HasTag(il.features, L"m") || il.clauseEnd)
            continue;
        size_t v = u + 1;
        if (units[v].cls == L"drop" && HasTag(units[v].features, L"neg") && !units[v].clauseEnd) ++v;  // il ne fait pas
        if (v >= units.size() || units[v].pos != L"v" || FoldKey(units[v].sourceLemma) != L"faire" || units[v].clauseEnd) continue;
        size_t w = v + 1;
        while (w < units.size() && !units[w - 1].clauseEnd && (units[w].cls == L"neg" || units[w].cls == L"drop" || units[w].cls == L"prep" ||
                                                              (units[w].cls == L"fixed" && !Rule(L"weather", FoldKey(units[w].source)))))
            ++w;
        if (w >= units.size() || units[w - 1].clauseEnd) continue;
        auto weather = Rule(L"weather", FoldKey(units[w].sourceLemma.empty() ? units[w].source : units[w].sourceLemma));
        if (!weather) weather = Rule(L"weather", FoldKey(units[w].source));
        if (!weather) continue;
        auto f = Split(*weather, kField);
        if (f.size() < 2) continue;
        Unit& verb = units[v];
        Unit& word = units[w];
        il.lemma.clear(), il.features = L"p3.sg." + std::wstring(f[1]);
        bool negated = verb.negated;
        verb.cls = verb.pos = L"be", verb.lemma.clear(), verb.negated = false;
        for (size_t k = v + 1; k < w; ++k)
            if (units[k].cls == L"prep" || units[k].cls == L"neg") units[k].lemma.clear(), units[k].cls = L"drop", units[k].pos.clear();
        word.lemma = (negated ? L"не " : L"") + std::wstring(f[0]);
        word.cls = word.pos = L"fixed", word.features.clear(), word.grammaticalCase.clear();
    }
}

// French says an adverb of manner, frequency or degree after the finite verb (il boit toujours,
// il marchait lentement, il a déjà vu, je le vois souvent); Russian before the verb group (всегда
// пьёт, медленно шёл, уже видел, часто вижу его). The adverbs are the rules' "beforeverb" words, or
// end as one of their "-ending" lines says (-ment) but for the "inplace" ones, which bear on what
// follows them (seulement, directement). Left where they are: after a negated verb (ne
// vient pas souvent: не часто, not часто не), an order's (Parlez lentement), and an amount before
// de (beaucoup de pain).
bool Engine::AdverbBeforeVerb(const Unit& x) const {
    if (!(x.pos == L"adv" || x.cls == L"fixed")) return false;
    std::wstring word = FoldKey(x.source);
    if (Rule(L"beforeverb", word)) return true;
    if (x.pos != L"adv" || Rule(L"inplace", word)) return false;
    for (size_t n = 2; n <= 4 && n < word.size(); ++n)
        if (Rule(L"beforeverb", L"-" + word.substr(word.size() - n))) return true;
    return false;
}

void Engine::PutAdverbsBeforeVerbs(std::vector<Unit>& units) const {
    auto placed = [&](const Unit& x) { return AdverbBeforeVerb(x); };
    for (size_t v = 0; v + 1 < units.size(); ++v) {
        const Unit& verb = units[v];
        bool finite = verb.pos == L"v" || verb.cls == L"have" || verb.cls == L"be" || verb.cls == L"modal" || verb.cls == L"must";
        if (!finite || verb.clauseEnd || verb.negated || HasTag(verb.features, L"imp")) continue;
        // The verb group opens where its subject or clitics end: ne, reflexive and object pronouns
        // before it belong to it.
        size_t start = v;
        while (start > 0 && !units[start - 1].clauseEnd &&
               ((units[start - 1].cls == L"drop" && (units[start - 1].pos.empty() || HasTag(units[start - 1].features, L"neg"))) ||
                units[start - 1].cls == L"neg"))
            --start;
        if (start == 0 || units[start - 1].clauseEnd) continue;  // an order, or a clause without its subject
        size_t a = v + 1;
        while (a < units.size() && !units[a - 1].clauseEnd && ((units[a].cls == L"pron" && HasTag(units[a].features, L"obj")) || units[a].cls == L"neg"))
            ++a;
        if (a >= units.size() || units[a - 1].clauseEnd || !placed(units[a])) continue;
        // An auxiliary's adverb goes with its participle (a déjà vu: уже видел); after "be" before
        // anything else it says how the state is (est bien connu), left in place.
        if (verb.pos != L"v" && !(a + 1 < units.size() && !units[a].clauseEnd && units[a + 1].pos == L"v" && HasTag(units[a + 1].features, L"pp")))
            continue;
        if (std::any_of(units.begin() + std::ptrdiff_t(v), units.begin() + std::ptrdiff_t(a), [](const Unit& x) { return x.cls == L"neg" || x.negated; }))
            continue;
        // An amount: de with no article after it (beaucoup de pain), not a partitive (toujours du lait).
        if (a + 1 < units.size() && !units[a].clauseEnd && units[a + 1].cls == L"prep" && units[a + 1].features == L"gen") {
            auto partitive = Rule(L"partitive", FoldKey(units[a + 1].source));
            bool article = (partitive && *partitive != L"article") || (a + 2 < units.size() && units[a + 2].cls == L"drop");
            if (!article) continue;
        }
        MoveUnit(units, a, start);
    }
}

// French names an indefinite amount of a substance with the partitive article (du lait, de la
// viande, de l'eau: the rules' "partitive" lines, "article" where an article must follow the word):
// as the object of a verb, or what there is, Russian says the noun alone (пьёт молоко, есть
// хлеб), the object in its usual case. "de" stays a preposition after a verb that governs it
// (parler de), a verb of motion (sortir du magasin: из), a reflexive verb (s'occuper de), a
// passive, and a negated verb (ne boit pas de lait: молока).
void Engine::DropPartitiveArticles(std::vector<Unit>& units) const {
    auto reflexivePronoun = [&](const Unit& x) {
        auto closed = Rule(L"closed", FoldKey(x.source));
        return x.cls == L"drop" && closed && Split(*closed, kRecord)[0].starts_with(L"pron");
    };
    auto takesPartitive = [&](size_t v) {
        const Unit& verb = units[v];
        if (verb.clauseEnd || verb.negated) return false;
        if (verb.cls == L"have") return true;  // j'ai du temps
        if (verb.cls == L"be") return v > 0 && units[v - 1].cls == L"there";  // il y a du pain
        if (verb.pos != L"v" || verb.cls != L"open" || verb.lemma.ends_with(L"ся") || Rule(L"perfect", FoldKey(verb.sourceLemma))) return false;
        if (v > 0 && reflexivePronoun(units[v - 1])) return false;
        if (HasTag(verb.features, L"pp") && !(v > 0 && units[v - 1].cls == L"have")) return false;
        if (auto rules = Rule(L"govern", FoldKey(verb.lemma)))
            for (auto record : Split(*rules, kRecord))
                if (auto f = Split(record, kField); !f.empty() && (f[0] == L"de" || f[0] == L"d'")) return false;
        return true;
    };
    bool afterPartitive = false;  // "du thé et du café": the list goes on
    for (size_t u = 1; u + 1 < units.size(); ++u) {
        Unit& de = units[u];
        auto partitive = de.cls == L"prep" ? Rule(L"partitive", FoldKey(de.source)) : std::nullopt;
        if (units[u - 1].clauseEnd) afterPartitive = false;
        if (!partitive || de.clauseEnd) continue;
        const Unit& next = units[u + 1];
        if (*partitive == L"article" && !(next.cls == L"drop" && !HasTag(next.features, L"neg"))) continue;
        size_t v = u - 1;
        while (v > 0 && AdverbBeforeVerb(units[v]) && !units[v].clauseEnd) --v;  // an order's (Buvez souvent du lait)
        bool list = afterPartitive && units[u - 1].cls == L"fixed" && (units[u - 1].lemma == L"и" || units[u - 1].lemma == L"или");
        if (!list && !takesPartitive(v)) continue;
        de.lemma.clear(), de.cls = L"drop", de.pos.clear(), de.features.clear();
        afterPartitive = true;
    }
}

// A language that compares with a word before the adjective (the rules' "comparative": plus, its
// superlative's word and its quantity's) says: before an adjective, the comparative (plus résistant:
// прочнее, более удобный), "than" after it the rules' "than" word (que: чем); after an article, the
// superlative, the word and the adjective before the noun they follow (la gare la plus proche: самый
// близкий вокзал); before "de", a quantity (plus d'informations: больше информации).
void Engine::SayComparisons(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& degree = units[u];
        if (degree.cls != L"fixed" || degree.clauseEnd) continue;
        auto rule = Rule(L"comparative", FoldKey(degree.source));
        if (!rule) continue;
        auto f = Split(*rule, kField);
        if (f.size() < 2) continue;
        Unit& next = units[u + 1];
        if (next.cls == L"prep" && next.lemma.empty()) {  // plus de
            degree.lemma = std::wstring(f[1]);
            continue;
        }
        if (next.pos != L"adj") continue;
        if (u > 0 && units[u - 1].cls == L"drop" && !HasTag(units[u - 1].features, L"neg") && !units[u - 1].clauseEnd) {
            degree.lemma = std::wstring(f[0]), degree.cls = degree.pos = L"adjlike", degree.features.clear();
            if (u >= 2 && units[u - 2].pos == L"n" && !units[u - 2].clauseEnd) {
                MoveUnit(units, u, u - 2);
                MoveUnit(units, u + 1, u - 1);
            }
            continue;
        }
        degree.lemma.clear(), degree.cls = L"drop", degree.pos.clear(), degree.features.clear();
        if (!HasTag(next.features, L"comp")) next.features += next.features.empty() ? L"comp" : L".comp";
        for (size_t k = u + 2; k < units.size(); ++k) {
            if (units[k].cls == L"fixed")
                if (auto than = Rule(L"than", FoldKey(units[k].source))) {
                    units[k].lemma = std::wstring(*than);
                    break;
                }
            if (units[k].clauseEnd) break;
        }
    }
}

// Russian ways with times and places (the Russian rules' lists): "every" with a unit of time is
// каждый and the singular (tous les jours: каждый день); a time of day said without a preposition,
// or with в or на, is its instrumental (le matin, am Morgen: утром); a place one is "on" takes на
// for в (на третьем этаже, на работе).
void Engine::SayTimesAndPlaces(std::vector<Unit>& units) const {
    auto nounAfter = [&](size_t from) {
        size_t k = from;
        while (k < units.size() && (units[k].cls == L"drop" || units[k].cls == L"adjlike" || units[k].pos == L"adj" || units[k].cls == L"num") &&
               !units[k].clauseEnd)
            ++k;
        return k < units.size() && units[k].pos == L"n" ? k : units.size();
    };
    auto singular = [](std::wstring& features) { features = WithoutTag(features, L"pl"); };
    // A time of day that opens a clause before its subject says when ("Le matin, les rues étaient
    // blanches": утром), not what the clause is about.
    auto beforeASubject = [&](size_t noun) {
        if (noun + 1 >= units.size()) return false;
        const Unit& next = units[noun + 1];
        return next.cls == L"drop" || next.cls == L"adjlike" || next.pos == L"n" || (next.cls == L"pron" && !HasTag(next.features, L"obj"));
    };
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& unit = units[u];
        size_t k = nounAfter(u + 1);
        if (k == units.size() || units[k].cls != L"open") continue;
        Unit& noun = units[k];
        if (unit.cls == L"adjlike" && unit.lemma == L"весь" && HasTag(noun.features, L"pl") && Rule(L"timeunit", FoldKey(noun.lemma))) {
            unit.lemma = L"каждый";
            singular(unit.features), singular(noun.features);
        } else if (Rule(L"timeofday", FoldKey(noun.lemma)) && !HasTag(noun.features, L"pl") && k == u + 1 && unit.cls == L"drop" &&
                   (u == 0 || (units[u - 1].cls != L"prep" && units[u - 1].cls != L"adjlike")) &&
                   (noun.grammaticalCase == L"acc" || noun.grammaticalCase.empty() || beforeASubject(k))) {
            noun.grammaticalCase = L"ins";
        } else if (unit.cls == L"prep" && (unit.lemma == L"в" || unit.lemma == L"на") && Rule(L"timeofday", FoldKey(noun.lemma)) &&
                   !HasTag(noun.features, L"pl") && k <= u + 2) {
            unit.lemma.clear();
            noun.grammaticalCase = L"ins";
        } else if (unit.cls == L"prep" && unit.lemma == L"в" && Rule(L"placeon", FoldKey(noun.lemma))) {
            unit.lemma = L"на";
        }
    }
}

// Whether the clause that ends with this unit is a question: a question mark follows it.
bool Engine::AsksAQuestion(const Sentence& s, size_t lastUnit) const {
    const auto& units = s.units;
    size_t next = lastUnit + 1 < units.size() ? units[lastUnit + 1].first : s.to;
    return std::any_of(s.tokens.begin() + std::ptrdiff_t(units[lastUnit].last + 1), s.tokens.begin() + std::ptrdiff_t(next),
                       [](const Token& t) { return t.kind == Token::Punct && t.text == L"?"; });
}

// A German clause that opens with its verb and the polite "Sie" after it, and asks nothing, is an
// order ("Prüfen Sie den Druck", "Bitte schließen Sie die Tür"): the verb is the imperative, the
// pronoun has no word of its own (проверьте давление).
void Engine::MarkPoliteOrders(Sentence& s) const {
    auto& units = s.units;
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start;
        start = end + 1;
        if (AsksAQuestion(s, end)) continue;
        // A word of politeness may come first ("Bitte"); a conjunction may join another order
        // ("Öffnen Sie das Menü und wählen Sie ...").
        for (size_t verb = first; verb < end; ++verb) {
            bool opens = verb == first || (verb == first + 1 && units[first].cls == L"fixed") ||
                         (units[verb - 1].cls == L"fixed" && Rule(L"commajoin", FoldKey(units[verb - 1].lemma)));
            if (!opens || units[verb].pos != L"v" || HasTag(units[verb].features, L"past")) continue;
            Unit& pronoun = units[verb + 1];
            if (!(pronoun.cls == L"pron" && pronoun.source == L"Sie")) continue;
            units[verb].imperative = true;
            pronoun.lemma.clear();
            // An instruction asks for one act (Klicken Sie auf OK: нажмите); one not to do something
            // keeps the imperfective (не забывайте).
            units[verb].perfective = std::none_of(units.begin() + std::ptrdiff_t(first), units.begin() + std::ptrdiff_t(end + 1),
                                                  [](const Unit& x) { return x.cls == L"neg"; });
        }
    }
}

// Many German masculine and neuter nouns have a plural of the singular's form (Computer,
// Mitarbeiter, Schlüssel): a group that opens with a word ending in -e (die, meine, diese, alle, or
// an adjective without an article: alte Computer) is of the plural then, as such an ending says of
// a noun that is not feminine.
void Engine::ReadNounNumberFromDeterminers(std::vector<Unit>& units) const {
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& noun = units[u];
        if (noun.pos != L"n" || noun.cls != L"open" || noun.sourceLemma.empty()) continue;
        size_t k = u;
        while (k > 0 && !units[k - 1].clauseEnd &&
               (units[k - 1].pos == L"adj" || units[k - 1].cls == L"drop" || units[k - 1].cls == L"adjlike" ||
                (units[k - 1].cls == L"fixed" && FoldKey(units[k - 1].source) != L"sehr")))
            --k;
        if (k == u) continue;
        std::wstring determiner = FoldKey(units[k].source);
        // A weak noun's -en after a determiner of the singular (dem, des, einem; den, einen but after
        // a preposition, where they may be a plural's dative) is the singular's.
        if (HasTag(noun.features, L"pl") && (determiner.ends_with(L"em") || determiner.ends_with(L"es") ||
                                             (determiner.ends_with(L"en") && !(k > 0 && units[k - 1].cls == L"prep"))) &&
            WeakNoun(noun.sourceLemma)) {
            noun.features = WithoutTag(noun.features, L"pl");
            continue;
        }
        if (HasTag(noun.features, L"pl") || !determiner.ends_with(L"e")) continue;
        auto senses = Senses(noun.sourceLemma);
        auto first = std::find_if(senses.begin(), senses.end(), [](const Sense& x) { return x.pos.starts_with(L"n"); });
        if (first == senses.end() || !(HasTag(first->pos, L"m") || HasTag(first->pos, L"nt"))) continue;
        noun.features = noun.features.empty() ? L"pl" : noun.features + L".pl";
    }
}

// Whether a German noun is a weak masculine one (der Kunde, den Kunden; der Mensch, dem Menschen):
// masculine, and named by the rules' "weaknoun" lines whole or by its ending.
bool Engine::WeakNoun(const std::wstring& lemma) const {
    std::wstring word = FoldKey(lemma);
    bool listed = false;
    for (size_t n = 1; n <= word.size() && !listed; ++n) listed = Rule(L"weaknoun", word.substr(word.size() - n)).has_value();
    if (!listed) return false;
    auto senses = Senses(word);
    auto first = std::find_if(senses.begin(), senses.end(), [](const Sense& x) { return x.pos.starts_with(L"n"); });
    return first != senses.end() && HasTag(first->pos, L"m");
}

// German says whose a thing is, or what it is part of, by a noun group in the genitive after it,
// opened by a determiner the rules' "genitive" lines name (die Farbe des Autos, das Ende der Woche,
// die Größe einer Datei): Russian says that group in the genitive (цвет машины), singular where the
// determiner says so (des Computers: компьютера, not the plural its -s may be).
void Engine::ReadGenitiveAttributes(std::vector<Unit>& units) const {
    for (size_t u = 1; u + 1 < units.size(); ++u) {
        const Unit& determiner = units[u];
        auto rule = determiner.first == determiner.last ? Rule(L"genitive", FoldKey(determiner.source)) : std::nullopt;
        if (!rule || units[u - 1].clauseEnd || units[u - 1].pos != L"n" || determiner.clauseEnd) continue;
        size_t k = u + 1;
        while (k + 1 < units.size() && !units[k].clauseEnd && (units[k].pos == L"adj" || units[k].cls == L"adjlike" || units[k].cls == L"num")) ++k;
        Unit& noun = units[k];
        if (noun.pos != L"n" || noun.cls != L"open") continue;
        noun.ofNoun = true;
        if (*rule == L"sg") noun.features = WithoutTag(noun.features, L"pl");
    }
}

// A German postposition follows its noun group ("am Fluss entlang", "die Straße entlang": along
// the river, the street); Russian says its "postposition" line's preposition before the group, in
// that line's case (вдоль реки), in place of the preposition or article that opens the group.
void Engine::ReadPostpositions(std::vector<Unit>& units) const {
    for (size_t u = 2; u < units.size(); ++u) {
        auto rule = Rule(L"postposition", FoldKey(units[u].source));
        if (!rule || units[u - 1].clauseEnd || units[u - 1].pos != L"n") continue;
        size_t k = u - 1;
        while (k > 0 && !units[k - 1].clauseEnd && units[k - 1].pos == L"adj") --k;
        if (k == 0 || units[k - 1].clauseEnd || !(units[k - 1].cls == L"prep" || units[k - 1].cls == L"drop")) continue;
        auto f = Split(*rule, kField);
        Unit& opener = units[k - 1];
        opener.cls = opener.pos = L"prep";
        opener.lemma = std::wstring(f[0]);
        opener.features = f.size() > 1 ? std::wstring(f[1]) : L"";
        units[u].cls = units[u].pos = L"drop";
        units[u].lemma.clear();
    }
}

// German says an adjective's plain form, without an ending, where Russian says its adverb: beside
// a verb other than the copula it qualifies the verb (Er ging langsam: медленно; Er ist schnell
// gelaufen). The copula's predicate ("Der Himmel war grau") and an adjective before its noun keep
// the adjective.
void Engine::SayPlainAdjectivesBesideVerbsAsAdverbs(std::vector<Unit>& units) const {
    if (target_ != Language::Russian) return;
    auto verb = [](const Unit& x) { return x.pos == L"v" && x.cls == L"open"; };
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& adjective = units[u];
        if (adjective.pos != L"adj" || adjective.cls != L"open" || FoldKey(adjective.source) != adjective.sourceLemma) continue;
        // The verb before it, past its subject pronoun, adverbs and the negation (Heute fährt er
        // schnell), or a participle or infinitive right after it.
        size_t k = u;
        while (k > 0 && !units[k - 1].clauseEnd &&
               (units[k - 1].cls == L"pron" || units[k - 1].pos == L"adv" || units[k - 1].cls == L"neg" || units[k - 1].cls == L"fixed"))
            --k;
        bool before = k > 0 && !units[k - 1].clauseEnd && verb(units[k - 1]);
        bool after = !adjective.clauseEnd && u + 1 < units.size() && verb(units[u + 1]);
        if (!before && !after) continue;
        if (auto adverb = RussianAdverbOf(adjective.lemma); !adverb.empty()) adjective.pos = L"adv", adjective.lemma = adverb;
    }
}

// German tells where something goes from where it is by the case after a preposition of place:
// the accusative of a direction (in die Schule: в школу; an den Computer: к компьютеру), the dative
// of a place (in der Schule: в школе). A preposition with a "direction" line (its Russian word and
// case for a direction) before a determiner whose ending a "directionending" line lists for the
// noun's number (den: a singular's accusative, a plural's dative) says the direction.
void Engine::ReadDirectionsFromDeterminers(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        Unit& preposition = units[u];
        if (preposition.cls != L"prep" || preposition.clauseEnd) continue;
        auto direction = Rule(L"direction", FoldKey(preposition.source));
        const Unit& determiner = units[u + 1];
        if (!direction || determiner.clauseEnd || !(determiner.cls == L"drop" || determiner.cls == L"adjlike" || determiner.cls == L"neg"))
            continue;
        size_t k = u + 2;
        while (k < units.size() && !units[k - 1].clauseEnd && (units[k].pos == L"adj" || units[k].cls == L"num")) ++k;
        if (k >= units.size() || units[k - 1].clauseEnd || units[k].pos != L"n") continue;
        std::wstring word = FoldKey(determiner.source);
        for (size_t n = word.size(); n > 0; --n)
            if (auto numbers = Rule(L"directionending", std::wstring_view(word).substr(word.size() - n))) {
                if (HasTag(*numbers, HasTag(units[k].features, L"pl") ? L"pl" : L"sg")) {
                    auto f = Split(*direction, kField);
                    preposition.lemma = std::wstring(f[0]);
                    preposition.features = f.size() > 1 ? std::wstring(f[1]) : L"";
                }
                break;
            }
    }
}

// A German verb form that may be a clause's finite verb: a verb, an auxiliary or modal, or a form
// of werden that makes the passive.
bool Engine::GermanFinite(const Unit& x) const {
    return x.pos == L"v" || x.cls == L"have" || x.cls == L"be" || x.cls == L"modal" || x.cls == L"must" || x.cls == L"will" ||
           x.cls == L"aux" || Rule(L"passive", FoldKey(x.source)).has_value();
}

// German puts the finite verb before its subject when another phrase opens the clause or it asks
// a question ("Am Sonntag besuchen wir", "Wo kann ich", "Können Sie", "Nachts war die Stadt
// ruhig"); Russian says the subject before its verb (В воскресенье мы навестим, Где я могу, Вы
// можете, Ночью город был тихим). The participle or infinitive moved beside the verb stays with
// it. A noun group right after the verb is the subject when nothing before the verb is one (a
// phrase of time or place, an adverb, the clause a conjunction opened before it, or nothing in a
// question) and its determiner may be a nominative's (der, die, das, ein, mein; not den, dem,
// des); a question that opens with a question word keeps its order (Сколько стоит рубашка?).
void Engine::PutSubjectPronounsFirst(Sentence& s) const {
    auto& units = s.units;
    auto finite = [&](const Unit& x) { return GermanFinite(x); };
    // Whether a determiner may open a nominative noun group.
    auto nominative = [](const Unit& x) {
        std::wstring w = FoldKey(x.source);
        if (w == L"dieses" || w == L"jedes" || w == L"welches") return true;
        return !(w.ends_with(L"en") || w.ends_with(L"em") || w.ends_with(L"es") || w.ends_with(L"einer") || w.ends_with(L"rer"));
    };
    size_t start = 0;
    bool afterSubordinate = false;  // the clause before opened with a subordinating conjunction
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t first = start, verb = start;
        start = end + 1;
        bool subordinateBefore = afterSubordinate;
        afterSubordinate = Rule(L"subordinating", FoldKey(units[first].source)).has_value();
        while (verb < end && !finite(units[verb])) ++verb;
        if (verb >= end || units[verb].imperative) continue;
        size_t p = verb + 1;
        while (p < end && units[p].pos == L"v" && (units[p].infinitive || units[p].perfective || units[p].passive)) ++p;
        const Unit& pronoun = units[p];
        if (pronoun.cls == L"pron" && !pronoun.lemma.empty() && !HasTag(pronoun.features, L"obj")) {
            MoveUnit(units, p, verb);
            continue;
        }
        // What stands before the verb: a subject (a subject pronoun, a noun no preposition governs).
        bool subject = false, governed = false;
        for (size_t k = first; k < verb && !subject; ++k) {
            if (units[k].cls == L"prep") governed = true;
            subject = (units[k].cls == L"pron" && !HasTag(units[k].features, L"obj")) ||
                      ((units[k].pos == L"n" || units[k].cls == L"unknown") && !governed) ||
                      (units[k].cls == L"relative" && units[k].grammaticalCase == L"nom");
        }
        bool asks = AsksAQuestion(s, end);
        if (subject || units[verb].infinitive || (verb == first && !asks && !subordinateBefore) || (verb > first && asks)) continue;
        // Object pronouns come before a noun subject (Morgen besucht uns der Onkel); a quantity
        // (viele, alle) may open the group.
        while (p < end && units[p].cls == L"pron" && HasTag(units[p].features, L"obj")) ++p;
        size_t noun = p;
        if (noun < end && (((units[noun].cls == L"drop" || units[noun].cls == L"adjlike") && nominative(units[noun])) ||
                           (units[noun].cls == L"fixed" && (units[noun + 1].pos == L"n" || units[noun + 1].pos == L"adj"))))
            ++noun;
        while (noun < end && (units[noun].pos == L"adj" || units[noun].cls == L"num")) ++noun;
        if (noun > end || units[noun].pos != L"n" || units[noun].cls != L"open") continue;
        for (size_t k = p; k <= noun; ++k) MoveUnit(units, k, verb + (k - p));
    }
}

// A verb of weather or need (the rules' "impersonal": pleuvoir, regnen) has no subject in Russian
// (il pleut, es regnet: идёт дождь): the subject pronoun before it has no word; a Russian verb of
// several words is said as a phrase, its first word inflected.
void Engine::SayImpersonalVerbsWithoutSubject(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& verb = units[u + 1];
        if (units[u].cls != L"pron" || HasTag(units[u].features, L"obj") || units[u].clauseEnd || verb.pos != L"v" ||
            !Rule(L"impersonal", FoldKey(verb.sourceLemma)))
            continue;
        units[u].lemma.clear();
        // A Russian verb of several words (идти дождь) agrees with its noun.
        size_t space = verb.lemma.find(L' ');
        if (verb.cls != L"open" || space == std::wstring::npos) continue;
        verb.cls = L"phrase";
        auto tags = russian_.LemmaTags(std::wstring_view(verb.lemma).substr(space + 1), L"n");
        for (const wchar_t* gender : {L"m", L"f", L"nt"})
            if (HasTag(tags, gender)) units[u].features = L"p3.sg." + std::wstring(gender);
    }
}

// German says how things are with "es" or "das" and the copula (Es ist wichtig, ...; Das ist
// richtig; Es war kalt); Russian says the adjective's short neuter form (важно, это правильно, было
// холодно), and nothing for "es" (only a "demonstrative" word keeps its own).
void Engine::SayImpersonalStates(std::vector<Unit>& units) const {
    // An adjective after sein that is a verb's participle says a state too, in the short form
    // (Die Tür ist geschlossen: дверь закрыта, Das Fenster war geöffnet: окно было открыто).
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& adjective = units[u];
        if (adjective.pos != L"adj" || !adjective.clauseEnd || units[u - 1].cls != L"be" || HasTag(adjective.features, L"comp")) continue;
        auto readings = Analyse(FoldKey(adjective.source));
        if (std::any_of(readings.begin(), readings.end(), [](const Analysis& a) { return a.pos == L"v" && HasTag(a.features, L"past"); }))
            adjective.features = adjective.features.empty() ? L"short" : adjective.features + L".short";
    }
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        Unit& pronoun = units[u];
        if (pronoun.cls != L"pron" || HasTag(pronoun.features, L"obj") || !HasTag(pronoun.features, L"nt") || pronoun.clauseEnd ||
            units[u + 1].cls != L"be" || units[u + 1].clauseEnd)
            continue;
        size_t k = u + 2;
        while (k + 1 < units.size() && !units[k].clauseEnd && (units[k].pos == L"adv" || units[k].cls == L"fixed")) ++k;
        if (units[k].pos != L"adj" || !units[k].clauseEnd || HasTag(units[k].features, L"comp")) continue;
        units[k].features = units[k].features.empty() ? L"short" : units[k].features + L".short";
        if (!Rule(L"demonstrative", FoldKey(pronoun.source))) pronoun.lemma.clear();
    }
}

// A preposition that says another word before a person (bei: при высокой температуре, but у
// родителей, у меня) has a closed-class record marked "person": taken when the noun group after it
// is a pronoun or its noun is animate in Russian.
void Engine::ReadPrepositionsBeforePersons(std::vector<Unit>& units) const {
    if (target_ != Language::Russian) return;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& preposition = units[u];
        if (preposition.cls != L"prep" || preposition.clauseEnd) continue;
        auto rule = Rule(L"closed", FoldKey(preposition.source));
        if (!rule) continue;
        std::optional<std::wstring_view> person;
        for (auto record : Split(*rule, kRecord))
            if (auto f = Split(record, kField); f.size() > 2 && f[0] == L"prep" && HasTag(f[2], L"person")) person = record;
        if (!person) continue;
        size_t k = u + 1;
        while (k < units.size() && !units[k - 1].clauseEnd &&
               (units[k].cls == L"drop" || units[k].cls == L"adjlike" || units[k].pos == L"adj" || units[k].cls == L"num"))
            ++k;
        if (k >= units.size() || units[k - 1].clauseEnd) continue;
        const Unit& object = units[k];
        bool animate = object.cls == L"pron" || (object.pos == L"n" && HasTag(russian_.LemmaTags(object.lemma, L"n"), L"aa"));
        if (!animate) continue;
        auto f = Split(*person, kField);
        preposition.lemma = std::wstring(f[1]);
        std::wstring features(f[2]);
        preposition.features = features.substr(0, features.find(L".person"));
    }
}

// German says a verb done to oneself with an object pronoun of the subject's person (wir treffen
// uns, ich freue mich, setzen Sie sich); Russian says it with the verb alone (встречаемся, радуюсь):
// an object pronoun of the person and number of the clause's subject pronoun has no word ("sich",
// the third person's, has none already).
void Engine::LeaveOutReflexivePronouns(std::vector<Unit>& units) const {
    auto personAndNumber = [](const std::wstring& features) {
        for (const wchar_t* person : {L"p1", L"p2"})
            if (HasTag(features, person)) return std::wstring(person) + (HasTag(features, L"pl") ? L".pl" : L".sg");
        return std::wstring();
    };
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& object = units[u];
        if (object.cls != L"pron" || !HasTag(object.features, L"obj") || HasTag(object.features, L"dat")) continue;
        std::wstring own = personAndNumber(object.features);
        if (own.empty()) continue;
        size_t first = u, last = u;
        while (first > 0 && !units[first - 1].clauseEnd) --first;
        while (last + 1 < units.size() && !units[last].clauseEnd) ++last;
        for (size_t k = first; k <= last; ++k)
            if (k != u && units[k].cls == L"pron" && !HasTag(units[k].features, L"obj") && personAndNumber(units[k].features) == own) {
                object.lemma.clear(), object.cls = L"drop", object.pos.clear();
                break;
            }
    }
}

// German colours a clause with modal particles (Komm mal her, Das weißt du ja, Was ist denn
// los?) that Russian leaves unsaid; opening its clause such a word keeps its own sense (Ja, ...:
// да). The particles are the rules' "particle" words.
void Engine::LeaveOutModalParticles(std::vector<Unit>& units) const {
    for (size_t u = 1; u < units.size(); ++u) {
        Unit& x = units[u];
        if (units[u - 1].clauseEnd || x.first != x.last || !Rule(L"particle", FoldKey(x.source))) continue;
        x.lemma.clear(), x.cls = L"drop", x.pos.clear(), x.features.clear();
    }
}

// German says a thing spoken of with das or dies alone (Das ist gut, Das funktioniert nicht, Ich
// weiß das): before a finite verb, or closing its clause, such a word opens no noun group and is
// the rules' "demonstrative" pronoun (это).
void Engine::ReadDemonstrativePronouns(std::vector<Unit>& units) const {
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& x = units[u];
        auto rule = x.first == x.last && x.cls != L"relative" ? Rule(L"demonstrative", FoldKey(x.source)) : std::nullopt;
        if (!rule || (u > 0 && !units[u - 1].clauseEnd && units[u - 1].cls == L"prep")) continue;
        bool beforeVerb = !x.clauseEnd && u + 1 < units.size() && GermanFinite(units[u + 1]);
        if (!beforeVerb && !(x.clauseEnd && u > 0 && !units[u - 1].clauseEnd)) continue;
        auto f = Split(*rule, kField);
        x.cls = L"pron", x.pos.clear(), x.lemma = std::wstring(f[0]), x.features = f.size() > 1 ? std::wstring(f[1]) : L"";
        if (!beforeVerb) x.features += L".obj";  // Ich weiß das: the object
    }
}

// Whether a participle after sein makes the perfect (ist gekommen, ist angekommen): its verb, or
// the verb behind its separable particle, has a "perfect" line of sein; after sein any other says
// a state.
bool Engine::PerfectWithSein(const Unit& participle) const {
    std::wstring lemma = FoldKey(participle.sourceLemma.empty() ? participle.source : participle.sourceLemma);
    if (Rule(L"perfect", lemma)) return true;
    for (size_t n = 2; n + 3 < lemma.size() && n <= 7; ++n)
        if (Rule(L"separable", lemma.substr(0, n)) && Rule(L"perfect", lemma.substr(n))) return true;
    return false;
}

// German opens a relative clause with der, die, das (den, dem, denen) after the comma that follows
// its noun, or after a preposition there, and closes it with the finite verb ("Die Datei, die Sie
// geöffnet haben, ...", "Das Programm, mit dem ich arbeite"). Russian says the rules' "relative"
// word (который) in the noun's gender and number, and in the case the pronoun has in its clause:
// the rules' case, or the subject's unless the clause has one of its own (a subject pronoun, or a
// group opened by der or ein), or the case a preposition before it governs (которую вы открыли, с
// которой я работаю). The noun is the last one before the comma, past the verbs that close its
// clause ("Ich habe das Buch gelesen, das du mir gegeben hast").
void Engine::ReadGermanRelativeClauses(std::vector<Unit>& units) const {
    for (size_t u = 1; u + 1 < units.size(); ++u) {
        Unit& pronoun = units[u];
        if (pronoun.first != pronoun.last) continue;
        auto rule = Rule(L"relative", FoldKey(pronoun.source));
        if (!rule) continue;
        bool afterPreposition = units[u - 1].cls == L"prep" && u >= 2 && units[u - 2].clauseEnd;
        if (!units[u - 1].clauseEnd && !afterPreposition) continue;
        size_t end = u;
        while (end + 1 < units.size() && !units[end].clauseEnd) ++end;
        // A clause of an infinitive with zu ("um die Datei zu speichern") has no relative pronoun.
        bool infinitive = HasTag(units[end].features, L"inf") || Rule(L"infinitivemark", FoldKey(units[end - 1].source));
        if (end == u || !GermanFinite(units[end]) || infinitive) continue;
        size_t noun = afterPreposition ? u - 2 : u - 1;
        while (noun > 0 && (units[noun].pos == L"v" || Rule(L"separable", FoldKey(units[noun].source))) && !units[noun - 1].clauseEnd) --noun;
        if (units[noun].pos != L"n") continue;
        auto f = Split(*rule, kField);
        std::wstring grammaticalCase(f.size() > 1 ? f[1] : L"nom");
        if (grammaticalCase == L"subject") {
            bool ownSubject = false;
            for (size_t k = u + 1; k <= end && !ownSubject; ++k)
                ownSubject = (units[k].cls == L"pron" && !HasTag(units[k].features, L"obj")) ||
                             (k == u + 1 && (FoldKey(units[k].source) == L"der" || FoldKey(units[k].source) == L"ein"));
            grammaticalCase = ownSubject ? L"acc" : L"nom";
        }
        pronoun.cls = L"relative", pronoun.pos.clear(), pronoun.lemma = std::wstring(f[0]);
        pronoun.grammaticalCase = afterPreposition ? L"" : grammaticalCase;
        pronoun.features = NounSubject(units[noun]);
        if (HasTag(russian_.LemmaTags(units[noun].lemma, L"n"), L"aa")) pronoun.features += L".aa";
    }
}

// A German clause a subordinating conjunction opens ("dass er das Buch gelesen hat", "wenn das
// Gerät bereit ist", "bevor Sie das Gehäuse öffnen") closes with its finite verb; Russian says it
// after the subject, as a main clause has it (что он прочитал книгу, когда устройство готово). The
// finite verb (the last of the verbs that close the clause) goes after the subject (a pronoun, or
// a noun group past its determiner and adjectives), and the clause then closes its brackets as a
// main clause does.
void Engine::PutFiniteVerbsAfterSubordinateSubjects(std::vector<Unit>& units) const {
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        size_t conjunction = start;
        start = end + 1;
        // A relative pronoun opens its clause as a conjunction does, past its preposition; one that
        // is the subject is followed by the verb (der dort steht: который стоит там).
        if (units[conjunction].cls == L"prep" && conjunction < end && units[conjunction + 1].cls == L"relative") ++conjunction;
        bool relative = units[conjunction].cls == L"relative";
        if (relative && units[conjunction].grammaticalCase == L"nom") {
            if (end > conjunction + 1 && GermanFinite(units[end])) MoveUnit(units, end, conjunction + 1);
            continue;
        }
        if (!(relative || Rule(L"subordinating", FoldKey(units[conjunction].source))) || end < conjunction + 2 || !GermanFinite(units[end])) continue;
        // The verbs that close the clause, and none before them.
        size_t cluster = end;
        while (cluster > conjunction + 1 && units[cluster - 1].pos == L"v") --cluster;
        bool earlier = false;
        for (size_t k = conjunction + 1; k < cluster && !earlier; ++k) earlier = GermanFinite(units[k]);
        if (earlier) continue;
        size_t subject = conjunction + 1;
        if (!(units[subject].cls == L"pron" && !HasTag(units[subject].features, L"obj"))) {
            while (subject < cluster && (units[subject].cls == L"drop" || units[subject].cls == L"adjlike" || units[subject].pos == L"adj" ||
                                         units[subject].cls == L"num"))
                ++subject;
            if (subject >= cluster || units[subject].pos != L"n") continue;
        }
        if (subject + 1 < end) MoveUnit(units, end, subject + 1);
    }
}

// German puts the rest of a verb at the end of its clause: a separable particle ("kommt ... an" is
// ankommen), the participle after haben or sein ("hat ... verkauft": the past), the infinitive
// after a modal or werden ("kann ... finden").
void Engine::CloseVerbBrackets(std::vector<Unit>& units) const {
    size_t start = 0;
    for (size_t end = 0; end < units.size(); ++end) {
        if (!units[end].clauseEnd) continue;
        Unit& last = units[end];
        size_t finite = start;
        while (finite < end && !(units[finite].pos == L"v" || units[finite].cls == L"have" || units[finite].cls == L"be" ||
                                 units[finite].cls == L"modal" || units[finite].cls == L"must" || units[finite].cls == L"will" ||
                                 Rule(L"passive", FoldKey(units[finite].source))))
            ++finite;
        // "kehrten ... zurück": a verb the dictionary knows only with its particle has no reading
        // of its own; with the particle that closes its clause it is that verb.
        // A separable particle is a word of its own ("nach", not the phrase "nach Hause" it opens).
        bool particle = last.first == last.last && Rule(L"separable", FoldKey(last.source)).has_value();
        // A sentence's first word before its subject pronoun is its verb, whatever noun its capital
        // made of it ("Schalten Sie ... aus").
        auto verbFirst = [&](size_t k) {
            return k == 0 && units[k].pos == L"n" && k + 1 < end && units[k + 1].cls == L"pron" && !HasTag(units[k + 1].features, L"obj");
        };
        if (end > start && particle && !(finite < end && units[finite].pos == L"v"))
            for (size_t k = start; k < end; ++k) {
                Unit& x = units[k];
                if (x.cls != L"unknown" && !verbFirst(k)) continue;
                std::wstring particle = FoldKey(last.source);
                Readings joined = Analyse(particle + FoldKey(x.source));
                auto verb = std::find_if(joined.begin(), joined.end(), [&](const Analysis& a) { return a.pos == L"v" && a.lemma.starts_with(particle); });
                if (verb == joined.end()) continue;
                x.cls = L"open", x.pos = L"v", x.features = verb->features, x.sourceLemma = verb->lemma.substr(particle.size());
                finite = k;
                break;
            }
        // A mark of the infinitive before the verb that closes the clause ("zu schlafen", or within
        // it: "anzurufen"); a word of purpose opening that clause ("um ... zu starten") is the
        // rules' "purpose": чтобы.
        size_t moveAfter = end;  // where Russian puts the verb that closes the clause: right after this unit
        bool zuInfinitive = false;
        bool markedInside = last.pos == L"v" && HasTag(last.features, L"inf");
        if (end > start && last.pos == L"v" && (markedInside || Rule(L"infinitivemark", FoldKey(units[end - 1].source)))) {
            if (!markedInside) {
                Unit& mark = units[end - 1];
                mark.lemma.clear(), mark.cls = L"drop", mark.pos.clear();
            }
            last.infinitive = true;
            if (auto purpose = Rule(L"purpose", FoldKey(units[start].source))) {
                units[start].lemma = std::wstring(*purpose), units[start].cls = units[start].pos = L"fixed", units[start].features.clear();
                moveAfter = start;
            } else if (start > 0 && finite == end) {
                // "..., die Tür zu schließen": the infinitive opens its clause (закрыть дверь).
                moveAfter = start - 1;
            }
            zuInfinitive = true;
        }
        // A participle: a form the analyser reads as the past, or a weak one without ge- (verkauft,
        // gespeichert, studiert: as the present's third person looks).
        auto participle = [](const Unit& x) { return x.pos == L"v" && (HasTag(x.features, L"past") || FoldKey(x.source).ends_with(L"t")); };
        // "muss ... geladen werden": the passive's infinitive (заряжаться), werden has no word.
        if (finite < end && end > finite + 1 && (units[finite].cls == L"modal" || units[finite].cls == L"must") &&
            Rule(L"passive", FoldKey(last.source)) && participle(units[end - 1])) {
            Unit& passive = units[end - 1];
            passive.passive = true, passive.infinitive = true;
            // "muss unterschrieben werden": what is to be done once (должен быть подписан).
            passive.perfective = !SaysAHabit(units);
            last.lemma.clear(), last.cls = L"drop", last.pos.clear();
            // "konnte nicht gefunden werden": не before the modal.
            for (size_t k = finite + 1; k < end - 1; ++k)
                if (units[k].cls == L"neg") {
                    units[finite].negated = true, units[k].lemma.clear();
                    break;
                }
            if (end - 1 > finite + 1) MoveUnit(units, end - 1, finite + 1);
            start = end + 1;
            continue;
        }
        // werden with no participle or infinitive closing its clause is a verb of its own, in its
        // tense: the rules' "become" verb (wird grün: становится зелёной).
        if (auto become = Rule(L"become", L"verb"); become && finite <= end && !(finite < end && last.pos == L"v"))
            if (auto tense = Rule(L"passive", FoldKey(units[finite].source))) {
                Unit& verb = units[finite];
                verb.cls = L"open", verb.pos = L"v", verb.lemma = std::wstring(*become), verb.features = std::wstring(*tense);
            }
        if (finite < end) {
            Unit& verb = units[finite];
            auto passiveTense = Rule(L"passive", FoldKey(verb.source));
            if (passiveTense && participle(last)) {
                // "wird ... gemessen", "wurde ... gebaut": the passive, in werden's tense
                // (измеряется, строился); werden has no word of its own.
                last.passive = true, last.infinitive = false, last.features.clear();
                // "wurde ... gebaut": what was done, once (был построен).
                last.perfective = *passiveTense == L"past" && !SaysAHabit(units);
                verb.lemma.clear(), verb.cls = verb.pos = L"aux", verb.features = std::wstring(*passiveTense);
                if (finite > start) moveAfter = finite;
            } else if (verb.pos == L"v" && particle) {
                auto senses = Senses(FoldKey(last.source) + verb.sourceLemma);
                auto sense = std::find_if(senses.begin(), senses.end(), [](const Sense& x) { return x.pos == L"v"; });
                if (sense != senses.end()) {
                    verb.lemma = std::wstring(sense->translation);
                    last.lemma.clear(), last.cls = L"drop", last.pos.clear();
                }
            } else if (participle(last) && verb.cls == L"be" && !PerfectWithSein(last)) {
                // "ist geöffnet", "war geschlossen": a state, the short participle (открыт, был закрыт).
                last.passive = last.state = last.perfective = true, last.infinitive = false, last.features.clear();
            } else if (last.pos == L"v" && (verb.cls == L"have" || verb.cls == L"be")) {
                verb.perfect = true;
                last.features = L"past";
                last.perfective = true;
            } else if (last.pos == L"v" && verb.cls == L"will") {
                // "wird ... kommen": the future (будет приходить; one act done to an object, прочитаю).
                last.features = L"fut";
                if (TakesAnObject(units, finite)) last.perfective = true;
                if (finite > start && moveAfter == end) moveAfter = finite;
            } else if (last.pos == L"v" && (verb.cls == L"modal" || verb.cls == L"must")) {
                last.infinitive = true;
            }
            // "nicht" after the finite verb negates the verb (Russian puts не before it): the
            // finite verb or modal itself, or the participle a perfect closes with.
            // A negative word there ("nie", "nichts": никогда, ничего) keeps its own word and
            // negates the verb too (никогда не был).
            for (size_t k = finite + 1; k <= end; ++k) {
                bool negativeWord = HasTag(units[k].features, L"negword");
                if (units[k].cls != L"neg" && !negativeWord) continue;
                Unit* negated = verb.pos == L"v" || verb.cls == L"modal"         ? &verb
                                : (verb.perfect || last.state) && last.pos == L"v" ? &last
                                                                                   : nullptr;
                if (negated) negated->negated = true;
                if (negated && !negativeWord) units[k].lemma.clear();
                break;
            }
            // The participle or infinitive goes beside its auxiliary or modal, as Russian has it ("hat
            // gestern sein Auto verkauft": вчера продал свою машину; "Möchten Sie die Änderungen
            // speichern?": Вы хотите сохранить изменения?).
            if (last.pos == L"v" && (verb.perfect || last.infinitive || last.state) && moveAfter == end) moveAfter = finite;
        }
        if (moveAfter + 1 < end) MoveUnit(units, end, moveAfter + 1);
        // An infinitive with zu done to an object, once, is the perfective (um die Maschine zu
        // starten: чтобы запустить; vergessen, die Tür zu schließen: закрыть).
        if (zuInfinitive && moveAfter + 1 <= end && units[moveAfter + 1].infinitive && TakesAnObject(units, moveAfter + 1) && !SaysAHabit(units))
            units[moveAfter + 1].perfective = true;
        start = end + 1;
    }
}

}  // namespace lingua

namespace lingua {

// The preposition and case a Russian word asks of its object (the rules' "govern" lines: the word,
// the English preposition before the object or "-" for none, the Russian preposition or "-", the
// case): помочь мне, нуждаться в помощи, спасибо за письмо. A person something goes "to" is in the
// dative without a preposition (отправить пользователю) unless the word names one.
void Engine::Govern(std::vector<Unit>& units) const {
    if (target_ != Language::Russian) return;
    // The noun group after `from`: its noun (or object pronoun) gets the case.
    auto objectOf = [&](size_t from) -> Unit* {
        for (size_t k = from; k < units.size(); ++k) {
            const Unit& x = units[k];
            if (x.pos == L"n" || x.cls == L"pron") return &units[k];
            if (!(x.cls == L"drop" || x.cls == L"adjlike" || x.pos == L"adj" || x.cls == L"num" || x.cls == L"fixed") || x.clauseEnd) return nullptr;
        }
        return nullptr;
    };
    auto animate = [&](const Unit& x) { return x.cls == L"pron" || HasTag(russian_.LemmaTags(x.lemma, L"n"), L"aa"); };
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& head = units[u];
        if (head.clauseEnd) continue;
        auto rules = Rule(L"govern", FoldKey(head.lemma));
        // Another word governs by a rule of its own, a preposition's object only (merci pour: спасибо за).
        bool word = !(head.pos == L"v" || head.cls == L"phrase");
        if (word && !(rules && u + 1 < units.size() && (units[u + 1].cls == L"prep" || units[u + 1].cls == L"to"))) continue;
        size_t k = u + 1;
        while (k < units.size() && units[k].pos == L"adv" && !units[k - 1].clauseEnd) ++k;
        if (k >= units.size() || units[k - 1].clauseEnd) continue;
        // "m'a parlé de son enfance": an object pronoun put after the verb stands before the
        // preposition the verb governs.
        if (units[k].cls == L"pron" && HasTag(units[k].features, L"obj") && !units[k].clauseEnd && k + 1 < units.size() &&
            units[k + 1].cls == L"prep" && GovernsThePrepositionAfter(units, k))
            ++k;
        Unit& next = units[k];
        bool preposition = next.cls == L"prep" || next.cls == L"to";
        std::wstring english = preposition ? FoldKey(next.source) : L"-";
        // A preposition written together with the article is the one it ends (du: de).
        if (auto joined = preposition ? Rule(L"joined", english) : std::nullopt) english = std::wstring(*joined);
        std::optional<std::vector<std::wstring_view>> rule;
        if (rules)
            for (auto record : Split(*rules, kRecord)) {
                auto f = Split(record, kField);
                if (f.size() == 3 && f[0] == english) rule = std::vector<std::wstring_view>(f.begin(), f.end());
            }
        if (preposition) {
            Unit* object = objectOf(k + 1);
            if (!object) continue;
            if (rule && !(next.cls == L"to" && !animate(*object))) {
                next.lemma = (*rule)[1] == L"-" ? L"" : std::wstring((*rule)[1]);
                object->grammaticalCase = std::wstring((*rule)[2]);
            }
        } else if (rule && next.cls == L"qnt" && ((*rule)[1] != L"-" || (*rule)[2] != L"acc")) {
            // "needs more light": a quantity in a case its verb governs is said as an amount, the
            // quantity's adjective and количество in that case, the thing in the genitive (нуждается
            // в большем количестве света, помогает большему количеству людей).
            Unit* object = objectOf(k + 1);
            auto adjective = Rule(L"quantityadjective", FoldKey(next.lemma));
            if (!object || !adjective || object->pos != L"n") continue;
            next.cls = L"open", next.pos = L"n", next.lemma = std::wstring(*adjective) + L" количество";
            next.features.clear(), next.grammaticalCase = std::wstring((*rule)[2]);
            object->grammaticalCase = L"gen";
            if ((*rule)[1] != L"-") head.governedPreposition = std::wstring((*rule)[1]);
        } else if (rule && TakesAnObject(units, u) && next.cls != L"qnt") {
            Unit* object = objectOf(k);
            // A quantity before the object has put it in the genitive already (больше информации).
            if (!object || (object != &next && object->grammaticalCase == L"gen")) continue;
            object->grammaticalCase = std::wstring((*rule)[2]);
            if ((*rule)[1] != L"-") head.governedPreposition = std::wstring((*rule)[1]);
        }
    }
    // "connect the cable to the computer", "attach the file to the message": a preposition a verb's
    // rule names after its object governs as the rule says (подключите кабель к компьютеру).
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        const Unit& verb = units[u];
        auto rules = verb.pos == L"v" && !verb.clauseEnd && TakesAnObject(units, u) ? Rule(L"govern", FoldKey(verb.lemma)) : std::nullopt;
        if (!rules) continue;
        size_t k = u + 1;
        while (k < units.size() && !units[k - 1].clauseEnd &&
               (units[k].cls == L"drop" || units[k].cls == L"adjlike" || units[k].pos == L"adj" || units[k].cls == L"num" ||
                units[k].cls == L"fixed" || units[k].pos == L"n" || (units[k].cls == L"pron" && k == u + 1)))
            ++k;
        if (k >= units.size() || units[k - 1].clauseEnd || !(units[k].cls == L"prep" || units[k].cls == L"to") || units[k - 1].cls == L"fixed") continue;
        Unit* object = objectOf(k + 1);
        if (!object) continue;
        for (auto record : Split(*rules, kRecord)) {
            auto f = Split(record, kField);
            if (f.size() != 3 || f[0] != FoldKey(units[k].source) || f[0] == L"-") continue;
            units[k].lemma = f[1] == L"-" ? L"" : std::wstring(f[1]);
            object->grammaticalCase = std::wstring(f[2]);
            break;
        }
    }
    // "sends a message to the user", "give it to me", "envoie un message à l'utilisateur": a person
    // something goes to (after "to" or a "recipient" preposition), where no word named the
    // preposition, is in the dative (пользователю, мне).
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& to = units[u];
        bool recipient = to.cls == L"to" || (to.cls == L"prep" && Rule(L"recipient", FoldKey(to.source)));
        if (!recipient || to.lemma.empty() || FoldKey(to.lemma) != L"в" || to.clauseEnd) continue;
        Unit* object = objectOf(u + 1);
        if (!object || !animate(*object)) continue;
        to.lemma.clear();
        object->grammaticalCase = L"dat";
    }
    // "show us the way", "gave her brother a present": of two objects after a verb, the first, a
    // person, is whom the thing goes to (покажите нам путь, дала брату подарок). Only where the
    // second opens with a determiner, so that two nouns in a row stay one group.
    for (size_t u = 0; u + 2 < units.size(); ++u) {
        if (units[u].pos != L"v" || units[u].cls != L"open" || units[u].clauseEnd) continue;
        Unit* first = objectOf(u + 1);
        if (!first || first->clauseEnd || !animate(*first) || !first->grammaticalCase.empty() && first->grammaticalCase != L"acc") continue;
        size_t next = size_t(first - units.data()) + 1;
        if (next >= units.size() || !(units[next].cls == L"drop" || units[next].cls == L"adjlike" || units[next].cls == L"num")) continue;
        Unit* second = objectOf(next);
        if (!second || second->pos != L"n") continue;
        first->grammaticalCase = L"dat";
    }
}

}  // namespace lingua

namespace lingua {

// "on Monday", "in May", "at night", "last year": a noun of time (the rules' "time" lines: its
// preposition, "-" for none, its case, and "bare" where the source says when with the noun alone:
// French "mardi", "le lundi") says when with its own preposition and case, whatever the
// source's that says when (the rules' "timepreposition" words: в понедельник, в мае, ночью); a group the rules' "timeword" words determine says it
// without a preposition in the source too, the word in its own sense (в прошлом году, на следующей
// неделе, в этом месяце). Other determiners (каждый день) leave the group as it is.
void Engine::SayWhen(std::vector<Unit>& units) const {
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& noun = units[u];
        if (noun.pos != L"n" || noun.cls != L"open") continue;
        auto rule = Rule(L"time", FoldKey(noun.sourceLemma.empty() ? noun.source : noun.sourceLemma));
        if (!rule) continue;
        auto f = Split(*rule, kField);
        if (f.size() < 2) continue;
        std::wstring preposition = f[0] == L"-" ? L"" : std::wstring(f[0]);
        size_t k = u;
        std::optional<std::wstring_view> timeWord;
        bool otherDeterminer = false;
        while (k > 0 && !units[k - 1].clauseEnd && (units[k - 1].pos == L"adj" || units[k - 1].cls == L"adjlike" || units[k - 1].cls == L"drop")) {
            --k;
            if (auto word = Rule(L"timeword", FoldKey(units[k].source))) {
                timeWord = word;
                units[k].lemma = std::wstring(*word), units[k].cls = L"adjlike", units[k].pos = L"adjlike";
            } else if (units[k].cls == L"adjlike") {
                otherDeterminer = true;
            }
        }
        if (otherDeterminer) continue;
        if (k > 0 && units[k - 1].cls == L"prep" && !units[k - 1].clauseEnd) {
            // Only a preposition that says when ("on", "in", "at"), not one that says until when
            // or since when ("by Friday": до пятницы).
            if (!Rule(L"timepreposition", FoldKey(units[k - 1].source))) continue;
            units[k - 1].lemma = preposition;
            noun.grammaticalCase = std::wstring(f[1]);
        } else if (timeWord) {
            // On the group's first word that is said (an article has none: "la semaine prochaine").
            size_t first = k;
            while (first < u && units[first].cls == L"drop") ++first;
            if (!preposition.empty()) units[first].prepositionBefore = preposition;
            noun.grammaticalCase = std::wstring(f[1]);
        } else if (f.size() > 2 && f[2] == L"bare") {
            // A noun the rules mark "bare" says when with no preposition of the source's, past an
            // article only ("mardi", "Dimanche, nous...", "ouvert le lundi"), unless it is the
            // subject of the verb after it.
            size_t b = u;
            while (b > 0 && !units[b - 1].clauseEnd && units[b - 1].cls == L"drop") --b;
            const Unit* before = b > 0 && !units[b - 1].clauseEnd ? &units[b - 1] : nullptr;
            bool subject = u + 1 < units.size() && !noun.clauseEnd && (units[u + 1].pos == L"v" || units[u + 1].cls == L"be");
            if (subject || (before && !(before->pos == L"v" || before->pos == L"n" || before->pos == L"adj" || before->pos == L"adv")))
                continue;
            if (!preposition.empty()) noun.prepositionBefore = preposition;
            noun.grammaticalCase = std::wstring(f[1]);
        }
    }
}

// Russian says what someone has as what there is "at" them: "Our neighbours have a dog" is У
// наших соседей есть собака (был, была, будет in other tenses), "Do you have a pen?" У вас есть
// ручка?, "I don't have a car" У меня нет машины. The owner goes into the genitive after у (a
// pronoun's form from the rules' "pronoun" lines, a third person's with н), the thing had is the
// subject (in the genitive after a quantity: у нас много времени). "have" before a verb (the perfect) or "to" (must) is left alone.
void Engine::SayWhoHasWhat(std::vector<Unit>& units) const {
    for (size_t h = 1; h + 1 < units.size(); ++h) {
        Unit& have = units[h];
        if (have.cls != L"have" || have.perfect) continue;
        size_t k = h + 1;
        // The thing had: a noun group right after "have" ("no" before it denies it: I have no time).
        Unit* none = nullptr;
        bool quantity = false;  // "much time": много времени, the genitive
        // French denies after the verb, its de before the thing (je n'ai pas de temps, pas le temps).
        Unit* after = nullptr;
        if (k + 1 < units.size() && units[k].cls == L"neg" && !units[k].clauseEnd) {
            after = &units[k++];
            if (units[k].cls == L"prep" && units[k].lemma.empty() && !units[k].clauseEnd) units[k].cls = L"drop", units[k].features.clear(), ++k;
        }
        while (k < units.size() && (units[k].cls == L"drop" || units[k].cls == L"adjlike" || units[k].pos == L"adj" || units[k].cls == L"num" ||
                                    units[k].cls == L"qnt" || HasTag(units[k].features, L"none")) && !units[k].clauseEnd) {
            if (HasTag(units[k].features, L"none")) none = &units[k];
            quantity = quantity || units[k].cls == L"qnt";
            ++k;
        }
        if (k >= units.size() || units[k].pos != L"n" || units[k - 1].clauseEnd) continue;
        Unit& thing = units[k];
        size_t owner = h - 1;
        Unit* negation = nullptr;
        if (units[owner].cls == L"neg" && owner > 0) negation = &units[owner], --owner;
        else if (after) negation = after;
        else if (none) negation = none;
        if (after && units[owner].cls == L"drop" && HasTag(units[owner].features, L"neg") && owner > 0) --owner;  // ne
        if (negation && negation != none && units[owner].cls == L"aux" && owner > 0) --owner;  // "do not have", "did not have"
        if (units[owner].cls == L"will" && owner > 0) --owner;  // "they will have": будет
        Unit& who = units[owner];
        if (who.cls == L"pron" && !HasTag(who.features, L"obj")) {
            auto form = Rule(L"pronoun", FoldKey(who.lemma) + L"");
            std::wstring genitive;
            if (form)
                for (auto record : Split(*form, kRecord)) {
                    auto f = Split(record, kField);
                    if (f.size() == 2 && f[0] == L"gen") genitive = std::wstring(f[1]);
                }
            if (genitive.empty()) continue;
            if (HasTag(who.features, L"p3")) genitive = L"н" + genitive;
            who.lemma = L"у " + genitive;
            who.cls = L"fixed";
        } else if (who.pos == L"n" && who.grammaticalCase == L"nom") {
            who.grammaticalCase = L"gen";
            size_t first = owner;
            while (first > 0 && (units[first - 1].cls == L"drop" || units[first - 1].cls == L"adjlike" || units[first - 1].pos == L"adj") &&
                   !units[first - 1].clauseEnd)
                --first;
            units[first].possessor = true;
        } else {
            continue;
        }
        have.existential = true;
        // The thing had is what there is, or, denied, what there is none of (нет машины).
        thing.grammaticalCase = negation || quantity ? L"gen" : L"nom";
        if (negation) have.negated = true, negation->lemma.clear();
    }
}

// "There is no time", "there isn't any milk", "there were no free rooms": Russian says there is
// none of it (нет, не было, не будет) with the thing in the genitive (нет времени, не было
// свободных комнат). The denial is "not" after the verb or a "none" determiner (the rules'
// feature) before the noun group.
void Engine::SayThereIsNone(std::vector<Unit>& units) const {
    for (size_t b = 0; b + 1 < units.size(); ++b) {
        Unit& be = units[b];
        if (!be.existential || be.cls != L"be" || be.negated) continue;
        std::vector<size_t> denials;
        size_t k = b + 1;
        for (; k < units.size(); ++k) {
            const Unit& x = units[k];
            if (x.cls == L"neg" || HasTag(x.features, L"none")) denials.push_back(k);
            else if (!(x.cls == L"there" || x.cls == L"drop" || x.cls == L"adjlike" || x.pos == L"adj" || x.cls == L"num" || x.cls == L"qnt")) break;
            if (x.clauseEnd) break;
        }
        if (denials.empty() || k >= units.size() || units[k].pos != L"n" || units[k - 1].clauseEnd) continue;
        for (size_t d : denials) units[d].lemma.clear(), units[d].cls = L"drop";
        be.negated = true;
        units[k].grammaticalCase = L"gen";
    }
}

}  // namespace lingua

namespace lingua {

// Russian в and на with the accusative after a verb of motion say where it goes (уехали в город,
// пошёл на работу), with the prepositional where something is (в городе): the target's word for
// the way there (the rules' "motionpreposition": to). A verb of motion is one of the roots of the
// "motion" lines (уехать, приходить, вернуться); its object's case is the reading's, and a form of
// both cases (море, кафе) goes there after such a verb.
void Engine::SayWhereMotionGoes(std::vector<Unit>& units) const {
    auto moves = [&](const Unit& verb) {
        if (verb.pos != L"v" || verb.sourceLemma.empty()) return false;
        std::wstring lemma = verb.sourceLemma;
        if (lemma.ends_with(L"ся") || lemma.ends_with(L"сь")) lemma.resize(lemma.size() - 2);
        for (size_t n = 2; n <= lemma.size(); ++n)
            if (Rule(L"motion", lemma.substr(lemma.size() - n))) return true;
        return false;
    };
    bool motion = false;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        Unit& preposition = units[u];
        if (u > 0 && units[u - 1].clauseEnd) motion = false;
        if (moves(preposition)) motion = true;
        if (!motion || preposition.cls != L"fixed" || preposition.clauseEnd) continue;
        auto to = Rule(L"motionpreposition", FoldKey(preposition.source));
        if (!to) continue;
        size_t k = u + 1;
        while (k < units.size() && !units[k - 1].clauseEnd && (units[k].pos == L"adj" || units[k].cls == L"adjlike")) ++k;
        if (k >= units.size() || units[k - 1].clauseEnd || units[k].pos != L"n") continue;
        auto readings = Analyse(FoldKey(units[k].source));
        bool accusative = std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) {
            return a.pos == L"n" && a.lemma == units[k].sourceLemma && HasTag(a.features, L"acc");
        });
        if (!accusative) continue;
        preposition.lemma = std::wstring(*to);
        units[k].grammaticalCase = L"acc";
    }
}

// A Russian noun that has only plural forms (деньги, брюки, ворота) is one thing in a target whose
// "pluralonly" rule says so (das Geld liegt, l'argent est): the noun is singular, and so is the verb
// of its clause that agrees with it as the subject.
void Engine::SayPluralOnlyNounsAsOne(std::vector<Unit>& units) const {
    if (!Rule(L"pluralonly", L"singular")) return;
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& noun = units[u];
        // An adjective's plural said as a noun (данные: Daten, données) stays a plural.
        std::wstring lemma = FoldKey(noun.sourceLemma);
        if (noun.pos != L"n" || noun.cls != L"open" || !HasTag(noun.features, L"pl") || !noun.countNumber.empty() ||
            lemma.ends_with(L"ые") || lemma.ends_with(L"ие") || !HasTag(russian_.LemmaTags(noun.sourceLemma, L"n"), L"pl"))
            continue;
        noun.features = WithoutTag(noun.features, L"pl") + L".sg";
        // The subject: a nominative, or a form of both cases (деньги) before the verb in a clause
        // without a subject pronoun, not after a preposition.
        size_t first = u, last = u;
        while (first > 0 && !units[first - 1].clauseEnd) --first;
        while (last + 1 < units.size() && !units[last].clauseEnd) ++last;
        bool subject = HasTag(noun.features, L"nom");
        if (!subject && HasTag(noun.features, L"acc") && !(u > 0 && units[u - 1].cls == L"prep")) {
            subject = true;
            for (size_t k = first; k <= last && subject; ++k)
                subject = !(units[k].cls == L"pron" && HasTag(units[k].features, L"nom")) && !(k < u && units[k].pos == L"v");
        }
        if (!subject) continue;
        for (size_t k = u + 1; k <= last; ++k) {
            auto& f = units[k].features;
            if ((units[k].pos == L"v" || units[k].cls == L"be") && HasTag(f, L"pl") && !HasTag(f, L"p1") && !HasTag(f, L"p2") && !HasTag(f, L"inf")) {
                f = WithoutTag(f, L"pl") + L".sg";
                break;
            }
        }
    }
}

// Russian says an obligation with a short adjective (должен, должны идти); a target whose word for
// it is a verb (the rules' "modalverb": müssen, devoir) conjugates it as the clause's finite verb:
// in the person of the subject pronoun before it (else the third), the adjective's number, and in
// the past or future of a быть beside it, which then has no word (должен был: musste).
void Engine::SayObligationsAsVerbs(std::vector<Unit>& units) const {
    for (size_t u = 0; u < units.size(); ++u) {
        Unit& must = units[u];
        if (must.cls != L"modal" || !Rule(L"modalverb", FoldKey(must.lemma))) continue;
        std::wstring person = L"p3";
        for (size_t k = u; k-- > 0 && !units[k].clauseEnd;)
            if (units[k].cls == L"pron" && !HasTag(units[k].features, L"obj")) {
                person = HasTag(units[k].features, L"p1") ? L"p1" : HasTag(units[k].features, L"p2") ? L"p2" : L"p3";
                break;
            }
        std::wstring tense = L"pres";
        for (size_t k = u + 1; k < units.size() && k <= u + 2; ++k)
            if (units[k].pos == L"v" && units[k].sourceLemma == L"быть" && (HasTag(units[k].features, L"past") || HasTag(units[k].features, L"fut"))) {
                tense = HasTag(units[k].features, L"past") ? L"past" : L"fut";
                units[k].cls = L"drop", units[k].pos.clear(), units[k].lemma.clear(), units[k].features.clear();
                break;
            }
        bool plural = HasTag(must.features, L"pl") || FoldKey(must.source).ends_with(L"ы");
        must.cls = L"open", must.pos = L"v";
        must.sourceLemma = L"должен";
        must.features = L"vblex.impf." + tense + L"." + person + L"." + (plural ? L"pl" : L"sg");
    }
}

// A Russian noun group in the instrumental with no preposition says by whom a passive is done
// (подписан директором: by the director), or what something is done with or a state is about
// (пишет ручкой, доволен обслуживанием: with); after a verb of being or becoming it is what the
// subject is and takes none (стал врачом), and a verb that takes its object in the instrumental has
// the target's own (пользоваться телефоном: uses the phone). The target's words are the rules'
// "instrumentalpreposition" lines (passive, means) and "instrumentalobject" lines.
void Engine::SayBareInstrumentals(std::vector<Unit>& units) const {
    auto byAgent = Rule(L"instrumentalpreposition", L"passive"), byMeans = Rule(L"instrumentalpreposition", L"means");
    if (!byAgent || !byMeans) return;
    auto formOfBe = [&](const Unit& unit) {
        if (unit.source.empty() || !(unit.pos == L"v" || unit.cls == L"fixed")) return false;
        auto readings = Analyse(FoldKey(unit.source));
        return std::any_of(readings.begin(), readings.end(), [](const Analysis& a) { return a.pos == L"v" && a.lemma == L"быть"; });
    };
    for (size_t u = 0; u < units.size(); ++u) {
        const Unit& noun = units[u];
        if (noun.pos != L"n" || noun.cls != L"open" || !HasTag(noun.features, L"ins")) continue;
        size_t first = GroupStartInCase(units, u, L"ins");
        // A preposition before it, or a phrase that is one (рядом с: beside), governs the case.
        if (first > 0 && !units[first - 1].clauseEnd) {
            const Unit& before = units[first - 1];
            if (IsPreposition(before) || Rule(L"prepositioncase", FoldKey(before.source)) || (before.cls == L"phrase" && before.pos.empty()))
                continue;
        }
        // What the group depends on: the nearest verb before it in its clause.
        std::optional<std::wstring_view> preposition = byMeans;
        for (size_t k = first; k-- > 0 && !units[k].clauseEnd;) {
            const Unit& verb = units[k];
            if (verb.pos == L"v" && (HasTag(verb.features, L"pp") || HasTag(verb.features, L"pass"))) {
                preposition = byAgent;
                break;
            }
            if (!(verb.pos == L"v" || formOfBe(verb))) continue;
            std::wstring lemma = FoldKey(verb.sourceLemma);
            if (auto own = Rule(L"instrumentalobject", lemma)) preposition = *own == L"-" ? std::nullopt : own;
            else if (formOfBe(verb) || Rule(L"instrumentalpredicate", lemma)) preposition = std::nullopt;
            break;
        }
        if (preposition) units[first].prepositionBefore = std::wstring(*preposition);
    }
}

// The first word of the Russian noun group whose noun is at `noun`: past the adjectives,
// determiners and numerals before it that have a form of the case (моим братом, обеими сторонами,
// нашему клиенту; not a predicate's short adjective: доволен).
size_t Engine::GroupStartInCase(const std::vector<Unit>& units, size_t noun, std::wstring_view grammaticalCase) const {
    auto agrees = [&](const Unit& word) {
        if (word.source.empty() || word.pos == L"n" || word.pos == L"v") return false;
        auto readings = Analyse(FoldKey(word.source));
        return std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) { return a.pos != L"n" && HasTag(a.features, grammaticalCase); });
    };
    size_t first = noun;
    while (first > 0 && !units[first - 1].clauseEnd && agrees(units[first - 1])) --first;
    return first;
}

// A Russian noun group in the dative with no preposition after a verb is whom something goes to
// (отправляет сообщение пользователю: sends a message to the user; перешлите письмо коллеге): the
// rules' "recipientpreposition" word before it; not after a verb that governs the dative itself (помочь
// брату, позвонить маме: the Russian rules' "govern" lines) nor one whose object is whom it pleases.
void Engine::SayRecipients(std::vector<Unit>& units) const {
    auto to = Rule(L"recipientpreposition", L"dat");
    if (!to) return;
    for (size_t u = 1; u < units.size(); ++u) {
        const Unit& noun = units[u];
        if (noun.pos != L"n" || noun.cls != L"open" || noun.source.empty()) continue;
        // A form that is a dative and no case a verb's object takes (пользователю, коллеге; not
        // кофе, истории, электроэнергии).
        bool dative = false, object = false;
        for (const auto& a : Analyse(FoldKey(noun.source)))
            if (a.pos == L"n" && a.lemma == noun.sourceLemma) {
                dative = dative || HasTag(a.features, L"dat");
                object = object || HasTag(a.features, L"nom") || HasTag(a.features, L"acc") || HasTag(a.features, L"gen");
            }
        if (!dative || object) continue;
        size_t first = GroupStartInCase(units, u, L"dat");
        if (first == 0 || units[first - 1].clauseEnd) continue;
        const Unit& before = units[first - 1];
        if (IsSourcePreposition(before) || (before.cls == L"phrase" && before.pos.empty())) continue;
        for (size_t k = first; k-- > 0 && !units[k].clauseEnd;) {
            const Unit& verb = units[k];
            if (verb.pos != L"v") continue;
            std::wstring lemma = FoldKey(verb.sourceLemma);
            bool ownDative = false;
            if (auto governs = Rule(L"govern", lemma))
                for (auto record : Split(*governs, kRecord)) ownDative = ownDative || Split(record, kField).back() == L"dat";
            if (!ownDative && !Rule(L"dativeverb", lemma)) units[first].prepositionBefore = std::wstring(*to);
            break;
        }
    }
}

// Russian says what a comparative compares with in the genitive (прочнее железа): the target's
// "than" before the group (the rules' "than" line for the genitive: stronger than iron).
void Engine::SayGenitivesOfComparison(std::vector<Unit>& units) const {
    auto than = Rule(L"than", L"gen");
    if (!than) return;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        if (units[u].pos != L"adj" || !HasTag(units[u].features, L"cmp") || units[u].clauseEnd) continue;
        size_t k = u + 1;
        while (k < units.size() && !units[k - 1].clauseEnd && (units[k].pos == L"adj" || units[k].cls == L"adjlike" || units[k].cls == L"fixed") &&
               !HasTag(units[k].features, L"cmp") && units[k].lemma.find(L' ') == std::wstring::npos && !IsPreposition(units[k]))
            ++k;
        if (k >= units.size() || units[k - 1].clauseEnd || units[k].pos != L"n" || !HasTag(units[k].features, L"gen")) continue;
        units[u + 1].prepositionBefore = std::wstring(*than);
    }
}

// Russian and the target introduce a verb's object their own ways: нажать на кнопку is press the
// button, смотреть на море look at the sea, ждать автобус wait for the bus, спасибо за помощь
// thank you for the help. The rules' "verbpreposition" lines, by the Russian verb's lemma (or the
// word itself) and the preposition right after it ("-": an object with none), give the target's
// word ("-": none).
void Engine::SayPrepositionsVerbsTake(std::vector<Unit>& units) const {
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        const Unit& verb = units[u];
        if (verb.clauseEnd || verb.source.empty() || !(verb.pos == L"v" || verb.cls == L"fixed")) continue;
        std::wstring head = FoldKey(verb.sourceLemma.empty() ? verb.source : verb.sourceLemma);
        Unit& next = units[u + 1];
        if (IsSourcePreposition(next)) {
            auto said = Rule(L"verbpreposition", head + L"." + FoldKey(next.source));
            if (!said) continue;
            if (*said == L"-") next.cls = next.pos = L"drop", next.lemma.clear();
            else next.lemma = std::wstring(*said);
        } else if (next.pos == L"n" || next.pos == L"adj" || next.cls == L"adjlike" || next.cls == L"num" ||
                   (next.cls == L"fixed" && !next.source.empty() && Rule(L"ownerpronoun", FoldKey(next.source)))) {
            // An object without a preposition: a noun group or a person's pronoun (жду тебя).
            if (auto said = Rule(L"verbpreposition", head + L".-"); said && *said != L"-") next.prepositionBefore = std::wstring(*said);
        }
    }
}

}  // namespace lingua
