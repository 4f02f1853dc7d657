// Output: the units written where their words stood, with the source's spacing and punctuation.
#include "engine.h"

#include <algorithm>

#include "text.h"

namespace lingua {
namespace {

std::wstring Capitalised(std::wstring text, bool all) {
    if (all) {
        for (auto& c : text) c = ToUpper(c);
    } else if (!text.empty()) {
        text[0] = ToUpper(text[0]);
    }
    return text;
}

}  // namespace

void Engine::Write(const Sentence& s, Sink& sink) const {
    const auto& tokens = s.tokens;
    size_t from = s.from, to = s.to;
    const auto& units = s.units;
    // French sets ? ! : ; off by a space; other languages write them right after the word.
    auto frenchSpace = [&](size_t i) {
        return source_ == Language::French && target_ != Language::French && tokens[i].kind == Token::Space && i + 1 < to &&
               tokens[i + 1].kind == Token::Punct && !tokens[i + 1].text.empty() &&
               std::wstring_view(L"?!:;").find(tokens[i + 1].text[0]) != std::wstring_view::npos;
    };
    std::vector<bool> dropSpace(to - from, false);
    // The space before a unit without a word that only units without words follow up to
    // punctuation (or a French space before it) or the end ("мог найти ." of "konnte nicht
    // gefunden werden").
    std::vector<const Unit*> unitAt(to - from, nullptr);
    for (const auto& unit : units) unitAt[unit.first - from] = &unit;
    for (const auto& unit : units) {
        if (!unit.out.empty() || unit.first <= from || tokens[unit.first - 1].kind != Token::Space) continue;
        size_t next = unit.last + 1;
        while (next + 1 < to && tokens[next].kind == Token::Space && unitAt[next + 1 - from] && unitAt[next + 1 - from]->out.empty())
            next = unitAt[next + 1 - from]->last + 1;
        if (next >= to || tokens[next].kind == Token::Punct || frenchSpace(next)) dropSpace[unit.first - 1 - from] = true;
    }
    size_t u = 0;
    bool skipSpace = false, first = true, carryCapital = false;
    bool glued = false;  // the last thing written is a unit's word, with nothing after it yet
    const Unit* written = nullptr;  // the last unit written
    // The target sets a subordinate clause off by a comma ("знаю, что", "пришла бы, если"): the
    // rules' "commabefore" words (or words: "после того как") opening the next unit, unless a conjunction of the rules'
    // "commajoin" lines joins it ("и когда"). A word of the rules' "parenthetical" lines stands
    // between commas inside a sentence ("Пожалуйста, закройте", "не могли бы вы, пожалуйста,").
    auto commaBefore = [&](size_t next) {
        if (!written || next >= units.size() || units[next].out.empty()) return false;
        // Written words are in lower case until the output capitalises them.
        std::wstring_view out = units[next].out;
        if (Rule(L"parenthetical", written->out) || Rule(L"parenthetical", out)) return true;
        return (Rule(L"commabefore", out) || Rule(L"commabefore", out.substr(0, out.find(L' ')))) && !Rule(L"commajoin", written->out);
    };
    // The source sets off what the target does not: a comma before a unit whose source word the
    // rules' "nocommabefore" lines name (знаю, что: know that; ..., когда: ... when), or after a
    // word of their "nocommaafter" lines that opens the sentence (Пожалуйста, закройте: Please close).
    auto commaDropped = [&](size_t i) {
        if (tokens[i].kind != Token::Punct || tokens[i].text != L",") return false;
        size_t next = u;
        if (next < units.size() && units[next].first > i && Rule(L"nocommabefore", FoldKey(units[next].source))) return true;
        return written && written == &units.front() && written->last < i && Rule(L"nocommaafter", FoldKey(written->source));
    };
    for (size_t i = from; i < to; ++i) {
        const Token& t = tokens[i];
        if (commaDropped(i)) continue;
        if (u < units.size() && i == units[u].first) {
            auto& unit = units[u];
            i = unit.last;
            ++u;
            if (!unit.out.empty()) written = &unit;
            if (unit.out.empty()) {
                // "The weather": the capital of a dropped first word goes to the next one.
                carryCapital = carryCapital || (first && IsUpper(unit.source[0]));
                skipSpace = true;
                continue;
            }
            // Words the source wrote together ("J'ai", "l'école") are apart in a language without
            // elision.
            if (glued && IsLetter(unit.out[0])) sink.Text(L" ");
            // (Two letters at least: "J'" is a capital, not a word in capitals.)
            bool all = std::count_if(unit.source.begin(), unit.source.end(), [](wchar_t ch) { return IsLetter(ch); }) > 1 &&
                       std::all_of(unit.source.begin(), unit.source.end(), [](wchar_t ch) { return !IsLetter(ch) || IsUpper(ch); });
            // Inside a sentence English capitalises more than a name ("I", "German", "May"): a
            // name's translation has its own capital; German capitalises every noun.
            // Inside a sentence a word already written with a capital (a name after an elided word:
            // d'Italie) keeps it where it is.
            bool ownCapital = !first && std::any_of(unit.out.begin(), unit.out.end(), [](wchar_t ch) { return IsUpper(ch); });
            bool capital = (carryCapital || (IsUpper(unit.source[0]) && !ownCapital && (first || (source_ != Language::German && source_ != Language::English)))) &&
                           unit.cls != L"unknown";
            carryCapital = false;
            sink.Text(capital || all ? Capitalised(unit.out, all) : unit.out);
            first = false;
            skipSpace = false;
            glued = IsLetter(unit.out.back());
            continue;
        }
        if (frenchSpace(i)) continue;
        if (t.kind == Token::Space && (skipSpace || dropSpace[i - from])) {
            skipSpace = false;
            continue;
        }
        if (t.kind == Token::Space && glued && u < units.size() && units[u].first == i + 1 && commaBefore(u)) sink.Text(L",");
        skipSpace = false;
        glued = false;
        sink.Text(t.text);
    }
}

}  // namespace lingua
