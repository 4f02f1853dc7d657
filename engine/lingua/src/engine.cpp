#include "engine.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "text.h"

namespace lingua {
namespace {

Language LanguageOf(wchar_t letter) {
    switch (letter) {
        case L'E': return Language::English;
        case L'G': return Language::German;
        case L'F': return Language::French;
        default: return Language::Russian;
    }
}

// Parts of speech of the Russian generator, named as the dictionaries name them.
std::wstring DictionaryPos(std::wstring_view tag) {
    if (tag == L"vblex" || tag == L"vbmod" || tag == L"vbser") return L"v";
    if (tag == L"np") return L"n";
    if (tag == L"prn") return L"pron";
    if (tag == L"pr") return L"prep";
    if (tag.starts_with(L"cnj")) return L"conj";
    return std::wstring(tag);
}

bool PosMatches(std::wstring_view sensePos, std::wstring_view pos) {
    return sensePos == pos || (sensePos.starts_with(pos) && sensePos.size() > pos.size() && sensePos[pos.size()] == L'.');
}

std::wstring Capitalised(std::wstring text, bool all) {
    if (all) {
        for (auto& c : text) c = ToUpper(c);
    } else if (!text.empty()) {
        text[0] = ToUpper(text[0]);
    }
    return text;
}

std::wstring Number(std::wstring_view features) { return HasTag(features, L"pl") ? L"pl" : L"sg"; }
std::wstring Gender(std::wstring_view features) {
    return HasTag(features, L"f") ? L"f" : HasTag(features, L"nt") ? L"nt" : L"m";
}

}  // namespace

// One translated piece of a sentence: a word, a phrase or a closed-class word.
struct Engine::Unit {
    size_t first = 0, last = 0;  // tokens covered
    std::wstring source;
    std::wstring cls;       // closed class, "open", "phrase" or "unknown"
    std::wstring lemma;     // target lemma or fixed text
    std::wstring sourceLemma;  // lemma of the source reading (a verb's, for its separable particle)
    std::wstring pos;       // part of speech of the source reading
    std::wstring features;  // source features (pl, past, ing...) and the closed class's
    std::wstring grammaticalCase;
    std::wstring countNumber;  // a noun counted by a numeral: the number the numeral asks for
    bool infinitive = false;
    bool imperative = false;
    bool negated = false;      // a verb after a negative word ("nobody came": никто не пришёл)
    bool existential = false;  // "there is": the verb "be" that says something exists
    bool perfect = false;      // an auxiliary whose participle closes the clause ("hat ... verkauft")
    bool clauseEnd = false;    // the last unit before punctuation or the sentence's end
    std::wstring out;
};

// What the words of a clause agree with.
struct Engine::Clause {
    std::wstring subject = L"p3.sg";  // person, number, gender of the subject
    bool past = false, future = false;
};

bool Engine::Open(const std::wstring& folder, const std::wstring& prefix, std::wstring* error) {
    if (prefix.size() != 2) {
        if (error) *error = L"unknown direction " + prefix;
        return false;
    }
    folder_ = folder;
    source_ = LanguageOf(prefix[0]);
    target_ = LanguageOf(prefix[1]);
    if (!general_.Load(folder + L"\\general.dic", error)) return false;
    if (!russian_.Load(folder + L"\\russian.morph", error)) return false;
    if (source_ != Language::Russian && !sourceMorph_.Load(folder + L"\\source.morph", error)) return false;
    if (GetFileAttributesW((folder + L"\\source.tagger").c_str()) != INVALID_FILE_ATTRIBUTES &&
        !tagger_.Load(folder + L"\\source.tagger", error))
        return false;
    // The subject dictionaries on offer are listed beside the data, one "name<TAB>title" a line.
    HANDLE file = CreateFileW((folder + L"\\subjects.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char buffer[8192];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(file);
        std::wstring manifest = FromUtf8(std::string_view(buffer, read));
        for (auto line : Split(manifest, L'\n')) {
            auto f = Split(Trim(line), L'\t');
            if (f.size() >= 2) subjects_.push_back({std::wstring(f[0]), std::wstring(f[1])});
        }
    }
    return true;
}

size_t Engine::DataBytes() const {
    size_t bytes = general_.Bytes();
    for (const auto& d : enabled_) bytes += d->Bytes();
    return bytes;
}

bool Engine::UseSubjects(const std::vector<std::wstring>& templateNames, std::wstring* error) {
    std::vector<std::unique_ptr<Dictionary>> loaded;
    for (const auto& name : templateNames) {
        auto dictionary = std::make_unique<Dictionary>();
        if (!dictionary->Load(folder_ + L"\\" + name, error)) return false;
        loaded.push_back(std::move(dictionary));
    }
    enabled_ = std::move(loaded);
    return true;
}

std::vector<Analysis> Engine::Analyse(std::wstring_view word) const {
    // The readings of a word depend on its folded form alone, and a text repeats its words: the
    // frequent ones are analysed once. The store is emptied when it is full.
    constexpr size_t kStored = 8192, kLongestStored = 32;
    std::wstring key = FoldKey(word);
    bool store = key.size() <= kLongestStored;
    if (store) {
        std::lock_guard<std::mutex> lock(analysesLock_);
        if (auto it = analyses_.find(key); it != analyses_.end()) return it->second;
    }
    std::vector<Analysis> readings;
    if (source_ != Language::Russian) {
        readings = sourceMorph_.Analyse(key);
    } else {
        readings = russian_.Analyse(key);
        for (auto& r : readings) {
            r.pos = DictionaryPos(r.pos);
            r.lemma = FoldKey(r.lemma);
        }
    }
    if (store) {
        std::lock_guard<std::mutex> lock(analysesLock_);
        if (analyses_.size() >= kStored) analyses_.clear();
        analyses_.emplace(std::move(key), readings);
    }
    return readings;
}

std::vector<Sense> Engine::Senses(std::wstring_view key) const {
    std::vector<Sense> senses;
    for (const auto& d : enabled_) {
        auto more = d->Lookup(key);
        senses.insert(senses.end(), more.begin(), more.end());
    }
    auto general = general_.Lookup(key);
    senses.insert(senses.end(), general.begin(), general.end());
    return senses;
}

bool Engine::StartsPhrase(std::wstring_view word) const {
    return general_.StartsPhrase(word) ||
           std::any_of(enabled_.begin(), enabled_.end(), [&](const auto& d) { return d->StartsPhrase(word); });
}

std::optional<std::wstring_view> Engine::Rule(std::wstring_view kind, std::wstring_view key) const {
    // "kind:key", built on the stack: a rule is asked for several times a word.
    wchar_t buffer[64];
    if (kind.size() + 1 + key.size() > std::size(buffer)) return general_.Rule(std::wstring(kind) + L':' + std::wstring(key));
    std::copy(kind.begin(), kind.end(), buffer);
    buffer[kind.size()] = L':';
    std::copy(key.begin(), key.end(), buffer + kind.size() + 1);
    return general_.Rule(std::wstring_view(buffer, kind.size() + 1 + key.size()));
}

void Engine::Translate(std::wstring_view text, Sink& sink) const {
    auto tokens = Tokenise(text, source_);
    std::set<std::wstring> reported;
    size_t start = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].sentenceEnd || i + 1 == tokens.size()) {
            TranslateSentence(tokens, start, i + 1, sink, reported);
            start = i + 1;
        }
}

