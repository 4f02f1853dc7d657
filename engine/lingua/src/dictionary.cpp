/*
 * Looks up a key's senses and tells whether a word can open a key of several words. Load has to
 * come first, as it fetches the tables the rest reads. The first StartsPhrase call scans the word
 * keys and builds a hash set, which later calls only search. The set points into the key text
 * instead of copying it, so that text must outlive it.
 */
#include <algorithm>

#include "internal.h"
#include "fields.h"
#include "text.h"

namespace lingua {

std::vector<Sense> ParseSenses(std::wstring_view value) {
    std::vector<Sense> senses;
    senses.reserve(size_t(std::count(value.begin(), value.end(), kRecord)) + 1);
    // An empty value still gets one pass, with an empty record; the last pass sets start beyond
    // the size and ends the loop.
    for (size_t start = 0; start <= value.size();) {
        size_t end = std::min(value.find(kRecord, start), value.size());
        std::wstring_view rec = value.substr(start, end - start);
        start = end + 1;
        std::wstring_view f[3];
        if (SplitFirst(rec, kField, f, 3) == 3) senses.push_back({f[0], f[1], f[2]});
    }
    return senses;
}

bool Dictionary::Load(const std::wstring& path, std::wstring* error) {
    if (!file_.Load(path, "DICT", error)) return false;
    words_ = file_.Get("word");
    rules_ = file_.Get("rule");
    return true;
}

bool Dictionary::StartsPhrase(std::wstring_view word) const {
    // Runs once even when several threads ask together; the set is not rebuilt after that.
    std::call_once(phraseStartsMade_, [this] {
        std::vector<std::wstring_view> starts;
        for (uint32_t i = 0; i < words_.Size(); ++i) {
            std::wstring_view key = words_.Key(i);
            // "s'il vous plaît" adds "s'il" here and "s'" below.
            if (size_t space = key.find(L' '); space != std::wstring_view::npos) starts.push_back(key.substr(0, space));
            // A key's words may also be joined as French writes them ("s'il vous plaît", "rendez-vous"):
            // the elided word with its apostrophe, or the word before a hyphen, starts it too.
            if (size_t join = key.find_first_of(L"'\u2019-"); join != std::wstring_view::npos && join > 0 && join < key.find(L' '))
                starts.push_back(key.substr(0, key[join] == L'-' ? join : join + 1));
        }
        phraseStarts_.Build(std::move(starts));
    });
    return phraseStarts_.Contains(word);
}

void WordSet::Build(std::vector<std::wstring_view> words) {
    // A word starts many phrases: the set is sized by the distinct words.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    const size_t size = SlotsFor(words.size());
    slots_.assign(size, Slot{});
    for (auto word : words) {
        uint32_t h = HashText(word);
        // A slot with null text is free. SlotsFor leaves some free, so the probe, which wraps at
        // the end, finds one.
        size_t i = FirstSlot(h, size);
        while (slots_[i].text) i = i + 1 == size ? 0 : i + 1;
        slots_[i] = {word.data(), uint32_t(word.size()), h};
    }
}

bool WordSet::Contains(std::wstring_view word) const {
    if (slots_.empty()) return false;
    uint32_t h = HashText(word);
    const size_t size = slots_.size();
    // Nothing is ever removed, so a free slot proves the word absent. Comparing hashes first
    // spares most text comparisons.
    for (size_t i = FirstSlot(h, size); slots_[i].text; i = i + 1 == size ? 0 : i + 1)
        if (slots_[i].hash == h && std::wstring_view(slots_[i].text, slots_[i].length) == word) return true;
    return false;
}

std::vector<Sense> Dictionary::Lookup(std::wstring_view key) const {
    auto v = words_.Find(key);
    return v ? ParseSenses(*v) : std::vector<Sense>{};
}

}  // namespace lingua
