// Analysis: the readings (lemma, part of speech, features) of every word of a sentence.
#include "engine.h"

#include <algorithm>

#include "fields.h"
#include "text.h"

namespace lingua {
namespace {

// Parts of speech of the Russian generator, named as the dictionaries name them.
std::wstring DictionaryPos(std::wstring_view tag) {
    if (tag == L"vblex" || tag == L"vbmod" || tag == L"vbser") return L"v";
    if (tag == L"np") return L"n";
    if (tag == L"prn") return L"pron";
    if (tag == L"pr") return L"prep";
    if (tag.starts_with(L"cnj")) return L"conj";
    return std::wstring(tag);
}

bool IsApostrophe(wchar_t c) { return c == L'\'' || c == 0x2019; }

bool HasPos(const Readings& readings, std::wstring_view pos) {
    return std::any_of(readings.begin(), readings.end(), [&](const Analysis& a) { return a.pos == pos; });
}

}  // namespace

// A language may join a word to the one before with an apostrophe. A contraction is its two words:
// the rules' "contracted" ending after the apostrophe gives the second ("can't": not, "I'm": am), a
// "contractedhost" the first where it changes (ca: can, wo: will), a "contractedword" the whole
// ("let's": let us). An ending with a "possessive" rule after a word that is no closed-class word
// marks an owner ("the boy's father"): the owner's group is said after the thing owned, joined by
// the rule's word (the father of the boy), which the later passes translate as they do that word.
void Engine::ExpandContractions(std::vector<Token>& tokens) const {
    auto word = [](std::wstring text) { return Token{Token::Word, std::move(text)}; };
    auto space = [] { return Token{Token::Space, L" "}; };
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != Token::Word) continue;
        const std::wstring& text = tokens[t].text;
        size_t apostrophe = text.size();
        for (size_t i = text.size(); i-- > 1;)
            if (IsApostrophe(text[i])) {
                apostrophe = i;
                break;
            }
        if (apostrophe == text.size()) continue;
        std::wstring key = FoldKey(text);
        std::replace(key.begin(), key.end(), wchar_t(0x2019), L'\'');
        if (auto whole = Rule(L"contractedword", key)) {
            std::wstring first(whole->substr(0, whole->find(L' ')));
            std::wstring second(whole->size() > first.size() ? whole->substr(first.size() + 1) : L"");
            if (IsUpper(text[0]) && !first.empty()) first[0] = ToUpper(first[0]);
            tokens[t].text = first;
            if (!second.empty()) tokens.insert(tokens.begin() + std::ptrdiff_t(t) + 1, {space(), word(second)});
            continue;
        }
        // "n't" takes the letter before the apostrophe with it.
        size_t split = apostrophe;
        if (apostrophe >= 2 && key.compare(apostrophe - 1, std::wstring::npos, L"n't") == 0) split = apostrophe - 1;
        std::wstring ending = key.substr(split), hostKey = key.substr(0, split);
        std::wstring host = text.substr(0, split);
        bool closed = Rule(L"closed", hostKey).has_value();
        if (auto possessive = Rule(L"possessive", ending); possessive && !closed) {
            // The thing owned: adjectives up to a noun right after; without one the mark just goes.
            tokens[t].text = host;
            size_t last = t;
            for (size_t n = t + 2; n < tokens.size() && tokens[n - 1].kind == Token::Space && tokens[n].kind == Token::Word; n += 2) {
                auto readings = Analyse(FoldKey(tokens[n].text));
                if (HasPos(readings, L"n")) {
                    last = n;
                    break;
                }
                if (!HasPos(readings, L"adj") || Rule(L"closed", FoldKey(tokens[n].text))) break;
            }
            if (last == t) continue;
            // The owner: the noun with the adjectives before it and the determiner that opens them.
            size_t first = t;
            while (first >= 2 && tokens[first - 1].kind == Token::Space && tokens[first - 2].kind == Token::Word) {
                std::wstring before = FoldKey(tokens[first - 2].text);
                bool determiner = Rule(L"closed", before).has_value();
                if (!determiner && !HasPos(Analyse(before), L"adj")) break;
                first -= 2;
                if (determiner) break;
            }
            std::vector<Token> owned(tokens.begin() + std::ptrdiff_t(t) + 2, tokens.begin() + std::ptrdiff_t(last) + 1);
            std::vector<Token> owner(tokens.begin() + std::ptrdiff_t(first), tokens.begin() + std::ptrdiff_t(t) + 1);
            // The capital of a determiner that opened the sentence stays at its start ("My brother's").
            if (IsUpper(owner[0].text[0]) && Rule(L"closed", FoldKey(owner[0].text))) {
                owner[0].text[0] = ToLower(owner[0].text[0]);
                owned[0].text[0] = ToUpper(owned[0].text[0]);
            }
            // The thing owned is a known one: the rule's second word is its article (the father of the boy).
            std::wstring_view joined[2];
            size_t parts = SplitFirst(*possessive, kField, joined, 2);
            std::vector<Token> group;
            if (parts == 2) {
                group.push_back(word(std::wstring(joined[1])));
                group.push_back(space());
                if (IsUpper(owned[0].text[0])) {
                    group[0].text[0] = ToUpper(group[0].text[0]);
                    owned[0].text[0] = ToLower(owned[0].text[0]);
                }
            }
            group.insert(group.end(), owned.begin(), owned.end());
            group.push_back(space());
            group.push_back(word(std::wstring(joined[0])));
            group.push_back(space());
            group.insert(group.end(), owner.begin(), owner.end());
            tokens.erase(tokens.begin() + std::ptrdiff_t(first), tokens.begin() + std::ptrdiff_t(last) + 1);
            tokens.insert(tokens.begin() + std::ptrdiff_t(first), group.begin(), group.end());
            t = first + group.size() - 1;
            continue;
        }
        auto second = Rule(L"contracted", ending);
        if (!second) continue;
        // What the ending stands for may depend on the next word: a "contractedbefore" word ("it's
        // been": has), or any participle after a "contractedpast" ending ("we'd finished": had).
        if (t + 2 < tokens.size() && tokens[t + 1].kind == Token::Space && tokens[t + 2].kind == Token::Word) {
            std::wstring next = FoldKey(tokens[t + 2].text);
            if (auto before = Rule(L"contractedbefore", ending + L" " + next)) second = before;
            else if (auto past = Rule(L"contractedpast", ending)) {
                auto readings = Analyse(next);
                // A participle and no plain form ("seen", "finished"; not "like").
                bool participle = false, plain = false;
                for (const auto& r : readings) {
                    if (r.pos != L"v") continue;
                    if (HasTag(r.features, L"pp")) participle = true;
                    else if (!HasTag(r.features, L"past")) plain = true;
                }
                if (participle && !plain) second = past;
            }
        }
        if (auto changed = Rule(L"contractedhost", hostKey)) {
            std::wstring form(*changed);
            if (IsUpper(host[0])) form[0] = ToUpper(form[0]);
            host = form;
        }
        tokens[t].text = host;
        tokens.insert(tokens.begin() + std::ptrdiff_t(t) + 1, {space(), word(std::wstring(*second))});
    }
}

