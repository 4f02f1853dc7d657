#include "tagmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "../src/datafile.h"
#include "../src/text.h"
#include "sources.h"

namespace lingua::convert {
namespace {

// A model's class is the engine's part of speech, then, after a dot, what tells the word's
// neighbours apart, named as the engine's analyser of that language names the feature (the
// engine's readings are matched against it). The part before the first dot is the part of speech
// the engine asks for; the rest only sharpens the model's contexts. "x": not a word (punctuation).
using ClassOf = std::wstring (*)(std::wstring_view surface, std::wstring_view tags);

std::wstring_view FirstTag(std::wstring_view tags) { return tags.substr(0, tags.find(L'.')); }

// English: a verb's person or tense, a noun's number, whether a pronoun is a subject, which
// auxiliary ("vblex.pri.p3.sg" -> "v.3sg", "prn.subj" -> "pron.subj").
std::wstring EnglishClass(std::wstring_view surface, std::wstring_view tags) {
    std::wstring_view first = FirstTag(tags);
    auto has = [&](std::wstring_view t) { return HasTag(tags, t); };
    if (first == L"np") return L"n.np";
    if (first == L"n") return has(L"pl") ? L"n.pl" : L"n.sg";
    if (first == L"vblex") {
        if (has(L"pri") && has(L"p3") && has(L"sg")) return L"v.3sg";
        if (has(L"past")) return L"v.past";
        if (has(L"pp")) return L"v.pp";
        if (has(L"ger") || has(L"pprs")) return L"v.ing";
        if (has(L"inf") || has(L"imp")) return L"v.inf";
        return L"v.pres";
    }
    if (first == L"vbser") return L"aux.be";
    if (first == L"vbhaver") return L"aux.have";
    if (first == L"vbdo") return L"aux.do";
    if (first == L"vaux" || first == L"vbmod") return L"aux.modal";
    if (first == L"adj") return L"adj";
    if (first == L"adv" || first == L"preadv") return L"adv";
    if (first == L"pr") return FoldKey(surface) == L"to" ? L"prep.to" : L"prep";
    if (first == L"prn" || first == L"rel") return has(L"subj") ? L"pron.subj" : has(L"obj") ? L"pron.obj" : L"pron";
    if (first == L"det" || first == L"predet")
        return has(L"def") ? L"det.def" : has(L"ind") ? L"det.ind" : has(L"pos") ? L"det.pos" : L"det";
    if (first == L"cnjsub") return L"conj.sub";
    if (first.starts_with(L"cnj")) return L"conj";
    if (first == L"num") return L"num";
    return L"x";
}

// Russian: the case of a declined word (a preposition governs it, an adjective agrees in it), a
// verb's tense or mood. The engine's Russian readings keep the analyser's own tags as their
// features, so the classes' features are those tags ("n.gen", "v.past", "conj.cnjsub").
std::wstring RussianClass(std::wstring_view, std::wstring_view tags) {
    std::wstring_view first = FirstTag(tags);
    auto has = [&](std::wstring_view t) { return HasTag(tags, t); };
    auto withCase = [&](const wchar_t* pos) {
        for (const wchar_t* c : {L"nom", L"gen", L"dat", L"acc", L"ins", L"prp", L"loc", L"par", L"voc"})
            if (has(c)) return std::wstring(pos) + L"." + c;
        return std::wstring(pos);
    };
    if (first == L"n" || first == L"np") return withCase(L"n");
    if (first == L"vblex" || first == L"vbmod" || first == L"vbser") {
        if (has(L"adv")) return L"v.adv";  // an adverbial participle ("читая")
        if (has(L"pp") || has(L"pprs")) return L"v.pp";
        for (const wchar_t* t : {L"past", L"pres", L"fut", L"inf", L"imp"})
            if (has(t)) return std::wstring(L"v.") + t;
        return L"v";
    }
    if (first == L"adj") {
        if (has(L"short")) return L"adj.short";  // a predicate ("он рад")
        // A comparative ("меньше", "лучше") mostly qualifies a verb or stands as the predicate,
        // as the adverb of the same form does.
        if (has(L"comp") || has(L"cmp")) return L"adv";
        return withCase(L"adj");
    }
    if (first == L"prn") return withCase(L"pron");
    if (first == L"det") return withCase(L"det");
    if (first == L"pr") return L"prep";
    if (first.starts_with(L"cnj")) return L"conj." + std::wstring(first);
    for (const wchar_t* word : {L"adv", L"num", L"part", L"pred", L"ij", L"abbr", L"preadv"})
        if (first == word) return first == L"preadv" ? L"adv" : std::wstring(first);
    return L"x";
}

// French: a noun's number, a verb's tense or mood (the engine's French readings name them "pres",
// "past", "fut", "cond", "pp", "imp", "ing"; the infinitive has none), which auxiliary, whether a
// pronoun is a clitic (before its verb) and which determiner.
std::wstring FrenchClass(std::wstring_view, std::wstring_view tags) {
    std::wstring_view first = FirstTag(tags);
    auto has = [&](std::wstring_view t) { return HasTag(tags, t); };
    if (first == L"np") return L"n.np";
    if (first == L"n") return has(L"pl") ? L"n.pl" : L"n.sg";
    bool verb = first == L"vblex" || first == L"vbser" || first == L"vbhaver" || first == L"vbmod";
    if (verb && has(L"pp")) return L"v.pp";
    if (verb && has(L"inf")) return L"v.inf";
    if (first == L"vbser") return L"aux.be";
    if (first == L"vbhaver") return L"aux.have";
    if (first == L"vbmod") return L"aux.modal";
    if (first == L"vblex") {
        if (has(L"pri") || has(L"prs")) return L"v.pres";
        if (has(L"pii") || has(L"ifi") || has(L"pis")) return L"v.past";
        if (has(L"fti")) return L"v.fut";
        if (has(L"cni")) return L"v.cond";
        if (has(L"imp")) return L"v.imp";
        if (has(L"ger") || has(L"pprs")) return L"v.ing";
        return L"v";
    }
    if (first == L"adj") return L"adj";
    if (first == L"adv" || first == L"preadv") return L"adv";
    if (first == L"pr") return L"prep";
    if (first == L"prn") return has(L"pro") ? L"pron.pro" : L"pron";
    if (first == L"rel") return L"pron.rel";
    if (first == L"det" || first == L"predet")
        return has(L"def") ? L"det.def" : has(L"ind") ? L"det.ind" : has(L"pos") ? L"det.pos" : L"det";
    if (first == L"cnjsub") return L"conj.sub";
    if (first.starts_with(L"cnj")) return L"conj";
    if (first == L"num") return L"num";
    return L"x";
}

// German, as the engine's own analyser and rule tables read it: a noun's number, a verb's
// participle, past or infinitive with zu (a plain form is a present or an infinitive), whether a
// pronoun is an object; a closed-class word is its class in the rule tables ("drop", "prep",
// "modal", "have"...), which the engine's analyser does not give it, so that only the model's
// counts of the word name it.
std::wstring GermanClass(std::wstring_view, std::wstring_view tags) {
    std::wstring_view first = FirstTag(tags);
    auto has = [&](std::wstring_view t) { return HasTag(tags, t); };
    if (first.empty()) return L"x";
    if (first == L"n") return has(L"pl") ? L"n.pl" : L"n.sg";
    if (first == L"v") return has(L"pp") ? L"v.pp" : has(L"past") ? L"v.past" : has(L"inf") ? L"v.inf" : L"v.pres";
    if (first == L"pron") return has(L"obj") ? L"pron.obj" : L"pron";
    return std::wstring(first);
}

// Readings ("lemma<tag><tag>") the corpus counts as another reading of the same word.
using Narrow = void (*)(std::vector<std::wstring>& readings);

// Russian: the analyser lists an adjective's lemma as a noun too ("белые": the whites), the
// adjective said of someone left unnamed, which declines as the adjective; and a short neuter
// adjective that is also an adverb ("мало", "тепло") mostly qualifies a verb or stands as the
// predicate, as the adverb. Both are counted as the other reading.
void NarrowRussian(std::vector<std::wstring>& readings) {
    auto lemmaOf = [](const std::wstring& r) { return FoldKey(r.substr(0, r.find(L'<'))); };
    auto tagsOf = [](const std::wstring& r) {
        std::wstring tags;
        for (size_t p = r.find(L'<'); p != std::wstring::npos && p < r.size() && r[p] != L'+'; ++p)
            if (r[p] == L'<') tags += tags.empty() ? L"" : L".";
            else if (r[p] != L'>') tags += r[p];
        return tags;
    };
    std::vector<std::wstring> adjectives;
    bool adverb = false;
    for (const auto& r : readings) {
        std::wstring tags = tagsOf(r);
        if (FirstTag(tags) == L"adj") adjectives.push_back(lemmaOf(r));
        adverb |= FirstTag(tags) == L"adv";
    }
    readings.erase(std::remove_if(readings.begin(), readings.end(),
                                  [&](const std::wstring& r) {
                                      std::wstring tags = tagsOf(r);
                                      if (FirstTag(tags) == L"n")
                                          return std::find(adjectives.begin(), adjectives.end(), lemmaOf(r)) != adjectives.end();
                                      return adverb && FirstTag(tags) == L"adj" && HasTag(tags, L"short") && HasTag(tags, L"nt");
                                  }),
                   readings.end());
}

// One word of the corpus and the classes its readings allow (one when a tagger chose); a sentence
// end has no surface.
struct CorpusWord {
    std::wstring surface;
    std::vector<std::wstring> classes;
    // Once one class is chosen: how sure the choice was of each class the word had (empty: sure).
    std::vector<std::pair<std::wstring, double>> shares;
};

// The units of a stream, "^surface/reading/reading$", a reading "lemma<tag><tag>"; a word the
// analyser lacks ("^surface/*surface$") takes `unknownClass`, or "n.np" when capitalised if it is
// empty. `narrow`, when given, drops the readings of a word the language's corpus counts as another.
std::vector<CorpusWord> ReadStream(const std::wstring& text, ClassOf classOf, const std::wstring& unknownClass,
                                   Narrow narrow) {
    std::vector<CorpusWord> units;
    std::wstring surface, reading;
    std::vector<std::wstring> readings;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\') {
            ++i;
            continue;
        }
        if (text[i] != L'^') continue;
        surface.clear(), reading.clear(), readings.clear();
        bool inReadings = false;
        for (++i; i < text.size() && text[i] != L'$'; ++i) {
            wchar_t c = text[i];
            if (c == L'\\' && i + 1 < text.size()) c = text[++i];
            else if (c == L'/') {
                if (inReadings) readings.push_back(reading);
                inReadings = true;
                reading.clear();
                continue;
            }
            (inReadings ? reading : surface) += c;
        }
        if (inReadings) readings.push_back(reading);
        if (readings.empty() || readings[0].empty() || readings[0][0] == L'*' || readings[0].find(L'<') == std::wstring::npos) {
            // A word the analyser lacks: most are names and rare nouns.
            if (!surface.empty() && IsLetter(surface[0]))
                units.push_back({surface, {!unknownClass.empty() ? unknownClass : IsUpper(surface[0]) ? L"n.np" : L"n.sg"}});
            continue;
        }
        std::vector<std::wstring> classes;
        bool sentenceEnd = false;
        if (narrow) narrow(readings);
        for (const auto& r : readings) {
            std::wstring tags;
            for (size_t p = r.find(L'<'); p != std::wstring::npos && p < r.size(); ++p) {
                if (r[p] == L'<') tags += tags.empty() ? L"" : L".";
                else if (r[p] == L'+') break;  // a joined word ("can't", "du"): its first part
                else if (r[p] != L'>') tags += r[p];
            }
            if (HasTag(tags, L"sent")) sentenceEnd = true;
            std::wstring cls = classOf(surface, tags);
            if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(std::move(cls));
        }
        if (sentenceEnd) {
            units.push_back({});
            continue;
        }
        // Punctuation, or a reading that is no word's.
        classes.erase(std::remove(classes.begin(), classes.end(), L"x"), classes.end());
        if (classes.empty()) {
            if (!surface.empty() && IsLetter(surface[0])) classes.push_back(L"x");
            else continue;
        }
        // A multiword unit ("too much") gives each of its words the unit's classes.
        for (auto word : Split(surface, L' '))
            if (!word.empty()) units.push_back({std::wstring(word), classes});
    }
    return units;
}

