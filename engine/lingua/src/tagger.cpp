#include "tagger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "text.h"

namespace lingua {
namespace {

// Weights of the model (log-probability space).
// A class the analyser offers but the corpus never gave the word still gets this share of its
// occurrences: the corpus is small and a word seen twice as a noun may well be a verb here.
constexpr double kAnalyserShare = 0.5;
// Floor of a transition never seen in the corpus, so an odd sentence still gets a path.
constexpr double kUnseenTransition = -12.0;
// A word neither the analyser nor the corpus knows takes only the classes that at least this share
// of the corpus's new words had (nouns, names, adjectives, verbs...): a closed class (a
// preposition, a determiner) is not one a new word belongs to, and every class a word may take
// multiplies the tagger's work on its sentence.
constexpr double kNewWordClassShare = 0.001;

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

bool Tagger::Load(const std::wstring& wordsPath, const std::wstring& classesPath, std::wstring* error) {
    // The counts of classes are read once, into the table of their logarithms, and their file let
    // go: only the words' counts are asked for while translating.
    DataFile model;
    if (!model.Load(classesPath, "TAGC", error) || !file_.Load(wordsPath, "TAGR", error)) return false;
    words_ = file_.Get("word");
    Table transitions = model.Get("trans"), triples = model.Get("triple");
    tags_ = {L"^"};
    indexOf_.clear();
    auto addTag = [&](std::wstring_view tag) {
        if (TagIndex(tag) == tags_.size()) tags_.emplace_back(tag);
    };
    for (uint32_t i = 0; i < transitions.Size(); ++i) {
        addTag(transitions.Key(i));
        for (auto& [tag, c] : Counts(transitions.Value(i))) addTag(tag);
    }
    for (size_t i = 0; i < tags_.size(); ++i) indexOf_.emplace(tags_[i], i);
    const size_t n = tags_.size();
    // The triples' counts stay in their table, read twice (for their contexts' totals, then for
    // their share of each estimate): a table of every triple of classes would take n*n*n numbers
    // more while loading.
    std::vector<double> single(n, 0), pair(n * n, 0), pairTotal(n, 0), tripleTotal(n * n, 0);
    for (uint32_t i = 0; i < transitions.Size(); ++i) {
        size_t from = TagIndex(transitions.Key(i));
        for (auto& [tag, c] : Counts(transitions.Value(i))) {
            size_t t = TagIndex(tag);
            pair[from * n + t] += c, pairTotal[from] += c, single[t] += c;
        }
    }
    // Each triple's context (its first two classes) and its counts, when both classes are the model's.
    auto forEachTriple = [&](auto&& visit) {
        for (uint32_t i = 0; i < triples.Size(); ++i) {
            auto context = Split(triples.Key(i), L' ');
            if (context.size() != 2) continue;
            size_t a = TagIndex(context[0]), b = TagIndex(context[1]);
            if (a >= n || b >= n) continue;
            for (auto& [tag, c] : Counts(triples.Value(i)))
                if (size_t t = TagIndex(tag); t < n) visit(a, b, t, c);
        }
    };
    forEachTriple([&](size_t a, size_t b, size_t, double c) { tripleTotal[a * n + b] += c; });
    // How much each estimate counts, as the build found it; a model without triples is one of pairs.
    double weightSingle = 0, weightPair = 1, weightTriple = 0;
    if (auto v = model.Get("weights").Find(L"")) {
        double total = 0;
        for (auto& [name, w] : Counts(*v)) {
            (name == L"uni" ? weightSingle : name == L"bi" ? weightPair : weightTriple) = w;
            total += w;
        }
        if (total > 0) weightSingle /= total, weightPair /= total, weightTriple /= total;
    }
    double all = 0;
    for (double c : single) all += c;
    // First the probabilities themselves, the single classes' and pairs' shares, then the
    // triples' added; then their logarithms.
    next_.assign(n * n * n, 0.0f);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            for (size_t t = 0; t < n; ++t) {
                // A context the corpus never had leaves its weight to the shorter one.
                double wTriple = tripleTotal[a * n + b] > 0 ? weightTriple : 0;
                double wPair = pairTotal[b] > 0 ? weightPair + weightTriple - wTriple : 0;
                double wSingle = 1 - wTriple - wPair;
                next_[(a * n + b) * n + t] = float(wSingle * (all > 0 ? single[t] / all : 0) +
                                                   wPair * (pairTotal[b] > 0 ? pair[b * n + t] / pairTotal[b] : 0));
            }
    forEachTriple([&](size_t a, size_t b, size_t t, double c) {
        next_[(a * n + b) * n + t] += float(weightTriple * c / tripleTotal[a * n + b]);
    });
    for (float& p : next_) p = p > 0 ? float(std::max(std::log(double(p)), kUnseenTransition)) : float(kUnseenTransition);
    prior_.assign(n, kUnseenTransition);
    for (size_t t = 1; t < n; ++t)
        if (single[t] > 0) prior_[t] = std::log(single[t] / all);
    unseen_.assign(n, kUnseenTransition);
    if (auto v = model.Get("unseen").Find(L"")) {
        auto counts = Counts(*v);
        double sum = 0;
        for (auto& [tag, c] : counts) sum += c;
        for (auto& [tag, c] : counts)
            if (TagIndex(tag) < n) unseen_[TagIndex(tag)] = std::log(c / sum);
    }
    return true;
}

size_t Tagger::TagIndex(std::wstring_view tag) const {
    if (!indexOf_.empty()) {
        auto it = indexOf_.find(tag);
        return it == indexOf_.end() ? tags_.size() : it->second;
    }
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i] == tag) return i;
    return tags_.size();
}

