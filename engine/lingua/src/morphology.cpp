#include <algorithm>

#include "fields.h"
#include "internal.h"
#include "text.h"

namespace lingua {
namespace {

// A wanted tag is met by the same tag, or by a cell tag that stands for several.
bool CellHas(std::wstring_view cell, std::wstring_view tag) {
    if (HasTag(cell, tag)) return true;
    if (tag == L"aa" || tag == L"nn") return HasTag(cell, L"an");
    if (tag == L"m" || tag == L"f" || tag == L"nt") return HasTag(cell, L"mfn");
    return false;
}

// `wanted`: the wanted tags, split once for all the cells of a paradigm.
bool CellMatches(std::wstring_view cell, const Pieces& wanted) {
    for (auto tag : wanted)
        if (!tag.empty() && !CellHas(cell, tag)) return false;
    return true;
}

void AddUnique(std::vector<Analysis>& out, Analysis a) {
    for (const auto& b : out)
        if (b.lemma == a.lemma && b.pos == a.pos && b.features == a.features) return;
    out.push_back(std::move(a));
}

// A lemma's entry holds the lemma as written only where that is not its folded key.
std::wstring_view WrittenLemma(std::wstring_view written, std::wstring_view key) { return written.empty() ? key : written; }

// A decimal number in a table value (a paradigm or cell index).
uint32_t ParseNumber(std::wstring_view digits) {
    uint32_t n = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') break;
        n = n * 10 + uint32_t(c - L'0');
    }
    return n;
}

// Record `n` of a table value (records separated by kRecord), or nullopt when it has fewer: a
// paradigm has dozens of cells, and a reading needs its header and one of them.
std::optional<std::wstring_view> RecordAt(std::wstring_view value, size_t n) {
    size_t start = 0;
    for (; n > 0; --n) {
        size_t end = value.find(kRecord, start);
        if (end == std::wstring_view::npos) return std::nullopt;
        start = end + 1;
    }
    return value.substr(start, std::min(value.find(kRecord, start), value.size()) - start);
}

// Narrows [first, last), the keys of `table` that start with some text's first p characters, to
// those that go on with `next`. Such keys are in the order of their character p (the key that is
// the p characters alone first of all), so that character alone is compared.
void NarrowByCharacter(const Table& table, size_t p, wchar_t next, uint32_t& first, uint32_t& last) {
    uint32_t lo = first, hi = last;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        std::wstring_view key = table.Key(mid);
        if (key.size() <= p || key[p] < next)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = lo;
    hi = last;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (table.Key(mid)[p] == next)
            lo = mid + 1;
        else
            hi = mid;
    }
    last = lo;
}

// Whether FoldKey(text) == folded, without making the folded copy.
bool FoldsTo(std::wstring_view text, std::wstring_view folded) {
    size_t j = 0;
    for (wchar_t c : text) {
        if (c == 0x301) continue;
        if (c == 0x2010 || c == 0x2011) c = L'-';
        if (c == 0x2019) c = L'\'';
        c = ToLower(c);
        if (c == L'ё') c = L'е';
        if (j == folded.size() || folded[j] != c) return false;
        ++j;
    }
    return j == folded.size();
}

}  // namespace

std::wstring Morphology::FoldedLookup(std::wstring_view word) { return FoldKey(word); }

bool Morphology::Load(const std::wstring& path, std::wstring* error) {
    if (!file_.Load(path, "MORF", error)) return false;
    forms_ = file_.Get("form");
    rules_ = file_.Get("rule");
    prefixes_ = file_.Get("prefix");
    lemmas_ = file_.Get("lemma");
    vowels_ = file_.Get("vowel");
    verbParts_ = file_.Get("verbpart");
    infixes_ = file_.Get("infix");
    longestSuffix_ = rules_.LongestKey();
    for (uint32_t v = 0; v < vowels_.Size(); ++v) longestChangedVowel_ = std::max(longestChangedVowel_, vowels_.Key(v).size());
    return true;
}

