// The data converter: turns the Debian dictionary sources and our hand-written rule tables into
// the engine's compiled data files. Runs at build time (in the emulator when cross-compiling).
//   lingua-convert rumorph OUT ATT [TEXT [COUNTS [PERFECTIVES]]]   (TEXT: a Russian text, to count how
//                          common each lemma is; COUNTS: every lemma's count written as "lemma<TAB>count"
//                          lines; PERFECTIVES: the perfective verbs, listed as the generator's infinitives)
//   lingua-convert forward PREFIX OUTDIR PAIRS RULES FORMAT INDEX BODY [wordnet=DIR] [forms=LISTING]
//                          [frequency=TEXT] [perfective=LISTING aspect=RULES] [russian=RULES]
//   lingua-convert inverse PREFIX OUTDIR RULES PAIRS... [forms=LISTING]
//   lingua-convert tagger LANG WORDS CLASSES STREAM   (STREAM: a corpus in the stream format of an analyser,
//                          tagged or not)
//   lingua-convert germanforms OUT INDEX BODY   (the forms a German-English dictd dictionary names)
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "../src/datafile.h"
#include "../src/names.h"
#include "../src/text.h"
#include "sources.h"
#include "tagmodel.h"

using namespace lingua;
using namespace lingua::convert;

namespace {

int Fail(const std::wstring& message) {
    std::fprintf(stderr, "lingua-convert: %s\n", ToUtf8(message).c_str());
    return 1;
}

std::wstring Fields(std::initializer_list<std::wstring_view> fields) {
    std::wstring out;
    bool first = true;
    for (auto f : fields) {
        if (!first) out += kField;
        first = false;
        out += f;
    }
    return out;
}

std::wstring JoinLabels(const std::vector<std::wstring>& labels) {
    std::wstring out;
    for (const auto& l : labels) out += (out.empty() ? L"" : L" ") + l;
    return out;
}

// ---- Russian paradigms from the generator's transducer (lt-print's listing) ----

struct Cell {
    std::wstring tags, form;
    int homonym = 0;  // the generator's homonym number (писать¹: пишут, писать²: писают), 0 for none
};

// The words of a text in lower case, ё kept as written.
std::set<std::wstring> LowerCaseWords(const std::wstring& text) {
    std::set<std::wstring> words;
    std::wstring word;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i < text.size() && IsLetter(text[i])) {
            word += ToLower(text[i]);
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    return words;
}

// The generator spells some stems with a ё the lemma lacks (песня: "пёсня", "пёсню"), as it
// rightly does others (ребенок: ребёнок). Where the lemma's own form (its nominative or
// infinitive) has ё for the lemma's е, every form keeps that ё unless the Russian text (`written`,
// its words in lower case) writes the word there with е only. A perfective verb with the prefix
// вы- is stressed on it (вышел, вынес), so none of its forms has ё ("вышёл").
void MendYo(const std::wstring& lemma, const std::wstring& pos, const std::set<std::wstring>& written, std::vector<Cell>& cells) {
    if (lemma.find(L'ё') != std::wstring::npos) return;
    auto position = std::wstring::npos;
    for (const auto& c : cells)
        if (c.form.size() == lemma.size() && c.form != lemma && FoldKey(c.form) == FoldKey(lemma)) {
            size_t p = c.form.find(L'ё');
            if (p != std::wstring::npos && lemma[p] == L'е') position = p;
            break;
        }
    if (position != std::wstring::npos) {
        bool withYo = false, withE = false;
        for (const auto& c : cells) {
            if (position >= c.form.size() || c.form[position] != L'ё') continue;
            std::wstring plain = c.form;
            plain[position] = L'е';
            withYo = withYo || written.count(c.form);
            withE = withE || written.count(plain);
        }
        if (withYo || !withE) position = std::wstring::npos;
    }
    bool stressedPrefix = pos == L"vblex" && lemma.starts_with(L"вы") &&
                          std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return HasTag(c.tags, L"perf"); });
    for (auto& c : cells) {
        if (position != std::wstring::npos && position < c.form.size() && c.form[position] == L'ё') c.form[position] = L'е';
        if (stressedPrefix) std::replace(c.form.begin(), c.form.end(), L'ё', L'е');
    }
}

// Some of the generator's paradigms join a stem in й to its ending letter by letter ("чайа",
// "крайу", "чайом"). Russian spells й and a following vowel as one soft vowel: я, ю, е, и (ё is
// written е, as in ordinary text).
std::wstring JoinSoftStem(const std::wstring& lemma, std::wstring form) {
    if (!lemma.ends_with(L'й') || form.size() <= lemma.size() || !form.starts_with(lemma)) return form;
    static const std::wstring_view hard = L"аоуыэе", soft = L"яеюиее";
    size_t vowel = hard.find(form[lemma.size()]);
    if (vowel == std::wstring_view::npos) return form;
    return form.substr(0, lemma.size() - 1) + soft[vowel] + form.substr(lemma.size() + 1);
}

// How often each lemma (folded, with its part of speech) occurs in a Russian text, learned from the
// text itself: a word that is a form of one lemma only counts for it; a word that is a form of
// several (море: the sea, or мор's locative) is shared among them in proportion to what their
// unambiguous forms earned, plus kSharedEvenly each so that a lemma no form of which is unambiguous
// still gets a share. A word written in lower case is no proper name's (лета: summer's, not the
// river's).
constexpr double kSharedEvenly = 0.5;
// With `competingOnly`, only the counts the engine weighs (below); else every lemma's.
std::map<std::pair<std::wstring, std::wstring>, double> LemmaCounts(
    const std::map<std::pair<std::wstring, std::wstring>, std::vector<Cell>>& lemmas, const std::wstring& text,
    bool competingOnly) {
    // The text's words, folded, each with how often it is written in lower case and capitalised.
    std::unordered_map<std::wstring, std::pair<uint32_t, uint32_t>> words;
    std::wstring word;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i < text.size() && IsLetter(text[i])) {
            word += text[i];
        } else if (!word.empty()) {
            auto& c = words[FoldKey(word)];
            (IsUpper(word[0]) ? c.second : c.first)++;
            word.clear();
        }
    // The lemmas each word of the text is a form of.
    using Key = std::pair<std::wstring, std::wstring>;
    std::vector<Key> keys;
    std::map<Key, uint32_t> index;
    std::unordered_map<std::wstring, std::vector<uint32_t>> lemmasOf;
    for (const auto& [key, cells] : lemmas) {
        auto [it, added] = index.try_emplace(Key{FoldKey(key.first), key.second}, uint32_t(keys.size()));
        if (added) keys.push_back(it->first);
        for (const auto& c : cells) {
            std::wstring form = FoldKey(c.form);
            if (!words.count(form)) continue;
            auto& of = lemmasOf[form];
            if (std::find(of.begin(), of.end(), it->second) == of.end()) of.push_back(it->second);
        }
    }
    std::vector<double> sure(keys.size()), count(keys.size());
    auto candidates = [&](const std::vector<uint32_t>& of, bool lower) {
        std::vector<uint32_t> c;
        for (uint32_t k : of)
            if (!(lower && keys[k].second == L"np")) c.push_back(k);
        return c;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [form, of] : lemmasOf) {
            auto [lower, upper] = words[form];
            for (auto [n, isLower] : {std::pair<uint32_t, bool>{lower, true}, {upper, false}}) {
                if (n == 0) continue;
                auto c = candidates(of, isLower);
                if (c.empty()) continue;
                if (c.size() == 1) {
                    if (pass == 0) sure[c[0]] += n;
                    continue;
                }
                if (pass == 0) continue;
                double total = 0;
                for (uint32_t k : c) total += sure[k] + kSharedEvenly;
                for (uint32_t k : c) count[k] += n * (sure[k] + kSharedEvenly) / total;
            }
        }
    // The engine weighs a count only against the lemmas of the same part of speech that share a
    // form with the lemma (a verb's lemma, vblex, vbmod or vbser, against the others; a name
    // against a noun): only such lemmas' counts are kept.
    auto posClass = [](const std::wstring& pos) -> std::wstring {
        if (pos == L"vblex" || pos == L"vbmod" || pos == L"vbser") return L"v";
        if (pos == L"np") return L"n";
        return pos;
    };
    std::vector<bool> competes(keys.size());
    std::unordered_map<std::wstring, std::vector<uint32_t>> lemmasOfForm;
    for (const auto& [key, cells] : lemmas) {
        uint32_t k = index.at(Key{FoldKey(key.first), key.second});
        for (const auto& c : cells) {
            auto& of = lemmasOfForm[FoldKey(c.form) + L'|' + posClass(key.second)];
            if (std::find(of.begin(), of.end(), k) == of.end()) of.push_back(k);
        }
    }
    for (const auto& [form, of] : lemmasOfForm)
        if (of.size() > 1)
            for (uint32_t k : of) competes[k] = true;
    std::map<Key, double> out;
    for (size_t k = 0; k < keys.size(); ++k)
        if ((competes[k] || !competingOnly) && sure[k] + count[k] >= 1) out[keys[k]] += sure[k] + count[k];
    return out;
}