bool Tagger::Fits(std::wstring_view modelClass, std::wstring_view reading) {
    size_t m = modelClass.find(L'.'), r = reading.find(L'.');
    if (modelClass.substr(0, m) != reading.substr(0, r)) return false;
    if (m == std::wstring_view::npos) return true;
    std::wstring_view feature = modelClass.substr(m + 1);
    if (r == std::wstring_view::npos)
        return feature == L"inf" || feature == L"pres" || feature == L"sg" || feature == L"np";
    return HasTag(reading.substr(r + 1), feature);
}

// log P(word | class), up to a constant: log P(class | word) - log P(class); -inf where the word
// cannot have the class.
void Tagger::Emission(std::wstring_view word, const std::vector<std::wstring>& options, double* emission,
                      Scratch& scratch) const {
    const size_t n = tags_.size();
    const double none = -std::numeric_limits<double>::infinity();
    std::fill(emission, emission + n, none);
    // Which classes fit which option, worked out once for the word.
    scratch.fits.assign(options.size() * n, 0);
    for (size_t o = 0; o < options.size(); ++o)
        for (size_t t = 1; t < n; ++t) scratch.fits[o * n + t] = Fits(tags_[t], options[o]);
    // A word longer than every word of the model is not folded in vain.
    if (auto seen = FoldedLength(word) > words_.LongestKey() ? std::nullopt : words_.Find(FoldKey(word))) {
        auto& counts = scratch.counts;
        counts.assign(n, 0);
        double sum = 0;
        ReadCounts(*seen, scratch.pairs);
        for (auto& [tag, c] : scratch.pairs)
            if (size_t t = TagIndex(tag); t < n) counts[t] += c, sum += c;
        // A reading the corpus never gave the word shares kAnalyserShare among the classes it fits.
        for (size_t o = 0; o < options.size(); ++o) {
            const uint8_t* fits = scratch.fits.data() + o * n;
            size_t fitting = 0;
            bool inCorpus = false;
            for (size_t t = 1; t < n; ++t)
                if (fits[t]) ++fitting, inCorpus |= counts[t] > 0;
            if (inCorpus || fitting == 0) continue;
            for (size_t t = 1; t < n; ++t)
                if (fits[t]) counts[t] += kAnalyserShare / double(fitting);
            sum += kAnalyserShare;
        }
        for (size_t t = 1; t < n; ++t)
            if (counts[t] > 0) emission[t] = std::log(counts[t] / sum) - prior_[t];
    } else {
        for (size_t t = 1; t < n; ++t) {
            bool fitsSome = false;
            for (size_t o = 0; o < options.size() && !fitsSome; ++o) fitsSome = scratch.fits[o * n + t];
            if (options.empty() ? unseen_[t] >= std::log(kNewWordClassShare) : fitsSome) emission[t] = unseen_[t] - prior_[t];
        }
    }
    if (std::all_of(emission + 1, emission + n, [&](double e) { return e == none; }))
        for (size_t t = 1; t < n; ++t) emission[t] = unseen_[t] - prior_[t];  // let the neighbours decide
}