std::vector<Analysis> Morphology::Analyse(std::wstring_view word) const {
    if (FoldedLength(word) > LongestAnalysed()) return {};
    std::wstring w = FoldKey(word);
    std::vector<Analysis> out = AnalyseWithPrefix(w);
    // A verb with its particle or prefix ("angehängt", "zurückkehrten", "verstand", "enthält"):
    // the rest is a form of a verb, and the particle with that verb's lemma is a verb the
    // dictionary knows. A separable particle takes the infinitive's mark in ("anzurufen").
    for (uint32_t i = 0; i < verbParts_.Size(); ++i) {
        std::wstring_view part = verbParts_.Key(i);
        if (w.size() < part.size() + 3 || !std::wstring_view(w).starts_with(part)) continue;
        std::wstring_view rest = std::wstring_view(w).substr(part.size());
        auto join = [&](const Analysis& a, std::wstring_view features) {
            if (a.pos != L"v") return;
            std::wstring lemma = std::wstring(part) + a.lemma;
            auto poses = lemmas_.Find(lemma);
            if (!poses) return;
            for (auto pos : Split(*poses, kRecord))
                if (pos == L"v") return AddUnique(out, {lemma, L"v", std::wstring(features)});
        };
        for (const auto& a : AnalyseWithPrefix(rest)) join(a, a.features);
        if (verbParts_.Value(i) != L"separable") continue;
        for (uint32_t k = 0; k < infixes_.Size(); ++k) {
            std::wstring_view infix = infixes_.Key(k);
            if (rest.size() < infix.size() + 3 || !rest.starts_with(infix)) continue;
            for (const auto& a : AnalyseWithoutPrefix(rest.substr(infix.size())))
                if (a.features.empty()) join(a, infixes_.Value(k));
        }
    }
    return out;
}

// The readings of a folded word, and those of its rest past a prefix of the rules ("ge").
std::vector<Analysis> Morphology::AnalyseWithPrefix(std::wstring_view folded) const {
    std::wstring w(folded);
    std::vector<Analysis> out = AnalyseWithoutPrefix(w);
    // A form made with a prefix ("gekauft"): the rest's readings of that part of speech, with the
    // prefix's features.
    for (uint32_t i = 0; i < prefixes_.Size(); ++i) {
        std::wstring_view prefix = prefixes_.Key(i);
        if (w.size() < prefix.size() + 3 || !std::wstring_view(w).starts_with(prefix)) continue;
        auto f = Split(prefixes_.Value(i), kField);
        if (f.size() < 2) continue;
        for (const auto& a : AnalyseWithoutPrefix(std::wstring_view(w).substr(prefix.size())))
            if (a.pos == f[0]) AddUnique(out, {a.lemma, a.pos, std::wstring(f[1])});
    }
    return out;
}

// A word longer than any form, or than any lemma with the longest suffix and changed vowel, has
// no reading: a run of letters without a space may be a megabyte long.
size_t Morphology::LongestAnalysed() const {
    return std::max(forms_.LongestKey(), lemmas_.LongestKey() + longestSuffix_ + longestChangedVowel_);
}

std::vector<Analysis> Morphology::AnalyseWithoutPrefix(std::wstring_view folded) const {
    std::vector<Analysis> out;
    if (folded.size() > LongestAnalysed()) return out;
    std::wstring w(folded);
    if (auto v = forms_.Find(w))
        for (auto rec : Split(*v, kRecord)) {
            std::wstring_view f[3];
            if (SplitFirst(rec, kField, f, 3) == 3)
                AddUnique(out, {std::wstring(f[0]), std::wstring(f[1]), std::wstring(f[2])});
        }
    if (auto v = lemmas_.Find(w))
        for (auto pos : Split(*v, kRecord)) AddUnique(out, {w, std::wstring(pos), L""});
    for (size_t k = 1; k <= longestSuffix_ && k < w.size(); ++k) {
        auto rules = rules_.Find(std::wstring_view(w).substr(w.size() - k));
        if (!rules) continue;
        for (auto rec : Split(*rules, kRecord)) {
            std::wstring_view f[3];
            if (SplitFirst(rec, kField, f, 3) < 3) continue;
            std::wstring lemma = w.substr(0, w.size() - k);
            lemma += f[0];
            auto poses = lemmas_.Find(lemma);
            // The stem's last changed vowel may be its lemma's plain one ("bäume": baum).
            for (uint32_t v = 0; !poses && v < vowels_.Size(); ++v) {
                std::wstring plain = PlainVowel(lemma, w.size() - k, v);
                if (!plain.empty() && (poses = lemmas_.Find(plain))) lemma = plain;
            }
            if (!poses) continue;
            for (auto pos : Split(*poses, kRecord))
                if (pos == f[1]) AddUnique(out, {lemma, std::wstring(f[1]), std::wstring(f[2])});
        }
    }
    // A changed vowel alone may inflect a word ("äpfel": apfel, plural).
    for (uint32_t v = 0; v < vowels_.Size(); ++v) {
        std::wstring plain = PlainVowel(w, w.size(), v);
        auto f = Split(vowels_.Value(v), kField);
        if (plain.empty() || f.size() < 3) continue;
        if (auto poses = lemmas_.Find(plain))
            for (auto pos : Split(*poses, kRecord))
                if (pos == f[1]) AddUnique(out, {plain, std::wstring(f[1]), std::wstring(f[2])});
    }
    return out;
}

