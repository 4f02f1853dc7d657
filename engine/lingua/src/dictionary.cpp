#include "internal.h"
#include "fields.h"
#include "text.h"

namespace lingua {

std::vector<Sense> ParseSenses(std::wstring_view value) {
    std::vector<Sense> senses;
    for (auto rec : Split(value, kRecord)) {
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
    std::call_once(phraseStartsMade_, [this] {
        for (uint32_t i = 0; i < words_.Size(); ++i) {
            std::wstring_view key = words_.Key(i);
            if (size_t space = key.find(L' '); space != std::wstring_view::npos) phraseStarts_.insert(key.substr(0, space));
            // A key's words may also be joined as French writes them ("s'il vous plaît", "rendez-vous"):
            // the elided word with its apostrophe, or the word before a hyphen, starts it too.
            if (size_t join = key.find_first_of(L"'\u2019-"); join != std::wstring_view::npos && join > 0 && join < key.find(L' '))
                phraseStarts_.insert(key.substr(0, key[join] == L'-' ? join : join + 1));
        }
    });
    return phraseStarts_.count(word) != 0;
}

std::vector<Sense> Dictionary::Lookup(std::wstring_view key) const {
    auto v = words_.Find(key);
    return v ? ParseSenses(*v) : std::vector<Sense>{};
}

}  // namespace lingua
