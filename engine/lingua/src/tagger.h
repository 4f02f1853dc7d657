// Part-of-speech disambiguation: a bigram hidden Markov model over coarse word classes, whose
// counts the data build takes from a corpus tagged by a real tagger. The engine only applies it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "datafile.h"

namespace lingua {

class Tagger {
public:
    // false when the file is missing or damaged; an unloaded tagger leaves choices to the caller.
    bool Load(const std::wstring& path, std::wstring* error);
    bool Loaded() const { return !tags_.empty(); }
    // The classes the analyser offers for each word, in one list: word i's are
    // classes[start[i] .. start[i + 1]) (none: any class the model saw the word with, or the
    // classes of unseen words).
    struct Options {
        const std::vector<std::wstring_view>& classes;
        const std::vector<size_t>& start;
    };
    // The most likely class of each word (`folded`: the words as lookup keys, FoldKey).
    std::vector<std::wstring> Tag(const std::vector<std::wstring>& folded, const Options& options) const;

private:
    size_t TagIndex(std::wstring_view tag) const;
    DataFile file_;
    Table words_;
    std::vector<std::wstring> tags_;             // the model's classes; index 0 is the sentence start
    std::vector<std::vector<double>> transition_;  // log P(tag | previous tag)
    std::vector<double> unseen_;                 // log P(tag) among words seen once: how new words behave
    std::vector<double> prior_;                  // log P(tag)
};

}  // namespace lingua