// `word` with the last changed vowel `v` of its first `stem` letters made plain, or empty.
std::wstring Morphology::PlainVowel(const std::wstring& word, size_t stem, uint32_t v) const {
    std::wstring_view changed = vowels_.Key(v);
    size_t at = std::wstring_view(word).substr(0, stem).rfind(changed);
    if (at == std::wstring_view::npos) return {};
    std::wstring plain = word;
    plain.replace(at, changed.size(), Split(vowels_.Value(v), kField)[0]);
    return plain;
}

bool RussianMorphology::Load(const std::wstring& path, std::wstring* error) {
    if (!file_.Load(path, "RUMO", error)) return false;
    lemmas_ = file_.Get("lemma");
    paradigms_ = file_.Get("para");
    endings_ = file_.Get("end");
    often_ = file_.Get("often");
    longestEnding_ = endings_.LongestKey();
    return true;
}

uint32_t RussianMorphology::LemmaCount(std::wstring_view lemma, std::wstring_view pos) const {
    auto v = often_.Find(lemma);
    if (!v) return 0;
    for (auto record : Split(*v, kRecord)) {
        std::wstring_view f[2];
        if (SplitFirst(record, kField, f, 2) == 2 && f[0] == pos) return ParseNumber(f[1]);
    }
    return 0;
}

template <typename Visit>
void RussianMorphology::ForEachEntry(std::wstring_view lemma, Visit visit) const {
    auto v = lemmas_.Find(lemma);
    if (!v) return;
    for (size_t start = 0; start <= v->size();) {
        size_t end = std::min(v->find(kRecord, start), v->size());
        std::wstring_view rec = v->substr(start, end - start), f[2];
        start = end + 1;
        if (SplitFirst(rec, kField, f, 2) < 2) continue;
        uint32_t id = ParseNumber(f[0]);
        if (id < paradigms_.Size() && visit(Entry{WrittenLemma(f[1], lemma), paradigms_.Value(id)})) return;
    }
}

