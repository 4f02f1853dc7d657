// Analysis: the readings (lemma, part of speech, features) of every word of a sentence.
#include "engine.h"

#include <algorithm>

#include "text.h"

namespace lingua {
namespace {

// Parts of speech of the Russian generator, named as the dictionaries name them.
std::wstring DictionaryPos(std::wstring_view tag) {
    if (tag == L"vblex" || tag == L"vbmod" || tag == L"vbser") return L"v";
    if (tag == L"np") return L"n";
    if (tag == L"prn") return L"pron";
    if (tag == L"pr") return L"prep";
    if (tag.starts_with(L"cnj")) return L"conj";
    return std::wstring(tag);
}

}  // namespace

void Engine::AnalyseWords(Sentence& s) const {
    s.words.reserve(s.to - s.from);
    for (size_t i = s.from; i < s.to; ++i)
        if (s.tokens[i].kind == Token::Word) s.words.push_back(i);
    s.folded.resize(s.words.size());
    s.readings.resize(s.words.size());
    for (size_t w = 0; w < s.words.size(); ++w) {
        s.folded[w] = FoldKey(s.tokens[s.words[w]].text);
        s.readings[w] = Analyse(s.folded[w]);
    }
}

Readings Engine::Analyse(std::wstring key) const {
    // The readings of a word depend on its folded form alone, and a text repeats its words: the
    // frequent ones are analysed once. The store is emptied when it is full.
    constexpr size_t kStored = 8192, kLongestStored = 32;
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
        // A form of several lemmas of one part of speech (море: the sea, or мор's locative) is first
        // the commonest's. Between parts of speech a lemma's count says little (a verb has many more
        // forms to be counted by than an adverb): their order is left as it is.
        std::vector<uint32_t> counts(readings.size());
        for (size_t i = 0; i < readings.size(); ++i) counts[i] = russian_.LemmaCount(FoldKey(readings[i].lemma), readings[i].pos);
        for (size_t i = 0; i < readings.size(); ++i)
            for (size_t j = i + 1; j < readings.size(); ++j)
                if (DictionaryPos(readings[j].pos) == DictionaryPos(readings[i].pos) && counts[j] > counts[i]) {
                    // The commoner reading takes the earlier place; the ones between keep theirs.
                    std::swap(readings[i], readings[j]);
                    std::swap(counts[i], counts[j]);
                }
        for (auto& r : readings) {
            r.pos = DictionaryPos(r.pos);
            r.lemma = FoldKey(r.lemma);
            // An ordinal numeral is an adjective in all but name: it agrees with its noun and stands
            // where adjectives do (на втором этаже: on the second floor).
            if (r.pos == L"det" && HasTag(r.features, L"ord")) r.pos = L"adj";
        }
    }
    auto analysed = std::make_shared<AnalysedWord>();
    analysed->readings = std::move(readings);
    Readings shared(std::move(analysed));
    if (store) {
        std::lock_guard<std::mutex> lock(analysesLock_);
        if (analyses_.size() >= kStored) analyses_.clear();
        analyses_.emplace(std::move(key), shared);
    }
    return shared;
}

}  // namespace lingua
