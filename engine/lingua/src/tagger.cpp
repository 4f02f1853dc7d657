#include "tagger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>

#include "text.h"

namespace lingua {
namespace {

// Weights of the model (log-probability space).
// A class the analyser offers but the corpus never gave the word still gets this share of its
// occurrences: the corpus is small and a word seen twice as a noun may well be a verb here.
constexpr double kAnalyserShare = 0.5;
// Floor of a transition never seen in the corpus, so an odd sentence still gets a path.
constexpr double kUnseenTransition = -12.0;

// The counts are whole numbers: read without the C library's conversion, which takes a lock
// for every number (a sentence reads dozens). Anything else goes the long way.
double ParseCount(std::wstring_view digits) {
    if (!digits.empty() && digits.size() <= 15 &&
        std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        uint64_t n = 0;
        for (wchar_t c : digits) n = n * 10 + uint64_t(c - L'0');
        return double(n);
    }
    wchar_t text[32];
    size_t n = std::min(digits.size(), std::size(text) - 1);
    std::copy_n(digits.begin(), n, text);
    text[n] = 0;
    return std::wcstod(text, nullptr);
}

// "tag count tag count ...": the pairs, into `out` (emptied first; its room kept from word to word).
void ReadCounts(std::wstring_view value, std::vector<std::pair<std::wstring_view, double>>& out) {
    out.clear();
    for (size_t start = 0; start <= value.size();) {
        size_t tagEnd = std::min(value.find(L' ', start), value.size());
        if (tagEnd == value.size()) break;  // a tag without its count
        size_t countEnd = std::min(value.find(L' ', tagEnd + 1), value.size());
        out.emplace_back(value.substr(start, tagEnd - start), ParseCount(value.substr(tagEnd + 1, countEnd - tagEnd - 1)));
        start = countEnd + 1;
    }
}

std::vector<std::pair<std::wstring_view, double>> Counts(std::wstring_view value) {
    std::vector<std::pair<std::wstring_view, double>> out;
    ReadCounts(value, out);
    return out;
}

}  // namespace

bool Tagger::Load(const std::wstring& path, std::wstring* error) {
    if (!file_.Load(path, "TAGR", error)) return false;
    words_ = file_.Get("word");
    Table transitions = file_.Get("trans");
    tags_ = {L"^"};
    auto addTag = [&](std::wstring_view tag) {
        if (TagIndex(tag) == tags_.size()) tags_.emplace_back(tag);
    };
    for (uint32_t i = 0; i < transitions.Size(); ++i) {
        addTag(transitions.Key(i));
        for (auto& [tag, c] : Counts(transitions.Value(i))) addTag(tag);
    }
    size_t n = tags_.size();
    transition_.assign(n, std::vector<double>(n, kUnseenTransition));
    std::vector<double> totals(n, 0);
    for (uint32_t i = 0; i < transitions.Size(); ++i) {
        size_t from = TagIndex(transitions.Key(i));
        auto counts = Counts(transitions.Value(i));
        double sum = 0;
        for (auto& [tag, c] : counts) sum += c;
        for (auto& [tag, c] : counts) {
            transition_[from][TagIndex(tag)] = std::log(c / sum);
            totals[TagIndex(tag)] += c;
        }
    }
    double all = 0;
    for (double t : totals) all += t;
    prior_.assign(n, kUnseenTransition);
    for (size_t t = 1; t < n; ++t)
        if (totals[t] > 0) prior_[t] = std::log(totals[t] / all);
    unseen_.assign(n, kUnseenTransition);
    if (auto v = file_.Get("unseen").Find(L"")) {
        auto counts = Counts(*v);
        double sum = 0;
        for (auto& [tag, c] : counts) sum += c;
        for (auto& [tag, c] : counts)
            if (TagIndex(tag) < n) unseen_[TagIndex(tag)] = std::log(c / sum);
    }
    return true;
}

size_t Tagger::TagIndex(std::wstring_view tag) const {
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i] == tag) return i;
    return tags_.size();
}

std::vector<std::wstring> Tagger::Tag(const std::vector<std::wstring>& words, const Options& options) const {
    const size_t n = tags_.size();
    const double none = -std::numeric_limits<double>::infinity();
    // One row of n per word, in one block each (a sentence costs three allocations, not three a word).
    std::vector<double> bestScores(words.size() * n, none), emission(n);
    std::vector<size_t> backPointers(words.size() * n, 0);
    auto best = [&](size_t i) { return bestScores.data() + i * n; };
    auto back = [&](size_t i) { return backPointers.data() + i * n; };
    std::vector<std::pair<std::wstring_view, double>> counts;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring_view* firstOption = options.classes.data() + options.start[i];
        const std::wstring_view* lastOption = options.classes.data() + options.start[i + 1];
        // log P(word | tag), up to a constant: log P(tag | word) - log P(tag).
        std::fill(emission.begin(), emission.end(), none);
        if (auto seen = words_.Find(words[i])) {
            ReadCounts(*seen, counts);
            double sum = 0;
            for (auto& [tag, c] : counts) sum += c;
            for (const auto& o : std::span(firstOption, lastOption)) {
                bool inCorpus = false;
                for (auto& [tag, c] : counts) inCorpus |= tag == o;
                if (!inCorpus) counts.emplace_back(o, kAnalyserShare), sum += kAnalyserShare;
            }
            for (auto& [tag, c] : counts)
                if (size_t t = TagIndex(tag); t < n) emission[t] = std::log(c / sum) - prior_[t];
        } else {
            for (const auto& o : std::span(firstOption, lastOption))
                if (size_t t = TagIndex(o); t < n) emission[t] = unseen_[t] - prior_[t];
            if (firstOption == lastOption)
                for (size_t t = 1; t < n; ++t) emission[t] = unseen_[t] - prior_[t];
        }
        bool any = false;
        for (size_t t = 1; t < n; ++t) any |= emission[t] != none;
        if (!any)  // a class the model does not have: let the neighbours decide
            for (size_t t = 1; t < n; ++t) emission[t] = unseen_[t] - prior_[t];
        for (size_t t = 1; t < n; ++t) {
            if (emission[t] == none) continue;
            if (i == 0) {
                best(i)[t] = transition_[0][t] + emission[t];
                continue;
            }
            for (size_t p = 1; p < n; ++p) {
                if (best(i - 1)[p] == none) continue;
                double score = best(i - 1)[p] + transition_[p][t] + emission[t];
                if (score > best(i)[t]) best(i)[t] = score, back(i)[t] = p;
            }
        }
    }
    std::vector<std::wstring> out(words.size());
    if (words.empty()) return out;
    size_t t = 1;
    for (size_t k = 1; k < n; ++k)
        if (best(words.size() - 1)[k] > best(words.size() - 1)[t]) t = k;
    for (size_t i = words.size(); i-- > 0;) {
        out[i] = tags_[t];
        t = back(i)[t];
    }
    return out;
}

}  // namespace lingua
