#include "engine.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "text.h"

namespace lingua {
namespace {

Language LanguageOf(wchar_t letter) {
    switch (letter) {
        case L'E': return Language::English;
        case L'G': return Language::German;
        case L'F': return Language::French;
        default: return Language::Russian;
    }
}

}  // namespace

bool Engine::Open(const std::wstring& folder, const std::wstring& prefix, std::wstring* error) {
    if (prefix.size() != 2) {
        if (error) *error = L"unknown direction " + prefix;
        return false;
    }
    folder_ = folder;
    source_ = LanguageOf(prefix[0]);
    target_ = LanguageOf(prefix[1]);
    if (!general_.Load(folder + L"\\general.dic", error)) return false;
    if (!russian_.Load(folder + L"\\russian.morph", error)) return false;
    if (source_ != Language::Russian && !sourceMorph_.Load(folder + L"\\source.morph", error)) return false;
    if (GetFileAttributesW((folder + L"\\source.tagger").c_str()) != INVALID_FILE_ATTRIBUTES &&
        !tagger_.Load(folder + L"\\source.tagger", folder + L"\\source.classes", error))
        return false;
    // The subject dictionaries on offer are listed beside the data, one "name<TAB>title" a line.
    HANDLE file = CreateFileW((folder + L"\\subjects.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char buffer[8192];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(file);
        std::wstring manifest = FromUtf8(std::string_view(buffer, read));
        for (auto line : Split(manifest, L'\n')) {
            auto f = Split(Trim(line), L'\t');
            if (f.size() >= 2) subjects_.push_back({std::wstring(f[0]), std::wstring(f[1])});
        }
    }
    return true;
}

size_t Engine::DataBytes() const {
    size_t bytes = general_.Bytes();
    for (const auto& d : enabled_) bytes += d->Bytes();
    return bytes;
}

bool Engine::UseSubjects(const std::vector<std::wstring>& templateNames, std::wstring* error) {
    std::vector<std::unique_ptr<Dictionary>> loaded;
    for (const auto& name : templateNames) {
        auto dictionary = std::make_unique<Dictionary>();
        if (!dictionary->Load(folder_ + L"\\" + name, error)) return false;
        loaded.push_back(std::move(dictionary));
    }
    enabled_ = std::move(loaded);
    return true;
}

std::vector<Sense> Engine::Senses(std::wstring_view key) const {
    if (enabled_.empty()) return general_.Lookup(key);
    std::vector<Sense> senses;
    for (const auto& d : enabled_) {
        auto more = d->Lookup(key);
        senses.insert(senses.end(), more.begin(), more.end());
    }
    auto general = general_.Lookup(key);
    senses.insert(senses.end(), general.begin(), general.end());
    return senses;
}

bool Engine::StartsPhrase(std::wstring_view word) const {
    return general_.StartsPhrase(word) ||
           std::any_of(enabled_.begin(), enabled_.end(), [&](const auto& d) { return d->StartsPhrase(word); });
}

std::optional<std::wstring_view> Engine::Rule(std::wstring_view kind, std::wstring_view key) const {
    // "kind:key", built on the stack: a rule is asked for several times a word.
    wchar_t buffer[64];
    if (kind.size() + 1 + key.size() > std::size(buffer)) {
        if (kind.size() + 1 + key.size() > general_.LongestRuleKey()) return std::nullopt;
        return general_.Rule(std::wstring(kind) + L':' + std::wstring(key));
    }
    std::copy(kind.begin(), kind.end(), buffer);
    buffer[kind.size()] = L':';
    std::copy(key.begin(), key.end(), buffer + kind.size() + 1);
    return general_.Rule(std::wstring_view(buffer, kind.size() + 1 + key.size()));
}

void Engine::Translate(std::wstring_view text, Sink& sink) const {
    auto tokens = Tokenise(text, source_);
    ExpandContractions(tokens);
    // "Mr. Brown": the full stop of a title said before a name ends no sentence.
    for (size_t i = 1; i < tokens.size(); ++i)
        if (tokens[i].sentenceEnd && tokens[i].text == L"." && tokens[i - 1].kind == Token::Word && Rule(L"nametitle", FoldKey(tokens[i - 1].text)))
            tokens[i].sentenceEnd = false;
    std::set<std::wstring> reported;
    size_t start = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].sentenceEnd || i + 1 == tokens.size()) {
            TranslateSentence(tokens, start, i + 1, sink, reported);
            start = i + 1;
        } else if (i + 1 - start >= kLongestSentence) {
            size_t end = PieceEnd(tokens, start, i + 1);
            TranslateSentence(tokens, start, end, sink, reported);
            start = end;
        }
}

// A run of text with no sentence's end in it (a list, a table's cells, a log) is translated in
// pieces: the passes compare a sentence's words with each other, and a hundred thousand words
// as one sentence would take hours. A piece ends after the last comma, semicolon or colon of its
// second half, else after its last space, else where it must.
size_t Engine::PieceEnd(const std::vector<Token>& tokens, size_t from, size_t to) {
    for (size_t k = to; k > from + (to - from) / 2; --k)
        if (const Token& t = tokens[k - 1]; t.kind == Token::Punct && (t.text == L"," || t.text == L";" || t.text == L":"))
            return k;
    for (size_t k = to; k > from + (to - from) / 2; --k)
        if (tokens[k - 1].kind == Token::Space) return k;
    return to;
}

// A sentence goes through the passes in order, each reading what the ones before it left.
void Engine::TranslateSentence(const std::vector<Token>& tokens, size_t from, size_t to, Sink& sink,
                               std::set<std::wstring>& reported) const {
    Sentence s{tokens, from, to};
    AnalyseWords(s);
    TagWords(s);
    SelectUnits(s, sink, reported);
    Transfer(s);
    Generate(s);
    OrderClauses(s);
    Write(s, sink);
}

std::unique_ptr<Direction> Direction::Load(const std::wstring& folder, const std::wstring& prefix, std::wstring* error) {
    auto engine = std::make_unique<Engine>();
    if (!engine->Open(folder, prefix, error)) return nullptr;
    return engine;
}

}  // namespace lingua