// Chooses one class for each word the stream left ambiguous: a first-order model is estimated
// from the corpus by expectation-maximisation (each ambiguous word first shares its occurrence
// evenly among its parts of speech; each round shares it by how likely each class is in its
// sentence, under the previous round's counts), and each word takes its likeliest class. A stream a tagger
// disambiguated is left as it is.
void ChooseClasses(std::vector<CorpusWord>& units, size_t* ambiguous) {
    *ambiguous = 0;
    std::map<std::wstring, uint32_t> ids{{L"", 0}};  // 0: a sentence's edge
    std::unordered_map<std::wstring, uint32_t> wordIds;
    std::vector<std::vector<uint32_t>> classes(units.size());
    std::vector<uint32_t> word(units.size(), 0);
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].surface.empty()) continue;
        for (const auto& c : units[i].classes) classes[i].push_back(ids.try_emplace(c, uint32_t(ids.size())).first->second);
        word[i] = wordIds.try_emplace(FoldKey(units[i].surface), uint32_t(wordIds.size())).first->second;
        *ambiguous += classes[i].size() > 1;
    }
    if (*ambiguous == 0) return;
    const size_t n = ids.size();
    // Counts of the current round: each word's classes, each class, each pair of classes.
    std::vector<std::map<uint32_t, double>> wordCounts(wordIds.size());
    std::vector<double> classCounts(n, 0), pairCounts(n * n, 0);
    // The first round's shares: even among a word's parts of speech, then among the classes of
    // each (a word of two parts of speech, one of them declined in six cases, is as likely either).
    std::vector<std::vector<double>> firstShares(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const auto& names = units[i].classes;
        auto posOf = [](const std::wstring& c) { return std::wstring_view(c).substr(0, c.find(L'.')); };
        std::vector<std::wstring_view> parts;
        for (const auto& c : names)
            if (std::find(parts.begin(), parts.end(), posOf(c)) == parts.end()) parts.push_back(posOf(c));
        for (const auto& c : names) {
            double sameParts = double(std::count_if(names.begin(), names.end(), [&](const std::wstring& d) { return posOf(d) == posOf(c); }));
            firstShares[i].push_back(1.0 / double(parts.size()) / sameParts);
        }
    }
    auto addSentenceEvenly = [&](size_t from, size_t to) {
        const std::vector<uint32_t> edge{0};
        const std::vector<double> whole{1.0};
        const std::vector<uint32_t>* previous = &edge;
        const std::vector<double>* previousShares = &whole;
        for (size_t i = from; i <= to; ++i) {
            const auto& here = i < to ? classes[i] : edge;
            const auto& shares = i < to ? firstShares[i] : whole;
            for (size_t a = 0; a < previous->size(); ++a)
                for (size_t b = 0; b < here.size(); ++b) pairCounts[(*previous)[a] * n + here[b]] += (*previousShares)[a] * shares[b];
            if (i < to)
                for (size_t b = 0; b < here.size(); ++b) wordCounts[word[i]][here[b]] += shares[b], classCounts[here[b]] += shares[b];
            previous = &here, previousShares = &shares;
        }
    };
    // The sentences: [from, to) of units with words.
    std::vector<std::pair<size_t, size_t>> sentences;
    for (size_t i = 0, start = 0; i <= units.size(); ++i)
        if (i == units.size() || units[i].surface.empty()) {
            if (i > start) sentences.emplace_back(start, i);
            start = i + 1;
        }
    for (auto [from, to] : sentences) addSentenceEvenly(from, to);
    // Smoothing of the estimates: a pair never counted keeps a little of every class's chance.
    constexpr double kPairFloor = 0.1;
    constexpr int kRounds = 4;
    std::vector<std::vector<double>> posterior(units.size());
    for (int round = 0; round <= kRounds; ++round) {
        std::vector<double> fromCounts(n, 0);
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b) fromCounts[a] += pairCounts[a * n + b];
        auto next = [&](uint32_t a, uint32_t b) { return (pairCounts[a * n + b] + kPairFloor) / (fromCounts[a] + kPairFloor * double(n)); };
        auto emit = [&](size_t i, uint32_t c) {
            auto it = wordCounts[word[i]].find(c);
            return it == wordCounts[word[i]].end() || classCounts[c] <= 0 ? 1e-9 : it->second / classCounts[c];
        };
        std::vector<std::map<uint32_t, double>> newWords(wordIds.size());
        std::vector<double> newClasses(n, 0), newPairs(n * n, 0);
        for (auto [from, to] : sentences) {
            const size_t m = to - from;
            // Forward and backward, each position scaled to sum to one.
            std::vector<std::vector<double>> alpha(m), beta(m);
            for (size_t k = 0; k < m; ++k) {
                const auto& here = classes[from + k];
                alpha[k].assign(here.size(), 0);
                double sum = 0;
                for (size_t b = 0; b < here.size(); ++b) {
                    double p = 0;
                    if (k == 0) p = next(0, here[b]);
                    else
                        for (size_t a = 0; a < classes[from + k - 1].size(); ++a) p += alpha[k - 1][a] * next(classes[from + k - 1][a], here[b]);
                    alpha[k][b] = p * emit(from + k, here[b]);
                    sum += alpha[k][b];
                }
                for (auto& v : alpha[k]) v = sum > 0 ? v / sum : 1.0 / double(here.size());
            }
            for (size_t k = m; k-- > 0;) {
                const auto& here = classes[from + k];
                beta[k].assign(here.size(), 0);
                double sum = 0;
                for (size_t a = 0; a < here.size(); ++a) {
                    double p = 0;
                    if (k + 1 == m) p = next(here[a], 0);
                    else
                        for (size_t b = 0; b < classes[from + k + 1].size(); ++b)
                            p += next(here[a], classes[from + k + 1][b]) * emit(from + k + 1, classes[from + k + 1][b]) * beta[k + 1][b];
                    beta[k][a] = p;
                    sum += p;
                }
                for (auto& v : beta[k]) v = sum > 0 ? v / sum : 1.0 / double(here.size());
            }
            for (size_t k = 0; k < m; ++k) {
                const auto& here = classes[from + k];
                auto& gamma = posterior[from + k];
                gamma.assign(here.size(), 0);
                double sum = 0;
                for (size_t b = 0; b < here.size(); ++b) sum += gamma[b] = alpha[k][b] * beta[k][b];
                for (size_t b = 0; b < here.size(); ++b) {
                    gamma[b] = sum > 0 ? gamma[b] / sum : 1.0 / double(here.size());
                    newWords[word[from + k]][here[b]] += gamma[b];
                    newClasses[here[b]] += gamma[b];
                }
                // The pair of this word's class and the one before it (the edge before the first).
                const std::vector<uint32_t> edge{0};
                const auto& previous = k == 0 ? edge : classes[from + k - 1];
                std::vector<double> joint(previous.size() * here.size());
                double total = 0;
                for (size_t a = 0; a < previous.size(); ++a)
                    for (size_t b = 0; b < here.size(); ++b)
                        total += joint[a * here.size() + b] = (k == 0 ? 1.0 : alpha[k - 1][a]) * next(previous[a], here[b]) *
                                                              emit(from + k, here[b]) * beta[k][b];
                for (size_t a = 0; a < previous.size(); ++a)
                    for (size_t b = 0; b < here.size(); ++b)
                        newPairs[previous[a] * n + here[b]] += total > 0 ? joint[a * here.size() + b] / total : 0;
            }
            for (size_t b = 0; b < classes[to - 1].size(); ++b) newPairs[classes[to - 1][b] * n] += posterior[to - 1][b];
        }
        wordCounts = std::move(newWords), classCounts = std::move(newClasses), pairCounts = std::move(newPairs);
    }
    for (size_t i = 0; i < units.size(); ++i) {
        if (classes[i].size() < 2) continue;
        size_t best = size_t(std::max_element(posterior[i].begin(), posterior[i].end()) - posterior[i].begin());
        for (size_t c = 0; c < posterior[i].size(); ++c) units[i].shares.emplace_back(units[i].classes[c], posterior[i][c]);
        units[i].classes = {units[i].classes[best]};
    }
}

}  // namespace

