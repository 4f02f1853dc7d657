// How the engine's time grows with its input: inputs of 10 KB, 100 KB and 1 MB of one kind, each
// translated in one call, and the growth from one size to the next (near 10 when the cost is linear).
//   lingua_growth DATA_DIR [PREFIX ...]   (default ER RE)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "fastest.h"
#include "lingua/lingua.h"
#include "text.h"

using namespace lingua;

namespace {

struct Discard : Sink {
    size_t chars = 0, unknown = 0;
    void Text(std::wstring_view text) override { chars += text.size(); }
    void UnknownWord(std::wstring_view) override { ++unknown; }
};

// A fixed sequence of pseudo-random numbers, so every run measures the same text.
struct Random {
    uint32_t state = 12345;
    uint32_t Next(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

std::wstring Letters(Language language) {
    return language == Language::Russian ? L"абвгдежзийклмнопрстуфхцчшщыэюя" : L"abcdefghijklmnopqrstuvwxyz";
}

// `size` characters of one kind of input in the source language of a direction.
std::wstring Input(int kind, size_t size, Language language) {
    std::wstring text;
    text.reserve(size + 16);
    Random random;
    std::wstring letters = Letters(language);
    switch (kind) {
        case 0: {  // punctuation without a space
            const std::wstring marks = L".,;:!?-()\"'[]";
            while (text.size() < size) text += marks[random.Next(uint32_t(marks.size()))];
            break;
        }
        case 1: {  // one word repeated
            std::wstring word = language == Language::Russian ? L"дом " : language == Language::English ? L"house " : L"haus ";
            while (text.size() < size) text += word;
            break;
        }
        case 2:  // random letters without a space
            while (text.size() < size) text += letters[random.Next(uint32_t(letters.size()))];
            break;
        case 3:  // distinct unknown words on one line
            for (uint32_t n = 0; text.size() < size; ++n) {
                text += L"q";
                for (uint32_t v = n; v; v /= uint32_t(letters.size())) text += letters[v % letters.size()];
                text += L"x ";
            }
            break;
        case 4: {  // '$'-led pieces as segmented mode sends them, a short sentence each
            std::wstring piece = language == Language::Russian  ? L"$Дом стоит у реки. "
                                 : language == Language::English ? L"$The house stands by the river. "
                                 : language == Language::German  ? L"$Das Haus steht am Fluss. "
                                                                 : L"$La maison est près de la rivière. ";
            while (text.size() < size) text += piece;
            break;
        }
    }
    text.resize(size);
    return text;
}

const char* const kKinds[] = {"punctuation", "one word repeated", "random letters", "unknown words", "$ pieces"};

std::wstring Host(std::wstring path) { return !path.empty() && path[0] == L'/' ? L"Z:" + path : path; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return std::printf("usage: lingua_growth DATA_DIR [PREFIX ...]\n"), 2;
    std::wstring data = Host(argv[1]);
    std::vector<std::wstring> prefixes;
    for (int a = 2; a < argc; ++a) prefixes.push_back(argv[a]);
    if (prefixes.empty()) prefixes = {L"ER", L"RE"};
    const size_t sizes[] = {10 * 1024, 100 * 1024, 1024 * 1024};
    std::printf("%-4s %-18s %10s %10s %10s %8s %8s\n", "dir", "input", "10 KB s", "100 KB s", "1 MB s", "growth", "growth");
    for (const auto& prefix : prefixes) {
        std::wstring error;
        auto direction = Direction::Load(data + L"\\" + prefix, prefix, &error);
        if (!direction) {
            std::printf("%s: %s\n", ToUtf8(prefix).c_str(), ToUtf8(error).c_str());
            continue;
        }
        for (int kind = 0; kind < int(std::size(kKinds)); ++kind) {
            double seconds[3];
            for (int s = 0; s < 3; ++s) {
                std::wstring text = Input(kind, sizes[s], direction->Source());
                seconds[s] = Fastest(3, [&] {
                    Discard out;
                    direction->Translate(text, out);
                });
            }
            auto growth = [](double from, double to) { return from > 0 ? to / from : 0.0; };
            std::printf("%-4s %-18s %10.4f %10.4f %10.4f %8.1f %8.1f\n", ToUtf8(prefix).c_str(), kKinds[kind], seconds[0],
                        seconds[1], seconds[2], growth(seconds[0], seconds[1]), growth(seconds[1], seconds[2]));
            std::fflush(stdout);
        }
    }
    return 0;
}