void Engine::TranslateSentence(const std::vector<Token>& tokens, size_t from, size_t to, Sink& sink,
                               std::set<std::wstring>& reported) const {
    std::vector<size_t> words;
    for (size_t i = from; i < to; ++i)
        if (tokens[i].kind == Token::Word) words.push_back(i);
    std::vector<std::vector<Analysis>> readings(words.size());
    for (size_t w = 0; w < words.size(); ++w) readings[w] = Analyse(tokens[words[w]].text);
    // The part of speech of each word, from the direction's model of its source language.
    std::vector<std::wstring> posTags(words.size());
    if (tagger_.Loaded()) {
        std::vector<std::wstring> surfaces(words.size());
        std::vector<std::vector<std::wstring>> options(words.size());
        for (size_t w = 0; w < words.size(); ++w) {
            surfaces[w] = tokens[words[w]].text;
            for (const auto& a : readings[w])
                if (std::find(options[w].begin(), options[w].end(), a.pos) == options[w].end()) options[w].push_back(a.pos);
        }
        posTags = tagger_.Tag(surfaces, options);
    }

    // Pass 1: cut the sentence into units (phrases first), choose readings and senses.
    std::vector<Unit> units;
    for (size_t w = 0; w < words.size();) {
        Unit unit;
        unit.first = unit.last = words[w];
        unit.source = tokens[words[w]].text;
        size_t taken = 1;
        std::wstring firstSurface = FoldKey(unit.source);
        bool phrase = StartsPhrase(firstSurface) || (!readings[w].empty() && StartsPhrase(readings[w][0].lemma));
        for (size_t len = std::min<size_t>(4, words.size() - w); phrase && len >= 2 && unit.cls.empty(); --len) {
            // The words as written too: elided ("s'il vous plaît") or joined by hyphens
            // ("rendez-vous", cut where a pronoun may follow a verb).
            std::wstring surface, lemmas, written;
            for (size_t k = w; k < w + len; ++k) {
                surface += (k > w ? L" " : L"") + FoldKey(tokens[words[k]].text);
                lemmas += (k > w ? L" " : L"") + (readings[k].empty() ? FoldKey(tokens[words[k]].text) : readings[k][0].lemma);
                if (k > w) written += words[k] == words[k - 1] + 1 ? L"" : tokens[words[k - 1] + 1].hyphen ? L"-" : L" ";
                written += FoldKey(tokens[words[k]].text);
            }
            if (written == surface) written.clear();
            // A compound noun is written open or hyphenated ("post office", "post-office"): nouns in
            // a row may be looked up hyphenated.
            bool nouns = tagger_.Loaded();
            for (size_t k = w; k < w + len && nouns; ++k) nouns = posTags[k] == L"n";
            std::wstring hyphenated = nouns ? surface : L"", hyphenatedLemmas = nouns ? lemmas : L"";
            std::replace(hyphenated.begin(), hyphenated.end(), L' ', L'-');
            std::replace(hyphenatedLemmas.begin(), hyphenatedLemmas.end(), L' ', L'-');
            for (const auto& key : {written, surface, lemmas, hyphenated, hyphenatedLemmas}) {
                auto senses = key.empty() ? std::vector<Sense>{} : Senses(key);
                if (senses.empty()) continue;
                unit.cls = L"phrase";
                unit.lemma = std::wstring(senses[0].translation);
                // A compound noun is a noun: it takes its case and its last word's number.
                if (key.find(L'-') != std::wstring::npos && PosMatches(senses[0].pos, L"n")) {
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
                // A phrase led by a verb ("went to bed") keeps the verb's tense on its first word.
                for (const auto& a : readings[w])
                    if (a.pos == L"v") unit.features = a.features, unit.pos = L"v";
                unit.last = words[w + len - 1];
                taken = len;
                break;
            }
        }
        std::wstring key = FoldKey(unit.source);
        // A word the language capitalises inside a sentence to mean another ("Sie": the polite
        // you) has a rule of its own.
        std::optional<std::wstring_view> closed;
        if (unit.cls.empty() && w > 0 && IsUpper(unit.source[0])) closed = Rule(L"capital", key);
        if (unit.cls.empty() && !closed) closed = Rule(L"closed", key);
        if (unit.cls.empty())
            if (auto rule = closed) {
                // A word of two closed classes ("sein": be, or his) is the determiner before a
                // word that can be a noun or an adjective, the other class elsewhere.
                auto records = Split(*rule, kRecord);
                bool beforeNoun = w + 1 < words.size() && !Rule(L"closed", FoldKey(tokens[words[w + 1]].text)) &&
                                  std::any_of(readings[w + 1].begin(), readings[w + 1].end(),
                                              [](const Analysis& a) { return a.pos == L"n" || a.pos == L"adj"; });
                auto determiner = [](std::wstring_view record) {
                    auto cls = record.substr(0, record.find(kField));
                    return cls == L"adjlike" || cls == L"fixed" || cls == L"drop";
                };
                std::wstring_view chosen = records[0];
                for (auto record : records)
                    if (determiner(record) == beforeNoun) {
                        chosen = record;
                        break;
                    }
                auto f = Split(chosen, kField);
                unit.cls = std::wstring(f[0]);
                unit.lemma = f.size() > 1 && f[1] != L"-" ? std::wstring(f[1]) : L"";
                unit.features = f.size() > 2 ? std::wstring(f[2]) : L"";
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
                if (f[0] != L"fixed" && f[0] != L"adjlike") continue;
                unit.cls = std::wstring(f[0]);
                unit.lemma = f.size() > 1 && f[1] != L"-" ? std::wstring(f[1]) : L"";
                unit.features = f.size() > 2 ? std::wstring(f[2]) : L"";
                unit.pos = unit.cls;
                break;
            }
        // Any form of an auxiliary or modal verb ("avions", "pouvait") is that verb's closed class,
        // in the form's own tense.
        if (unit.cls.empty())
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
        if (unit.cls.empty()) {
            // The reading the context asks for: a noun after a determiner or preposition, a verb
            // after a subject pronoun, "to", a modal or an auxiliary.
            const Unit* prev = units.empty() ? nullptr : &units.back();
            std::wstring wanted;
            if (tagger_.Loaded()) {
                wanted = posTags[w];
                // A sentence that opens with a verb's plain form and then, within two words, an
                // article or a preposition gives an order ("Walk past the church"): a bare
                // singular noun does not open a sentence so.
                if (w == 0 && std::any_of(readings[w].begin(), readings[w].end(),
                                          [](const Analysis& a) { return a.pos == L"v" && a.features.empty(); })) {
                    for (size_t k = 1; k <= 2 && k < words.size(); ++k) {
                        auto rule = Rule(L"closed", FoldKey(tokens[words[k]].text));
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
                if (c == L"drop" || c == L"prep" || c == L"adjlike") wanted = L"n";
                else if (c == L"pron" || c == L"to" || c == L"modal" || c == L"will" || c == L"aux" || c == L"neg") wanted = L"v";
                else if (c == L"be") {
                    bool progressive = std::any_of(readings[w].begin(), readings[w].end(),
                                                   [](const Analysis& a) { return a.pos == L"v" && HasTag(a.features, L"ing"); });
                    wanted = progressive ? L"v" : L"adj";
                }
            }
            // "the old town": a word that can be an adjective before a possible noun is one.
            if (!tagger_.Loaded() && wanted == L"n" && w + 1 < words.size() && !Rule(L"closed", FoldKey(tokens[words[w + 1]].text)) &&
                std::any_of(readings[w].begin(), readings[w].end(), [](const Analysis& a) { return a.pos == L"adj"; }) &&
                std::any_of(readings[w + 1].begin(), readings[w + 1].end(), [](const Analysis& a) { return a.pos == L"n"; }))
                wanted = L"adj";
            // An imperative opens its sentence with no subject after it ("Fermez la porte", not
            // "Aimez-vous le café ?").
            bool orderPossible = w == 0;
            if (orderPossible && w + 1 < words.size())
                if (auto next = Rule(L"closed", FoldKey(tokens[words[w + 1]].text))) {
                    auto f = Split(Split(*next, kRecord)[0], kField);
                    orderPossible = !(f[0] == L"pron" && !(f.size() > 2 && HasTag(f[2], L"obj")));
                }
            const Analysis* best = nullptr;
            std::vector<Sense> bestSenses;
            int bestScore = 1 << 30;
            for (size_t r = 0; r < readings[w].size(); ++r) {
                const auto& a = readings[w][r];
                auto senses = Senses(a.lemma);
                bool has = std::any_of(senses.begin(), senses.end(), [&](const Sense& s) { return PosMatches(s.pos, a.pos); });
                int score = int(r) + (has ? 0 : 20) + (senses.empty() ? 50 : 0);
                if (!wanted.empty() && a.pos == wanted) score -= 10;
                if (!senses.empty() && PosMatches(senses[0].pos, a.pos)) score -= 3;
                if (wanted == L"v" && HasTag(a.features, L"ing")) score -= 2;
                if (HasTag(a.features, L"imp") && !orderPossible) score += 5;
                if (score < bestScore) {
                    bestScore = score;
                    best = &a;
                    bestSenses = std::move(senses);
                }
            }
            if (best && !bestSenses.empty()) {
                unit.cls = L"open";
                unit.pos = best->pos;
                unit.sourceLemma = best->lemma;
                unit.features = best->features;
                auto sense = std::find_if(bestSenses.begin(), bestSenses.end(), [&](const Sense& s) { return PosMatches(s.pos, best->pos); });
                if (sense == bestSenses.end()) sense = bestSenses.begin();
                unit.lemma = std::wstring(sense->translation);
                if (unit.pos.starts_with(L"n") && source_ != Language::Russian) unit.pos = L"n";
            } else if (auto senses = Senses(key); !senses.empty()) {
                unit.cls = L"open";
                unit.pos = std::wstring(senses[0].pos);
                unit.lemma = std::wstring(senses[0].translation);
            } else if (auto adverb = AdverbFromAdjective(key); !adverb.empty()) {
                unit.cls = L"open";
                unit.pos = L"adv";
                unit.lemma = adverb;
            } else {
                unit.cls = L"unknown";
                unit.lemma = unit.source;
                // A lone letter (an initial, a list mark) is copied, not a word to report.
                if (unit.source.size() > 1 && reported.insert(unit.source).second) sink.UnknownWord(unit.source);
            }
        }
        units.push_back(std::move(unit));
        w += taken;
    }

    // Where clauses end: punctuation between a unit and the next, or the sentence's end.
    for (size_t u = 0; u < units.size(); ++u) {
        size_t next = u + 1 < units.size() ? units[u + 1].first : to;
        units[u].clauseEnd = u + 1 == units.size() ||
                             std::any_of(tokens.begin() + std::ptrdiff_t(units[u].last + 1), tokens.begin() + std::ptrdiff_t(next),
                                         [](const Token& t) { return t.kind == Token::Punct; });
    }
    if (source_ == Language::German) CloseVerbBrackets(units);

    // Pass 2: grammatical case of each noun, from prepositions and verbs before it; which verbs
    // are infinitives, imperatives or negated; what numerals count.
    auto isVerb = [](const Unit& x) { return x.pos == L"v"; };
    // The verb a modal governs, past its subject in a question ("can you help").
    auto governedVerb = [&](size_t u) -> Unit* {
        for (size_t k = u + 1; k < units.size() && k <= u + 4; ++k) {
            if (isVerb(units[k])) return &units[k];
            const auto& c = units[k].cls;
            if (!(c == L"pron" || c == L"neg" || c == L"drop" || c == L"adjlike" || c == L"fixed" || units[k].pos == L"n" ||
                  units[k].pos == L"adj" || units[k].pos == L"adv"))
                return nullptr;
        }
        return nullptr;
    };
    std::wstring pending;
    bool verbSeen = false, negativeWord = false;
    for (size_t u = 0; u < units.size(); ++u) {
        auto& unit = units[u];
        if (unit.cls == L"prep") pending = unit.features;
        else if (unit.cls == L"to" && u + 1 < units.size() && isVerb(units[u + 1])) {
            units[u + 1].infinitive = true;
            unit.lemma.clear();  // the infinitive's "to" has no word of its own
        } else if (unit.cls == L"to") pending = unit.features;
        else if (unit.cls == L"modal" || unit.cls == L"must") {
            if (Unit* verb = governedVerb(u)) verb->infinitive = true;
            if (HasTag(unit.features, L"neg")) unit.negated = true;  // "cannot"
        } else if (isVerb(unit) || unit.cls == L"have") {
            verbSeen = true, pending.clear();
            if (negativeWord && !(u > 0 && units[u - 1].cls == L"neg")) unit.negated = true;
        } else if (unit.pos == L"n" || (unit.cls == L"pron" && HasTag(unit.features, L"obj"))) {
            unit.grammaticalCase = !pending.empty() ? pending : verbSeen ? L"acc" : L"nom";
            pending.clear();
        }
        // "going to" + verb: an intention, собираться + infinitive.
        if (isVerb(unit) && FoldKey(unit.source) == L"going" && u + 2 < units.size() && units[u + 1].cls == L"to" &&
            isVerb(units[u + 2]) && target_ == Language::Russian)
            unit.lemma = L"собираться", unit.features.clear(), unit.cls = L"open";
        if (HasTag(unit.features, L"negword")) negativeWord = true;
        if (unit.cls == L"fixed" && (unit.lemma == L"и" || unit.lemma == L"но" || unit.lemma == L"или")) negativeWord = false;
        // "there is a cafe", "is there a cafe": the verb says that something exists.
        if (unit.cls == L"there") {
            Unit* be = u + 1 < units.size() && units[u + 1].cls == L"be" ? &units[u + 1]
                       : u > 0 && units[u - 1].cls == L"be"       ? &units[u - 1]
                                                                   : nullptr;
            if (be) be->existential = true, unit.lemma.clear();
        }
        // A numeral counts the noun after it (past its adjectives): "three books" три книги.
        if (unit.cls == L"num" && (HasTag(unit.features, L"few") || HasTag(unit.features, L"many"))) {
            size_t k = u + 1;
            while (k < units.size() && (units[k].pos == L"adj" || units[k].cls == L"adjlike")) ++k;
            if (k < units.size() && units[k].pos == L"n") units[k].countNumber = HasTag(unit.features, L"few") ? L"sg" : L"pl";
        }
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
            if (isVerb(unit) && !unit.infinitive && unit.features.empty()) unit.imperative = true;
        }

    // Pass 3: agreement and generation.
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
    for (size_t u = 0; u < units.size(); ++u) {
        auto& unit = units[u];
        const auto& c = unit.cls;
        if (unit.existential) {
            // есть / был, была, было, были / будет, agreeing with what exists.
            std::wstring thing = L"p3.sg.nt";
            for (size_t k = u + 1; k < units.size(); ++k)
                if (units[k].pos == L"n") {
                    thing = NounSubject(units[k]);
                    break;
                }
            if (HasTag(unit.features, L"past"))
                unit.out = russian_.Generate(L"быть", L"vbser", L"past." + (HasTag(thing, L"pl") ? std::wstring(L"pl") : L"sg." + Gender(thing))).value_or(L"");
            else
                unit.out = clause.future ? L"будет" : L"есть";
        } else if (c == L"cond") {
            clause.past = true;  // "would go": пошёл бы
            unit.out = unit.lemma;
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
            // два, две: the numeral two takes the gender of its noun.
            for (size_t k = u + 1; k < units.size() && k <= u + 3; ++k)
                if (units[k].pos == L"n") {
                    if (unit.lemma == L"два" && HasTag(NounSubject(units[k]), L"f")) unit.out = L"две";
                    break;
                }
        } else if (c == L"pron") {
            unit.out = unit.lemma;
            if (!HasTag(unit.features, L"obj")) clause.subject = unit.features;
        } else if (c == L"be" && unit.perfect) {
            clause.past = true;  // "ist ... gekommen": the participle says it
        } else if (c == L"be") {
            bool progressive = u + 1 < units.size() && units[u + 1].pos == L"v";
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
        } else if (c == L"phrase" && unit.pos == L"v" && target_ == Language::Russian) {
            size_t space = unit.lemma.find(L' ');
            Unit head = unit;
            head.lemma = unit.lemma.substr(0, space);
            unit.out = Inflect(head, clause) + (space == std::wstring::npos ? L"" : unit.lemma.substr(space));
        } else if (c == L"open" || c == L"adjlike" || c == L"modal") {
            if (unit.pos == L"n" && unit.grammaticalCase == L"nom" && !HasTag(clause.subject, L"p1") && !HasTag(clause.subject, L"p2"))
                clause.subject = NounSubject(unit);
            unit.out = target_ == Language::Russian  ? Inflect(unit, clause)
                       : target_ == Language::English ? InflectEnglish(unit)
                                                      : InflectFromRules(unit, clause);
            if (unit.negated && !unit.out.empty()) unit.out = L"не " + unit.out;
        } else {
            unit.out = unit.lemma;
        }
    }
    if (target_ != Language::Russian) AddArticles(units);
    // Adjectives before a noun take its gender, number, case and animacy.
    if (target_ == Language::Russian)
        for (size_t u = 0; u < units.size(); ++u) {
            auto& unit = units[u];
            if (!(unit.pos == L"adj" || unit.cls == L"adjlike") || unit.lemma.find(L' ') != std::wstring::npos) continue;
            size_t k = u + 1;
            while (k < units.size() && (units[k].pos == L"adj" || units[k].pos == L"adv" || units[k].cls == L"adjlike")) ++k;
            if (k >= units.size() || units[k].pos != L"n" || units[k].lemma.find(L' ') != std::wstring::npos) continue;
            std::wstring tags = russian_.LemmaTags(units[k].lemma, L"n");
            std::wstring number = Number(units[k].features);
            std::wstring wanted = number + L"." + (units[k].grammaticalCase.empty() ? L"nom" : units[k].grammaticalCase);
            if (number == L"sg") wanted += HasTag(tags, L"f") ? L".f" : HasTag(tags, L"nt") ? L".nt" : L".m";
            wanted += HasTag(tags, L"aa") ? L".aa" : L".nn";
            if (auto form = russian_.Generate(unit.lemma, L"", wanted)) unit.out = *form;
        }

    // Output: each unit where its first word stood; the spacing after a unit that vanished goes too,
    // or the spacing before it when punctuation follows it ("kommt ... an.").
    std::vector<bool> dropSpace(to - from, false);
    for (const auto& unit : units)
        if (unit.out.empty() && unit.first > from && tokens[unit.first - 1].kind == Token::Space &&
            (unit.last + 1 >= to || tokens[unit.last + 1].kind == Token::Punct))
            dropSpace[unit.first - 1 - from] = true;
    size_t u = 0;
    bool skipSpace = false, first = true, carryCapital = false;
    bool glued = false;  // the last thing written is a unit's word, with nothing after it yet
    for (size_t i = from; i < to; ++i) {
        const Token& t = tokens[i];
        if (u < units.size() && i == units[u].first) {
            auto& unit = units[u];
            i = unit.last;
            ++u;
            if (unit.out.empty()) {
                // "The weather": the capital of a dropped first word goes to the next one.
                carryCapital = carryCapital || (first && IsUpper(unit.source[0]));
                skipSpace = true;
                continue;
            }
            // Words the source wrote together ("J'ai", "l'école") are apart in a language without
            // elision.
            if (glued && IsLetter(unit.out[0])) sink.Text(L" ");
            bool all = unit.source.size() > 1 && std::all_of(unit.source.begin(), unit.source.end(), [](wchar_t ch) { return !IsLetter(ch) || IsUpper(ch); });
            bool capital = (carryCapital || (IsUpper(unit.source[0]) && (first || source_ != Language::German))) &&
                           unit.cls != L"unknown";
            carryCapital = false;
            sink.Text(capital || all ? Capitalised(unit.out, all) : unit.out);
            first = false;
            skipSpace = false;
            glued = IsLetter(unit.out.back());
            continue;
        }
        if (t.kind == Token::Space && (skipSpace || dropSpace[i - from])) {
            skipSpace = false;
            continue;
        }
        skipSpace = false;
        glued = false;
        sink.Text(t.text);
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
                                 units[finite].cls == L"modal" || units[finite].cls == L"must" || units[finite].cls == L"will"))
            ++finite;
        if (finite < end) {
            Unit& verb = units[finite];
            if (verb.pos == L"v" && Rule(L"separable", FoldKey(last.source))) {
                auto senses = Senses(FoldKey(last.source) + verb.sourceLemma);
                auto sense = std::find_if(senses.begin(), senses.end(), [](const Sense& x) { return x.pos == L"v"; });
                if (sense != senses.end()) {
                    verb.lemma = std::wstring(sense->translation);
                    last.lemma.clear(), last.cls = L"drop", last.pos.clear();
                }
            } else if (last.pos == L"v" && (verb.cls == L"have" || verb.cls == L"be")) {
                verb.perfect = true;
                last.features = L"past";
            } else if (last.pos == L"v" && (verb.cls == L"modal" || verb.cls == L"must" || verb.cls == L"will")) {
                last.infinitive = true;
            }
        }
        start = end + 1;
    }
}

// A target language with articles gives a noun group one unless a word determines it already
// (a possessive, a demonstrative, a numeral: the rules' "determiner" words), another noun governs
// it ("cup tea") or it is a name (capitalised inside a Russian sentence). The article is the rules'
// "article:noun" (and "noun.pl", "noun.f", "noun.elided" where the form differs); a language
// without one there is left as it is.
void Engine::AddArticles(std::vector<Unit>& units) const {
    if (!Rule(L"article", L"noun")) return;
    // The article's form: of a plural, of a word it elides before ("l'école"), of a feminine noun
    // (the generator's "feminine" forms), else the plain one.
    auto articleFor = [&](const Unit& noun, const std::wstring& first) {
        std::wstring_view kind = L"noun";
        auto elision = Rule(L"elision", L"before");
        if (HasTag(noun.features, L"pl") || !noun.countNumber.empty()) kind = L"noun.pl";
        else if (elision && !first.empty() && elision->find(ToLower(first[0])) != std::wstring_view::npos) kind = L"noun.elided";
        else if (Rule(L"feminine", FoldKey(noun.lemma))) kind = L"noun.f";
        auto article = Rule(L"article", kind);
        return std::wstring(article ? *article : *Rule(L"article", L"noun"));
    };
    for (size_t u = 0; u < units.size(); ++u) {
        if (units[u].pos != L"n" || units[u].out.empty() || units[u].cls == L"unknown") continue;
        if (u > 0 && IsUpper(units[u].source[0])) continue;
        size_t k = u;  // the group's first word, past its adjectives
        while (k > 0 && (units[k - 1].pos == L"adj" || units[k - 1].pos == L"adv")) --k;
        if (units[k].out.empty()) continue;
        if (k > 0) {
            const Unit& before = units[k - 1];
            if (before.cls == L"num" || before.pos == L"n" || Rule(L"determiner", FoldKey(before.out))) continue;
        }
        std::wstring article = articleFor(units[u], units[k].out);
        bool elided = !article.empty() && (article.back() == L'\'' || article.back() == 0x2019);
        units[k].out = article + (elided ? L"" : L" ") + units[k].out;
    }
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
            std::wstring adjective(sense.translation);
            if (auto form = russian_.Generate(adjective, L"adj", L"short.nt.sg")) return *form;
            if (adjective.size() > 3 && (adjective.ends_with(L"ый") || adjective.ends_with(L"ой") || adjective.ends_with(L"ий")))
                return adjective.substr(0, adjective.size() - 2) + L"о";
            return {};
        }
    return {};
}