int RussianMorph(const std::wstring& out, const std::wstring& att, const std::wstring& frequencyText,
                 const std::wstring& countsOut, const std::wstring& perfectivesOut) {
    std::wstring text;
    if (!ReadText(att, &text)) return Fail(L"cannot read " + att);
    std::wstring corpus;
    if (!frequencyText.empty() && !ReadText(frequencyText, &corpus)) return Fail(L"cannot read " + frequencyText);
    const std::set<std::wstring> written = LowerCaseWords(corpus);
    std::map<std::pair<std::wstring, std::wstring>, std::vector<Cell>> lemmas;  // (lemma, pos) -> cells
    size_t sectionStart = 0;
    auto lines = Split(text, L'\n');
    while (sectionStart < lines.size()) {
        size_t end = sectionStart;
        while (end < lines.size() && lines[end] != L"--") ++end;
        std::unordered_map<uint32_t, std::vector<std::tuple<uint32_t, std::wstring_view, std::wstring_view>>> arcs;
        std::set<uint32_t> finals;
        for (size_t i = sectionStart; i < end; ++i) {
            auto f = Split(lines[i], L'\t');
            if (f.size() >= 4)
                arcs[std::wcstoul(std::wstring(f[0]).c_str(), nullptr, 10)].emplace_back(
                    std::wcstoul(std::wstring(f[1]).c_str(), nullptr, 10), f[2], f[3]);
            else if (!f[0].empty())
                finals.insert(std::wcstoul(std::wstring(f[0]).c_str(), nullptr, 10));
        }
        std::wstring in, outForm;
        std::vector<uint32_t> path;
        // Paths are lemma characters then tags on the input side, the form on the output side.
        std::function<void(uint32_t)> walk = [&](uint32_t state) {
            if (path.size() > 90 || std::find(path.begin(), path.end(), state) != path.end()) return;
            // Numbers, punctuation and Latin tokens are not Russian words.
            if (!in.empty() && !IsCyrillic(in[0])) return;
            if (finals.count(state) && !in.empty()) {
                size_t lt = in.find(L'<');
                if (lt != std::wstring::npos && lt > 0) {
                    // The generator marks homonyms with superscript digits, on a few forms too (год¹а).
                    auto superscript = [](wchar_t c) { return c == 0xB9 || c == 0xB2 || c == 0xB3; };
                    std::wstring lemma = in.substr(0, lt), tags, form = outForm;
                    int homonym = 0;
                    for (wchar_t c : lemma)
                        if (superscript(c)) homonym = c == 0xB9 ? 1 : c == 0xB2 ? 2 : 3;
                    std::erase_if(lemma, superscript);
                    std::erase_if(form, superscript);
                    for (size_t p = lt; p < in.size(); ++p) {
                        if (in[p] == L'<') tags += tags.empty() ? L"" : L".";
                        else if (in[p] != L'>') tags += in[p];
                    }
                    // Participles multiply a verb's forms tenfold and are rarely needed; the
                    // adverbial ones stay, and the short passive ones, which say what was done to
                    // something (построен, закрыта, написано).
                    bool participle = (HasTag(tags, L"pp") || HasTag(tags, L"pprs")) && !HasTag(tags, L"adv") &&
                                      !(HasTag(tags, L"pasv") && HasTag(tags, L"short"));
                    if (!participle && !form.empty() && !HasTag(tags, L"comp")) {
                        std::wstring pos = tags.substr(0, tags.find(L'.'));
                        lemmas[{lemma, pos}].push_back({tags, JoinSoftStem(lemma, form), homonym});
                    }
                }
            }
            auto it = arcs.find(state);
            if (it == arcs.end()) return;
            path.push_back(state);
            for (auto& [to, a, b] : it->second) {
                size_t inSize = in.size(), outSize = outForm.size();
                if (a != L"ε") in += a;
                if (b != L"ε") outForm += b;
                walk(to);
                in.resize(inSize);
                outForm.resize(outSize);
            }
            path.pop_back();
        };
        walk(0);
        sectionStart = end + 1;
    }
    if (!perfectivesOut.empty()) {
        // The perfective verbs, listed as a generator's infinitives ("lemma<vblex><perf><inf>:form"):
        // every one the paradigms hold, homonyms included (написать¹), which a listing made by
        // pattern from the package's transducer leaves out; not a verb also imperfective (покупать,
        // buy, is купать's perfective too), which the dictionaries mostly mean as the imperfective.
        std::wstring listing;
        for (const auto& [key, cells] : lemmas) {
            if (key.second != L"vblex" ||
                std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return HasTag(c.tags, L"impf"); }))
                continue;
            for (const auto& c : cells)
                if (HasTag(c.tags, L"perf") && HasTag(c.tags, L"inf")) {
                    listing += key.first + L"<vblex><perf><inf>:" + c.form + L"\n";
                    break;
                }
        }
        if (!WriteUtf8(perfectivesOut, listing)) return Fail(L"cannot write " + perfectivesOut);
    }
    DataWriter writer;
    std::map<std::wstring, uint32_t> paradigmIds;
    std::vector<std::wstring> paradigms;
    std::map<std::wstring, std::map<std::wstring, std::wstring>> endings;  // ending -> lemma ending -> "id:cell ..."
    for (auto& [key, cells] : lemmas) {
        const auto& [lemma, pos] = key;
        MendYo(lemma, pos, written, cells);
        // Of homonyms' cells of the same tags, the first homonym's come first: the form generated.
        std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return std::tie(a.tags, a.homonym) < std::tie(b.tags, b.homonym); });
        size_t stem = lemma.size();
        for (const auto& c : cells) {
            size_t k = 0;
            while (k < stem && k < c.form.size() && c.form[k] == lemma[k]) ++k;
            stem = k;
        }
        // Tags every cell shares (after the part of speech): gender and animacy of a noun.
        auto first = Split(cells[0].tags, L'.');
        std::wstring common;
        for (size_t t = 1; t < first.size(); ++t) {
            bool all = std::all_of(cells.begin(), cells.end(), [&](const Cell& c) { return HasTag(c.tags, first[t]); });
            if (all) common += (common.empty() ? L"" : L".") + std::wstring(first[t]);
        }
        std::wstring value = pos + kField + lemma.substr(stem) + kField + common;
        for (const auto& c : cells) value += kRecord + c.form.substr(stem) + kField + c.tags;
        auto [it, added] = paradigmIds.try_emplace(value, uint32_t(paradigms.size()));
        if (added) {
            paradigms.push_back(value);
            for (size_t i = 0; i < cells.size(); ++i) {
                auto& pairs = endings[FoldKey(cells[i].form.substr(stem))][FoldKey(lemma.substr(stem))];
                pairs += (pairs.empty() ? L"" : L" ") + std::to_wstring(it->second) + L":" + std::to_wstring(i);
            }
        }
        // The lemma as written only where folding changed it (ё, capitals): most lemmas are their key.
        std::wstring folded = FoldKey(lemma);
        writer.Add("lemma", folded, std::to_wstring(it->second) + kField + (folded == lemma ? L"" : lemma));
    }
    if (!frequencyText.empty()) {
        for (const auto& [key, n] : LemmaCounts(lemmas, corpus, true))
            writer.Add("often", key.first, Fields({key.second, std::to_wstring(uint32_t(n + 0.5))}));
        // Every lemma's count, whatever its part of speech, for the dictionaries' sense order.
        if (!countsOut.empty()) {
            std::map<std::wstring, double> byLemma;
            for (const auto& [key, n] : LemmaCounts(lemmas, corpus, false)) byLemma[key.first] += n;
            std::wstring listing;
            for (const auto& [lemma, n] : byLemma) listing += lemma + L"\t" + std::to_wstring(uint32_t(n + 0.5)) + L"\n";
            if (!WriteUtf8(countsOut, listing)) return Fail(L"cannot write " + countsOut);
        }
    }
    wchar_t id[16];
    for (size_t i = 0; i < paradigms.size(); ++i) {
        swprintf(id, 16, L"%06u", unsigned(i));
        writer.Add("para", id, paradigms[i]);
    }
    for (const auto& [ending, groups] : endings)
        for (const auto& [lemmaEnding, pairs] : groups) writer.Add("end", ending, lemmaEnding + kField + pairs);
    std::wstring error;
    if (!writer.Write(HostPath(out), "RUMO", &error)) return Fail(error);
    std::printf("russian morphology: %zu lemmas, %zu paradigms\n", lemmas.size(), paradigms.size());
    return 0;
}

// ---- hand-written rule tables ----

// Each single-word path of a transducer's listing ("lemma<tag><tag>:form" a line) as lemma, dotted
// tags and form.
void ForEachListed(const std::wstring& listing,
                   const std::function<void(const std::wstring&, const std::wstring&, const std::wstring&)>& use) {
    for (auto line : Split(listing, L'\n')) {
        size_t lt = line.find(L'<'), colon = line.rfind(L':');
        if (lt == 0 || lt == std::wstring_view::npos || colon == std::wstring_view::npos || colon < lt) continue;
        std::wstring lemma(line.substr(0, lt)), form(line.substr(colon + 1));
        if (form.empty() || lemma.find(L' ') != std::wstring::npos || form.find(L' ') != std::wstring::npos) continue;
        std::wstring tags;
        for (wchar_t c : line.substr(lt, colon - lt))
            if (c == L'<') tags += tags.empty() ? L"" : L".";
            else if (c != L'>') tags += c;
        use(lemma, tags, form);
    }
}

bool HasAllTags(std::wstring_view tags, std::wstring_view wanted) {
    for (auto t : Split(wanted, L'.'))
        if (!HasTag(tags, t)) return false;
    return true;
}

// The target language's forms from a generator's listing, as the rules the engine generates with:
// each "generate TAGS KIND" line makes "KIND:lemma" -> form of the paths carrying all of TAGS, for
// the lemmas the direction can give (`used`, folded).
size_t AddGenerationRules(const Rules& rules, const std::wstring& listing, const std::set<std::wstring>& used, DataWriter& dict) {
    std::vector<std::pair<std::wstring, std::wstring>> kinds;  // tags, kind
    for (const auto& f : rules.lines)
        if (f[0] == L"generate") kinds.emplace_back(f[1], f[2]);
    std::map<std::wstring, std::wstring> made;  // the first form of each kind and lemma
    ForEachListed(listing, [&](const std::wstring& lemma, const std::wstring& tags, const std::wstring& form) {
        std::wstring key = FoldKey(lemma);
        if (!used.count(key)) return;
        for (const auto& [wanted, kind] : kinds)
            if (HasAllTags(tags, wanted)) made.try_emplace(kind + L":" + key, form);
    });
    for (const auto& [key, form] : made) dict.Add("rule", key, form);
    return made.size();
}

// The rules' "strong" lines (a verb, its past and its participle: beginnen begann begonnen) as a
// listing's lines, for the common verbs whose forms the dictionary does not name; before the
// listing, so that they are the forms taken. The past's plural adds -en, or -n after e (begannen,
// dachten).
std::wstring StrongVerbListing(const Rules& rules) {
    std::wstring listing;
    for (const auto& f : rules.lines) {
        if (f[0] != L"strong") continue;
        std::wstring plural = f[2] + (f[2].ends_with(L"e") ? L"n" : L"en");
        listing += f[1] + L"<vblex><past><sg>:" + f[2] + L"\n" + f[1] + L"<vblex><past><pl>:" + plural + L"\n" + f[1] + L"<vblex><pp>:" +
                   f[3] + L"\n";
    }
    return listing;
}

// Full forms of a source language from a transducer's listing ("lemma<tag><tag>:form" a line),
// classed by the table's "analysis" lines: the first whose tags the listing's all carries gives the
// part of speech and features; a form no line classes is left out.
size_t AddFullForms(const Rules& rules, const std::wstring& listing, DataWriter& morph) {
    struct Class {
        std::wstring tags, pos, features;
    };
    std::vector<Class> classes;
    for (const auto& f : rules.lines)
        if (f[0] == L"analysis") classes.push_back({f[1], f[2], f.size() > 3 && f[3] != L"-" ? f[3] : L""});
    std::map<std::wstring, std::set<std::wstring>> forms;  // folded form -> "lemma|pos|features"
    ForEachListed(listing, [&](const std::wstring& lemma, const std::wstring& tags, const std::wstring& surface) {
        std::wstring form = FoldKey(surface);
        for (const auto& c : classes)
            if (HasAllTags(tags, c.tags)) {
                forms[form].insert(Fields({FoldKey(lemma), c.pos, c.features}));
                break;
            }
    });
    for (const auto& [form, readings] : forms)
        for (const auto& r : readings) morph.Add("form", form, r);
    return forms.size();
}

// Rules the engine reads at run time go into the dictionary's "rule" table as "kind:key".
void AddRuntimeRules(const Rules& rules, DataWriter& dict, DataWriter* morph) {
    for (const auto& f : rules.lines) {
        if (f.size() < 2) continue;
        const auto& kind = f[0];
        // A verb's particle ("an": angehängt, anzurufen) or prefix ("ver": verstand) joins the
        // lemma of the verb the rest of the word is a form of; the analyser knows them, and the
        // infinitive's mark a particle takes in ("anzurufen").
        if ((kind == L"separable" || kind == L"inseparable") && morph) morph->Add("verbpart", FoldKey(f[1]), kind);
        if (kind == L"infinitivemark" && morph) morph->Add("infix", FoldKey(f[1]), L"inf");
        if (kind == L"suffix" && f.size() >= 5 && morph) morph->Add("rule", FoldKey(f[1]), Fields({f[2], f[3], f[4]}));
        else if (kind == L"form" && f.size() >= 5 && morph) morph->Add("form", FoldKey(f[1]), Fields({f[2], f[3], f[4]}));
        else if (kind == L"lemma" && f.size() >= 3 && morph) morph->Add("lemma", FoldKey(f[1]), f[2]);
        else if (kind == L"prefix" && morph) morph->Add("prefix", FoldKey(f[1]), Fields({f[2], f[3]}));
        else if (kind == L"vowel" && morph) morph->Add("vowel", FoldKey(f[1]), Fields({FoldKey(f[2]), f[3], f[4]}));
        else if (kind == L"word" && f.size() >= 4) dict.Add("word", FoldKey(f[1]), Fields({f[2], L"", f[3]}));
        else if (kind == L"target") dict.Add("rule", f[1] + L":" + FoldKey(f[2]), f[3]);
        else if (kind == L"ending") dict.Add("rule", L"ending:" + f[1], Fields({f[2], f[3]}));
        else if (kind != L"suffix" && kind != L"form" && kind != L"lemma" && kind != L"word" && kind != L"nophrase" &&
                 kind != L"phrasestart" && kind != L"analysis" && kind != L"generate" && kind != L"prefix" && kind != L"vowel" &&
                 kind != L"target" && kind != L"ending" && kind != L"inseparable" && kind != L"place" && kind != L"strong") {
            std::wstring value;
            for (size_t i = 2; i < f.size(); ++i) value += (i > 2 ? std::wstring(1, kField) : L"") + f[i];
            dict.Add("rule", kind + L":" + FoldKey(f[1]), value);
        }
    }
}

bool Penalised(const SourceSense& s, const Rules& rules) {
    for (const auto& l : s.labels)
        if (rules.penalised.count(l) || rules.subjects.count(l)) return true;
    return false;
}

// ---- how common a target word is ----

// How much a target word's frequency counts against the source's own ranking of its candidates:
// the ranking spreads the good and the rare translations of a word over two to three points, and a
// common word is seen some e^4 to e^6 times more often in a text than a rare one, so half a point
// per e-fold lets a common word overtake a rare one ranked a little higher, not a much better one.
constexpr double kTargetFrequencyWeight = 0.5;

// Folded words of a text and how often each occurs.
std::unordered_map<std::wstring, uint32_t> WordCounts(const std::wstring& text) {
    std::unordered_map<std::wstring, uint32_t> counts;
    std::wstring word;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i < text.size() && IsLetter(text[i])) {
            word += text[i];
        } else if (!word.empty()) {
            ++counts[FoldKey(word)];
            word.clear();
        }
    return counts;
}

// A phrase is as common as its rarest word.
uint32_t RarestWordCount(const std::unordered_map<std::wstring, uint32_t>& counts, const std::wstring& phrase) {
    uint32_t rarest = UINT32_MAX;
    for (auto word : Split(phrase, L' ')) {
        if (word.empty()) continue;
        auto it = counts.find(FoldKey(word));
        rarest = std::min(rarest, it == counts.end() ? 0u : it->second);
    }
    return rarest == UINT32_MAX ? 0 : rarest;
}

// A later translation of a sense ranks kTranslationStep behind the one before it.
constexpr double kTranslationStep = 0.3;
constexpr size_t kTranslationsWeighed = 4;
// The first translation of a word's first sense (of its part of speech, when inverting) is its
// main one: it ranks this much before the sense's place alone would put it.
constexpr double kFirstTranslation = 1.5;

