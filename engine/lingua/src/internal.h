// The engine's inner pieces, open to its tests and its data converter.
#pragma once
#include <mutex>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "datafile.h"
#include "text.h"

namespace lingua {

// One reading of a word: its lemma, part of speech (n, v, adj, adv, pron, prep, conj, num, det...)
// and features as dotted tags ("pl", "past", "f.nn.sg.gen").
struct Analysis {
    std::wstring lemma;
    std::wstring pos;
    std::wstring features;
};

// Analyser of English, German and French: irregular forms, suffix rules and the known lemmas.
class Morphology {
public:
    bool Load(const std::wstring& path, std::wstring* error);
    // Readings of a word, irregular forms first, then the word itself, then suffix rules, then
    // prefix rules (a prefix taken off, the rest analysed).
    std::vector<Analysis> Analyse(std::wstring_view word) const;
    bool Knows(std::wstring_view lemma) const { return lemmas_.Find(FoldedLookup(lemma)).has_value(); }

private:
    static std::wstring FoldedLookup(std::wstring_view word);
    std::vector<Analysis> AnalyseWithoutPrefix(std::wstring_view folded) const;
    std::vector<Analysis> AnalyseWithPrefix(std::wstring_view folded) const;
    size_t LongestAnalysed() const;
    std::wstring PlainVowel(const std::wstring& word, size_t stem, uint32_t v) const;
    DataFile file_;
    Table forms_, rules_, lemmas_, prefixes_;
    // A stem's vowel that inflection may change, with the reading the change alone makes ("Äpfel":
    // ä for a, a noun's plural).
    Table vowels_;
    // A verb's particles and prefixes (value "separable" or "inseparable"), and the infinitive's
    // mark a separable particle takes in (value: the features it gives, "inf").
    Table verbParts_, infixes_;
    size_t longestSuffix_ = 0;
    size_t longestChangedVowel_ = 0;
};

// Russian analyser and generator over paradigms: a lemma is a stem plus a paradigm of
// (ending, tags) cells.
class RussianMorphology {
public:
    bool Load(const std::wstring& path, std::wstring* error);
    std::vector<Analysis> Analyse(std::wstring_view word) const;
    // The form of `lemma` (of part of speech `pos`, or any when empty) whose tags include every
    // tag of `wanted` (dotted); nullopt when the lemma or such a form is unknown.
    std::optional<std::wstring> Generate(std::wstring_view lemma, std::wstring_view pos,
                                         std::wstring_view wanted) const;
    // The tags every form of the lemma shares (gender and animacy of a noun), or empty.
    std::wstring LemmaTags(std::wstring_view lemma, std::wstring_view pos) const;
    // How often the lemma (folded) of this part of speech (the generator's: n, np, vblex...) occurs
    // in the Russian text the data was built with; 0 when it does not or the data has no counts.
    uint32_t LemmaCount(std::wstring_view lemma, std::wstring_view pos) const;
    // Readings of a word whose lemma the paradigms lack, by analogy: the longest known ending whose
    // paradigm, with the rest of the word as its stem, gives a lemma that `known(lemma, pos)` (pos
    // the generator's) accepts and that has no paradigm of its own.
    std::vector<Analysis> AnalyseByAnalogy(std::wstring_view word,
                                           const std::function<bool(std::wstring_view, std::wstring_view)>& known) const;

private:
    struct Entry {
        std::wstring_view lemma;
        std::wstring_view paradigm;  // the paradigm's value: header record, then cells
    };
    // Calls visit(entry) for each entry of the folded lemma until it returns true.
    template <typename Visit>
    void ForEachEntry(std::wstring_view lemma, Visit visit) const;
    DataFile file_;
    Table lemmas_, paradigms_, endings_, often_;
    size_t longestEnding_ = 0;
};

// One sense of a dictionary entry: part of speech, labels (space separated) and translation.
struct Sense {
    std::wstring_view pos;
    std::wstring_view labels;
    std::wstring_view translation;
};

// A set of words held in a data file's mapped keys, found by their hash.
class WordSet {
public:
    void Build(std::vector<std::wstring_view> words);
    bool Contains(std::wstring_view word) const;

private:
    struct Slot {
        const wchar_t* text = nullptr;  // null: an empty slot
        uint32_t length = 0, hash = 0;
    };
    std::vector<Slot> slots_;  // open addressing (see datafile.h)
};

// A compiled dictionary (the general one or a subject one). Keys are folded lemmas; a phrase is
// its lemmas joined by spaces.
class Dictionary {
public:
    bool Load(const std::wstring& path, std::wstring* error);
    std::vector<Sense> Lookup(std::wstring_view key) const;
    bool Has(std::wstring_view key) const { return words_.Find(key).has_value(); }
    // Whether some phrase (a key of several words) starts with this word: most words start none,
    // and this spares building and looking up their phrase keys.
    bool StartsPhrase(std::wstring_view word) const;
    // Transfer rules of the direction, by class and key ("prep" + "in" -> "в|prp").
    std::optional<std::wstring_view> Rule(std::wstring_view key) const { return rules_.Find(key); }
    size_t LongestRuleKey() const { return rules_.LongestKey(); }
    size_t Bytes() const { return file_.Bytes(); }

private:
    DataFile file_;
    Table words_, rules_;
    mutable std::once_flag phraseStartsMade_;
    mutable WordSet phraseStarts_;  // made at the first question
};

std::vector<Sense> ParseSenses(std::wstring_view value);

}  // namespace lingua
