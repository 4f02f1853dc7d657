// Translation engine benchmark, per direction: load time, memory, words per second on a corpus,
// the share of corpus words the engine knows, the chrF of the hand-checked sentence table, and the
// chrF of the evaluation's development and test halves (sentences the tables do not hold; the test
// half is for reporting only).
//   lingua_bench DATA_DIR SENTENCES_DIR [eval=EVAL_DIR] [PREFIX=CORPUS ...]   (CORPUS: a file or a folder of *.u8)
// Each direction is measured in a process of its own, so its peak memory is that direction's alone.
// "load ms" is the fastest of three loads (wall clock, the data files in the system's cache);
// "words/s" counts the translating thread's processor time, so it is the speed of one core however
// busy the machine is; "peak MB" is the process's peak working set after loading, translating the
// corpus and the tables.
//   lingua_bench --translate DATA_DIR PREFIX TEXT     (prints one translation; TEXT "@FILE" reads it)
//   lingua_bench --unknown DATA_DIR PREFIX CORPUS     (the corpus words the direction does not know)
//   lingua_bench --pairs DATA_DIR PREFIX EVAL_FILE    (each pair's chrF, translation and reference, worst first)
//   lingua_bench --speed DATA_DIR PREFIX CORPUS ROUNDS (words/s only, the corpus translated ROUNDS times after
//                                                      a first round: a steady run to profile)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>
#include <cstdio>
#include <string>

#include "chrf.h"
#include "lingua/lingua.h"
#include "text.h"

using namespace lingua;

