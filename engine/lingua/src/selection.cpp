// Lexical selection: the sentence cut into units (phrases first, closed-class words, open words)
// and each unit's reading and translation.
#include "engine.h"

#include <algorithm>
#include <iterator>

#include "names.h"
#include "text.h"

namespace lingua {
namespace {

// What a reading pays when its part of speech has only senses the dictionary left unmarked:
// less than the reading the context asks for gains (10), more than a marked sense's first place (3).
constexpr int kUnmarkedSense = 5;
// What a proper name's reading pays for a word written in lower case: as much as a reading whose
// part of speech the dictionary lacks.
constexpr int kNameInLowerCase = 20;

// What a German noun reading gains inside a sentence when the word is capitalised, and pays when
// it is not: as much as the reading the context asks for, since the capital says the same.
constexpr int kCapitalNoun = 10;

// What a Russian adverb the paradigms lack gains (домой): more than the reading the model asks for
// gains (10) over it, less than that and a preposition's noun (у дома: the house's).
constexpr int kOwnAdverb = 6;

// What a participle's reading gains after "have": more than the reading the context asks for
// (10), since the auxiliary says the perfect.
constexpr int kPerfectParticiple = 12;

// Between a short adjective and a short passive participle of one form, what the adjective's
// reading pays where its target says the participle the same way (закрыт: closed, the participle
// keeps what was done), and gains where the target has an adjective of its own (открыт: open).
// The two readings stand in the same places, so no context tells them apart: more than the
// reading the context asks for gains (10).
constexpr int kParticipleOrAdjective = 12;

// What a short neuter adjective's reading gains where it says what a neuter subject is (Окно
// открыто: open, not the adverb openly; Устройство готово: ready): more than the reading the
// context asks for gains (10), since the subject and the clause without a verb say it.
constexpr int kShortPredicate = 12;

// What a verb of price's reading gains beside an amount (стоит сто рублей: costs, not stands):
// more than the place of a commoner lemma's reading of the same form before it, less than the
// reading the context asks for (10).
constexpr int kPriceBesideAmount = 4;

bool HasShortParticiple(const Readings& readings) {
    return std::any_of(readings.begin(), readings.end(), [](const Analysis& r) {
        return r.pos == L"v" && HasTag(r.features, L"pp") && HasTag(r.features, L"short");
    });
}

// The data converter writes "x" for a sense without a part of speech.
bool Unmarked(const Sense& s) { return s.pos.empty() || s.pos == L"x"; }

// A word written with a capital and not in capitals only (a name, not "USB").
bool Capitalised(std::wstring_view word) {
    return word.size() >= 2 && IsUpper(word[0]) && std::any_of(word.begin() + 1, word.end(), [](wchar_t c) { return IsLetter(c) && !IsUpper(c); });
}

Spelling SpellingOf(Language language) {
    switch (language) {
    case Language::English: return Spelling::English;
    case Language::German: return Spelling::German;
    case Language::French: return Spelling::French;
    default: return Spelling::Russian;
    }
}

// A translation without the dictionary's marks of an object ("ответить на что-л": ответить на;
// кого-л, что-либо), which no text says.
std::wstring WithoutObjectMarks(std::wstring_view translation) {
    std::wstring out;
    for (auto word : Split(translation, L' ')) {
        if (word.ends_with(L"-л") || word.ends_with(L"-л.") || word.ends_with(L"-либо")) continue;
        if (!out.empty()) out += L' ';
        out += word;
    }
    return out.empty() ? std::wstring(translation) : out;
}

bool PosMatches(std::wstring_view sensePos, std::wstring_view pos) {
    return sensePos == pos || (sensePos.starts_with(pos) && sensePos.size() > pos.size() && sensePos[pos.size()] == L'.');
}

}  // namespace

void Engine::SelectUnits(Sentence& s, Sink& sink, std::set<std::wstring>& reported) const {
    const auto& tokens = s.tokens;
    const auto& words = s.words;
    const auto& readings = s.readings;
    const auto& posTags = s.posTags;
    auto& units = s.units;
    units.reserve(words.size());
    // The keys a phrase may be found by, made again for each length (their buffers kept).
    std::wstring surface, lemmas, written, hyphenated, hyphenatedLemmas, verbLemmas, verbLast, unjoined;
    // Whether the sentence asks, looked at once: a sentence without punctuation may be long.
    const bool asks = std::any_of(s.tokens.begin() + std::ptrdiff_t(s.from), s.tokens.begin() + std::ptrdiff_t(s.to),
                                  [](const Token& t) { return t.kind == Token::Punct && t.text == L"?"; });
    for (size_t w = 0; w < words.size();) {
        Unit unit;
        unit.first = unit.last = words[w];
        unit.source = tokens[words[w]].text;
        size_t taken = 1;
        const std::wstring& key = s.folded[w];
        // A phrase is found by its first word's first lemma, and, unless a model decides the word's
        // part of speech first, by its verb's ("avions faim": avoir faim, though "avions" is first
        // the noun's plural).
        const Analysis* verbReading = nullptr;
        if (!ModelDecidesFirst())
            for (const auto& a : readings[w])
                if (a.pos == L"v") {
                    verbReading = &a;
                    break;
                }
        if (verbReading && verbReading->lemma == readings[w][0].lemma) verbReading = nullptr;
        bool phrase = StartsPhrase(key) || (!readings[w].empty() && StartsPhrase(readings[w][0].lemma)) ||
                      (verbReading && StartsPhrase(verbReading->lemma));
        // German writes a verb's phrase with the verb last ("Hunger haben"), and a clause puts its
        // finite verb before the noun ("Ich habe Hunger"): a verb and the capitalised noun after it
        // are looked up the other way round too.
        bool verbThenNoun = source_ == Language::German && w + 1 < words.size() && IsUpper(tokens[words[w + 1]].text[0]) &&
                            std::any_of(readings[w].begin(), readings[w].end(), [](const Analysis& a) { return a.pos == L"v"; }) &&
                            std::any_of(readings[w + 1].begin(), readings[w + 1].end(), [](const Analysis& a) { return a.pos == L"n"; }) &&
                            StartsPhrase(readings[w + 1][0].lemma);
        phrase = phrase || verbThenNoun;
        for (size_t len = std::min<size_t>(4, words.size() - w); phrase && len >= 2 && unit.cls.empty(); --len) {
            // The words as written too: elided ("s'il vous plaît") or joined by hyphens
            // ("rendez-vous", cut where a pronoun may follow a verb).
            surface.clear(), lemmas.clear(), written.clear();
            for (size_t k = w; k < w + len; ++k) {
                if (k > w) surface += L' ', lemmas += L' ';
                surface += s.folded[k];
                lemmas += readings[k].empty() ? s.folded[k] : readings[k][0].lemma;
                if (k > w) written += words[k] == words[k - 1] + 1 ? L"" : tokens[words[k - 1] + 1].hyphen ? L"-" : L" ";
                written += s.folded[k];
            }
            if (written == surface) written.clear();
            // A compound noun is written open or hyphenated ("post office", "post-office"): nouns in
            // a row may be looked up hyphenated.
            bool nouns = tagger_.Loaded();
            for (size_t k = w; k < w + len && nouns; ++k) nouns = posTags[k] == L"n";
            hyphenated.clear(), hyphenatedLemmas.clear();
            if (nouns) hyphenated = surface, hyphenatedLemmas = lemmas;
            std::replace(hyphenated.begin(), hyphenated.end(), L' ', L'-');
            std::replace(hyphenatedLemmas.begin(), hyphenatedLemmas.end(), L' ', L'-');
            verbLemmas.clear();
            if (verbReading) verbLemmas = verbReading->lemma + lemmas.substr(lemmas.find(L' '));
            verbLast.clear();
            if (verbThenNoun && len == 2)
                for (const auto& a : readings[w])
                    if (a.pos == L"v") {
                        verbLast = (readings[w + 1].empty() ? s.folded[w + 1] : readings[w + 1][0].lemma) + L" " + a.lemma;
                        break;
                    }
            // A preposition written together with the article after it ends a phrase as the
            // preposition alone (the rules' "joined": "autour du lac" is autour de).
            unjoined.clear();
            if (auto joined = Rule(L"joined", s.folded[w + len - 1]))
                unjoined = surface.substr(0, surface.rfind(L' ') + 1) + std::wstring(*joined);
            const std::wstring* const phraseKeys[] = {&written, &surface, &lemmas, &hyphenated, &hyphenatedLemmas, &verbLemmas, &verbLast, &unjoined};
            for (size_t i = 0; i < std::size(phraseKeys); ++i) {
                const std::wstring* phraseKey = phraseKeys[i];
                // A key the same as one before it (the lemmas are often the words) has been asked.
                if (phraseKey->empty() || std::any_of(phraseKeys, phraseKeys + i, [&](const std::wstring* k) { return *k == *phraseKey; }))
                    continue;
                auto senses = Senses(*phraseKey);
                // A name ("Большой Пёс", the constellation) only for words written as one.
                if (!senses.empty() && !senses[0].translation.empty() && IsUpper(senses[0].translation[0]) &&
                    !IsUpper(tokens[words[w + len - 1]].text[0]))
                    senses.clear();
                if (senses.empty()) continue;
                unit.cls = L"phrase";
                unit.lemma = WithoutObjectMarks(senses[0].translation);
                // A compound noun is a noun: it takes its case and its last word's number.
                if (phraseKey->find(L'-') != std::wstring::npos && PosMatches(senses[0].pos, L"n")) {
                    unit.cls = L"open", unit.pos = L"n";
                    for (const auto& a : readings[w + len - 1])
                        if (a.pos == L"n") {
                            unit.features = a.features;
                            break;
                        }
                    unit.last = words[w + len - 1];
                    taken = len;
                    break;
                }
                // A phrase led by a verb ("went to bed") keeps the verb's tense on its first word; a
                // French reflexive verb's ("se lève": se lever) is its second word's.
                auto closed = Rule(L"closed", key);
                bool reflexive = closed && Split(*closed, kRecord)[0].starts_with(L"pron") && PosMatches(senses[0].pos, L"v");
                for (const auto& a : readings[reflexive ? w + 1 : w])
                    if (a.pos == L"v") unit.features = a.features, unit.pos = L"v";
                unit.last = words[w + len - 1];
                taken = len;
                break;
            }
        }
        // A word the language capitalises inside a sentence to mean another ("Sie": the polite
        // you) has a rule of its own.
        std::optional<std::wstring_view> closed;
        if (unit.cls.empty() && w > 0 && IsUpper(unit.source[0])) closed = Rule(L"capital", key);
        // Opening a sentence, "Sie" before a modal's present (Sie können, Sie müssen) addresses
        // someone, as instructions and letters do; before a past (Sie konnten) it may be they.
        if (unit.cls.empty() && w == 0 && source_ == Language::German && w + 1 < words.size())
            if (auto next = Rule(L"closed", s.folded[w + 1])) {
                auto f = Split(Split(*next, kRecord)[0], kField);
                if ((f[0] == L"modal" || f[0] == L"must") && !HasTag(f.back(), L"past")) closed = Rule(L"capital", key);
            }
        // Russian capitalises only names inside a sentence: Тому is Tom's, not тот's.
        if (unit.cls.empty() && !closed && source_ == Language::Russian) ReadName(s, w, units, unit);
        if (unit.cls.empty() && !closed) closed = Rule(L"closed", key);
        if (unit.cls.empty())
            if (auto rule = closed) {
                // A word of two closed classes ("sein": be, or his) is the determiner before a
                // word that can be a noun or an adjective, the other class elsewhere.
                auto records = Split(*rule, kRecord);
                // Punctuation between ends the group ("First, open the lid").
                bool beforeNoun = w + 1 < words.size() && !Rule(L"closed", s.folded[w + 1]) &&
                                  std::none_of(tokens.begin() + std::ptrdiff_t(words[w] + 1), tokens.begin() + std::ptrdiff_t(words[w + 1]),
                                               [](const Token& t) { return t.kind == Token::Punct; }) &&
                                  std::any_of(readings[w + 1].begin(), readings[w + 1].end(),
                                              [](const Analysis& a) { return a.pos == L"n" || a.pos == L"adj"; });
                // A word that is a demonstrative before a noun and a pronoun elsewhere ("ce": этот, это)
                // has a fixed record that is no determiner.
                bool adjlike = std::any_of(records.begin(), records.end(), [](std::wstring_view record) {
                    return record.substr(0, record.find(kField)) == L"adjlike";
                });
                auto determiner = [&](std::wstring_view record) {
                    auto cls = record.substr(0, record.find(kField));
                    return cls == L"adjlike" || (cls == L"fixed" && !adjlike) || cls == L"drop";
                };
                // A preposition may mean another before a number ("um acht Uhr": в восемь часов): its
                // record marked "num".
                size_t nextToken = words[w] + 1;
                while (nextToken < s.to && tokens[nextToken].kind == Token::Space) ++nextToken;
                bool beforeNumber = nextToken < s.to && (tokens[nextToken].kind == Token::Number ||
                                                         (w + 1 < words.size() && nextToken == words[w + 1] && [&] {
                                                             auto next = Rule(L"closed", s.folded[w + 1]);
                                                             return next && next->starts_with(L"num");
                                                         }()));
                auto forNumber = [](std::wstring_view record) { return HasTag(Split(record, kField).back(), L"num"); };
                auto quantity = [](std::wstring_view record) { return record.substr(0, record.find(kField)) == L"qnt"; };
                auto ofDegree = [](std::wstring_view record) { return HasTag(Split(record, kField).back(), L"degree"); };
                // Whether the next word is an adjective or adverb this word says the degree of: one
                // that ends no noun group.
                auto degreeOfNext = [&] {
                    return w + 1 < words.size() && !posTags[w + 1].empty() && !EndsNounGroup(s, w + 1) &&
                           (posTags[w + 1] == L"adj" || posTags[w + 1] == L"adv") && !Rule(L"closed", s.folded[w + 1]);
                };
                // A word that is a preposition before a noun group and a conjunction before a clause
                // ("before dinner": до обеда; "before you eat": прежде чем вы поедите) has a record
                // marked "clause", taken when a subject and its verb follow.
                auto conjunction = [](std::wstring_view record) {
                    return record.substr(0, record.find(kField)) == L"fixed" && HasTag(Split(record, kField).back(), L"clause");
                };
                bool both = std::any_of(records.begin(), records.end(), conjunction) &&
                            !std::all_of(records.begin(), records.end(), conjunction);
                std::wstring_view chosen = records[0];
                if (both) {
                    bool clause = ClauseFollows(s, w);
                    for (auto record : records)
                        if (conjunction(record) == clause) {
                            chosen = record;
                            break;
                        }
                } else if (beforeNumber && std::any_of(records.begin(), records.end(), forNumber)) {
                    for (auto record : records)
                        if (forNumber(record)) {
                            chosen = record;
                            break;
                        }
                } else if (std::any_of(records.begin(), records.end(), quantity)) {
                    // "more light", "more than", "much water": a quantity, of the noun after it;
                    // "more expensive", "much better": the degree of the adjective or adverb after it.
                    for (auto record : records)
                        if (quantity(record) != degreeOfNext()) {
                            chosen = record;
                            break;
                        }
                } else if (std::any_of(records.begin(), records.end(), ofDegree)) {
                    // A preposition that says a degree before an adjective or adverb (zu kurz: слишком),
                    // not before a verb's infinitive (zu speichern).
                    bool degree = degreeOfNext() && std::none_of(readings[w + 1].begin(), readings[w + 1].end(),
                                                                 [](const Analysis& a) { return a.pos == L"v"; });
                    for (auto record : records)
                        if (ofDegree(record) == degree) {
                            chosen = record;
                            break;
                        }
                } else {
                    for (auto record : records)
                        if (determiner(record) == beforeNoun && !forNumber(record)) {
                            chosen = record;
                            break;
                        }
                }
                auto f = Split(chosen, kField);
                unit.cls = std::wstring(f[0]);
                unit.lemma = f.size() > 1 && f[1] != L"-" ? std::wstring(f[1]) : L"";
                unit.features = f.size() > 2 ? std::wstring(f[2]) : L"";
                if (forNumber(chosen)) unit.features = unit.features.substr(0, unit.features.rfind(L".num"));
                if (ofDegree(chosen)) unit.features = WithoutTag(unit.features, L"degree");
                unit.pos = unit.cls;
            }
        // Any form of a Russian determiner ("нашу", "этой") is its lemma's, when that is a fixed
        // closed-class word.
        if (unit.cls.empty() && source_ == Language::Russian)
            for (const auto& a : readings[w]) {
                if (a.pos == L"n" || a.pos == L"v") continue;
                auto rule = Rule(L"closed", a.lemma);
                if (!rule) continue;
                auto f = Split(Split(*rule, kRecord)[0], kField);
                if (f[0] != L"fixed" && f[0] != L"adjlike" && f[0] != L"own") continue;
                unit.cls = std::wstring(f[0]);
                unit.lemma = f.size() > 1 && f[1] != L"-" ? std::wstring(f[1]) : L"";
                unit.features = f.size() > 2 ? std::wstring(f[2]) : L"";
                unit.pos = unit.cls;
                break;
            }
        // Any form of an auxiliary or modal verb ("avions", "pouvait") is that verb's closed class,
        // in the form's own tense; not a noun's form after an article ("l'été": the summer).
        bool afterArticle = !units.empty() && units.back().cls == L"drop" && !HasTag(units.back().features, L"neg") &&
                            std::any_of(readings[w].begin(), readings[w].end(), [](const Analysis& a) { return a.pos == L"n"; });
        if (unit.cls.empty() && !afterArticle)
            for (const auto& a : readings[w]) {
                if (a.pos != L"v") continue;
                auto rule = Rule(L"closed", a.lemma);
                if (!rule) continue;
                auto f = Split(Split(*rule, kRecord)[0], kField);
                if (!(f[0] == L"be" || f[0] == L"have" || f[0] == L"modal")) continue;
                unit.cls = std::wstring(f[0]);
                unit.lemma = f.size() > 1 && f[1] != L"-" ? std::wstring(f[1]) : L"";
                unit.features = a.features;
                unit.pos = unit.cls;
                break;
            }
        if (unit.cls.empty() && source_ != Language::Russian) ReadName(s, w, units, unit);
        if (unit.cls.empty()) {
            std::wstring wanted = WantedPos(s, w);
            bool orderPossible = OrderPossible(s, w);
            // After a form of "be" (past a negation or an adverb) a participle makes the passive;
            // after "have" the perfect ("a ouvert la fenêtre": opened, not open), whatever else the
            // word may be.
            bool afterBe = false, afterHave = false;
            for (size_t k = units.size(); k-- > 0;) {
                if (units[k].cls == L"be") afterBe = true;
                if (units[k].cls == L"have") afterHave = true;
                if (!(units[k].cls == L"neg" || units[k].pos == L"adv")) break;
            }
            // German closes a clause with the participle of the "have" that opened the perfect
            // ("hat die Rechnung ... angehängt"): a word there that can be a verb is that verb.
            bool closesPerfect = false;
            if (source_ == Language::German &&
                (w + 1 == words.size() || std::any_of(tokens.begin() + std::ptrdiff_t(words[w] + 1), tokens.begin() + std::ptrdiff_t(words[w + 1]),
                                                      [](const Token& t) { return t.kind == Token::Punct; })))
                for (size_t k = units.size(); k-- > 0;) {
                    if (units[k].cls == L"have") closesPerfect = true;
                    if (closesPerfect || (units[k].last + 1 < s.to && tokens[units[k].last + 1].kind == Token::Punct)) break;
                }
            // German says a subject pronoun right after the finite verb: a sentence's first word
            // before one (Schalten Sie, Kommst du) is that verb, not the noun its capital may make it
            // ("das Schalten").
            bool beforeSubjectPronoun = false;
            if (source_ == Language::German && w == 0 && w + 1 < words.size())
                if (auto next = Rule(L"closed", s.folded[w + 1])) {
                    auto f = Split(Split(*next, kRecord)[0], kField);
                    beforeSubjectPronoun = f[0] == L"pron" && !HasTag(f.back(), L"obj");
                }
            bool neuterPredicate = source_ == Language::Russian && SaysWhatNeuterIs(s, w);
            const Analysis* best = nullptr;
            std::vector<Sense> senses, bestSenses;
            bool sensesOfBest = false;  // `senses` are the best reading's so far (kept, not copied)
            int bestScore = 1 << 30;
            for (size_t r = 0; r < readings[w].size(); ++r) {
                const auto& a = readings[w][r];
                // Readings of one lemma follow each other (a form of several cases): its senses are read once.
                if (r == 0 || a.lemma != readings[w][r - 1].lemma) {
                    if (sensesOfBest) bestSenses = std::move(senses);
                    senses = Senses(a.lemma);
                    sensesOfBest = false;
                }
                // German writes a verb in lower case inside a sentence: a capitalised word there
                // read as a verb is a noun the dictionary lacks ("Vorstand", not vorstehen's past).
                if (source_ == Language::German && w > 0 && a.pos == L"v" && IsUpper(unit.source[0])) continue;
                bool has = std::any_of(senses.begin(), senses.end(), [&](const Sense& s) { return PosMatches(s.pos, a.pos); });
                // A dictionary may leave its first part of speech unmarked ("ship: 1) корабль ... 2. _v.
                // грузить"): an unmarked sense may be any reading's, behind a marked one.
                bool unmarked = std::any_of(senses.begin(), senses.end(), [](const Sense& s) { return Unmarked(s); });
                int score = int(r) + (has ? 0 : unmarked ? kUnmarkedSense : 20) + (senses.empty() ? 50 : 0);
                if (!wanted.empty() && a.pos == wanted) score -= 10;
                if (!senses.empty() && PosMatches(senses[0].pos, a.pos)) score -= 3;
                if (wanted == L"v" && HasTag(a.features, L"ing")) score -= 2;
                // German writes its nouns, and only them, with a capital inside a sentence.
                if (source_ == Language::German && w > 0 && a.pos == L"n") score += IsUpper(unit.source[0]) ? -kCapitalNoun : kCapitalNoun;
                if (beforeSubjectPronoun && a.pos == L"v") score -= kCapitalNoun;
                if (afterBe && HasTag(a.features, L"pp")) score -= 2;
                if (afterHave && HasTag(a.features, L"pp")) score -= kPerfectParticiple;
                if (closesPerfect && a.pos == L"v") score -= kPerfectParticiple;
                if (HasTag(a.features, L"imp") && !orderPossible) score += 5;
                // A Russian reflexive form read as its transitive verb's passive (сохраняется:
                // is saved) only where the reflexive verb has no sense of its own (открывается:
                // opens, начинается: begins), or where its own senses are not what it says of the
                // things programs and offices handle (the rules' "reflexivepassive" verbs:
                // сохраняется, not lasts; отображается, not is mirrored).
                if (source_ == Language::Russian && HasTag(a.features, L"pass") && !Senses(a.lemma + L"ся").empty() &&
                    !Rule(L"reflexivepassive", FoldKey(a.lemma)))
                    score += 3;
                if (a.pos == L"adj" && HasTag(a.features, L"short") && HasShortParticiple(readings[w]))
                    score += SaidAsParticiple(readings[w], senses) ? kParticipleOrAdjective : -kParticipleOrAdjective;
                // A form that may be an order or a statement (Russian выключите: an order, or "you
                // will turn off") opening a sentence that asks nothing, with no subject, gives the
                // order; in a question, the statement (хотите: do you want).
                if (HasTag(a.features, L"imp") && orderPossible) score += asks ? 3 : -2;
                // A name's reading (Лета, the river) is not the one of a word written in lower case
                // (лета, summer's).
                if (HasTag(a.features, L"np") && !IsUpper(unit.source[0])) score += kNameInLowerCase;
                // An adverb the paradigms lack (домой) is read as itself before a rare form of
                // another lemma spelt alike (домыть's order), which the part-of-speech model, never
                // having seen the adverb, asks for.
                if (source_ == Language::Russian && a.pos == L"adv" && a.lemma == key && a.features.empty()) score -= kOwnAdverb;
                if (neuterPredicate && HasTag(a.features, L"short")) score -= kShortPredicate;
                if (source_ == Language::Russian && a.pos == L"v" && Rule(L"priceverb", FoldKey(a.lemma)) && AmountNear(s, w))
                    score -= kPriceBesideAmount;
                if (score < bestScore) {
                    bestScore = score;
                    best = &a;
                    sensesOfBest = true;
                }
            }
            if (sensesOfBest) bestSenses = std::move(senses);
            if (best && !bestSenses.empty()) {
                if (source_ == Language::Russian && best->pos == L"n") best = &PreferredNounReading(s, w, *best);
                unit.cls = L"open";
                unit.pos = best->pos;
                unit.sourceLemma = best->lemma;
                unit.features = best->features;
                auto sense = std::find_if(bestSenses.begin(), bestSenses.end(), [&](const Sense& s) { return PosMatches(s.pos, best->pos); });
                if (sense == bestSenses.end()) sense = bestSenses.begin();
                // Nouns of one spelling and another gender (der Wetter, a better; das Wetter, the
                // weather): the determiner's ending names the genders a singular may have there.
                if (best->pos == L"n" && !HasTag(best->features, L"pl"))
                    if (auto genders = DeterminerGenders(units)) {
                        auto agreeing = std::find_if(bestSenses.begin(), bestSenses.end(), [&](const Sense& s) {
                            if (!PosMatches(s.pos, best->pos)) return false;
                            for (auto g : Split(*genders, L'.'))
                                if (HasTag(s.pos, g)) return true;
                            return false;
                        });
                        if (agreeing != bestSenses.end()) sense = agreeing;
                    }
                unit.lemma = WithoutObjectMarks(sense->translation);
                if (auto cued = CuedSense(s, w, best->lemma, best->pos)) unit.lemma = std::move(*cued);
                if (unit.pos.starts_with(L"n") && source_ != Language::Russian) unit.pos = L"n";
            } else if (auto senses = Senses(key); !senses.empty()) {
                unit.cls = L"open";
                unit.pos = std::wstring(senses[0].pos);
                unit.lemma = std::wstring(senses[0].translation);
            } else if (SplitCompound(unit.source, unit)) {
            } else if (auto adverb = AdverbFromAdjective(key); !adverb.empty()) {
                unit.cls = L"open";
                unit.pos = L"adv";
                unit.lemma = adverb;
            } else {
                // A lone letter (an initial, a list mark) is copied, not a word to report.
                if (unit.source.size() > 1 && reported.insert(unit.source).second) sink.UnknownWord(unit.source);
                // A Russian word of no dictionary capitalised inside a sentence is most likely a name:
                // it is written in the target's letters (and still reported).
                if (source_ == Language::Russian && w > 0 && IsCyrillic(unit.source[0]) && Capitalised(unit.source)) {
                    TakeName(Transcribe(unit.source, Spelling::Russian, SpellingOf(target_)), L"sg", unit);
                } else {
                    unit.cls = L"unknown";
                    unit.lemma = unit.source;
                }
            }
        }
        if (unit.pos == L"v") ++s.verbUnits;
        s.trailingAdjectives = unit.pos == L"adj" ? s.trailingAdjectives + 1 : 0;
        units.push_back(std::move(unit));
        w += taken;
    }
}

// Whether an amount stands within two words of the word at w: a number, a numeral, or one of the
// rules' "amount" words or lemmas (сколько, дорого, рубль).
bool Engine::AmountNear(const Sentence& s, size_t w) const {
    size_t from = w >= 2 ? w - 2 : 0, to = std::min(s.words.size(), w + 3);
    for (size_t k = from; k < to; ++k) {
        if (k == w) continue;
        if (Rule(L"amount", s.folded[k])) return true;
        if (auto closed = Rule(L"closed", s.folded[k]); closed && closed->starts_with(L"num")) return true;
        if (!s.readings[k].empty() && Rule(L"amount", FoldKey(s.readings[k][0].lemma))) return true;
    }
    size_t end = to < s.words.size() ? s.words[to] : s.to;
    return std::any_of(s.tokens.begin() + std::ptrdiff_t(s.words[from]), s.tokens.begin() + std::ptrdiff_t(end),
                       [](const Token& t) { return t.kind == Token::Number; });
}

// The sense of word w (read as `lemma`, part of speech `pos`) that another word of its sentence
// calls for: the rules' "sensecue" lines name a part of speech, a sense and the words that choose
// it wherever one of them stands in the sentence, as written or as a lemma ("press any key":
// клавиша, "turn off the power": питание).
std::optional<std::wstring> Engine::CuedSense(const Sentence& s, size_t w, const std::wstring& lemma, std::wstring_view pos) const {
    auto rules = Rule(L"sensecue", lemma);
    if (!rules) return std::nullopt;
    auto present = [&](std::wstring_view cue) {
        for (size_t k = 0; k < s.words.size(); ++k) {
            if (k == w) continue;
            if (s.folded[k] == cue) return true;
            if (std::any_of(s.readings[k].begin(), s.readings[k].end(), [&](const Analysis& a) { return a.lemma == cue; })) return true;
        }
        return false;
    };
    for (auto record : Split(*rules, kRecord)) {
        auto f = Split(record, kField);
        if (f.size() < 3 || !PosMatches(pos, f[0])) continue;
        auto cues = Split(f[2], L' ');
        if (std::any_of(cues.begin(), cues.end(), present)) return std::wstring(f[1]);
    }
    return std::nullopt;
}

// Whether the Russian word at w, which may be a short neuter adjective or an adverb of the same
// form (открыто, готово, важно), says what a neuter subject is: a noun in the neuter nominative
// singular or это, всё, оно before it in its clause (past a form of быть and не), and no other
// word of the clause only a verb's form (Окно открыто, Всё было готово; not Солнце ярко светит).
bool Engine::SaysWhatNeuterIs(const Sentence& s, size_t w) const {
    const auto& readings = s.readings;
    auto shortNeuter = [](const Analysis& a) { return (a.pos == L"adj" || a.pos == L"v") && HasTag(a.features, L"short") && HasTag(a.features, L"nt"); };
    if (std::none_of(readings[w].begin(), readings[w].end(), shortNeuter)) return false;
    auto punctuationBefore = [&](size_t k) {  // between word k - 1 and word k
        return std::any_of(s.tokens.begin() + std::ptrdiff_t(s.words[k - 1] + 1), s.tokens.begin() + std::ptrdiff_t(s.words[k]),
                           [](const Token& t) { return t.kind == Token::Punct; });
    };
    size_t first = w, last = w;
    while (first > 0 && !punctuationBefore(first)) --first;
    while (last + 1 < readings.size() && !punctuationBefore(last + 1)) ++last;
    auto be = [](const Analysis& a) { return a.pos == L"v" && a.lemma == L"быть"; };
    for (size_t k = first; k <= last; ++k)
        if (k != w && !readings[k].empty() && std::all_of(readings[k].begin(), readings[k].end(), [&](const Analysis& a) {
                return a.pos == L"v" && !be(a) && !HasTag(a.features, L"inf") && !HasTag(a.features, L"short");
            }))
            return false;
    size_t k = w;
    while (k > first && (s.folded[k - 1] == L"не" ||
                         std::any_of(readings[k - 1].begin(), readings[k - 1].end(), be)))
        --k;
    if (k == first) return false;
    const std::wstring& subject = s.folded[k - 1];
    if (subject == L"это" || subject == L"всё" || subject == L"все" || subject == L"оно") return true;
    return std::any_of(readings[k - 1].begin(), readings[k - 1].end(), [](const Analysis& a) {
        return a.pos == L"n" && HasTag(a.features, L"nt") && HasTag(a.features, L"sg") && HasTag(a.features, L"nom");
    });
}

// Whether a clause opens after word w: a subject (a subject pronoun, or a noun past its
// determiners and adjectives) and then a verb, before any punctuation ("before you eat", "until
// the rain stops"; not "before dinner", "after the meeting").
bool Engine::ClauseFollows(const Sentence& s, size_t w) const {
    auto closedClass = [&](size_t k) -> std::wstring_view {
        auto rule = Rule(L"closed", s.folded[k]);
        return rule ? rule->substr(0, rule->find(kField)) : std::wstring_view();
    };
    auto joined = [&](size_t k) {  // no punctuation between word k - 1 and word k
        return std::none_of(s.tokens.begin() + std::ptrdiff_t(s.words[k - 1] + 1), s.tokens.begin() + std::ptrdiff_t(s.words[k]),
                            [](const Token& t) { return t.kind == Token::Punct; });
    };
    size_t k = w + 1;
    bool subject = false;
    if (k < s.words.size() && joined(k) && closedClass(k) == L"pron") {
        auto f = Split(Split(*Rule(L"closed", s.folded[k]), kRecord)[0], kField);
        subject = !HasTag(f.back(), L"obj");
        ++k;
    } else
        for (; k < s.words.size() && joined(k); ++k) {
            auto cls = closedClass(k);
            if (cls == L"drop" || cls == L"adjlike") continue;
            if (!cls.empty() || (s.posTags[k] != L"n" && s.posTags[k] != L"adj")) break;
            subject = subject || s.posTags[k] == L"n";
        }
    if (!subject || k >= s.words.size() || !joined(k)) return false;
    // German closes such a clause with its verb ("bis es weich wird"): the clause's last word.
    if (source_ == Language::German)
        while (k + 1 < s.words.size() && joined(k + 1)) ++k;
    auto cls = closedClass(k);
    if (cls.empty()) return s.posTags[k] == L"v";
    return cls == L"be" || cls == L"will" || cls == L"aux" || cls == L"have" || cls == L"modal" || cls == L"must" || cls == L"cond" || cls == L"neg";
}

// The genders a singular noun may have after the determiner that opens its group (past its
// adjectives), by the determiner's longest ending of the rules' "genderending" lines (das: nt; der,
// dieser: m or f; einem: m or nt); nullopt when no determiner or ending says.
std::optional<std::wstring_view> Engine::DeterminerGenders(const std::vector<Unit>& units) const {
    size_t k = units.size();
    while (k > 0 && units[k - 1].pos == L"adj") --k;
    if (k == 0 || !(units[k - 1].cls == L"drop" || units[k - 1].cls == L"adjlike" || units[k - 1].cls == L"neg")) return std::nullopt;
    std::wstring determiner = FoldKey(units[k - 1].source);
    for (size_t n = determiner.size(); n > 0; --n)
        if (auto genders = Rule(L"genderending", std::wstring_view(determiner).substr(determiner.size() - n))) return genders;
    return std::nullopt;
}

// A German compound noun the dictionary lacks ("Reifendruck", "Raumtemperatur"): its longest
// known noun at the end is its head, and the noun before it (past a linking s, es, n or en) is
// said after the head in the genitive (давление шины, температура комнаты).
bool Engine::SplitCompound(const std::wstring& word, Unit& unit) const {
    // Long enough for two nouns, short enough to try each cut cheaply; nouns are capitalised.
    constexpr size_t kShortestPart = 3, kLongestCompound = 40;
    if (source_ != Language::German || target_ != Language::Russian || word.size() < 2 * kShortestPart ||
        word.size() > kLongestCompound || !IsUpper(word[0]))
        return false;
    std::wstring folded = FoldKey(word);
    auto nounSense = [&](std::wstring_view lemma) -> std::wstring {
        for (const auto& sense : Senses(lemma))
            if (PosMatches(sense.pos, L"n") && sense.translation.find(L' ') == std::wstring_view::npos) return std::wstring(sense.translation);
        return {};
    };
    for (size_t cut = kShortestPart; cut + kShortestPart <= folded.size(); ++cut) {
        const Analysis* head = nullptr;
        std::wstring headRussian;
        auto readings = sourceMorph_.Analyse(std::wstring_view(folded).substr(cut));
        for (const auto& a : readings)
            if (a.pos == L"n" && !(headRussian = nounSense(a.lemma)).empty()) {
                head = &a;
                break;
            }
        if (!head) continue;
        std::wstring part = folded.substr(0, cut);
        for (const wchar_t* link : {L"", L"s", L"es", L"n", L"en"}) {
            std::wstring_view l(link);
            if (!part.ends_with(l) || part.size() < l.size() + kShortestPart) continue;
            std::wstring modifier = nounSense(std::wstring_view(part).substr(0, part.size() - l.size()));
            if (modifier.empty()) continue;
            auto genitive = russian_.Generate(modifier, L"n", L"sg.gen");
            if (!genitive) continue;
            unit.cls = L"open", unit.pos = L"n";
            unit.lemma = headRussian, unit.sourceLemma = head->lemma, unit.features = head->features;
            unit.attribute = *genitive;
            return true;
        }
    }
    return false;
}

// An English adverb in "-ly" that the dictionary lacks is its adjective's: "slowly" is "slow", and
// a Russian adverb is the adjective's short neuter form (медленный -> медленно).
std::wstring Engine::AdverbFromAdjective(const std::wstring& word) const {
    if (source_ != Language::English || target_ != Language::Russian || word.size() < 5 || !word.ends_with(L"ly")) return {};
    std::wstring stem = word.substr(0, word.size() - 2);
    const std::wstring bases[] = {stem, stem.substr(0, stem.size() - 1) + L"y", stem + L"e", stem.substr(0, stem.size() - 2),
                                  stem.substr(0, stem.size() - 1) + L"e"};
    for (const auto& base : bases)
        for (const auto& sense : Senses(base)) {
            if (sense.pos != L"adj" || sense.translation.find(L' ') != std::wstring_view::npos) continue;
            return RussianAdverbOf(sense.translation);
        }
    return {};
}

// The Russian adverb of an adjective: its short neuter form (медленный: медленно), or -о for
// -ый, -ой, -ий; empty for a phrase or another ending.
std::wstring Engine::RussianAdverbOf(std::wstring_view adjective) const {
    if (adjective.find(L' ') != std::wstring_view::npos) return {};
    if (auto form = russian_.Generate(adjective, L"adj", L"short.nt.sg")) return *form;
    if (adjective.size() > 3 && (adjective.ends_with(L"ый") || adjective.ends_with(L"ой") || adjective.ends_with(L"ий")))
        return std::wstring(adjective.substr(0, adjective.size() - 2)) + L"о";
    return {};
}

// Whether a word read as a short adjective is also a verb's short passive participle that an
// English target says as one of the adjective's own translations (закрытый: closed, as
// закрыть's participle), so the two readings mean one thing. Where the target has an adjective of
// its own (открытый: open, not opened) the adjective is kept.
bool Engine::SaidAsParticiple(const Readings& readings, const std::vector<Sense>& adjectiveSenses) const {
    if (target_ != Language::English) return false;
    for (const auto& r : readings) {
        if (r.pos != L"v" || !HasTag(r.features, L"pp") || !HasTag(r.features, L"short")) continue;
        auto verbSenses = Senses(r.lemma);
        auto sense = std::find_if(verbSenses.begin(), verbSenses.end(), [](const Sense& x) { return x.pos == L"v"; });
        if (sense == verbSenses.end()) continue;
        Unit participle;
        participle.pos = L"v";
        participle.lemma = std::wstring(sense->translation);
        participle.features = r.features;
        std::wstring said = InflectEnglish(participle);
        for (const auto& a : adjectiveSenses)
            if (a.pos == L"adj" && a.translation == said) return true;
    }
    return false;
}

}  // namespace lingua