// Which of a sense's translations to give: the dictionary's order, each later one kLaterTranslation
// behind, against how common each is (kTargetFrequencyWeight a e-fold). Without counts, the first.
// The dictionary's first is mostly the right one: the next must be some e^2 (seven) times as
// common to replace it (0.3, as in the inverse ranking, scored worse on our development half:
// a word's dictionary form is only one of its forms counted, so counts mislead by a few times).
constexpr double kLaterTranslation = 1.0;
size_t CommonestTranslation(const std::vector<std::wstring>& translations,
                            const std::unordered_map<std::wstring, uint32_t>& counts) {
    size_t best = 0;
    double bestScore = 0;
    for (size_t t = 0; t < translations.size() && t < kTranslationsWeighed && !counts.empty(); ++t) {
        double score = kLaterTranslation * double(t) - kTargetFrequencyWeight * std::log(1.0 + double(RarestWordCount(counts, translations[t])));
        if (t == 0 || score < bestScore) best = t, bestScore = score;
    }
    return best;
}

// The order a source's senses are given in. A dictionary made from a wiki lists a word's senses
// as its writers came to them, not by use ("voir": прозреть before видеть): among the senses of one
// part of speech, a later one moves up when its translation is much more common in the Russian
// text (kLaterSense per place against kTargetFrequencyWeight per e-fold: some e^2, seven times, for
// one place). The parts of speech keep their places, which tell a word's main reading.
// (A dictionary written by hand orders its senses by use already, but for a first sense no longer
// in use: InUseFirst, below.)
constexpr double kLaterSense = 1.0;
std::vector<size_t> SenseOrder(const SourceEntry& e, const std::vector<std::wstring>& given,
                               const std::unordered_map<std::wstring, uint32_t>& counts, bool byUse) {
    std::vector<size_t> order(e.senses.size());
    for (size_t s = 0; s < order.size(); ++s) order[s] = s;
    if (!byUse || counts.empty()) return order;
    std::map<std::wstring, std::vector<size_t>> byPos;
    for (size_t s = 0; s < e.senses.size(); ++s) byPos[e.senses[s].pos].push_back(s);
    for (const auto& [pos, places] : byPos) {
        std::vector<std::pair<double, size_t>> ranked;
        // A paraphrase of several words (ankommen: иметь успех) is counted by its words, each
        // more common than the phrase: it does not move up.
        for (size_t i = 0; i < places.size(); ++i) {
            bool phrase = given[places[i]].find(L' ') != std::wstring::npos;
            double credit = phrase && i > 0 ? 0 : kTargetFrequencyWeight * std::log(1.0 + double(RarestWordCount(counts, given[places[i]])));
            ranked.emplace_back(kLaterSense * double(i) - credit, places[i]);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = 0; i < places.size(); ++i) order[places[i]] = ranked[i].second;
    }
    return order;
}

// A dictionary orders a word's senses by history as much as by use ("yard": ярд before двор): when
// no translation of a part of speech's first sense occurs in the Russian text (kUnseen times at
// most), the first sense one of whose translations does (kSeen times at least) is read first, if the
// senses between are unseen too. The first senses of the word's other homonyms ("bank": вал, then
// банк) are tried before the first homonym's later senses. The text is small and of one kind, so its
// counts only tell a word in use from one that is not: a more common word is not a more likely
// sense (место against комната, говорить against рассказывать).
constexpr uint32_t kUnseen = 1;
constexpr uint32_t kSeen = 5;
// Only a homonym's first senses are weighed: its late senses are its rare ones, however common a
// word their translation happens to be.
constexpr size_t kSensesWeighed = 4;

// The order of an entry's senses: the dictionary's, but for a part of speech whose first sense is
// unseen, the first seen one moved before it. Labelled senses are never moved.
std::vector<size_t> InUseFirst(const std::vector<SourceSense>& senses, const Rules& rules,
                               const std::unordered_map<std::wstring, uint32_t>& lemmaCounts) {
    std::vector<size_t> order(senses.size());
    for (size_t s = 0; s < senses.size(); ++s) order[s] = s;
    if (lemmaCounts.empty()) return order;
    // A sense is in use when one of its translations is ("навещать; посещать").
    auto seen = [&](const SourceSense& sense) {
        uint32_t count = 0;
        for (size_t t = 0; t < sense.translations.size() && t < kTranslationsWeighed; ++t)
            count = std::max(count, RarestWordCount(lemmaCounts, sense.translations[t]));
        return count;
    };
    // A homonym's first sense, of any part of speech ("well": a noun's sense of the adverb's homonym
    // is not that word's first).
    auto firstOfHomonym = [&](size_t s) {
        for (size_t b = 0; b < s; ++b)
            if (senses[b].homonym == senses[s].homonym) return false;
        return true;
    };
    std::map<std::wstring, std::vector<size_t>> slots;  // part of speech -> its senses' places
    for (size_t s = 0; s < senses.size(); ++s) slots[senses[s].pos].push_back(s);
    for (const auto& [pos, places] : slots) {
        // The candidates in the order they are tried: each homonym's first sense, then the first
        // homonym's next ones.
        std::vector<size_t> tried;  // indexes into places
        for (size_t p = 0; p < places.size(); ++p)
            if (p == 0 || (senses[places[p]].homonym != senses[places[0]].homonym && firstOfHomonym(places[p]))) tried.push_back(p);
        for (size_t p = 1; p < places.size() && p < kSensesWeighed && senses[places[p]].homonym == senses[places[0]].homonym; ++p)
            tried.push_back(p);
        for (size_t i = 0; i < tried.size(); ++i) {
            size_t p = tried[i];
            if (Penalised(senses[places[p]], rules)) break;
            uint32_t count = seen(senses[places[p]]);
            if (count <= kUnseen) continue;
            if (count >= kSeen && p > 0) {
                // The others keep their order, a place later.
                std::vector<size_t> moved{places[p]};
                for (size_t q = 0; q < places.size(); ++q)
                    if (q != p) moved.push_back(places[q]);
                for (size_t q = 0; q < places.size(); ++q) order[places[q]] = moved[q];
            }
            break;
        }
    }
    return order;
}

// ---- the senses other languages attest ----

// A word's sense that dictionaries of other languages give too is the sense in use: an X word the
// X-English dictionary glosses with the English word (in its first kAttestingSenses senses) and the
// X-Russian one translates with the Russian word attests that pair ("station": Bahnhof, gare ->
// вокзал; "check": prüfen, überprüfen -> проверять). English word|part of speech -> folded Russian
// word -> the attesting X words (language-marked). Two of them make a pair attested (kAttested).
// `russian` holds every word the X-Russian dictionaries give alone: one they never give, they cannot
// attest.
using Attested = std::map<std::wstring, std::set<std::wstring>>;
struct Attestations {
    std::unordered_map<std::wstring, Attested> english;
    std::set<std::wstring> russian;
    bool empty() const { return english.empty(); }
};
constexpr size_t kAttestingSenses = 3;
constexpr size_t kAttested = 2;

// Adds the attestations of one language: its X-English dictionary (without ".index"/".dict") and its
// X-Russian one (index and body).
bool AddAttestations(const std::wstring& xEnglish, const std::wstring& xRussianIndex, const std::wstring& xRussianBody,
                     Attestations& out, std::wstring* error) {
    std::map<std::wstring, std::vector<std::wstring>> russian;  // X word|pos -> its Russian words
    auto xRussian = ReadDictdEntries(xRussianIndex, xRussianBody);
    if (xRussian.empty()) return *error = L"no entries in " + xRussianIndex, false;
    std::set<std::wstring> xWords;
    for (const auto& body : xRussian) {
        SourceEntry e = ParseWikdictEntry(body);
        if (e.headword.empty()) continue;
        for (const auto& sense : e.senses)
            for (const auto& t : sense.translations)
                if (!t.empty() && !IsUpper(t[0])) {
                    russian[FoldKey(e.headword) + L"|" + sense.pos].push_back(FoldKey(t));
                    out.russian.insert(FoldKey(t));
                }
        xWords.insert(FoldKey(e.headword));
    }
    auto wanted = [&](std::wstring_view key) { return xWords.count(std::wstring(key)) > 0; };
    std::wstring language = xEnglish.substr(xEnglish.find_last_of(L"/\\") + 1) + L":";
    for (const auto& body : ReadDictdEntries(xEnglish + L".index", xEnglish + L".dict", wanted)) {
        SourceEntry e = ParseEnglishGlossEntry(body);
        if (e.headword.empty() || e.senses.empty()) continue;
        auto it = russian.find(FoldKey(e.headword) + L"|" + e.senses[0].pos);
        if (it == russian.end()) continue;
        for (size_t s = 0; s < e.senses.size() && s < kAttestingSenses; ++s)
            for (const auto& english : e.senses[s].translations) {
                auto& words = out.english[FoldKey(english) + L"|" + e.senses[s].pos];
                for (const auto& r : it->second) words[r].insert(language + FoldKey(e.headword));
            }
    }
    return true;
}

// How many X words attest a translation (of `attested`, the English word's of its part of speech).
size_t Attesting(const Attested* attested, const std::wstring& translation) {
    if (!attested) return 0;
    auto it = attested->find(FoldKey(translation));
    return it == attested->end() ? 0 : it->second.size();
}

// The words the dictionary lacks (`known`, an old dictionary: no software, email, laptop) that other
// languages' dictionaries attest: an English word takes, for each part of speech, the Russian word
// most of its German and French translations lead to (programmer: Programmierer, programmeur:
// программист). Taking also a word only one translation leads to scored better on unseen
// technical text than leaving it untranslated.
size_t AddAttestedWords(const Attestations& attestations, const std::set<std::wstring>& known, DataWriter& dict, DataWriter& morph) {
    std::map<std::wstring, std::map<std::wstring, std::pair<size_t, std::wstring>>> chosen;  // key -> pos -> best
    for (const auto& [keyAndPos, attested] : attestations.english) {
        size_t bar = keyAndPos.rfind(L'|');
        std::wstring key = keyAndPos.substr(0, bar), pos = keyAndPos.substr(bar + 1);
        if (key.empty() || pos.empty() || known.count(key) || key.find_first_of(L" -'.") != std::wstring::npos) continue;
        for (const auto& [russian, by] : attested) {
            auto& best = chosen[key][pos];
            if (by.size() > best.first) best = {by.size(), russian};
        }
    }
    size_t added = 0;
    for (const auto& [key, poses] : chosen)
        for (const auto& [pos, best] : poses) {
            if (best.second.empty()) continue;
            dict.Add("word", key, Fields({pos, L"", best.second}));
            morph.Add("lemma", key, pos);
            ++added;
        }
    return added;
}

// A sense is as attested as its best attested translation.
size_t SenseAttesting(const Attested* attested, const SourceSense& sense) {
    size_t most = 0;
    for (size_t t = 0; t < sense.translations.size() && t < kTranslationsWeighed; ++t)
        most = std::max(most, Attesting(attested, sense.translations[t]));
    return most;
}

// The other dictionaries miss many glosses, so the Russian text has a say: a word it shows (kSeen
// times) and no less than the attested one keeps its place when the other dictionaries never give it
// ("air": воздух, which the German-Russian one lacks, not песня), or when the text shows it often
// (kCommonInText: "man": человек, not мужчина; "see": видеть, not понимать). Words of today's
// offices are rare in the text (офис, двигатель): one it seldom shows does not keep its place.
constexpr uint32_t kCommonInText = 100;
bool TextKeeps(const Attestations& attestations, const std::unordered_map<std::wstring, uint32_t>& lemmaCounts,
               const std::wstring& placed, const std::wstring& attested) {
    uint32_t count = RarestWordCount(lemmaCounts, placed);
    return count >= kSeen && count >= RarestWordCount(lemmaCounts, attested) &&
           (count >= kCommonInText || !attestations.russian.count(FoldKey(placed)));
}

// Of a sense's translations, one attested by two words more than the one given is given instead
// ("машина, двигатель, мотор" of "engine": двигатель), unless the text keeps the one given. A
// name (capitalised) is not.
void GiveAttested(const Attestations& attestations, const Attested* attested,
                  const std::unordered_map<std::wstring, uint32_t>& lemmaCounts, const SourceSense& sense, std::wstring& given) {
    size_t base = Attesting(attested, given), best = base;
    std::wstring chosen = given;
    for (size_t t = 0; t < sense.translations.size() && t < kTranslationsWeighed; ++t) {
        const auto& candidate = sense.translations[t];
        size_t n = Attesting(attested, candidate);
        if (n >= base + kAttested && n > best && !IsUpper(candidate[0])) best = n, chosen = candidate;
    }
    if (!TextKeeps(attestations, lemmaCounts, given, chosen)) given = chosen;
}

