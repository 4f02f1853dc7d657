#include "internal.h"
#include "text.h"

namespace lingua {

std::vector<Sense> ParseSenses(std::wstring_view value) {
    std::vector<Sense> senses;
    for (auto rec : Split(value, kRecord)) {
        auto f = Split(rec, kField);
        if (f.size() >= 3) senses.push_back({f[0], f[1], f[2]});
    }
    return senses;
}

bool Dictionary::Load(const std::wstring& path, std::wstring* error) {
    if (!file_.Load(path, "DICT", error)) return false;
    words_ = file_.Get("word");
    rules_ = file_.Get("rule");
    return true;
}

std::vector<Sense> Dictionary::Lookup(std::wstring_view key) const {
    auto v = words_.Find(key);
    return v ? ParseSenses(*v) : std::vector<Sense>{};
}

}  // namespace lingua