// A word is a form of a lemma when it is the lemma's stem (the lemma less its paradigm's lemma
// ending) followed by the ending of one of the paradigm's cells. For each known ending the word
// ends with, the lemmas that could have its stem are found either through the ending's records
// (lemma endings with their paradigms and cells) or, when fewer, among the lemmas that start with
// the stem. Both give the same readings in the same order (lemma endings sorted, cells ascending).
std::vector<Analysis> RussianMorphology::Analyse(std::wstring_view word) const {
    std::vector<Analysis> out;
    const size_t longestLemma = lemmas_.LongestKey();
    // No stem of a word this long is a lemma's (a run of letters may be a megabyte long).
    if (FoldedLength(word) > longestLemma + longestEnding_) return out;
    std::wstring w = FoldKey(word);
    std::wstring lemma;
    // The lemmas that start with each stem, found a character at a time: a stem that no lemma
    // starts with has no reading, nor has any longer stem, and its ending is not looked up at all.
    std::pair<uint32_t, uint32_t> shortRanges[64];
    std::vector<std::pair<uint32_t, uint32_t>> longRanges(w.size() < std::size(shortRanges) ? 0 : w.size() + 1);
    auto* lemmasStartingWith = longRanges.empty() ? shortRanges : longRanges.data();  // by the stem's length
    size_t longestStem = 0;
    lemmasStartingWith[0] = {0, lemmas_.Size()};
    for (auto [first, last] = lemmasStartingWith[0]; longestStem < w.size(); ++longestStem) {
        NarrowByCharacter(lemmas_, longestStem, w[longestStem], first, last);
        if (first == last) break;
        lemmasStartingWith[longestStem + 1] = {first, last};
    }
    const size_t longestK = std::min(longestEnding_, w.size()), shortestK = w.size() - longestStem;
    for (size_t k = shortestK; k <= longestK; ++k) {
        // A stem longer than every lemma is no lemma's (a run of letters may be a megabyte long).
        if (w.size() - k > longestLemma) continue;
        std::wstring_view ending = std::wstring_view(w).substr(w.size() - k);
        auto groups = endings_.Find(ending);
        if (!groups) continue;
        std::wstring_view stem = std::wstring_view(w).substr(0, w.size() - k);
        // About a dozen characters per record of an ending; reading a lemma's paradigm costs about
        // as much as looking up eight records' lemmas.
        size_t records = groups->size() / 12 + 1;
        auto [first, last] = records > 16 ? lemmasStartingWith[stem.size()] : std::pair<uint32_t, uint32_t>(0, lemmas_.Size());
        if (size_t(last - first) * 8 < records) {
            for (uint32_t i = first; i < last; ++i) {
                std::wstring_view lemmaEnding = lemmas_.Key(i).substr(stem.size());
                for (auto entry : Split(lemmas_.Value(i), kRecord)) {
                    std::wstring_view e[2];
                    if (SplitFirst(entry, kField, e, 2) < 2) continue;
                    uint32_t id = ParseNumber(e[0]);
                    if (id >= paradigms_.Size()) continue;
                    std::wstring_view para = paradigms_.Value(id);
                    size_t cellStart = std::min(para.find(kRecord), para.size());
                    std::wstring_view head[2];
                    if (SplitFirst(para.substr(0, cellStart), kField, head, 2) < 2 || !FoldsTo(head[1], lemmaEnding)) continue;
                    while (cellStart < para.size()) {
                        size_t cellEnd = std::min(para.find(kRecord, cellStart + 1), para.size());
                        std::wstring_view cf[2];
                        if (SplitFirst(para.substr(cellStart + 1, cellEnd - cellStart - 1), kField, cf, 2) >= 2 && FoldsTo(cf[0], ending))
                            AddUnique(out, {std::wstring(WrittenLemma(e[1], lemmas_.Key(i))), std::wstring(head[0]), std::wstring(cf[1])});
                        cellStart = cellEnd;
                    }
                }
            }
            continue;
        }
        // Each record: folded lemma ending, then "paradigm:cell" pairs. An ending may have hundreds
        // of records: they are read one at a time.
        std::wstring_view all = *groups;
        for (size_t start = 0; start <= all.size();) {
            size_t end = std::min(all.find(kRecord, start), all.size());
            std::wstring_view rec = all.substr(start, end - start);
            start = end + 1;
            std::wstring_view f[2];
            if (SplitFirst(rec, kField, f, 2) < 2) continue;
            lemma.assign(stem).append(f[0]);
            auto entries = lemmas_.Find(lemma);
            if (!entries) continue;
            for (auto entry : Split(*entries, kRecord)) {
                std::wstring_view e[2];
                if (SplitFirst(entry, kField, e, 2) < 2) continue;
                for (size_t p = 0; p <= f[1].size();) {
                    size_t pairEnd = std::min(f[1].find(L' ', p), f[1].size());
                    std::wstring_view pair = f[1].substr(p, pairEnd - p);
                    p = pairEnd + 1;
                    size_t colon = pair.find(L':');
                    if (colon == std::wstring_view::npos || pair.substr(0, colon) != e[0]) continue;
                    uint32_t cell = ParseNumber(pair.substr(colon + 1)), id = ParseNumber(e[0]);
                    if (id >= paradigms_.Size()) continue;
                    std::wstring_view para = paradigms_.Value(id);
                    auto cellRecord = RecordAt(para, size_t(cell) + 1);
                    if (!cellRecord) continue;
                    std::wstring_view head[1], cf[2];
                    SplitFirst(para.substr(0, std::min(para.find(kRecord), para.size())), kField, head, 1);
                    if (SplitFirst(*cellRecord, kField, cf, 2) < 2) continue;
                    AddUnique(out, {std::wstring(WrittenLemma(e[1], lemma)), std::wstring(head[0]), std::wstring(cf[1])});
                }
            }
        }
    }
    return out;
}

