// Part-of-speech disambiguation: a second-order hidden Markov model over word classes, whose
// counts the data build takes from a corpus tagged by a real tagger. The engine only applies it.
// A class is a part of speech and, after a dot, what sharpens its contexts ("v.3sg", "n.pl",
// "pron.subj"); the caller is given the part of speech.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "datafile.h"

namespace lingua {

class Tagger {
public:
    // The words' counts and the classes' counts; false when a file is missing or damaged. An
    // unloaded tagger leaves choices to the caller.
    bool Load(const std::wstring& wordsPath, const std::wstring& classesPath, std::wstring* error);
    bool Loaded() const { return !tags_.empty(); }
    // The most likely part of speech of each word. `options[i]` are the readings the analyser
    // offers for word i, each its part of speech and features ("v.past.pp", "n.pl", "v"); empty:
    // any class the model saw the word with, or the classes of unseen words.
    std::vector<std::wstring> Tag(const std::vector<std::wstring_view>& words,
                                  const std::vector<std::vector<std::wstring>>& options) const;
    // What the model says of one word with those options: the classes it may have, ascending, and
    // log P(word | class) of each up to a constant. A function of the word and its options alone,
    // so that a caller may keep it for a word it meets again.
    struct WordClasses {
        std::vector<size_t> classes;
        std::vector<double> emissions;
    };
    WordClasses Classes(std::wstring_view word, const std::vector<std::wstring>& options) const;
    // The same as above from each word's classes.
    std::vector<std::wstring> Tag(const std::vector<const WordClasses*>& words) const;
    // Whether a class of the model can be an analyser's reading: the same part of speech, and the
    // class's feature among the reading's (a reading without features is a plain form: an
    // infinitive, a present, a singular).
    static bool Fits(std::wstring_view modelClass, std::wstring_view reading);

private:
    size_t TagIndex(std::wstring_view tag) const;
    // Room one sentence's words reuse (a word costs no allocation).
    struct Scratch {
        std::vector<double> counts;
        std::vector<uint8_t> fits;  // per option, per class: whether the class fits the option
        std::vector<std::pair<std::wstring_view, double>> pairs;
    };
    // Fills `emission` (n values) for one word.
    void Emission(std::wstring_view word, const std::vector<std::wstring>& options, double* emission, Scratch& scratch) const;
    float Next(size_t beforePrevious, size_t previous, size_t tag) const {
        return next_[(beforePrevious * tags_.size() + previous) * tags_.size() + tag];
    }
    DataFile file_;
    Table words_;
    std::vector<std::wstring> tags_;  // the model's classes; index 0 is the sentence's edge
    std::map<std::wstring, size_t, std::less<>> indexOf_;  // each class's index, once all are read
    std::vector<float> next_;         // log P(tag | the two before), interpolated; n*n*n
    std::vector<double> unseen_;      // log P(tag) among words seen once: how new words behave
    std::vector<double> prior_;       // log P(tag)
};

}  // namespace lingua
