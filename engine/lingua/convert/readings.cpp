// The readings the engine's own analyser gives the words of a text, in the stream format of a
// language-pair package's analyser ("^surface/lemma<pos><tag>/...$", a sentence's end "^./.<sent>$"),
// for the converter to count the part-of-speech model of a source language no Debian package tags
// (German). Runs at build time on a direction's compiled data: it links the engine, which the
// converter does not (a change of the engine redoes this step only).
//   lingua-readings DATA_DIR OUT CORPUS...
// A closed-class word is read as its rule tables' classes ("der<drop>", "ich<pron><p1><sg>"). German
// writes its nouns, and only them, with a capital inside a sentence: a capitalised word there that
// can be a noun is read as one, a word in lower case that can be something else is no noun.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../src/internal.h"
#include "../src/text.h"
#include "../src/tokens.h"

using namespace lingua;

namespace {

int Fail(const std::wstring& message) {
    std::fprintf(stderr, "lingua-readings: %s\n", ToUtf8(message).c_str());
    return 1;
}

std::wstring HostPath(const std::wstring& path) { return (!path.empty() && path[0] == L'/') ? L"Z:" + path : path; }

bool ReadFileText(const std::wstring& path, std::wstring* text) {
    HANDLE file = CreateFileW(HostPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(size_t(size.QuadPart), '\0');
    DWORD read = 0;
    bool ok = ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size();
    CloseHandle(file);
    if (ok) *text = FromUtf8(bytes);
    return ok;
}

// The stream's reserved characters, escaped.
void AppendEscaped(std::wstring& out, std::wstring_view text) {
    for (wchar_t c : text) {
        if (std::wstring_view(L"[]\\^$@<>{}/#").find(c) != std::wstring_view::npos) out += L'\\';
        out += c;
    }
}

// "lemma<pos><tag>..." of a part of speech and dotted features.
void AppendReading(std::wstring& out, std::wstring_view lemma, std::wstring_view pos, std::wstring_view features) {
    out += L'/';
    AppendEscaped(out, lemma);
    out += L'<', out += pos, out += L'>';
    if (!features.empty())
        for (auto tag : Split(features, L'.'))
            if (!tag.empty()) out += L'<', out += tag, out += L'>';
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return Fail(L"usage: lingua-readings DATA_DIR OUT CORPUS...");
    std::wstring folder = HostPath(argv[1]), error;
    Morphology morphology;
    Dictionary dictionary;
    if (!morphology.Load(folder + L"\\source.morph", &error) || !dictionary.Load(folder + L"\\general.dic", &error)) return Fail(error);
    auto rule = [&](std::wstring_view kind, const std::wstring& key) { return dictionary.Rule(std::wstring(kind) + L":" + key); };
    std::wstring out;
    size_t words = 0, ambiguous = 0;
    for (int a = 3; a < argc; ++a) {
        std::wstring text;
        if (!ReadFileText(argv[a], &text)) return Fail(std::wstring(L"cannot read ") + argv[a]);
        auto tokens = Tokenise(text, Language::German);
        bool first = true;  // the sentence's first word
        for (const auto& t : tokens) {
            if (t.sentenceEnd) {
                if (!first) out += L"^./.<sent>$\n";
                first = true;
                continue;
            }
            if (t.kind == Token::Number) {
                out += L"^", AppendEscaped(out, t.text), out += L"/", AppendEscaped(out, t.text), out += L"<num>$ ";
                first = false;
                continue;
            }
            if (t.kind != Token::Word) continue;
            std::wstring key = FoldKey(t.text);
            bool capital = IsUpper(t.text[0]);
            std::wstring unit = L"^";
            AppendEscaped(unit, t.text);
            size_t readings = 0;
            auto closed = !first && capital ? rule(L"capital", key) : std::nullopt;
            if (!closed) closed = rule(L"closed", key);
            if (closed) {
                std::vector<std::wstring> seen;
                for (auto record : Split(*closed, kRecord)) {
                    auto f = Split(record, kField);
                    std::wstring cls(f[0]);
                    if (cls == L"pron" && f.size() > 2 && HasTag(f[2], L"obj")) cls += L".obj";
                    if (std::find(seen.begin(), seen.end(), cls) != seen.end()) continue;
                    seen.push_back(cls);
                    AppendReading(unit, key, cls, L"");
                    ++readings;
                }
            } else {
                auto analyses = morphology.Analyse(key);
                bool noun = std::any_of(analyses.begin(), analyses.end(), [](const Analysis& r) { return r.pos == L"n"; });
                bool other = std::any_of(analyses.begin(), analyses.end(), [](const Analysis& r) { return r.pos != L"n"; });
                for (const auto& r : analyses) {
                    if (!first && noun && other && (r.pos == L"n") != capital) continue;
                    AppendReading(unit, r.lemma, r.pos, r.features);
                    ++readings;
                }
            }
            if (readings == 0) unit += L"/*", AppendEscaped(unit, t.text);
            out += unit + L"$ ";
            ++words;
            ambiguous += readings > 1;
            first = false;
        }
        if (!first) out += L"^./.<sent>$\n";
    }
    HANDLE file = CreateFileW(HostPath(argv[2]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(std::wstring(L"cannot write ") + argv[2]);
    std::string bytes = ToUtf8(out);
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    if (!ok) return Fail(std::wstring(L"cannot write ") + argv[2]);
    std::printf("readings: %zu words (%zu with several readings)\n", words, ambiguous);
    return 0;
}