Tagger::WordClasses Tagger::Classes(std::wstring_view word, const std::vector<std::wstring>& options) const {
    const size_t n = tags_.size();
    const double none = -std::numeric_limits<double>::infinity();
    WordClasses out;
    if (n == 0) return out;
    std::vector<double> e(n);
    Scratch scratch;
    Emission(word, options, e.data(), scratch);
    size_t possible = 0;
    for (size_t t = 1; t < n; ++t) possible += e[t] != none;
    out.classes.reserve(possible), out.emissions.reserve(possible);
    for (size_t t = 1; t < n; ++t)
        if (e[t] != none) out.classes.push_back(t), out.emissions.push_back(e[t]);
    return out;
}

std::vector<std::wstring> Tagger::Tag(const std::vector<std::wstring_view>& words,
                                      const std::vector<std::vector<std::wstring>>& options) const {
    std::vector<WordClasses> classes(words.size());
    std::vector<const WordClasses*> each(words.size());
    for (size_t i = 0; i < words.size(); ++i) classes[i] = Classes(words[i], options[i]), each[i] = &classes[i];
    return Tag(each);
}

std::vector<std::wstring> Tagger::Tag(const std::vector<const WordClasses*>& words) const {
    const size_t m = words.size();
    const double none = -std::numeric_limits<double>::infinity();
    std::vector<std::wstring> out(m);
    if (m == 0) return out;
    auto classes = [&](size_t i) -> const std::vector<size_t>& { return words[i]->classes; };
    // Viterbi over pairs of classes: scores[i][a * |classes[i]| + b] is the best path whose word
    // i - 1 has its class a and word i its class b; back[i] the class of word i - 2 on it.
    static const std::vector<size_t> edge{0};
    auto before = [&](size_t i) -> const std::vector<size_t>& { return i == 0 ? edge : classes(i - 1); };
    // Each word's rows in one block (a sentence costs two allocations, not two a word).
    std::vector<size_t> at(m + 1, 0);
    for (size_t i = 0; i < m; ++i) at[i + 1] = at[i] + before(i).size() * classes(i).size();
    std::vector<double> scoreBlock(at[m], none);
    std::vector<uint32_t> backBlock(at[m], 0);
    auto scores = [&](size_t i) { return scoreBlock.data() + at[i]; };
    auto back = [&](size_t i) { return backBlock.data() + at[i]; };
    for (size_t i = 0; i < m; ++i) {
        const auto& here = classes(i);
        const auto& previous = before(i);
        const auto& earlier = i <= 1 ? edge : classes(i - 2);
        for (size_t a = 0; a < previous.size(); ++a)
            for (size_t b = 0; b < here.size(); ++b) {
                double& best = scores(i)[a * here.size() + b];
                for (size_t z = 0; z < earlier.size(); ++z) {
                    double from = i == 0 ? 0.0 : scores(i - 1)[z * previous.size() + a];
                    if (from == none) continue;
                    double score = from + Next(earlier[z], previous[a], here[b]) + words[i]->emissions[b];
                    if (score > best) best = score, back(i)[a * here.size() + b] = uint32_t(z);
                }
            }
    }
    // The sentence's end follows its last two classes.
    const auto& last = classes(m - 1);
    const auto& previous = before(m - 1);
    size_t bestA = 0, bestB = 0;
    double bestScore = none;
    for (size_t a = 0; a < previous.size(); ++a)
        for (size_t b = 0; b < last.size(); ++b) {
            double score = scores(m - 1)[a * last.size() + b];
            if (score == none) continue;
            score += Next(previous[a], last[b], 0);
            if (score > bestScore) bestScore = score, bestA = a, bestB = b;
        }
    for (size_t i = m; i-- > 0;) {
        out[i] = tags_[classes(i)[bestB]];
        size_t z = back(i)[bestA * classes(i).size() + bestB];
        bestB = bestA, bestA = z;
    }
    for (auto& tag : out) tag = tag.substr(0, tag.find(L'.'));
    return out;
}

}  // namespace lingua