std::vector<Analysis> RussianMorphology::AnalyseByAnalogy(
    std::wstring_view word, const std::function<bool(std::wstring_view, std::wstring_view)>& known) const {
    std::vector<Analysis> out;
    // A stem shorter than this says too little of the lemma (a name's two last letters are some
    // paradigm's ending too).
    constexpr size_t kShortestStem = 3, kShortestEnding = 2;
    std::wstring w = FoldKey(word);
    if (w.size() > lemmas_.LongestKey() + longestEnding_) return out;
    std::wstring lemma;
    for (size_t k = std::min(longestEnding_, w.size() - std::min(w.size(), kShortestStem)); k >= kShortestEnding && out.empty(); --k) {
        std::wstring_view ending = std::wstring_view(w).substr(w.size() - k), stem = std::wstring_view(w).substr(0, w.size() - k);
        auto groups = endings_.Find(ending);
        if (!groups) continue;
        for (auto rec : Split(*groups, kRecord)) {
            std::wstring_view f[2];
            if (SplitFirst(rec, kField, f, 2) < 2) continue;
            lemma.assign(stem).append(f[0]);
            if (lemmas_.Find(lemma)) continue;  // its own paradigm would have read the word
            for (auto pair : Split(f[1], L' ')) {
                size_t colon = pair.find(L':');
                if (colon == std::wstring_view::npos) continue;
                uint32_t id = ParseNumber(pair.substr(0, colon)), cell = ParseNumber(pair.substr(colon + 1));
                if (id >= paradigms_.Size()) continue;
                std::wstring_view para = paradigms_.Value(id);
                std::wstring_view head[1], cf[2];
                SplitFirst(para.substr(0, std::min(para.find(kRecord), para.size())), kField, head, 1);
                auto cellRecord = RecordAt(para, size_t(cell) + 1);
                if (!cellRecord || SplitFirst(*cellRecord, kField, cf, 2) < 2 || !known(lemma, head[0])) continue;
                AddUnique(out, {lemma, std::wstring(head[0]), std::wstring(cf[1])});
            }
        }
    }
    return out;
}

std::optional<std::wstring> RussianMorphology::Generate(std::wstring_view lemma, std::wstring_view pos,
                                                        std::wstring_view wanted) const {
    const Pieces wantedTags = Split(wanted, L'.');
    std::optional<std::wstring> form;
    ForEachEntry(FoldKey(lemma), [&](const Entry& entry) {
        // The paradigm's header record, then its cells, read one at a time (a verb has dozens).
        std::wstring_view all = entry.paradigm;
        size_t end = std::min(all.find(kRecord), all.size());
        std::wstring_view head[2];
        if (SplitFirst(all.substr(0, end), kField, head, 2) < 2 || (!pos.empty() && head[0] != pos)) return false;
        if (head[1].size() > entry.lemma.size()) return false;
        std::wstring_view stem = entry.lemma.substr(0, entry.lemma.size() - head[1].size());
        for (size_t start = end + 1; start <= all.size();) {
            end = std::min(all.find(kRecord, start), all.size());
            std::wstring_view cell[2];
            const size_t fields = SplitFirst(all.substr(start, end - start), kField, cell, 2);
            start = end + 1;
            if (fields == 2 && CellMatches(cell[1], wantedTags)) {
                form.emplace(stem).append(cell[0]);
                return true;
            }
        }
        return false;
    });
    return form;
}

std::wstring RussianMorphology::LemmaTags(std::wstring_view lemma, std::wstring_view pos) const {
    std::wstring tags;
    ForEachEntry(FoldKey(lemma), [&](const Entry& entry) {
        std::wstring_view head[3];
        if (SplitFirst(entry.paradigm.substr(0, entry.paradigm.find(kRecord)), kField, head, 3) == 3 &&
            (pos.empty() || head[0] == pos)) {
            tags = head[2];
            return true;
        }
        return false;
    });
    return tags;
}

}  // namespace lingua