// Of a part of speech's senses, when the first is attested by one word at most, the first
// unlabelled one of the next (among kSensesAttested) attested by two words more is read first
// ("square": площадь before квадрат; "check": проверять before останавливать), unless the text
// keeps the first; a first sense that is attested keeps its place, whatever the Russian text's
// counts moved before it (concert: концерт, not согласие). The senses' order is `order`
// (InUseFirst's), changed in place.
constexpr size_t kSensesAttested = 6;
void AttestedFirst(const std::vector<SourceSense>& senses, const std::wstring& key, const Attestations& attestations,
                   const std::unordered_map<std::wstring, uint32_t>& lemmaCounts, std::vector<size_t>& order) {
    // A sense's translation the text shows most (видеть, смотреть: видеть).
    auto commonest = [&](const SourceSense& sense) {
        size_t best = 0;
        for (size_t t = 1; t < sense.translations.size() && t < kTranslationsWeighed; ++t)
            if (RarestWordCount(lemmaCounts, sense.translations[t]) > RarestWordCount(lemmaCounts, sense.translations[best])) best = t;
        return &sense.translations[best];
    };
    std::map<std::wstring, std::vector<size_t>> slots;  // part of speech -> its senses' places
    for (size_t s = 0; s < senses.size(); ++s) slots[senses[s].pos].push_back(s);
    for (const auto& [pos, places] : slots) {
        auto it = attestations.english.find(key + L"|" + pos);
        if (it == attestations.english.end()) continue;
        size_t first = SenseAttesting(&it->second, senses[places[0]]);
        if (first >= kAttested) {
            for (size_t q = 0; q < places.size(); ++q) order[places[q]] = places[q];
            continue;
        }
        size_t best = 0, bestCount = first + kAttested - 1;
        for (size_t p = 1; p < places.size() && p < kSensesAttested; ++p) {
            if (!senses[places[p]].labels.empty()) continue;
            size_t n = SenseAttesting(&it->second, senses[places[p]]);
            if (n > bestCount) best = p, bestCount = n;
        }
        if (best == 0) continue;
        // The other sense is weighed by its attested translation (понимать, not знать beside it).
        const SourceSense& other = senses[places[best]];
        const std::wstring* placed = commonest(senses[places[0]]);
        const std::wstring* attested = nullptr;
        for (size_t t = 0; t < other.translations.size() && t < kTranslationsWeighed && !attested; ++t)
            if (Attesting(&it->second, other.translations[t]) == bestCount) attested = &other.translations[t];
        if (TextKeeps(attestations, lemmaCounts, *placed, *attested)) continue;
        std::vector<size_t> moved{places[best]};
        for (size_t q = 0; q < places.size(); ++q)
            if (q != best) moved.push_back(places[q]);
        for (size_t q = 0; q < places.size(); ++q) order[places[q]] = moved[q];
    }
}

// ---- words the X-Russian source lacks, through English ----

// A source word's English translations are weighed as the translations of a sense are: the
// dictionary's order (a later one kPivotOrder behind), against how common the English word is
// (kTargetFrequencyWeight an e-fold). The X-English dictionaries order their senses by subject, not
// by use, so the order counts less than the frequency: "helfen" is "help" before "befriend".
constexpr double kPivotOrder = 0.2;
// Of an English gloss, the translations weighed for what several glosses share; each ranks behind
// the gloss's first as the English-Russian ranking puts it.
constexpr size_t kPivotTranslationsShared = 8;
// An English word whose Russian is a labelled (special or colloquial) sense is used only when no
// plain one is found.
constexpr double kPivotLabelled = 2.0;
// A word of the X-English source with this many entries is common enough to carry even when the
// text of the language does not show it: most words of several senses are everyday ones.
constexpr size_t kPivotCommonEntries = 3;

struct PivotOptions {
    std::wstring dictionary;  // path without ".index" / ".dict"
    std::wstring englishPairs, englishText, sourceText;
};