// The counts of a second-order model: each word's classes, and each class after one class and
// after two ("^" is a sentence's edge, before its first word and after its last). How far the
// engine trusts the pairs and the triples against the single classes is found here by deleted
// interpolation: each triple's count goes to the estimate that predicts it best with that one
// occurrence left out.
bool CountTaggerModel(const std::wstring& lang, const std::wstring& wordsOut, const std::wstring& classesOut,
                      const std::wstring& streamPath, std::wstring* error) {
    ClassOf classOf = lang == L"en"   ? EnglishClass
                      : lang == L"ru" ? RussianClass
                      : lang == L"fr" ? FrenchClass
                      : lang == L"de" ? GermanClass
                                      : nullptr;
    if (!classOf) {
        *error = L"no classes for the language " + lang;
        return false;
    }
    std::wstring text;
    if (!ReadText(streamPath, &text)) {
        *error = L"cannot read " + streamPath;
        return false;
    }
    // A Russian word the analysers lack is mostly a name or a rare noun, in a case the model cannot
    // tell: any noun's.
    auto units = ReadStream(text, classOf, lang == L"ru" ? L"n" : L"", lang == L"ru" ? NarrowRussian : nullptr);
    text.clear();
    size_t ambiguous = 0;
    ChooseClasses(units, &ambiguous);
    std::map<std::wstring, std::map<std::wstring, int>> transitions, triples;
    // Each word's sightings and its classes' counts: a word the stream left ambiguous counts each
    // of its classes by how sure the choice was, so that a rare word's few doubtful choices do not
    // outweigh its other readings.
    std::map<std::wstring, std::pair<int, std::map<std::wstring, double>>> words;
    std::map<std::wstring, int> single;
    std::wstring beforePrevious = L"^", previous = L"^";
    size_t tokens = 0;
    auto follow = [&](const std::wstring& tag) {
        ++triples[beforePrevious + L" " + previous][tag];
        ++transitions[previous][tag];
        ++single[tag];
        beforePrevious = previous, previous = tag;
    };
    for (auto& [surface, classes, shares] : units) {
        if (surface.empty()) {
            if (previous != L"^") follow(L"^");
            beforePrevious = previous = L"^";
            continue;
        }
        follow(classes[0]);
        auto& [sightings, counts] = words[FoldKey(surface)];
        ++sightings;
        if (shares.empty()) counts[classes[0]] += 1;
        for (auto& [cls, share] : shares) counts[cls] += share;
        ++tokens;
    }
    if (previous != L"^") follow(L"^");
    auto counts = [](const std::map<std::wstring, int>& m) {
        std::wstring value;
        for (auto& [tag, n] : m) value += (value.empty() ? L"" : L" ") + tag + L" " + std::to_wstring(n);
        return value;
    };
    auto sum = [](const std::map<std::wstring, int>& m) {
        int total = 0;
        for (auto& [tag, n] : m) total += n;
        return total;
    };
    int all = sum(single);
    std::map<std::wstring, int> weights{{L"uni", 0}, {L"bi", 0}, {L"tri", 0}};
    for (auto& [context, next] : triples) {
        std::wstring middle = context.substr(context.find(L' ') + 1);
        int contextTotal = sum(next), middleTotal = sum(transitions[middle]);
        for (auto& [tag, n] : next) {
            auto share = [](int part, int whole) { return whole > 1 ? double(part - 1) / double(whole - 1) : 0.0; };
            double tri = share(n, contextTotal), bi = share(transitions[middle][tag], middleTotal), uni = share(single[tag], all);
            weights[tri >= bi && tri >= uni ? L"tri" : bi >= uni ? L"bi" : L"uni"] += n;
        }
    }
    // Two files: the words' counts, asked for while translating, and the classes' counts, which
    // the engine reads once into a table of its own and lets go.
    DataWriter wordWriter, classWriter;
    std::map<std::wstring, int> unseen;  // words seen once stand for the words never seen
    // A word seen only two or three times tells the engine little more than its analysis does: it
    // is left out, which keeps the file the engine holds while translating small.
    constexpr int kFewestSightings = 4;
    for (auto& [word, seen] : words) {
        auto& [sightings, shares] = seen;
        std::map<std::wstring, int> rounded;
        for (auto& [tag, n] : shares)
            if (int whole = int(std::lround(n)); whole > 0) rounded[tag] = whole;
        if (sightings == 1) ++unseen[std::max_element(shares.begin(), shares.end(), [](auto& a, auto& b) { return a.second < b.second; })->first];
        else if (sightings >= kFewestSightings && !rounded.empty()) wordWriter.Add("word", word, counts(rounded));
    }
    for (auto& [tag, next] : transitions) classWriter.Add("trans", tag, counts(next));
    for (auto& [context, next] : triples) classWriter.Add("triple", context, counts(next));
    classWriter.Add("unseen", L"", counts(unseen));
    classWriter.Add("weights", L"", counts(weights));
    if (!wordWriter.Write(HostPath(wordsOut), "TAGR", error) || !classWriter.Write(HostPath(classesOut), "TAGC", error)) return false;
    std::printf("tagger %s: %zu tokens (%zu ambiguous), %zu words, %zu classes; weights uni %d bi %d tri %d\n",
                ToUtf8(lang).c_str(), tokens, ambiguous, words.size(), single.size(), weights[L"uni"], weights[L"bi"],
                weights[L"tri"]);
    return true;
}

}  // namespace lingua::convert