namespace {

struct Collect : Sink {
    std::wstring text;
    size_t unknown = 0;
    void Text(std::wstring_view t) override { text += t; }
    void UnknownWord(std::wstring_view) override { ++unknown; }
};

std::wstring ReadFileText(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(size_t(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return FromUtf8(bytes);
}

// A corpus is a file, or a folder whose "*.u8" files are read one after the other.
std::wstring ReadCorpus(const std::wstring& path) {
    if (!(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) return ReadFileText(path);
    std::wstring text;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*.u8").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return text;
    do text += ReadFileText(path + L"\\" + found.cFileName) + L"\n";
    while (FindNextFileW(search, &found));
    FindClose(search);
    return text;
}

std::wstring Host(std::wstring path) { return !path.empty() && path[0] == L'/' ? L"Z:" + path : path; }

// Processor seconds the calling thread has used.
double ThreadSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
}

size_t Memory(bool peak = false) {
    PROCESS_MEMORY_COUNTERS pmc{};
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return peak ? pmc.PeakWorkingSetSize : pmc.WorkingSetSize;
}

void Print(const std::wstring& s) { std::printf("%s", ToUtf8(s).c_str()); }

// Mean chrF of a direction over a table of sentence pairs.
double TableChrF(const Direction& direction, const std::vector<std::pair<std::wstring, std::wstring>>& pairs) {
    double sum = 0;
    for (const auto& [source, reference] : pairs) {
        Collect one;
        direction.Translate(source, one);
        sum += ChrF(one.text, reference);
    }
    return pairs.empty() ? 0.0 : sum / double(pairs.size());
}

// The pairs of one direction from an evaluation file: "kind<TAB>English<TAB>Russian<TAB>German<TAB>French".
std::vector<std::pair<std::wstring, std::wstring>> EvalPairs(const std::wstring& path, const std::wstring& prefix) {
    auto column = [](wchar_t language) { return language == L'E' ? 1 : language == L'R' ? 2 : language == L'G' ? 3 : 4; };
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    std::wstring text = ReadFileText(path);
    for (auto line : Split(text, L'\n')) {
        auto f = Split(line, L'\t');
        if (line.starts_with(L"#") || f.size() < 5) continue;
        pairs.emplace_back(std::wstring(f[column(prefix[0])]), std::wstring(Trim(f[column(prefix[1])])));
    }
    return pairs;
}

size_t CountWords(const std::wstring& text) {
    size_t words = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (IsLetter(text[i]) && (i == 0 || !IsLetter(text[i - 1]))) ++words;
    return words;
}

// The corpus translated in pieces of a few thousand characters, as a document would be.
void TranslateCorpus(const Direction& direction, const std::wstring& text) {
    struct Discard : Sink {
        void Text(std::wstring_view) override {}
        void UnknownWord(std::wstring_view) override {}
    } out;
    for (size_t i = 0; i < text.size(); i += 4000) direction.Translate(std::wstring_view(text).substr(i, 4000), out);
}

// Measures one direction ("PREFIX" or "PREFIX=CORPUS") and prints its row.
void MeasureDirection(const std::wstring& data, const std::wstring& sentences, const std::wstring& eval,
                      const std::wstring& arg) {
    std::wstring prefix = arg.substr(0, arg.find(L'='));
    std::wstring corpus = arg.find(L'=') == std::wstring::npos ? L"" : Host(arg.substr(arg.find(L'=') + 1));
    size_t before = Memory();
    std::unique_ptr<Direction> direction;
    std::wstring error;
    double loadMs = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        direction.reset();
        auto start = std::chrono::steady_clock::now();
        direction = Direction::Load(data + L"\\" + prefix, prefix, &error);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!direction) return Print(prefix + L": " + error + L"\n");
        loadMs = attempt == 0 ? ms : std::min(loadMs, ms);
    }
    size_t loaded = Memory() - before;
    // Throughput and known words on the corpus.
    std::wstring text = corpus.empty() ? L"" : ReadCorpus(corpus);
    size_t words = CountWords(text);
    double cpu = ThreadSeconds();
    TranslateCorpus(*direction, text);
    double seconds = ThreadSeconds() - cpu;
    size_t unknownTokens = 0;
    {
        struct Count : Sink {
            size_t n = 0;
            void Text(std::wstring_view) override {}
            void UnknownWord(std::wstring_view) override { ++n; }
        } count;
        // Unknown words are reported once per call: count them word by word.
        std::wstring word;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && IsLetter(text[i])) {
                word += text[i];
            } else if (!word.empty()) {
                count.n = 0;
                direction->Translate(word, count);
                unknownTokens += count.n ? 1 : 0;
                word.clear();
            }
        }
    }
    // chrF of the sentence table, and of the evaluation's halves.
    std::vector<std::pair<std::wstring, std::wstring>> table;
    std::wstring tableText = ReadFileText(sentences + L"\\" + prefix + L".tsv");
    for (auto line : Split(tableText, L'\n')) {
        auto f = Split(line, L'\t');
        if (f.size() >= 2 && !line.starts_with(L"#")) table.emplace_back(std::wstring(f[0]), std::wstring(f[1]));
    }
    double dev = eval.empty() ? 0.0 : TableChrF(*direction, EvalPairs(eval + L"\\dev.tsv", prefix));
    double test = eval.empty() ? 0.0 : TableChrF(*direction, EvalPairs(eval + L"\\test.tsv", prefix));
    std::printf("%-4s %10.1f %9.1f %10.1f %12.0f %9.1f %7.1f %7.1f %7.1f\n", ToUtf8(prefix).c_str(), loadMs,
                double(loaded) / 1048576.0, double(Memory(true)) / 1048576.0, seconds > 0 ? double(words) / seconds : 0.0,
                words ? 100.0 * double(words - unknownTokens) / double(words) : 0.0, TableChrF(*direction, table), dev, test);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 5 && std::wstring(argv[1]) == L"--translate") {
        std::wstring error;
        auto direction = Direction::Load(Host(argv[2]) + L"\\" + argv[3], argv[3], &error);
        if (!direction) return Print(error + L"\n"), 1;
        Collect out;
        std::wstring text = argv[4];
        if (text.starts_with(L"@")) text = ReadFileText(Host(text.substr(1)));  // "@file": the text of a file
        direction->Translate(text, out);
        Print(out.text + L"\n");
        return 0;
    }
    if (argc == 5 && std::wstring(argv[1]) == L"--pairs") {  // each pair of an evaluation file, worst first
        std::wstring error;
        auto direction = Direction::Load(Host(argv[2]) + L"\\" + argv[3], argv[3], &error);
        if (!direction) return Print(error + L"\n"), 1;
        std::vector<std::pair<double, std::wstring>> rows;
        for (const auto& [source, reference] : EvalPairs(Host(argv[4]), argv[3])) {
            Collect one;
            direction->Translate(source, one);
            double score = ChrF(one.text, reference);
            wchar_t figure[16];
            swprintf(figure, 16, L"%5.1f", score);
            rows.push_back({score, std::wstring(figure) + L"  " + source + L"\n       " + one.text + L"\n       " + reference + L"\n"});
        }
        std::sort(rows.begin(), rows.end());
        for (const auto& row : rows) Print(row.second);
        return 0;
    }
    if (argc == 6 && std::wstring(argv[1]) == L"--speed") {
        std::wstring error;
        auto direction = Direction::Load(Host(argv[2]) + L"\\" + argv[3], argv[3], &error);
        if (!direction) return Print(error + L"\n"), 1;
        std::wstring text = ReadCorpus(Host(argv[4]));
        TranslateCorpus(*direction, text);
        int rounds = std::max(1, _wtoi(argv[5]));
        double cpu = ThreadSeconds();
        for (int r = 0; r < rounds; ++r) TranslateCorpus(*direction, text);
        double seconds = ThreadSeconds() - cpu;
        std::printf("%s %.0f words/s\n", ToUtf8(argv[3]).c_str(), double(CountWords(text)) * rounds / seconds);
        return 0;
    }
    if (argc == 5 && std::wstring(argv[1]) == L"--unknown") {  // the most frequent unknown words of a corpus
        std::wstring error;
        auto direction = Direction::Load(Host(argv[2]) + L"\\" + argv[3], argv[3], &error);
        if (!direction) return Print(error + L"\n"), 1;
        struct Tally : Sink {
            std::map<std::wstring, int> counts;
            void Text(std::wstring_view) override {}
            void UnknownWord(std::wstring_view w) override { ++counts[std::wstring(w)]; }
        } tally;
        std::wstring text = ReadCorpus(Host(argv[4]));
        for (size_t i = 0; i < text.size(); i += 200) direction->Translate(std::wstring_view(text).substr(i, 200), tally);
        std::vector<std::pair<int, std::wstring>> top;
        for (auto& [w, n] : tally.counts) top.push_back({-n, w});
        std::sort(top.begin(), top.end());
        for (size_t i = 0; i < top.size() && i < 60; ++i) Print(std::to_wstring(-top[i].first) + L" " + top[i].second + L"\n");
        return 0;
    }
    if (argc < 3) return Print(L"usage: lingua_bench DATA_DIR SENTENCES_DIR [eval=EVAL_DIR] [PREFIX=CORPUS ...]\n"), 2;
    std::wstring data = Host(argv[1]), sentences = Host(argv[2]), eval;
    std::vector<std::wstring> directions;
    bool child = false;
    for (int a = 3; a < argc; ++a) {
        std::wstring arg = argv[a];
        if (arg.starts_with(L"eval=")) eval = Host(arg.substr(5));
        else if (arg == L"--one") child = true;
        else directions.push_back(arg);
    }
    if (child) {
        for (const auto& d : directions) MeasureDirection(data, sentences, eval, d);
        return 0;
    }
    std::printf("%-4s %10s %9s %10s %12s %9s %7s %7s %7s\n", "dir", "load ms", "load MB", "peak MB", "words/s", "known %",
                "table", "dev", "test");
    std::fflush(stdout);
    // One process per direction: this program again, with "--one", writing its row to our output.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    for (const auto& d : directions) {
        std::wstring command = L"\"" + std::wstring(self) + L"\" \"" + argv[1] + L"\" \"" + argv[2] + L"\"";
        if (!eval.empty()) command += L" \"eval=" + eval + L"\"";
        command += L" --one \"" + d + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
            Print(d + L": cannot start a measuring process (error " + std::to_wstring(GetLastError()) + L")\n");
            continue;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return 0;
}