namespace lingua {

// The unit becomes the name `spelt` (in the target's letters): a noun of the given features,
// marked as a name.
void Engine::TakeName(std::wstring spelt, std::wstring features, Unit& unit) const {
    unit.cls = L"open";
    unit.pos = L"n";
    unit.lemma = std::move(spelt);
    unit.features = std::move(features) + L".name";
}

// Whether the word is a person's or a place's name, and if so the unit becomes it. A Russian text
// capitalises few other words inside a sentence: a capitalised word is a name when the analyser
// says so or the English names spell it (Том: Tom), and a name is spelt as they do, else letter
// by letter. An English or French text capitalises other words
// too (I, Monday, German): a word is read as a name when the source's list of names has it and the
// text the data was built from writes it so (Tom, Smith; not Brown, written in lower case more
// often, unless after a title: Mr Brown); at a sentence's start only a name hardly ever written in
// lower case, or one the dictionary lacks. German capitalises every noun: a listed name is one
// only when the dictionary lacks the word.
bool Engine::ReadName(const Sentence& s, size_t w, const std::vector<Unit>& units, Unit& unit) const {
    if (!Capitalised(unit.source)) return false;
    const std::wstring& key = s.folded[w];
    const auto& readings = s.readings[w];
    bool afterTitle = !units.empty() && Rule(L"nametitle", FoldKey(units.back().source));
    auto known = [&] {
        return !Senses(key).empty() || std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) { return !Senses(a.lemma).empty(); });
    };
    if (source_ == Language::Russian) {
        if (!IsCyrillic(unit.source[0])) return false;
        const Analysis *name = nullptr, *noun = nullptr;
        for (const auto& a : readings) {
            if (!name && HasTag(a.features, L"np")) name = &a;
            if (!noun && a.pos == L"n") noun = &a;
        }
        const Analysis* reading = name ? name : noun;
        std::wstring lemma = reading ? reading->lemma : key;
        std::wstring features = reading ? reading->features : L"sg";
        // As the English names spell it: by its nominative, else as written (Мэри).
        auto spelt = Rule(L"latinname", FoldKey(lemma));
        if (!spelt && lemma != key && (spelt = Rule(L"latinname", key))) lemma = key;
        // A name the analyser does not know, in a case (Джона, Анну, Германии): by its nominative.
        if (!spelt && !name)
            for (const auto& nominative : NominativesOf(key))
                if ((spelt = Rule(L"latinname", nominative))) {
                    lemma = nominative;
                    break;
                }
        // A person's name the dictionary gives (Иван: Johann) as it gives it; a country as its
        // own catalogue does (the dictionaries confuse Германия with германий, germanium).
        bool country = spelt && HasTag(Split(*spelt, kField)[1], L"place");
        if (name && !country && !Senses(name->lemma).empty()) return false;
        // Another word of the dictionary (Бог: God), or none (reported, and spelt letter by letter).
        if (!name && !spelt) return false;
        // A sentence's first word: a name the analyser knows, one the English names spell that is
        // no other word (Мэри), or a given name English hardly ever writes in lower case (Том:
        // Tom, not the volume); a word that may be a determiner is one before a noun group (Наш
        // офис: our, not Nash; Том книги: the volume).
        auto givenName = [&] {
            auto tags = Split(*spelt, kField)[1];
            if (!HasTag(tags, L"always") || !(HasTag(tags, L"m") || HasTag(tags, L"f"))) return false;
            bool determiner = std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) {
                return a.pos != L"n" && a.pos != L"v" && Rule(L"closed", a.lemma).has_value();
            });
            if (!determiner || w + 1 >= s.words.size()) return true;
            bool punctuationBetween = std::any_of(s.tokens.begin() + std::ptrdiff_t(s.words[w] + 1), s.tokens.begin() + std::ptrdiff_t(s.words[w + 1]),
                                                  [](const Token& t) { return t.kind == Token::Punct; });
            return punctuationBetween || Rule(L"closed", s.folded[w + 1]) ||
                   std::none_of(s.readings[w + 1].begin(), s.readings[w + 1].end(), [](const Analysis& a) { return a.pos == L"n" || a.pos == L"adj"; });
        };
        if (w == 0 && !name && !afterTitle && known() && !(spelt && givenName())) return false;
        if (spelt) {
            auto f = Split(*spelt, kField);
            TakeName(std::wstring(f[0]), features + L"." + std::wstring(f[1]), unit);
            return true;
        }
        lemma[0] = ToUpper(lemma[0]);
        TakeName(Transcribe(lemma, Spelling::Russian, SpellingOf(target_)), features, unit);
        return true;
    }
    auto listed = Rule(L"name", key);
    if (!listed) return false;
    // A country is listed with its Russian name (Germany: Германия); a person is spelt.
    auto f = Split(*listed, kField);
    std::wstring_view tags = f[0];
    bool name = source_ == Language::German ? !known() : afterTitle || (w > 0 && !HasTag(tags, L"title")) || HasTag(tags, L"always") || !known();
    if (!name) return false;
    TakeName(f.size() > 1 ? std::wstring(f[1]) : Transcribe(unit.source, SpellingOf(source_), Spelling::Russian), L"sg." + std::wstring(tags), unit);
    return true;
}

}  // namespace lingua