void Engine::AnalyseWords(Sentence& s) const {
    s.words.reserve(s.to - s.from);
    for (size_t i = s.from; i < s.to; ++i)
        if (s.tokens[i].kind == Token::Word) s.words.push_back(i);
    s.folded.resize(s.words.size());
    s.readings.resize(s.words.size());
    for (size_t w = 0; w < s.words.size(); ++w) {
        s.folded[w] = FoldKey(s.tokens[s.words[w]].text);
        s.readings[w] = Analyse(s.folded[w]);
    }
}

// The dictionary adjective a Russian comparative is made of: -ее or -ей on its stem (прочнее:
// прочный), or -е on a stem whose last consonant alternates (дороже: дорогой, тише: тихий, проще:
// простой), a suffix -к or -ок left out (выше: высокий, ниже: низкий). Empty when none is known.
std::wstring Engine::ComparedAdjective(const std::wstring& key) const {
    auto known = [&](const std::wstring& lemma) {
        auto senses = Senses(lemma);
        return std::any_of(senses.begin(), senses.end(), [](const Sense& s) { return s.pos == L"adj"; });
    };
    constexpr std::wstring_view kAdjectiveEndings[] = {L"ый", L"ий", L"ой"};
    std::vector<std::wstring> stems;
    for (std::wstring_view ending : {L"ее", L"ей"})
        if (key.size() >= ending.size() + 3 && key.ends_with(ending)) stems.push_back(key.substr(0, key.size() - ending.size()));
    // The consonant before -е and the ones it alternates with.
    constexpr std::pair<wchar_t, std::wstring_view> kAlternations[] = {
        {L'ж', L"г|з|д"}, {L'ч', L"к|т"}, {L'ш', L"х|с"}, {L'щ', L"ст|ск"}};
    if (key.size() >= 4 && key.back() == L'е')
        for (const auto& [consonant, others] : kAlternations)
            if (key[key.size() - 2] == consonant)
                for (auto other : Split(others, L'|'))
                    for (std::wstring_view suffix : {L"", L"к", L"ок"})
                        stems.push_back(key.substr(0, key.size() - 2) + std::wstring(other) + std::wstring(suffix));
    for (const auto& stem : stems)
        for (auto ending : kAdjectiveEndings)
            if (std::wstring lemma = stem + std::wstring(ending); known(lemma)) return lemma;
    return L"";
}