// Person, number and gender of a noun as a subject: "p3.pl", "p3.sg.f".
std::wstring Engine::NounSubject(const Unit& noun) const {
    std::wstring tags = russian_.LemmaTags(noun.lemma, L"n");
    std::wstring number = noun.countNumber.empty() ? Number(noun.features) : L"pl";
    return L"p3." + number + (HasTag(tags, L"f") ? L".f" : HasTag(tags, L"nt") ? L".nt" : L".m");
}

std::wstring Engine::Inflect(const Unit& unit, const Clause& clause) const {
    const std::wstring& lemma = unit.lemma;
    if (lemma.find(L' ') != std::wstring::npos) return unit.pos == L"n" ? InflectAdjectiveNoun(unit) : lemma;
    std::wstring subject = clause.subject;
    std::wstring person = HasTag(subject, L"p1") ? L"p1" : HasTag(subject, L"p2") ? L"p2" : L"p3";
    if (unit.pos == L"n") {
        std::wstring grammaticalCase = unit.grammaticalCase.empty() ? L"nom" : unit.grammaticalCase;
        // After "three" or "five" a noun in the nominative or accusative is in the genitive.
        if (!unit.countNumber.empty() && (grammaticalCase == L"nom" || grammaticalCase == L"acc"))
            return russian_.Generate(lemma, L"n", unit.countNumber + L".gen").value_or(lemma);
        std::wstring wanted = Number(unit.features) + L"." + grammaticalCase;
        return russian_.Generate(lemma, L"n", wanted).value_or(lemma);
    }
    if (unit.pos == L"v" || unit.cls == L"modal") {
        if (unit.infinitive) return lemma;
        if (unit.imperative || HasTag(unit.features, L"imp")) return russian_.Generate(lemma, L"", L"imp.pl").value_or(lemma);
        // A conditional is the past with бы: "viendrait" пришла бы.
        bool conditional = HasTag(unit.features, L"cond");
        bool past = clause.past || HasTag(unit.features, L"past") || conditional;
        if (past) {
            std::wstring wanted = HasTag(subject, L"pl") ? L"past.pl"
                                  : L"past.sg." + std::wstring(HasTag(subject, L"f") ? L"f" : HasTag(subject, L"nt") ? L"nt" : L"m");
            return russian_.Generate(lemma, L"", wanted).value_or(lemma) + (conditional ? L" бы" : L"");
        }
        std::wstring agreement = person + L"." + Number(subject);
        if (clause.future || HasTag(unit.features, L"fut")) {
            if (auto form = russian_.Generate(lemma, L"", L"fut." + agreement)) return *form;
            if (auto be = russian_.Generate(L"быть", L"", L"fut." + agreement)) return *be + L" " + lemma;
        }
        if (auto form = russian_.Generate(lemma, L"", L"pres." + agreement)) return *form;
        return russian_.Generate(lemma, L"", L"fut." + agreement).value_or(lemma);
    }
    if (unit.pos == L"adj" && !unit.grammaticalCase.empty()) return lemma;
    if (unit.pos == L"adj") {
        // A predicative adjective agrees with the subject.
        std::wstring wanted = HasTag(subject, L"pl") ? L"pl.nom"
                              : L"sg.nom." + std::wstring(HasTag(subject, L"f") ? L"f" : HasTag(subject, L"nt") ? L"nt" : L"m");
        return russian_.Generate(lemma, L"adj", wanted).value_or(lemma);
    }
    return lemma;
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
    if (word.empty() || word.find(L' ') != std::wstring::npos) return word;
    const wchar_t* kind = nullptr;
    bool verb = unit.pos == L"v";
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

// Forms of a target language that its generator or its rules give ("pres.p3.sg:acheter" achète,
// "fut.p1.pl:", "imp:", "pp:", "past.p3.sg:", "plural:"): the person and number the Russian verb
// carries, else its subject's; a past is the "perfect:past" auxiliary's present and the participle
// (a acheté) where the rules name one. A form the rules lack leaves the lemma.
std::wstring Engine::InflectFromRules(const Unit& unit, const Clause& clause) const {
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
    const std::wstring& f = unit.features;
    if (unit.pos == L"n")
        return HasTag(f, L"pl") || !unit.countNumber.empty() ? form(L"plural", word).value_or(word) : word;
    if (unit.pos != L"v" || unit.infinitive) return word;
    if (unit.imperative || HasTag(f, L"imp")) return form(L"imp", word).value_or(word);
    const std::wstring& s = clause.subject;
    std::wstring person = HasTag(f, L"p1") ? L"p1" : HasTag(f, L"p2") ? L"p2" : HasTag(f, L"p3") ? L"p3"
                          : HasTag(s, L"p1") ? L"p1" : HasTag(s, L"p2") ? L"p2" : L"p3";
    std::wstring number = HasTag(f, L"pl") ? L"pl" : HasTag(f, L"sg") ? L"sg" : Number(s);
    std::wstring agreement = person + L"." + number;
    if (HasTag(f, L"past") || clause.past) {
        auto participle = form(L"pp", word);
        if (auto auxiliary = Rule(L"perfect", L"past"); auxiliary && participle)
            if (auto present = form(L"pres." + agreement, *auxiliary)) return *present + L" " + *participle;
        return form(L"past." + agreement, word).value_or(participle.value_or(word));
    }
    if (HasTag(f, L"fut") || clause.future)
        if (auto future = form(L"fut." + agreement, word)) return *future;
    return form(L"pres." + agreement, word).value_or(word);
}

std::unique_ptr<Direction> Direction::Load(const std::wstring& folder, const std::wstring& prefix, std::wstring* error) {
    auto engine = std::make_unique<Engine>();
    if (!engine->Open(folder, prefix, error)) return nullptr;
    return engine;
}

}  // namespace lingua