// Adds the words of an X-English dictionary that the dictionary lacks (`known`), each translated
// through the English-Russian pairs; given a text of X, only those in it or of many senses (a large
// dictionary's rare words would cost memory and buy little). Returns how many.
size_t AddPivotWords(const PivotOptions& o, const std::set<std::wstring>& known, DataWriter& dict, DataWriter& morph,
                     std::wstring* error) {
    std::wstring text;
    if (!ReadText(o.englishPairs, &text)) return *error = L"cannot read " + o.englishPairs, 0;
    // English headword and part of speech -> its Russian translations, best (lowest rank) first.
    std::map<std::wstring, std::vector<std::pair<double, std::wstring>>> russian;
    for (auto line : Split(text, L'\n')) {
        auto f = Split(line, L'\t');
        if (f.size() < 5 || f[1] == L"phr" || f[0].empty()) continue;
        double score = std::wcstod(std::wstring(f[3]).c_str(), nullptr) + (f[4].empty() ? 0 : kPivotLabelled);
        for (const auto& key : {FoldKey(f[2]) + L"|" + std::wstring(f[1]), FoldKey(f[2]) + L"|"}) russian[key].emplace_back(score, std::wstring(f[0]));
    }
    for (auto& [key, translations] : russian)
        std::stable_sort(translations.begin(), translations.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::unordered_map<std::wstring, uint32_t> english, source;
    if (!o.englishText.empty() && ReadText(o.englishText, &text)) english = WordCounts(text);
    if (!o.sourceText.empty() && ReadText(o.sourceText, &text)) source = WordCounts(text);
    auto entries = DictdKeyCounts(o.dictionary + L".index");
    auto wanted = [&](std::wstring_view key) {
        std::wstring k = WithoutObjectMarks(key);
        if (known.count(k)) return false;
        auto it = entries.find(k);
        return it != entries.end() && (source.empty() || it->second >= kPivotCommonEntries || source.count(k));
    };
    // A Russian word that several English glosses of a sense share is that sense's meaning
    // ("vérifier": check, verify -> проверять, though check's first is останавливать); one that a
    // single gloss gives ranks as that gloss and its place among the gloss's translations say.
    struct Candidate {
        double score = 0;
        std::set<std::wstring> glosses;
    };
    std::map<std::wstring, std::map<std::wstring, std::map<std::wstring, Candidate>>> candidates;  // key -> pos -> Russian
    for (const auto& body : ReadDictdEntries(o.dictionary + L".index", o.dictionary + L".dict", wanted)) {
        SourceEntry e = ParseEnglishGlossEntry(body);
        std::wstring key = FoldKey(e.headword);
        if (e.senses.empty() || key.empty() || key.find(L' ') != std::wstring::npos || known.count(key)) continue;
        for (size_t s = 0; s < e.senses.size(); ++s)
            for (const auto& word : e.senses[s].translations) {
                // A labelled sense (a subject's or a register's) gives the word no Russian of its
                // own: it would stand before the plain senses of entries read later.
                if (!e.senses[s].labels.empty()) break;
                std::wstring folded = FoldKey(word);
                auto it = russian.find(folded + L"|" + e.senses[s].pos);
                if (it == russian.end()) continue;
                auto count = english.find(folded);
                double score = kPivotOrder * double(s) - kTargetFrequencyWeight * std::log(1.0 + (count == english.end() ? 0.0 : count->second));
                std::wstring pos = e.senses[s].pos + (e.senses[s].pos == L"n" && !e.gender.empty() ? L"." + e.gender : L"");
                for (size_t t = 0; t < it->second.size() && t < kPivotTranslationsShared; ++t) {
                    auto [c, added] = candidates[key][pos].try_emplace(it->second[t].second);
                    double rank = score + (it->second[t].first - it->second[0].first);
                    if (added || rank < c->second.score) c->second.score = rank;
                    c->second.glosses.insert(folded);
                }
            }
    }
    std::map<std::wstring, std::map<std::wstring, std::pair<double, std::wstring>>> chosen;  // key -> pos -> best
    for (const auto& [key, poses] : candidates)
        for (const auto& [pos, translations] : poses) {
            const std::pair<const std::wstring, Candidate>* best = nullptr;
            for (const auto& c : translations) {
                bool shared = c.second.glosses.size() > 1, bestShared = best && best->second.glosses.size() > 1;
                if (!best || (shared != bestShared ? shared : c.second.score < best->second.score)) best = &c;
            }
            if (best) chosen[key][pos] = {best->second.score, best->first};
        }
    for (const auto& [key, poses] : chosen)
        for (const auto& [pos, best] : poses) {
            dict.Add("word", key, Fields({pos, L"", best.second}));
            morph.Add("lemma", key, pos.substr(0, pos.find(L'.')));
        }
    return chosen.size();
}

// ---- proper names ----

// A name an analyser's listing knows ("John<np><ant><m><sg>:John"): a given name (its gender when
// the listing gives only one), a family name, or a place.
struct ListedName {
    std::wstring spelling;
    std::wstring gender;  // "m", "f", or empty
    bool place = false;
};

std::map<std::wstring, ListedName> ReadNames(const std::wstring& listing) {
    std::map<std::wstring, ListedName> names;  // by folded spelling
    ForEachListed(listing, [&](const std::wstring& lemma, const std::wstring& tags, const std::wstring& form) {
        if (form != lemma || HasTag(tags, L"pl") || lemma.size() < 2 || !IsUpper(lemma[0])) return;
        bool person = HasTag(tags, L"ant") || HasTag(tags, L"cog"), place = HasTag(tags, L"loc") || HasTag(tags, L"top");
        if (!person && !place) return;
        std::wstring gender = HasTag(tags, L"ant") ? (HasTag(tags, L"m") ? L"m" : HasTag(tags, L"f") ? L"f" : L"") : L"";
        auto [it, added] = names.try_emplace(FoldKey(lemma), ListedName{lemma, gender, place && !person});
        if (added) return;
        // A name listed twice: a man's and a woman's (Casey) says no gender; a person's and a
        // place's (London) declines as a person's.
        if (it->second.gender != gender) it->second.gender.clear();
        if (person) it->second.place = false;
    });
    return names;
}

// A country's or a place's name in each language.
struct PlaceName {
    std::wstring english, german, french, russian;
    const std::wstring& In(wchar_t language) const { return language == L'E' ? english : language == L'G' ? german : language == L'F' ? french : russian; }
};

// The countries of the ISO 3166 catalogues of `localeDir` (LANG/LC_MESSAGES/iso_3166-1.mo: the
// English names, translated in each language's catalogue), then the rules' "place" lines
// (Russian, English, German, French) for the places they lack (the continents, Russia under its
// everyday name).
bool ReadPlaces(const std::wstring& localeDir, const Rules& rules, std::vector<PlaceName>* places, std::wstring* error) {
    std::map<std::wstring, PlaceName> byEnglish;
    for (const wchar_t* language : {L"ru", L"de", L"fr"}) {
        std::vector<std::pair<std::wstring, std::wstring>> messages;
        std::wstring path = localeDir + L"/" + language + L"/LC_MESSAGES/iso_3166-1.mo";
        if (!ReadMessageCatalog(path, &messages)) {
            *error = L"cannot read " + path;
            return false;
        }
        for (const auto& [english, translated] : messages) {
            auto& p = byEnglish[english];
            p.english = english;
            (language[0] == L'r' ? p.russian : language[0] == L'd' ? p.german : p.french) = translated;
        }
    }
    places->clear();
    for (auto& [english, p] : byEnglish)
        if (!p.russian.empty()) places->push_back(std::move(p));
    for (const auto& f : rules.lines)
        if (f[0] == L"place" && f.size() >= 5) places->push_back({f[2], f[3], f[4], f[1]});
    return true;
}

// A name written in lower case at most once for this many times with a capital is always one.
constexpr uint32_t kAlwaysCapital = 20;

// How often a text writes each word with a capital inside a sentence, and in lower case.
struct CaseCounts {
    uint32_t capital = 0, lower = 0;
};
std::unordered_map<std::wstring, CaseCounts> CountCases(const std::wstring& text) {
    std::unordered_map<std::wstring, CaseCounts> counts;
    wchar_t before = L'.';  // the last character before the word that is not a space
    for (size_t i = 0; i < text.size();) {
        if (!IsLetter(text[i])) {
            if (text[i] != L' ' && text[i] != L'\n' && text[i] != L'\t') before = text[i];
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && (IsLetter(text[i]) || text[i] == L'\'')) ++i;
        std::wstring_view word(text.data() + start, i - start);
        bool opens = std::wstring_view(L".!?:\"'(-*") .find(before) != std::wstring_view::npos;
        before = L'a';
        if (IsUpper(word[0]) && !opens) ++counts[FoldKey(word)].capital;
        else if (!IsUpper(word[0])) ++counts[FoldKey(word)].lower;
    }
    return counts;
}

// What the names are made of: an analyser's listed names, how a text writes each word (when a
// text is given) and the places' names in each language (when a catalogue folder is given).
struct NameSources {
    std::map<std::wstring, ListedName> names;
    std::unordered_map<std::wstring, CaseCounts> cases;
    bool counted = false;
    std::vector<PlaceName> places;
    CaseCounts CasesOf(const std::wstring& key) const {
        auto it = cases.find(key);
        return it == cases.end() ? CaseCounts{} : it->second;
    }
};

bool LoadNameSources(const std::wstring& listingPath, const std::wstring& textPath, const std::wstring& placesDir, const Rules& rules,
                     NameSources* sources, std::wstring* error) {
    std::wstring text;
    if (!ReadText(listingPath, &text)) return *error = L"cannot read " + listingPath, false;
    sources->names = ReadNames(text);
    if (!textPath.empty()) {
        if (!ReadText(textPath, &text)) return *error = L"cannot read " + textPath, false;
        sources->cases = CountCases(text);
        sources->counted = true;
    }
    return placesDir.empty() || ReadPlaces(placesDir, rules, &sources->places, error);
}

// The names a source text may hold, as "name:KEY" rules for a Latin source: "person" or "place",
// the gender, and "always" for a name the text (when given) never or hardly ever writes in lower
// case, so that even a sentence's first word is read as the name (Tom, not tom, a male animal).
// A listed name the text writes in lower case more often than with a capital (Brown, Bill, May)
// is not one: it is read as a name only after a title (Mr Brown).
size_t AddNames(const NameSources& sources, wchar_t language, DataWriter& dict) {
    const auto& names = sources.names;
    // A country of one word, with the Russian name it has (Germany: Германия): always a name,
    // whatever a word of its spelling is (China, Turkey).
    std::map<std::wstring, std::wstring> countries;
    for (const auto& p : sources.places)
        if (!p.In(language).empty() && p.In(language).find_first_of(L" ,(") == std::wstring::npos)
            countries.try_emplace(FoldKey(p.In(language)), p.russian);
    for (const auto& [key, russian] : countries) dict.Add("rule", L"name:" + key, Fields({L"place.always", russian}));
    size_t added = countries.size();
    for (const auto& [key, name] : names) {
        if (countries.count(key)) continue;
        std::wstring tags = name.place ? L"place" : L"person";
        if (!name.gender.empty()) tags += L"." + name.gender;
        if (sources.counted) {
            CaseCounts n = sources.CasesOf(key);
            if (n.lower > n.capital) tags += L".title";
            else if (n.lower * kAlwaysCapital <= n.capital) tags += L".always";
        }
        dict.Add("rule", L"name:" + key, tags);
        ++added;
    }
    return added;
}

// For a Russian source: the names of the listing as Russian writes them (Том, Мэри, Лондон),
// each "latinname:KEY" with the name's own spelling and its tags. Where two names are written
// alike in Russian (Jon and John: Джон), the one the text (when given) shows more often.
size_t AddLatinNames(const NameSources& sources, wchar_t language, DataWriter& dict) {
    std::map<std::wstring, std::pair<const ListedName*, CaseCounts>> byRussian;
    for (const auto& [key, name] : sources.names) {
        std::wstring russian = FoldKey(Transcribe(name.spelling, Spelling::English, Spelling::Russian));
        CaseCounts n = sources.CasesOf(key);
        auto [it, added] = byRussian.try_emplace(russian, &name, n);
        if (!added && n.capital + n.lower > it->second.second.capital + it->second.second.lower) it->second = {&name, n};
    }
    // A country (Германия: Germany, Deutschland, Allemagne) goes before a name spelt alike.
    std::map<std::wstring, std::wstring> countries;
    for (const auto& p : sources.places)
        if (!p.In(language).empty() && p.russian.find_first_of(L" ,(") == std::wstring::npos)
            countries.try_emplace(FoldKey(p.russian), p.In(language));
    for (const auto& [russian, spelling] : countries) {
        dict.Add("rule", L"latinname:" + russian, Fields({spelling, L"place"}));
        byRussian.erase(russian);
    }
    for (const auto& [russian, chosen] : byRussian) {
        const ListedName& name = *chosen.first;
        std::wstring tags = name.place ? L"place" : L"person";
        if (!name.gender.empty()) tags += L"." + name.gender;
        // A name English hardly ever writes in lower case is one even where a Russian word is
        // spelt alike (Том: Tom, though том is a volume).
        const CaseCounts& n = chosen.second;
        if (n.capital > 0 && n.lower * kAlwaysCapital <= n.capital) tags += L".always";
        dict.Add("rule", L"latinname:" + russian, Fields({name.spelling, tags}));
    }
    return byRussian.size() + countries.size();
}

// ---- the perfective partners of imperfective verbs ----

// Russian tells a single finished event ("hat verkauft", "ont vendu") by a perfective verb (продал),
// while the dictionaries give a sense's imperfective first (продавать, продать). The partner of
// each imperfective verb the dictionary gives becomes a "perfective" rule. It is a pair the
// dictionary writes side by side, imperfective then perfective, that an aspect derivation of the
// Russian rules relates; else a perfective of the generator's listing whose derivation changes the
// ending (получить: получать, открыть: открывать), the commonest in the Russian text when several
// do. A prefix alone (с-делать, пере-делать, за-писать) makes many perfectives of other senses, so
// it is taken only from the dictionary's pairs.
struct AspectPartners {
    std::set<std::wstring> perfective;                               // the listing's, folded
    std::vector<std::vector<std::wstring>> derivations;              // the rules' "aspect" lines
    std::map<std::wstring, std::wstring> paired;                     // imperfective -> perfective, side by side
    std::set<std::wstring> given;                                    // the verbs the dictionary gives
};

// The imperfective verbs an aspect derivation makes of a perfective one (a reflexive's without and
// with its ending), each with whether the derivation takes a prefix off and nothing else.
std::vector<std::pair<std::wstring, bool>> Imperfectives(const AspectPartners& a, const std::wstring& verb) {
    std::vector<std::pair<std::wstring, bool>> out;
    auto field = [](const std::wstring& f) { return f == L"-" ? std::wstring() : f; };
    std::wstring reflexive = verb.ends_with(L"ся") ? L"ся" : L"";
    std::wstring base = verb.substr(0, verb.size() - reflexive.size());
    for (const auto& f : a.derivations) {
        std::wstring prefixOff = field(f[1]), endingOff = field(f[2]), prefixOn = field(f[3]), endingOn = field(f[4]);
        if (!base.starts_with(prefixOff) || !base.ends_with(endingOff) || base.size() < prefixOff.size() + endingOff.size() + 1) continue;
        std::wstring partner = prefixOn + base.substr(prefixOff.size(), base.size() - prefixOff.size() - endingOff.size()) + endingOn;
        out.emplace_back(partner + reflexive, prefixOn.empty() && endingOff.empty() && endingOn.empty());
    }
    return out;
}

// The letters an irregular aspect pair written side by side shares at least (пом-огать, пом-очь).
constexpr size_t kIrregularPairStem = 3;

// Notes a verb sense's translations: the verbs given, and the pairs side by side.
void NotePartners(AspectPartners& a, const std::vector<std::wstring>& translations) {
    if (a.perfective.empty()) return;
    for (size_t t = 0; t < translations.size(); ++t) {
        std::wstring first = FoldKey(translations[t]);
        // A reflexive verb's partner is its base's ("возвращаться": the rule of возвращать).
        if (first.find(L' ') != std::wstring::npos || a.perfective.count(first) || first.ends_with(L"ся")) continue;
        a.given.insert(first);
        if (t + 1 == translations.size() || a.paired.count(first)) continue;
        std::wstring second = FoldKey(translations[t + 1]);
        if (!a.perfective.count(second)) continue;
        for (const auto& [imperfective, prefixOnly] : Imperfectives(a, second))
            if (imperfective == first) a.paired[first] = second;
        // A pair no regular derivation makes (помогать, помочь) shares its stem's start: the
        // dictionary writing them side by side says they are partners.
        size_t common = size_t(std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first - first.begin());
        if (common >= kIrregularPairStem && 2 * common >= std::min(first.size(), second.size())) a.paired.try_emplace(first, second);
    }
}

// How often a verb's infinitive and past forms occur in a text.
uint32_t VerbCount(const std::unordered_map<std::wstring, uint32_t>& counts, const std::wstring& verb) {
    std::wstring reflexive = verb.ends_with(L"ся") ? L"ся" : L"";
    std::wstring base = verb.substr(0, verb.size() - reflexive.size());
    uint32_t n = 0;
    auto add = [&](const std::wstring& form) {
        if (auto it = counts.find(form); it != counts.end()) n += it->second;
    };
    add(verb);
    if (base.ends_with(L"ть")) {
        std::wstring stem = base.substr(0, base.size() - 2);
        for (const wchar_t* past : {L"л", L"ла", L"ло", L"ли"})
            add(stem + past + (reflexive.empty() ? L"" : std::wstring(past) == L"л" ? L"ся" : L"сь"));
    }
    return n;
}

// Writes a "perfective" rule for each imperfective verb given that has a partner. Returns how many.
size_t AddPerfectivePartners(const AspectPartners& a, const std::unordered_map<std::wstring, uint32_t>& counts, DataWriter& dict) {
    std::map<std::wstring, std::pair<uint32_t, std::wstring>> derived;  // imperfective -> commonest perfective
    for (const auto& verb : a.perfective)
        for (const auto& [imperfective, prefixOnly] : Imperfectives(a, verb)) {
            if (prefixOnly || !a.given.count(imperfective) || a.paired.count(imperfective) || verb.ends_with(L"ся")) continue;
            uint32_t n = VerbCount(counts, verb);
            auto [it, added] = derived.try_emplace(imperfective, n, verb);
            if (!added && n > it->second.first) it->second = {n, verb};
        }
    for (const auto& [imperfective, perfective] : a.paired) dict.Add("rule", L"perfective:" + imperfective, perfective);
    for (const auto& [imperfective, best] : derived) dict.Add("rule", L"perfective:" + imperfective, best.second);
    // The other way, for a perfective verb the dictionary gives first where the source says a
    // present or a process (trouve: находит, not найдёт): its partner side by side, else the
    // imperfective it is derived from.
    std::map<std::wstring, std::wstring> imperfectives;
    for (const auto& [imperfective, perfective] : a.paired) imperfectives.try_emplace(perfective, imperfective);
    for (const auto& [imperfective, best] : derived) imperfectives.try_emplace(best.second, imperfective);
    for (const auto& [perfective, imperfective] : imperfectives) dict.Add("rule", L"imperfective:" + perfective, imperfective);
    return a.paired.size() + derived.size();
}

// ---- X -> Russian from a dictd source ----

// The subject dictionaries with enough entries, each a file named by its template, and the
// manifest (subjects.txt: template TAB Russian name) that the registry data is made from.
bool WriteSubjects(const std::wstring& prefix, const std::wstring& outDir, const Rules& rules,
                   std::map<std::wstring, DataWriter>& subjectDicts, std::map<std::wstring, size_t>& subjectCounts,
                   std::wstring* error) {
    std::wstring manifest;
    for (const auto& [label, subject] : rules.subjects) {
        const auto& [code, name] = subject;
        if (subjectCounts[code] < 30 || manifest.find(prefix + L"_" + code + L"\t") != std::wstring::npos) continue;
        if (!subjectDicts[code].Write(HostPath(outDir + L"/" + prefix + L"_" + code), "DICT", error)) return false;
        manifest += prefix + L"_" + code + L"\t" + name + L"\n";
    }
    if (WriteUtf8(outDir + L"/subjects.txt", manifest)) return true;
    *error = L"cannot write subjects.txt";
    return false;
}

// "lemma<TAB>count" lines, folded lemma -> count.
std::unordered_map<std::wstring, uint32_t> ReadLemmaCounts(const std::wstring& text) {
    std::unordered_map<std::wstring, uint32_t> counts;
    for (auto line : Split(text, L'\n')) {
        auto f = Split(line, L'\t');
        if (f.size() == 2) counts[FoldKey(f[0])] += uint32_t(std::wcstoul(std::wstring(f[1]).c_str(), nullptr, 10));
    }
    return counts;
}

int Forward(const std::vector<std::wstring>& a) {
    if (a.size() < 7) return Fail(L"forward PREFIX OUTDIR PAIRS RULES FORMAT INDEX BODY [wordnet=DIR] [forms=LISTING] [frequency=TEXT]");
    const std::wstring &prefix = a[0], &outDir = a[1], &pairsPath = a[2], &format = a[4];
    Rules rules;
    std::wstring error;
    if (!ReadRules(a[3], &rules, &error)) return Fail(error);
    // Options: wordnet=DIR (lemmas by part of speech, irregular forms), forms=FILE (a full-form listing).
    // frequency=TEXT (a Russian text: of a sense's translations, the common one is given).
    // lemmas=COUNTS (how common each Russian lemma is, "lemma<TAB>count" lines): the order of a
    // word's senses.
    // pivot=DICT (an X-English dictd dictionary, DICT.index and DICT.dict) with englishpairs=PAIRS
    // (the English-Russian pairs), english=TEXT and source=TEXT (texts of English and of X): the
    // common words the source lacks, through English.
    // attest=X-ENGLISH,X-RUSSIAN-INDEX,X-RUSSIAN-BODY (dictd dictionaries of another language, the
    // X-English one without ".index"/".dict"; given again for each language): the senses and
    // translations other languages attest come first.
    // perfective=LISTING (the Russian perfective verbs) with aspect=RULES (the Russian rules' aspect
    // derivations): the perfective partners of the imperfective verbs given.
    // russian=RULES (the Russian rules): the facts of Russian as a target they hold (time units,
    // times of day, places said with на, the government of objects, the pronouns' cases, the
    // genitive plurals of another stem, the cases a preposition takes, the verbs whose predicate is
    // in the instrumental, the adjectives whose predicate is short, the verbs whose reflexive means
    // another thing, the perfective partners of imperfective verbs, which come before the ones the
    // dictionary's pairs give).
    std::wstring wordnet, formsListing, frequencyText;
    std::unordered_map<std::wstring, uint32_t> lemmaCounts;  // how common each Russian lemma is
    PivotOptions pivot;
    Attestations attestations;
    AspectPartners partners;
    Rules russianTarget;
    std::wstring namesListing, namesText, placesDir;
    for (size_t i = 7; i < a.size(); ++i) {
        if (a[i].starts_with(L"wordnet=")) wordnet = a[i].substr(8);
        else if (a[i].starts_with(L"places=")) placesDir = a[i].substr(7);
        else if (a[i].starts_with(L"names=")) namesListing = a[i].substr(6);
        else if (a[i].starts_with(L"nametext=")) namesText = a[i].substr(9);
        else if (a[i].starts_with(L"pivot=")) pivot.dictionary = a[i].substr(6);
        else if (a[i].starts_with(L"englishpairs=")) pivot.englishPairs = a[i].substr(13);
        else if (a[i].starts_with(L"english=")) pivot.englishText = a[i].substr(8);
        else if (a[i].starts_with(L"source=")) pivot.sourceText = a[i].substr(7);
        else if (a[i].starts_with(L"attest=")) {
            auto f = Split(std::wstring_view(a[i]).substr(7), L',');
            if (f.size() != 3) return Fail(L"attest= needs X-ENGLISH,X-RUSSIAN-INDEX,X-RUSSIAN-BODY");
            if (!AddAttestations(std::wstring(f[0]), std::wstring(f[1]), std::wstring(f[2]), attestations, &error)) return Fail(error);
        }
        else if (a[i].starts_with(L"forms=")) formsListing = a[i].substr(6);
        else if (a[i].starts_with(L"frequency=")) frequencyText = a[i].substr(10);
        else if (a[i].starts_with(L"lemmas=")) {
            std::wstring listing;
            if (!ReadText(a[i].substr(7), &listing)) return Fail(L"cannot read " + a[i].substr(7));
            lemmaCounts = ReadLemmaCounts(listing);
        } else if (a[i].starts_with(L"perfective=")) {
            std::wstring listing;
            if (!ReadText(a[i].substr(11), &listing)) return Fail(L"cannot read " + a[i].substr(11));
            ForEachListed(listing, [&](const std::wstring& lemma, const std::wstring&, const std::wstring&) { partners.perfective.insert(FoldKey(lemma)); });
        } else if (a[i].starts_with(L"aspect=")) {
            Rules russian;
            if (!ReadRules(a[i].substr(7), &russian, &error)) return Fail(error);
            for (const auto& f : russian.lines)
                if (f[0] == L"aspect") partners.derivations.push_back(f);
        } else if (a[i].starts_with(L"russian=")) {
            Rules russian;
            if (!ReadRules(a[i].substr(8), &russian, &error)) return Fail(error);
            for (const auto& f : russian.lines)
                if (f[0] == L"timeunit" || f[0] == L"timeofday" || f[0] == L"placeon" || f[0] == L"govern" || f[0] == L"pronoun" ||
                    f[0] == L"genitiveplural" || f[0] == L"prepositioncase" || f[0] == L"quantity" || f[0] == L"place" ||
                    f[0] == L"instrumentalpredicate" || f[0] == L"perfective" || f[0] == L"shortpredicate" ||
                    f[0] == L"noreflexive" || f[0] == L"comparativeform" || f[0] == L"superlativeform" ||
                    f[0] == L"perfectiveinfinitive")
                    russianTarget.lines.push_back(f);
        } else return Fail(L"unknown option " + a[i]);
    }
    std::unordered_map<std::wstring, uint32_t> counts;
    if (!frequencyText.empty()) {
        std::wstring text;
        if (!ReadText(frequencyText, &text)) return Fail(L"cannot read " + frequencyText);
        counts = WordCounts(text);
    }
    auto texts = ReadDictdEntries(a[5], a[6]);
    if (texts.empty()) return Fail(L"no entries in " + a[5]);
    // An entry that only names someone (Vogel: Фогель, a surname) comes after the word's other
    // entries (Vogel: птица), which the engine reads first: its translations are all capitalised.
    if (format == L"wikdict")
        std::stable_partition(texts.begin(), texts.end(), [](const std::wstring& text) {
            SourceEntry e = ParseWikdictEntry(text);
            for (const auto& sense : e.senses)
                for (const auto& t : sense.translations)
                    if (!t.empty() && !IsUpper(t[0])) return true;
            return e.senses.empty();
        });
    DataWriter dict, morph;
    std::map<std::wstring, DataWriter> subjectDicts;
    std::map<std::wstring, size_t> subjectCounts;
    std::wstring pairs;
    std::vector<PhrasePair> phrases;
    AddRuntimeRules(rules, dict, &morph);
    AddRuntimeRules(russianTarget, dict, nullptr);
    // The Russian rules' aspect pairs also say which imperfective a perfective verb the dictionary
    // gives first is said by in a present (envoie: посылает, not пошлёт).
    if (!partners.perfective.empty())
        for (const auto& f : russianTarget.lines)
            if (f[0] == L"perfective" && !f[1].starts_with(L"-")) dict.Add("rule", L"imperfective:" + FoldKey(f[2]), f[1]);
    size_t senseCount = 0;
    std::set<std::wstring> known;  // the source's headwords
    std::set<std::wstring> noPhrase, noStart, timeWords, timeNouns;
    for (const auto& f : rules.lines) {
        if (f.size() >= 2 && f[0] == L"nophrase") noPhrase.insert(FoldKey(f[1]));
        if (f.size() >= 2 && f[0] == L"phrasestart") noStart.insert(FoldKey(f[1]));
        if (f.size() >= 2 && f[0] == L"timeword") timeWords.insert(FoldKey(f[1]));
        if (f.size() >= 2 && f[0] == L"time") timeNouns.insert(FoldKey(f[1]));
    }
    std::vector<SourceEntry> entries;
    entries.reserve(texts.size());
    for (const auto& text : texts) entries.push_back(format == L"mueller" ? ParseMuellerEntry(text, &phrases) : ParseWikdictEntry(text));
    FollowReferences(entries);
    for (auto& e : entries) {
        if (e.headword.empty() || e.senses.empty()) continue;
        std::wstring key = FoldKey(e.headword);
        if (key.front() == L'-' || key.back() == L'-') continue;  // affixes are not words
        std::stable_sort(e.senses.begin(), e.senses.end(), [&](const SourceSense& x, const SourceSense& y) {
            return !Penalised(x, rules) && Penalised(y, rules);
        });
        known.insert(key);
        // The order the engine reads the senses in (the pairs keep the dictionary's).
        std::vector<std::wstring> given(e.senses.size());
        for (size_t s = 0; s < e.senses.size(); ++s) {
            given[s] = e.senses[s].translations[CommonestTranslation(e.senses[s].translations, counts)];
            auto attested = attestations.english.find(key + L"|" + e.senses[s].pos);
            if (attested != attestations.english.end()) GiveAttested(attestations, &attested->second, lemmaCounts, e.senses[s], given[s]);
        }
        std::vector<size_t> order = format == L"wikdict" ? SenseOrder(e, given, counts, true) : InUseFirst(e.senses, rules, lemmaCounts);
        if (!attestations.empty()) AttestedFirst(e.senses, key, attestations, lemmaCounts, order);
        std::set<std::wstring> poses;
        // A phrase the rules leave out ("il y a": the engine says what there is, or how long ago)
        // is no entry of the engine's; its pairs stay for the inverse direction.
        if (noPhrase.count(key)) order.clear();
        for (size_t s : order) {
            const auto& sense = e.senses[s];
            std::wstring labels = JoinLabels(sense.labels);
            std::wstring pos = sense.pos.empty() ? L"x" : sense.pos;
            if (pos == L"n" && !e.gender.empty()) pos += L"." + e.gender;
            dict.Add("word", key, Fields({pos, labels, given[s]}));
            ++senseCount;
            for (const auto& l : sense.labels) {
                auto subject = rules.subjects.find(l);
                if (subject == rules.subjects.end()) continue;
                subjectDicts[subject->second.first].Add("word", key, Fields({pos, labels, given[s]}));
                ++subjectCounts[subject->second.first];
            }
        }
        for (size_t s = 0; s < e.senses.size(); ++s) {
            const auto& sense = e.senses[s];
            std::wstring labels = JoinLabels(sense.labels);
            if (sense.pos == L"v") NotePartners(partners, sense.translations);
            poses.insert(sense.pos);
            // The pairs, for the inverse direction: Russian, part of speech, headword, rank, labels,
            // then what the rank is made of (the sense's place among the headword's senses of its
            // part of speech, the translation's place in the sense, the log of the entry's size).
            size_t samePos = 0;  // the senses of this part of speech before this one
            for (size_t b = 0; b < s; ++b) samePos += e.senses[b].pos == sense.pos;
            for (size_t t = 0; t < sense.translations.size() && t < kTranslationsWeighed; ++t) {
                double score = double(s) + kTranslationStep * double(t) - std::log(double(e.bodyChars) + 1) - ((s == 0 && t == 0) ? kFirstTranslation : 0);
                wchar_t number[32], size[32];
                swprintf(number, 32, L"%.3f", score);
                swprintf(size, 32, L"%.3f", std::log(double(e.bodyChars) + 1));
                std::wstring rest = L"\t" + sense.pos + L"\t" + e.headword + L"\t" + number + L"\t" + labels + L"\t" +
                                    std::to_wstring(samePos) + L"\t" + std::to_wstring(t) + L"\t" + size + L"\n";
                pairs += sense.translations[t] + rest;
                if (auto r = sense.reflexiveOf.find(sense.translations[t]); r != sense.reflexiveOf.end()) pairs += r->second + rest;
            }
        }
        if (key.find(L' ') == std::wstring::npos)
            for (const auto& p : poses)
                if (!p.empty()) morph.Add("lemma", key, p);
    }
    for (const auto& p : phrases) {
        if (noPhrase.count(p.source) || noStart.count(p.source.substr(0, p.source.find(L' ')))) continue;
        // "last year", "next week": the engine says such a group when (в прошлом году), which the
        // dictionary's phrase in the nominative would not.
        auto words = Split(p.source, L' ');
        if (words.size() == 2 && timeWords.count(std::wstring(words[0])) && timeNouns.count(std::wstring(words[1]))) continue;
        std::wstring target = p.target;
        if (!p.others.empty()) {
            // A verb with its particle: the commonest of its senses' first translations (by lemma:
            // a verb's infinitive is the rarest of its forms), each a place behind the one before
            // it (pick up: поднимать, before разрыхлять).
            std::vector<std::wstring> translations{p.target};
            translations.insert(translations.end(), p.others.begin(), p.others.end());
            target = translations[CommonestTranslation(translations, lemmaCounts.empty() ? counts : lemmaCounts)];
        }
        dict.Add("word", p.source, Fields({L"phr", JoinLabels(p.labels), target}));
        pairs += p.target + L"\tphr\t" + p.source + L"\t0\t" + JoinLabels(p.labels) + L"\n";
    }
    if (!attestations.empty())
        std::printf("%s: %zu words other languages attest\n", ToUtf8(prefix).c_str(), AddAttestedWords(attestations, known, dict, morph));
    if (!partners.perfective.empty())
        std::printf("%s: %zu perfective partners\n", ToUtf8(prefix).c_str(), AddPerfectivePartners(partners, counts, dict));
    if (!formsListing.empty()) {
        std::wstring listing;
        if (!ReadText(formsListing, &listing)) return Fail(L"cannot read " + formsListing);
        listing = StrongVerbListing(rules) + listing;
        std::printf("%s: %zu full forms\n", ToUtf8(prefix).c_str(), AddFullForms(rules, listing, morph));
    }
    if (!pivot.dictionary.empty()) {
        if (pivot.englishPairs.empty()) return Fail(L"pivot= needs englishpairs=");
        size_t added = AddPivotWords(pivot, known, dict, morph, &error);
        if (!error.empty()) return Fail(error);
        std::printf("%s: %zu words through English\n", ToUtf8(prefix).c_str(), added);
    }
    if (!wordnet.empty()) {  // WordNet: lemmas by part of speech and irregular forms
        const std::pair<const wchar_t*, const wchar_t*> parts[] = {
            {L"noun", L"n"}, {L"verb", L"v"}, {L"adj", L"adj"}, {L"adv", L"adv"}};
        const wchar_t* features[] = {L"pl", L"past", L"comp", L"comp"};
        for (size_t i = 0; i < 4; ++i) {
            std::wstring text;
            if (ReadText(wordnet + L"/index." + parts[i].first, &text))
                for (auto line : Split(text, L'\n'))
                    if (!line.empty() && line[0] != L' ') {
                        auto word = line.substr(0, line.find(L' '));
                        if (word.find(L'_') == std::wstring_view::npos) morph.Add("lemma", FoldKey(word), parts[i].second);
                    }
            if (ReadText(wordnet + L"/" + parts[i].first + L".exc", &text))
                for (auto line : Split(text, L'\n')) {
                    auto f = Split(Trim(line), L' ');
                    if (f.size() >= 2 && f[0].find(L'_') == std::wstring_view::npos)
                        morph.Add("form", FoldKey(f[0]), Fields({FoldKey(f[1]), parts[i].second, features[i]}));
                }
        }
    }
    if (!namesListing.empty()) {
        NameSources sources;
        if (!LoadNameSources(namesListing, namesText, placesDir, russianTarget, &sources, &error)) return Fail(error);
        std::printf("%s: %zu names\n", ToUtf8(prefix).c_str(), AddNames(sources, prefix[0], dict));
    }
    if (!dict.Write(HostPath(outDir + L"/general.dic"), "DICT", &error)) return Fail(error);
    if (!morph.Write(HostPath(outDir + L"/source.morph"), "MORF", &error)) return Fail(error);
    if (!WriteSubjects(prefix, outDir, rules, subjectDicts, subjectCounts, &error)) return Fail(error);
    if (!WriteUtf8(pairsPath, pairs)) return Fail(L"cannot write pairs.tsv");
    std::printf("%s: %zu entries, %zu senses, %zu phrases\n", ToUtf8(prefix).c_str(), texts.size(), senseCount,
                phrases.size());
    return 0;
}

// ---- Russian -> X by inverting X -> Russian ----

// A target word for a Russian key, ranked (lower first).
struct Candidate {
    double score;
    std::wstring pos, target, labels;
};

// How far behind a perfective verb's own senses its partner's come: a sense the dictionary gives
// the verb itself is worth a place more than its partner's.
constexpr double kPartnerSense = 1.0;

// Each perfective verb of the listing that the dictionary lacks takes the verb senses of its
// imperfective partner: the first "aspect" derivation (prefix and ending off, prefix and ending on)
// that gives a verb of the dictionary. Returns how many were added.
// `ownKept`: perfective verbs the dictionary has whose own senses stay alone (a homonym the
// pattern listing misses, изменить, is given for its betrayal sense as often as for change).
size_t AddAspectPartners(const Rules& rules, const std::wstring& listing,
                         std::map<std::wstring, std::vector<Candidate>>& inverted, const std::set<std::wstring>& ownKept = {}) {
    auto field = [](const std::wstring& f) { return f == L"-" ? std::wstring() : f; };
    auto verbsOf = [&](const std::wstring& key) -> const std::vector<Candidate>* {
        auto it = inverted.find(key);
        if (it == inverted.end()) return nullptr;
        for (const auto& c : it->second)
            if (c.pos == L"v") return &it->second;
        return nullptr;
    };
    std::set<std::wstring> perfective;
    ForEachListed(listing, [&](const std::wstring& lemma, const std::wstring&, const std::wstring&) { perfective.insert(FoldKey(lemma)); });
    // The partner's verb senses, by the first derivation that gives one; null when none does.
    // `sameStem`: only a derivation that changes the ending (открыть, открывать), not one that
    // takes a prefix off alone, which often changes the meaning too (подписать is not писать).
    auto partnerOf = [&](const std::wstring& verb, const std::wstring& particle, bool sameStem = false) -> const std::vector<Candidate>* {
        for (const auto& f : rules.lines) {
            if (f[0] != L"aspect") continue;
            std::wstring prefixOff = field(f[1]), endingOff = field(f[2]), prefixOn = field(f[3]), endingOn = field(f[4]);
            if (sameStem && endingOff.empty() && endingOn.empty()) continue;
            if (!verb.starts_with(prefixOff) || !verb.ends_with(endingOff) || verb.size() < prefixOff.size() + endingOff.size() + 2)
                continue;
            std::wstring partner = prefixOn + verb.substr(prefixOff.size(), verb.size() - prefixOff.size() - endingOff.size()) + endingOn;
            if (const auto* senses = verbsOf(partner + particle)) return senses;
        }
        return nullptr;
    };
    size_t added = 0;
    for (const auto& verb : perfective) {
        if (auto own = inverted.find(verb); own != inverted.end()) {
            // A perfective verb of the dictionary means what its partner does: the partner's verb
            // senses join its own, a little behind (открыть: "open", which the dictionary gives
            // only for открывать, before "unblock").
            const auto* partner = ownKept.count(verb) ? nullptr : partnerOf(verb, L"", true);
            if (!partner || partner == &own->second) continue;
            std::vector<Candidate> joined;
            for (const auto& c : *partner)
                if (c.pos == L"v") joined.push_back({c.score + kPartnerSense, c.pos, c.target, c.labels});
            own->second.insert(own->second.end(), joined.begin(), joined.end());
            continue;
        }
        const auto* senses = partnerOf(verb, L"");
        // A reflexive verb (начаться) is its base verb's with the particle: the partner's reflexive
        // (начинаться), else the base verb itself (начать) or the base's partner (начинать).
        for (std::wstring particle : {L"ся", L"сь"})
            if (!senses && verb.size() > particle.size() + 3 && verb.ends_with(particle)) {
                std::wstring base = verb.substr(0, verb.size() - particle.size());
                senses = partnerOf(base, particle);
                if (!senses) senses = verbsOf(base);
                if (!senses) senses = partnerOf(base, L"");
            }
        if (!senses) continue;
        std::vector<Candidate> verbs;
        for (const auto& c : *senses)
            if (c.pos == L"v") verbs.push_back(c);
        inverted[verb] = std::move(verbs);
        ++added;
    }
    return added;
}

// A Russian word the X-Russian source lacks, translated through English: its English translations
// (the English-Russian pairs, best first) and the X-English dictionary's words glossed by one of
// them, of the same part of speech. Only words the source has no sense of that part of speech for;
// they rank behind every sense of the source. Returns how many.
constexpr double kPivotFallback = 10.0;
size_t AddWordsThroughEnglish(const std::wstring& dictionary, const std::wstring& englishPairs,
                              std::map<std::wstring, std::vector<Candidate>>& inverted, std::wstring* error) {
    // English word and part of speech -> the X words it glosses, in the dictionary's order, those
    // of a labelled (special or colloquial) sense after the plain ones.
    std::map<std::wstring, std::vector<std::wstring>> glossed;
    std::vector<SourceEntry> entries;
    for (const auto& body : ReadDictdEntries(dictionary + L".index", dictionary + L".dict")) {
        SourceEntry e = ParseEnglishGlossEntry(body);
        if (!e.headword.empty() && e.headword.find(L' ') == std::wstring::npos) entries.push_back(std::move(e));
    }
    for (bool labelled : {false, true})
        for (const auto& e : entries)
            for (const auto& sense : e.senses) {
                if (sense.labels.empty() == labelled) continue;
                for (const auto& word : sense.translations) {
                    auto& words = glossed[FoldKey(word) + L"|" + sense.pos];
                    if (std::find(words.begin(), words.end(), e.headword) == words.end()) words.push_back(e.headword);
                }
            }
    std::wstring text;
    if (!ReadText(englishPairs, &text)) return *error = L"cannot read " + englishPairs, 0;
    std::map<std::wstring, std::pair<double, std::wstring>> best;  // Russian word|pos -> score, X word
    for (auto line : Split(text, L'\n')) {
        auto f = Split(line, L'\t');
        if (f.size() < 5 || f[1] == L"phr" || f[1].empty() || !f[4].empty()) continue;
        std::wstring russian = FoldKey(f[0]), pos(f[1]);
        if (russian.find(L' ') != std::wstring::npos) continue;
        if (auto known = inverted.find(russian); known != inverted.end() &&
            std::any_of(known->second.begin(), known->second.end(), [&](const Candidate& c) { return c.pos == pos; }))
            continue;
        auto words = glossed.find(FoldKey(f[2]) + L"|" + pos);
        if (words == glossed.end()) continue;
        double score = std::wcstod(std::wstring(f[3]).c_str(), nullptr);
        auto [it, added] = best.try_emplace(russian + L"|" + pos, score, words->second.front());
        if (!added && score < it->second.first) it->second = {score, words->second.front()};
    }
    for (const auto& [key, chosen] : best) {
        size_t bar = key.find(L'|');
        inverted[key.substr(0, bar)].push_back({chosen.first + kPivotFallback, key.substr(bar + 1), chosen.second, L""});
    }
    return best.size();
}

// A Russian word the English-Russian pairs lack, translated through other languages: the X words an
// X-Russian source gives it (its pairs: Russian, part of speech, X word, score, labels; unlabelled
// ones only) and the English an X-English dictionary glosses each with, of the same part of speech
// (the first sense's, in its order). An English word two languages agree on comes first; all rank
// behind every sense of the pairs. `through` holds each language's dictionary (without its
// ".index"/".dict") and pairs. Returns how many Russian words were added.
constexpr double kPivotAgreement = 2.0;
size_t AddWordsThroughOtherLanguages(const std::vector<std::pair<std::wstring, std::wstring>>& through,
                                     std::map<std::wstring, std::vector<Candidate>>& inverted, std::wstring* error) {
    // Russian word|pos -> English word -> best score and how many languages give it.
    std::map<std::wstring, std::map<std::wstring, std::pair<double, int>>> found;
    for (const auto& [dictionary, pairsPath] : through) {
        // X word|pos -> its English, first sense first, and whether that sense is labelled.
        std::map<std::wstring, std::pair<std::vector<std::wstring>, bool>> english;
        for (const auto& body : ReadDictdEntries(dictionary + L".index", dictionary + L".dict")) {
            SourceEntry e = ParseEnglishGlossEntry(body);
            if (e.headword.empty() || e.senses.empty()) continue;
            auto& [words, labelled] = english[FoldKey(e.headword) + L"|" + e.senses[0].pos];
            // A homonym's later entry: the first one leads, the first plain one before a labelled one.
            if (!words.empty() && !(labelled && e.senses[0].labels.empty())) continue;
            words = e.senses[0].translations;
            labelled = !e.senses[0].labels.empty();
        }
        std::wstring text;
        if (!ReadText(pairsPath, &text)) return *error = L"cannot read " + pairsPath, 0;
        std::map<std::wstring, std::map<std::wstring, double>> fromThis;
        for (auto line : Split(text, L'\n')) {
            auto f = Split(line, L'\t');
            if (f.size() < 5 || f[1].empty() || f[1] == L"phr" || !f[4].empty()) continue;
            std::wstring russian = FoldKey(f[0]), pos(f[1]);
            if (russian.find(L' ') != std::wstring::npos || russian.find(L'-') != std::wstring::npos) continue;
            if (auto known = inverted.find(russian); known != inverted.end() &&
                std::any_of(known->second.begin(), known->second.end(), [&](const Candidate& c) { return c.pos == pos; }))
                continue;
            auto found = english.find(FoldKey(f[2]) + L"|" + pos);
            if (found == english.end()) continue;
            const auto& words = found->second.first;
            double score = std::wcstod(std::wstring(f[3]).c_str(), nullptr);
            for (size_t i = 0; i < words.size() && i < 3; ++i) {
                // A word that an earlier gloss of the sense narrows ("computer file", "file") is
                // said just before it: the plain word is what the language says.
                double place = double(i);
                for (size_t b = 0; b < i; ++b)
                    if (words[b].ends_with(L" " + words[i])) place = std::min(place, double(b) - 0.1);
                double ranked = score + kLaterTranslation * place;
                auto [it, added] = fromThis[russian + L"|" + pos].try_emplace(words[i], ranked);
                if (!added) it->second = std::min(it->second, ranked);
            }
        }
        for (const auto& [key, words] : fromThis)
            for (const auto& [word, score] : words) {
                auto [it, added] = found[key].try_emplace(word, score, 1);
                if (!added) it->second = {std::min(it->second.first, score), it->second.second + 1};
            }
    }
    for (const auto& [key, words] : found) {
        size_t bar = key.find(L'|');
        for (const auto& [word, chosen] : words)
            inverted[key.substr(0, bar)].push_back(
                {chosen.first + kPivotFallback - kPivotAgreement * double(chosen.second - 1), key.substr(bar + 1), word, L""});
    }
    return found.size();
}

// Inverting, the first translation of a word's first sense of a part of speech is the word's
// main meaning there, worth more than the size of a larger entry that gives the Russian word
// further down ("bicycle" for велосипед, before "machine", whose third sense it is).
constexpr double kFirstOfItsPos = 2.0;

int Inverse(const std::vector<std::wstring>& a) {
    if (a.size() < 4) return Fail(L"inverse PREFIX OUTDIR RULES PAIRS...");
    const std::wstring &prefix = a[0], &outDir = a[1];
    Rules rules;
    std::wstring error;
    if (!ReadRules(a[2], &rules, &error)) return Fail(error);
    std::map<std::wstring, std::vector<Candidate>> inverted;
    // Options: forms=LISTING (the target language's forms, for its generation rules), rules=TABLE
    // (the rules of the source language every direction from it shares), perfective=LISTING (the
    // source's perfective verbs, given their partners' senses; each listing given is read).
    // names=LISTING (an English analyser's names) with nametext=TEXT (English): the names as Russian
    // writes them, back to their own spelling; places=DIR (the message catalogues' folder): the
    // countries' names.
    std::wstring formsListing, frequencyText, pivotDictionary, englishPairs, namesListing, namesText, placesDir;
    std::vector<std::wstring> perfectiveListings;
    std::vector<std::pair<std::wstring, std::wstring>> through;
    std::vector<std::wstring> sources;
    for (size_t i = 3; i < a.size(); ++i)
        if (a[i].starts_with(L"forms=")) formsListing = a[i].substr(6);
        else if (a[i].starts_with(L"pivot=")) pivotDictionary = a[i].substr(6);
        else if (a[i].starts_with(L"englishpairs=")) englishPairs = a[i].substr(13);
        else if (a[i].starts_with(L"frequency=")) frequencyText = a[i].substr(10);
        else if (a[i].starts_with(L"names=")) namesListing = a[i].substr(6);
        else if (a[i].starts_with(L"nametext=")) namesText = a[i].substr(9);
        else if (a[i].starts_with(L"places=")) placesDir = a[i].substr(7);
        else if (a[i].starts_with(L"perfective=")) perfectiveListings.push_back(a[i].substr(11));
        else if (a[i].starts_with(L"through=")) {
            // through=DICTIONARY,PAIRS: an X-English dictionary and the X-Russian pairs.
            std::wstring v = a[i].substr(8);
            size_t comma = v.find(L',');
            if (comma == std::wstring::npos) return Fail(L"through= needs DICTIONARY,PAIRS");
            through.emplace_back(v.substr(0, comma), v.substr(comma + 1));
        }
        else if (a[i].starts_with(L"rules=") && !ReadRules(a[i].substr(6), &rules, &error)) return Fail(error);
        else if (!a[i].starts_with(L"rules=")) sources.push_back(a[i]);
    // A phrase of a "wordbyword" word and one other is said word by word: what the source gives for
    // it is a paraphrase (не любить: bar, не работать: stand idle).
    // A "nophrase" line's words are said one by one too: the source's word for them is a rare
    // one-word paraphrase (десять лет: tenner, смотреть на: regard).
    std::set<std::wstring> wordByWord, noPhrase;
    for (const auto& f : rules.lines) {
        if (f[0] == L"wordbyword") wordByWord.insert(FoldKey(f[1]));
        if (f[0] == L"nophrase") noPhrase.insert(FoldKey(f[1]));
    }
    auto paraphrase = [&](const std::wstring& key) {
        auto words = Split(key, L' ');
        return (words.size() == 2 && wordByWord.count(std::wstring(words[0]))) || noPhrase.count(key);
    };
    for (size_t i = 0; i < sources.size(); ++i) {
        std::wstring text;
        if (!ReadText(sources[i], &text)) return Fail(L"cannot read " + sources[i]);
        double rank = double(i) * 0.5;  // later sources are fallbacks
        for (auto line : Split(text, L'\n')) {
            auto f = Split(line, L'\t');
            if (f.size() < 5) continue;
            double score = std::wcstod(std::wstring(f[3]).c_str(), nullptr);
            if (f.size() >= 8) {
                // A Russian word is the X word's translation by its place among the X word's senses of
                // its own part of speech ("repair", a noun first, has ремонтировать first among its
                // verb senses): a noun's senses before it say nothing of how good a verb it is.
                auto number = [&](size_t i) { return std::wcstod(std::wstring(f[i]).c_str(), nullptr); };
                double samePos = number(5), t = number(6), size = number(7);
                score = samePos + kTranslationStep * t - size - (samePos == 0 && t == 0 ? kFirstOfItsPos : 0);
            }
            if (paraphrase(FoldKey(f[0]))) continue;
            inverted[FoldKey(f[0])].push_back({score + rank, std::wstring(f[1]), std::wstring(f[2]), std::wstring(f[4])});
        }
    }
    // A perfective verb takes its partner's senses before the words through English, which would
    // give it a sense of its own of a rarer kind; a partner that only came through English gives
    // its senses after.
    // Of several listings, the verbs only a later one has keep their own senses where the
    // dictionary gives some.
    std::wstring perfectives;
    std::set<std::wstring> listed, ownKept;
    for (size_t l = 0; l < perfectiveListings.size(); ++l) {
        std::wstring text;
        if (!ReadText(perfectiveListings[l], &text)) return Fail(L"cannot read " + perfectiveListings[l]);
        ForEachListed(text, [&](const std::wstring& lemma, const std::wstring&, const std::wstring&) {
            if (l == 0) listed.insert(FoldKey(lemma));
            else if (!listed.count(FoldKey(lemma))) ownKept.insert(FoldKey(lemma));
        });
        perfectives += text + L"\n";
    }
    if (!perfectives.empty())
        std::printf("%s: %zu perfective verbs from their partners\n", ToUtf8(prefix).c_str(),
                    AddAspectPartners(rules, perfectives, inverted, ownKept));
    if (!pivotDictionary.empty()) {
        if (englishPairs.empty()) return Fail(L"pivot= needs englishpairs=");
        size_t added = AddWordsThroughEnglish(pivotDictionary, englishPairs, inverted, &error);
        if (!error.empty()) return Fail(error);
        std::printf("%s: %zu words through English, %zu perfective verbs from them\n", ToUtf8(prefix).c_str(), added,
                    perfectives.empty() ? size_t(0) : AddAspectPartners(rules, perfectives, inverted, ownKept));
    }
    if (!through.empty()) {
        size_t added = AddWordsThroughOtherLanguages(through, inverted, &error);
        if (!error.empty()) return Fail(error);
        std::printf("%s: %zu words through other languages, %zu perfective verbs from them\n", ToUtf8(prefix).c_str(), added,
                    perfectives.empty() ? size_t(0) : AddAspectPartners(rules, perfectives, inverted, ownKept));
    }
    DataWriter dict;
    std::map<std::wstring, DataWriter> subjectDicts;
    std::map<std::wstring, size_t> subjectCounts;
    AddRuntimeRules(rules, dict, nullptr);
    // The target's separable verbs ("separable" particles): a verb of the translations that is a
    // particle and another verb of them ("aufmachen": auf, machen) is inflected as that verb, its
    // particle apart ("particle:aufmachen" auf).
    std::set<std::wstring> targetVerbs, separableBases;
    for (const auto& [key, candidates] : inverted)
        for (const auto& c : candidates)
            if (c.pos == L"v" && c.target.find(L' ') == std::wstring::npos) targetVerbs.insert(FoldKey(c.target));
    std::vector<std::wstring> particles;  // the longest first: hinein before hin
    for (const auto& f : rules.lines)
        if (f[0] == L"separable") particles.push_back(FoldKey(f[1]));
    std::stable_sort(particles.begin(), particles.end(), [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
    size_t separableVerbs = 0;
    for (const auto& verb : targetVerbs)
        for (const auto& particle : particles) {
            if (verb.size() < particle.size() + 4 || !verb.starts_with(particle)) continue;
            std::wstring base = verb.substr(particle.size());
            if (!targetVerbs.count(base)) continue;
            dict.Add("rule", L"particle:" + verb, particle);
            separableBases.insert(base);
            ++separableVerbs;
            break;
        }
    if (separableVerbs) std::printf("%s: %zu separable verbs\n", ToUtf8(prefix).c_str(), separableVerbs);
    if (!formsListing.empty()) {
        std::wstring listing;
        if (!ReadText(formsListing, &listing)) return Fail(L"cannot read " + formsListing);
        listing = StrongVerbListing(rules) + listing;
        // The lemmas the direction gives: its translations, the auxiliaries of its rules and the
        // verbs its separable verbs are inflected as.
        std::set<std::wstring> used = separableBases;
        for (const auto& [key, candidates] : inverted)
            for (const auto& c : candidates) used.insert(FoldKey(c.target));
        for (const auto& f : rules.lines)
            if (f[0] == L"perfect") used.insert(FoldKey(f[2]));
        std::printf("%s: %zu generated forms\n", ToUtf8(prefix).c_str(), AddGenerationRules(rules, listing, used, dict));
    }
    if (!frequencyText.empty()) {
        // The target language's common words come first: a text of the language, counted.
        std::wstring text;
        if (!ReadText(frequencyText, &text)) return Fail(L"cannot read " + frequencyText);
        auto counts = WordCounts(text);
        for (auto& [key, candidates] : inverted)
            for (auto& c : candidates) c.score -= kTargetFrequencyWeight * std::log(1.0 + double(RarestWordCount(counts, c.target)));
    }
    // An adverb a source gives both as an adjective's word and with its adverb ending (быстро:
    // quick, quickly) is said with the ending, however more common the bare word: the rules'
    // "adverbending" lines, the ending and what it replaces at the word's end ("-": nothing).
    std::vector<std::pair<std::wstring, std::wstring>> adverbEndings;
    for (const auto& f : rules.lines)
        if (f[0] == L"adverbending") adverbEndings.emplace_back(f[1], f[2] == L"-" ? L"" : f[2]);
    for (auto& [key, candidates] : inverted)
        for (auto& c : candidates) {
            if (c.pos != L"adv") continue;
            for (const auto& [ending, replaced] : adverbEndings) {
                if (c.target.size() <= ending.size() + 2 || !c.target.ends_with(ending)) continue;
                std::wstring base = c.target.substr(0, c.target.size() - ending.size()) + replaced;
                for (const auto& b : candidates)
                    if (b.pos == L"adv" && b.target == base && b.score <= c.score) c.score = b.score - 0.1;
            }
        }
    for (auto& [key, candidates] : inverted) {
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& x, const Candidate& y) {
            bool px = false, py = false;
            for (auto l : Split(x.labels, L' ')) px |= rules.penalised.count(std::wstring(l)) || rules.subjects.count(std::wstring(l));
            for (auto l : Split(y.labels, L' ')) py |= rules.penalised.count(std::wstring(l)) || rules.subjects.count(std::wstring(l));
            return px != py ? py : x.score < y.score;
        });
        std::set<std::wstring> seen;
        for (const auto& c : candidates) {
            if (!seen.insert(c.pos + L"|" + c.target).second || seen.size() > 6) continue;
            dict.Add("word", key, Fields({c.pos.empty() ? L"x" : c.pos, c.labels, c.target}));
            for (auto l : Split(c.labels, L' ')) {
                auto subject = rules.subjects.find(std::wstring(l));
                if (subject == rules.subjects.end()) continue;
                subjectDicts[subject->second.first].Add("word", key, Fields({c.pos, c.labels, c.target}));
                ++subjectCounts[subject->second.first];
            }
        }
    }
    if (!namesListing.empty()) {
        NameSources sources;
        if (!LoadNameSources(namesListing, namesText, placesDir, rules, &sources, &error)) return Fail(error);
        std::printf("%s: %zu names\n", ToUtf8(prefix).c_str(), AddLatinNames(sources, prefix[1], dict));
    }
    if (!dict.Write(HostPath(outDir + L"/general.dic"), "DICT", &error)) return Fail(error);
    if (!WriteSubjects(prefix, outDir, rules, subjectDicts, subjectCounts, &error)) return Fail(error);
    std::printf("%s: %zu Russian keys\n", ToUtf8(prefix).c_str(), inverted.size());
    return 0;
}

// ---- German forms from the German-English dictionary ----

int GermanForms(const std::wstring& out, const std::wstring& index, const std::wstring& body) {
    size_t nouns = 0, verbs = 0;
    std::wstring listing = GermanFormsListing(ReadDictdEntries(index, body), &nouns, &verbs);
    if (!WriteUtf8(out, listing)) return Fail(L"cannot write " + out);
    std::printf("german forms: %zu nouns, %zu verbs with forms of their own\n", nouns, verbs);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.empty()) return Fail(L"usage: rumorph | forward | inverse");
    std::wstring command = args[0];
    args.erase(args.begin());
    if (command == L"rumorph" && args.size() >= 2 && args.size() <= 5)
        return RussianMorph(args[0], args[1], args.size() >= 3 ? args[2] : L"", args.size() >= 4 ? args[3] : L"",
                            args.size() == 5 ? args[4] : L"");
    if (command == L"forward") return Forward(args);
    if (command == L"inverse") return Inverse(args);
    if (command == L"tagger" && args.size() == 4) {
        std::wstring error;
        return CountTaggerModel(args[0], args[1], args[2], args[3], &error) ? 0 : Fail(error);
    }
    if (command == L"germanforms" && args.size() == 3) return GermanForms(args[0], args[1], args[2]);
    return Fail(L"unknown command " + command);
}