Readings Engine::Analyse(std::wstring key) const {
    // The readings of a word depend on its folded form alone, and a text repeats its words: the
    // frequent ones are analysed once. The store is emptied when it is full.
    constexpr size_t kStored = 8192, kLongestStored = 32;
    bool store = key.size() <= kLongestStored;
    if (store) {
        std::lock_guard<std::mutex> lock(analysesLock_);
        if (auto it = analyses_.find(key); it != analyses_.end()) return it->second;
    }
    std::vector<Analysis> readings;
    if (source_ != Language::Russian) {
        readings = sourceMorph_.Analyse(key);
    } else {
        readings = russian_.Analyse(key);
        // A word of the dictionary the paradigms lack (нажать, настройка) is read by analogy with
        // the paradigm of the longest ending it shares (нажмите as поднажмите: an order).
        if (readings.empty())
            readings = russian_.AnalyseByAnalogy(key, [&](std::wstring_view lemma, std::wstring_view pos) {
                auto senses = Senses(lemma);
                std::wstring wanted = DictionaryPos(pos);
                return std::any_of(senses.begin(), senses.end(), [&](const Sense& s) {
                    return s.pos == wanted || (s.pos.starts_with(wanted) && s.pos.size() > wanted.size() && s.pos[wanted.size()] == L'.');
                });
            });
        // A comparative the paradigms lack, or read only as an adverb the dictionary does not know
        // (прочнее, быстрее, дороже), is the adjective's whose stem it ends.
        if (std::none_of(readings.begin(), readings.end(), [](const Analysis& a) { return a.pos == L"adj"; }))
            if (auto lemma = ComparedAdjective(key); !lemma.empty()) readings.push_back(Analysis{lemma, L"adj", L"adj.sint.cmp"});
        // A form of several lemmas of one part of speech (море: the sea, or мор's locative) is first
        // the commonest's. Between parts of speech a lemma's count says little (a verb has many more
        // forms to be counted by than an adverb): their order is left as it is.
        std::vector<uint32_t> counts(readings.size());
        for (size_t i = 0; i < readings.size(); ++i) counts[i] = russian_.LemmaCount(FoldKey(readings[i].lemma), readings[i].pos);
        for (size_t i = 0; i < readings.size(); ++i)
            for (size_t j = i + 1; j < readings.size(); ++j)
                if (DictionaryPos(readings[j].pos) == DictionaryPos(readings[i].pos) && counts[j] > counts[i]) {
                    // The commoner reading takes the earlier place; the ones between keep theirs.
                    std::swap(readings[i], readings[j]);
                    std::swap(counts[i], counts[j]);
                }
        for (auto& r : readings) {
            r.pos = DictionaryPos(r.pos);
            r.lemma = FoldKey(r.lemma);
            // An ordinal numeral is an adjective in all but name: it agrees with its noun and stands
            // where adjectives do (на втором этаже: on the second floor).
            if (r.pos == L"det" && HasTag(r.features, L"ord")) r.pos = L"adj";
        }
        // An adverb the paradigms lack, spelt as another lemma's form (домой: домыть's order), is
        // the dictionary's own word first.
        if (!readings.empty() && std::none_of(readings.begin(), readings.end(), [&](const Analysis& r) { return r.lemma == key; })) {
            auto senses = Senses(key);
            if (std::any_of(senses.begin(), senses.end(), [](const Sense& s) { return s.pos == L"adv"; }))
                readings.insert(readings.begin(), Analysis{key, L"adv", L""});
        }
    }
    auto analysed = std::make_shared<AnalysedWord>();
    analysed->readings = std::move(readings);
    Readings shared(std::move(analysed));
    if (store) {
        std::lock_guard<std::mutex> lock(analysesLock_);
        if (analyses_.size() >= kStored) analyses_.clear();
        analyses_.emplace(std::move(key), shared);
    }
    return shared;
}

}  // namespace lingua
