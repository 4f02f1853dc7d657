// The data converter: turns the Debian dictionary sources and our hand-written rule tables into
// the engine's compiled data files. Runs at build time (in the emulator when cross-compiling).
//   lingua-convert rumorph OUT ATT
//   lingua-convert forward PREFIX OUTDIR PAIRS RULES FORMAT INDEX BODY [WORDNET_DIR]
//   lingua-convert inverse PREFIX OUTDIR RULES PAIRS...
//   lingua-convert tagger OUT TAGGED     (TAGGED: a corpus in the stream format of a tagger)
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "../src/datafile.h"
#include "../src/text.h"
#include "sources.h"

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
};

int RussianMorph(const std::wstring& out, const std::wstring& att) {
    std::wstring text;
    if (!ReadText(att, &text)) return Fail(L"cannot read " + att);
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
                    std::wstring lemma = in.substr(0, lt), tags;
                    std::erase_if(lemma, [](wchar_t c) { return c == 0xB9 || c == 0xB2 || c == 0xB3; });
                    for (size_t p = lt; p < in.size(); ++p) {
                        if (in[p] == L'<') tags += tags.empty() ? L"" : L".";
                        else if (in[p] != L'>') tags += in[p];
                    }
                    // Participles multiply a verb's forms tenfold and are rarely needed; the
                    // adverbial ones stay.
                    bool participle = (HasTag(tags, L"pp") || HasTag(tags, L"pprs")) && !HasTag(tags, L"adv");
                    if (!participle && !outForm.empty() && !HasTag(tags, L"comp")) {
                        std::wstring pos = tags.substr(0, tags.find(L'.'));
                        lemmas[{lemma, pos}].push_back({tags, outForm});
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
    DataWriter writer;
    std::map<std::wstring, uint32_t> paradigmIds;
    std::vector<std::wstring> paradigms;
    std::map<std::wstring, std::map<std::wstring, std::wstring>> endings;  // ending -> lemma ending -> "id:cell ..."
    for (auto& [key, cells] : lemmas) {
        const auto& [lemma, pos] = key;
        std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.tags < b.tags; });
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
        writer.Add("lemma", FoldKey(lemma), std::to_wstring(it->second) + kField + lemma);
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

struct Rules {
    std::vector<std::vector<std::wstring>> lines;  // tab-separated fields, comments dropped
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> subjects;  // label -> (code, Russian name)
    std::set<std::wstring> penalised;
};

bool ReadRules(const std::wstring& path, Rules* rules) {
    std::wstring text;
    if (!ReadText(path, &text)) return false;
    for (auto line : Split(text, L'\n')) {
        line = Trim(line);
        if (line.empty() || line[0] == L'#') continue;
        std::vector<std::wstring> f;
        for (auto x : Split(line, L'\t')) f.emplace_back(Trim(x));
        if (f[0] == L"subject" && f.size() >= 4) rules->subjects[f[1]] = {f[2], f[3]};
        else if (f[0] == L"penalty" && f.size() >= 2) rules->penalised.insert(f[1]);
        else rules->lines.push_back(std::move(f));
    }
    return true;
}

// Rules the engine reads at run time go into the dictionary's "rule" table as "kind:key".
void AddRuntimeRules(const Rules& rules, DataWriter& dict, DataWriter* morph) {
    for (const auto& f : rules.lines) {
        if (f.size() < 2) continue;
        const auto& kind = f[0];
        if (kind == L"suffix" && f.size() >= 5 && morph) morph->Add("rule", FoldKey(f[1]), Fields({f[2], f[3], f[4]}));
        else if (kind == L"form" && f.size() >= 5 && morph) morph->Add("form", FoldKey(f[1]), Fields({f[2], f[3], f[4]}));
        else if (kind == L"lemma" && f.size() >= 3 && morph) morph->Add("lemma", FoldKey(f[1]), f[2]);
        else if (kind == L"word" && f.size() >= 4) dict.Add("word", FoldKey(f[1]), Fields({f[2], L"", f[3]}));
        else if (kind != L"suffix" && kind != L"form" && kind != L"lemma" && kind != L"word" && kind != L"nophrase" &&
                 kind != L"phrasestart") {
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

int Forward(const std::vector<std::wstring>& a) {
    if (a.size() < 7) return Fail(L"forward PREFIX OUTDIR PAIRS RULES FORMAT INDEX BODY [WORDNET_DIR]");
    const std::wstring &prefix = a[0], &outDir = a[1], &pairsPath = a[2], &format = a[4];
    Rules rules;
    if (!ReadRules(a[3], &rules)) return Fail(L"cannot read " + a[3]);
    auto texts = ReadDictdEntries(a[5], a[6]);
    if (texts.empty()) return Fail(L"no entries in " + a[5]);
    DataWriter dict, morph;
    std::map<std::wstring, DataWriter> subjectDicts;
    std::map<std::wstring, size_t> subjectCounts;
    std::wstring pairs;
    std::vector<PhrasePair> phrases;
    AddRuntimeRules(rules, dict, &morph);
    size_t senseCount = 0;
    for (const auto& text : texts) {
        SourceEntry e = format == L"mueller" ? ParseMuellerEntry(text, &phrases) : ParseWikdictEntry(text);
        if (e.headword.empty() || e.senses.empty()) continue;
        std::wstring key = FoldKey(e.headword);
        if (key.front() == L'-' || key.back() == L'-') continue;  // affixes are not words
        std::stable_sort(e.senses.begin(), e.senses.end(), [&](const SourceSense& x, const SourceSense& y) {
            return !Penalised(x, rules) && Penalised(y, rules);
        });
        std::set<std::wstring> poses;
        for (size_t s = 0; s < e.senses.size(); ++s) {
            const auto& sense = e.senses[s];
            std::wstring labels = JoinLabels(sense.labels);
            std::wstring pos = sense.pos.empty() ? L"x" : sense.pos;
            if (pos == L"n" && !e.gender.empty()) pos += L"." + e.gender;
            dict.Add("word", key, Fields({pos, labels, sense.translations[0]}));
            ++senseCount;
            poses.insert(sense.pos);
            for (const auto& l : sense.labels) {
                auto subject = rules.subjects.find(l);
                if (subject == rules.subjects.end()) continue;
                subjectDicts[subject->second.first].Add("word", key, Fields({pos, labels, sense.translations[0]}));
                ++subjectCounts[subject->second.first];
            }
            for (size_t t = 0; t < sense.translations.size() && t < 4; ++t) {
                double score = double(s) + 0.3 * double(t) - std::log(double(e.bodyChars) + 1) - ((s == 0 && t == 0) ? 1.5 : 0);
                wchar_t number[32];
                swprintf(number, 32, L"%.3f", score);
                pairs += sense.translations[t] + L"\t" + sense.pos + L"\t" + e.headword + L"\t" + number + L"\t" + labels + L"\n";
            }
        }
        if (key.find(L' ') == std::wstring::npos)
            for (const auto& p : poses)
                if (!p.empty()) morph.Add("lemma", key, p);
    }
    std::set<std::wstring> noPhrase, noStart;
    for (const auto& f : rules.lines) {
        if (f.size() >= 2 && f[0] == L"nophrase") noPhrase.insert(FoldKey(f[1]));
        if (f.size() >= 2 && f[0] == L"phrasestart") noStart.insert(FoldKey(f[1]));
    }
    for (const auto& p : phrases) {
        if (noPhrase.count(p.source) || noStart.count(p.source.substr(0, p.source.find(L' ')))) continue;
        dict.Add("word", p.source, Fields({L"phr", JoinLabels(p.labels), p.target}));
        pairs += p.target + L"\tphr\t" + p.source + L"\t0\t" + JoinLabels(p.labels) + L"\n";
    }
    if (a.size() >= 8) {  // WordNet: lemmas by part of speech and irregular forms
        const std::pair<const wchar_t*, const wchar_t*> parts[] = {
            {L"noun", L"n"}, {L"verb", L"v"}, {L"adj", L"adj"}, {L"adv", L"adv"}};
        const wchar_t* features[] = {L"pl", L"past", L"comp", L"comp"};
        for (size_t i = 0; i < 4; ++i) {
            std::wstring text;
            if (ReadText(a[7] + L"/index." + parts[i].first, &text))
                for (auto line : Split(text, L'\n'))
                    if (!line.empty() && line[0] != L' ') {
                        auto word = line.substr(0, line.find(L' '));
                        if (word.find(L'_') == std::wstring_view::npos) morph.Add("lemma", FoldKey(word), parts[i].second);
                    }
            if (ReadText(a[7] + L"/" + parts[i].first + L".exc", &text))
                for (auto line : Split(text, L'\n')) {
                    auto f = Split(Trim(line), L' ');
                    if (f.size() >= 2 && f[0].find(L'_') == std::wstring_view::npos)
                        morph.Add("form", FoldKey(f[0]), Fields({FoldKey(f[1]), parts[i].second, features[i]}));
                }
        }
    }
    std::wstring error;
    if (!dict.Write(HostPath(outDir + L"/general.dic"), "DICT", &error)) return Fail(error);
    if (!morph.Write(HostPath(outDir + L"/source.morph"), "MORF", &error)) return Fail(error);
    if (!WriteSubjects(prefix, outDir, rules, subjectDicts, subjectCounts, &error)) return Fail(error);
    if (!WriteUtf8(pairsPath, pairs)) return Fail(L"cannot write pairs.tsv");
    std::printf("%s: %zu entries, %zu senses, %zu phrases\n", ToUtf8(prefix).c_str(), texts.size(), senseCount,
                phrases.size());
    return 0;
}

// ---- Russian -> X by inverting X -> Russian ----

int Inverse(const std::vector<std::wstring>& a) {
    if (a.size() < 4) return Fail(L"inverse PREFIX OUTDIR RULES PAIRS...");
    const std::wstring &prefix = a[0], &outDir = a[1];
    Rules rules;
    if (!ReadRules(a[2], &rules)) return Fail(L"cannot read " + a[2]);
    struct Candidate {
        double score;
        std::wstring pos, target, labels;
    };
    std::map<std::wstring, std::vector<Candidate>> inverted;
    for (size_t i = 3; i < a.size(); ++i) {
        std::wstring text;
        if (!ReadText(a[i], &text)) return Fail(L"cannot read " + a[i]);
        double rank = double(i - 3) * 0.5;  // later sources are fallbacks
        for (auto line : Split(text, L'\n')) {
            auto f = Split(line, L'\t');
            if (f.size() < 5) continue;
            inverted[FoldKey(f[0])].push_back(
                {std::wcstod(std::wstring(f[3]).c_str(), nullptr) + rank, std::wstring(f[1]), std::wstring(f[2]), std::wstring(f[4])});
        }
    }
    DataWriter dict;
    std::map<std::wstring, DataWriter> subjectDicts;
    std::map<std::wstring, size_t> subjectCounts;
    AddRuntimeRules(rules, dict, nullptr);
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
    std::wstring error;
    if (!dict.Write(HostPath(outDir + L"/general.dic"), "DICT", &error)) return Fail(error);
    if (!WriteSubjects(prefix, outDir, rules, subjectDicts, subjectCounts, &error)) return Fail(error);
    std::printf("%s: %zu Russian keys\n", ToUtf8(prefix).c_str(), inverted.size());
    return 0;
}

// ---- the part-of-speech model from a tagged corpus ----

// The engine's coarse class of a corpus tagger's tag string ("vblex.pri.p3.sg" -> "v").
std::wstring CoarseTag(std::wstring_view tags) {
    std::wstring_view first = tags.substr(0, tags.find(L'.'));
    if (first == L"n" || first == L"np") return L"n";
    if (first == L"vblex") return L"v";
    if (first == L"vbser" || first == L"vbhaver" || first == L"vbdo" || first == L"vaux" || first == L"vbmod") return L"aux";
    if (first == L"adj") return L"adj";
    if (first == L"adv" || first == L"preadv") return L"adv";
    if (first == L"pr") return L"prep";
    if (first == L"prn" || first == L"rel") return L"pron";
    if (first == L"det" || first == L"predet") return L"det";
    if (first.starts_with(L"cnj")) return L"conj";
    if (first == L"num") return L"num";
    return L"x";
}

// The tagged units of a tagger's stream, "^surface/lemma<tag><tag>$", as (surface, coarse class);
// a sentence end is an empty surface.
std::vector<std::pair<std::wstring, std::wstring>> TaggedUnits(const std::wstring& text) {
    std::vector<std::pair<std::wstring, std::wstring>> units;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\') {
            ++i;
            continue;
        }
        if (text[i] != L'^') continue;
        std::wstring surface, analysis;
        bool inAnalysis = false;
        for (++i; i < text.size() && text[i] != L'$'; ++i) {
            wchar_t c = text[i];
            if (c == L'\\' && i + 1 < text.size()) c = text[++i];
            else if (c == L'/' && !inAnalysis) {
                inAnalysis = true;
                continue;
            }
            (inAnalysis ? analysis : surface) += c;
        }
        size_t lt = analysis.find(L'<');
        if (analysis.empty() || analysis[0] == L'*' || lt == std::wstring::npos) {
            // A word the tagger's dictionary lacks: most are names and rare nouns.
            if (!surface.empty() && IsLetter(surface[0])) units.emplace_back(surface, L"n");
            continue;
        }
        std::wstring tags;
        for (size_t p = lt; p < analysis.size(); ++p) {
            if (analysis[p] == L'<') tags += tags.empty() ? L"" : L".";
            else if (analysis[p] != L'>' && analysis[p] != L'+') tags += analysis[p];
            else if (analysis[p] == L'+') break;  // a joined word ("can't"): its first part
        }
        if (HasTag(tags, L"sent")) {
            units.emplace_back(L"", L"");
            continue;
        }
        std::wstring coarse = CoarseTag(tags);
        if (coarse == L"x" && (surface.empty() || !IsLetter(surface[0]))) continue;  // punctuation
        // A multiword unit ("too much") gives each of its words the unit's class.
        for (auto word : Split(surface, L' '))
            if (!word.empty()) units.emplace_back(std::wstring(word), coarse);
    }
    return units;
}

int TaggerModel(const std::wstring& out, const std::wstring& taggedPath) {
    std::wstring text;
    if (!ReadText(taggedPath, &text)) return Fail(L"cannot read " + taggedPath);
    std::map<std::wstring, std::map<std::wstring, int>> words, transitions;
    std::wstring previous = L"^";
    size_t tokens = 0;
    for (auto& [surface, tag] : TaggedUnits(text)) {
        if (surface.empty()) {
            previous = L"^";
            continue;
        }
        ++transitions[previous][tag];
        ++words[FoldKey(surface)][tag];
        previous = tag;
        ++tokens;
    }
    auto counts = [](const std::map<std::wstring, int>& m) {
        std::wstring value;
        for (auto& [tag, n] : m) value += (value.empty() ? L"" : L" ") + tag + L" " + std::to_wstring(n);
        return value;
    };
    DataWriter writer;
    std::map<std::wstring, int> unseen;  // words seen once stand for the words never seen
    for (auto& [word, tags] : words) {
        int total = 0;
        for (auto& [tag, n] : tags) total += n;
        if (total == 1) ++unseen[tags.begin()->first];
        else writer.Add("word", word, counts(tags));
    }
    for (auto& [tag, next] : transitions) writer.Add("trans", tag, counts(next));
    writer.Add("unseen", L"", counts(unseen));
    std::wstring error;
    if (!writer.Write(HostPath(out), "TAGR", &error)) return Fail(error);
    std::printf("tagger: %zu tokens, %zu words\n", tokens, words.size());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.empty()) return Fail(L"usage: rumorph | forward | inverse");
    std::wstring command = args[0];
    args.erase(args.begin());
    if (command == L"rumorph" && args.size() == 2) return RussianMorph(args[0], args[1]);
    if (command == L"forward") return Forward(args);
    if (command == L"inverse") return Inverse(args);
    if (command == L"tagger" && args.size() == 2) return TaggerModel(args[0], args[1]);
    return Fail(L"unknown command " + command);
}
