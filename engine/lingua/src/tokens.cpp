#include "tokens.h"

#include "text.h"

namespace lingua {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0xA0; }
bool IsApostrophe(wchar_t c) { return c == L'\'' || c == 0x2019; }

// French puts a questioned subject pronoun after its verb, joined by a hyphen, with a "t" between
// two vowels ("pouvez-vous", "va-t-il", "est-ce"), and an order's pronoun after it ("aidez-moi"):
// the length of "-vous", "-t-il" at `i` (a hyphen), or 0.
size_t InvertedPronoun(std::wstring_view text, size_t i) {
    static const std::wstring_view pronouns[] = {L"je", L"tu", L"il", L"elle", L"on", L"nous", L"vous", L"ils", L"elles",
                                                 L"ce", L"moi", L"toi"};
    size_t start = i + 1;
    if (text.substr(start, 2) == L"t-") start += 2;
    size_t end = start;
    while (end < text.size() && IsLetter(text[end])) ++end;
    if (end < text.size() && (text[end] == L'-' || IsApostrophe(text[end]))) return 0;  // "allez-vous-en"
    std::wstring word;
    for (size_t k = start; k < end; ++k) word += ToLower(text[k]);
    for (auto p : pronouns)
        if (word == p) return start - i;
    return 0;
}

// A run of text between spaces, scanned once however many tokens it holds. Addresses, e-mail
// and paths pass through whole: the rest of the run from a token's start (trailing punctuation
// trimmed) is one when it holds "://", '@' or '\\', or starts with "www.".
struct Chunk {
    size_t end = 0;                             // the run's end (the next space)
    size_t trimmedEnd = 0;                      // its end without trailing punctuation
    size_t lastMarker = std::wstring_view::npos;  // start of the last address mark inside [.., trimmedEnd)

    void Scan(std::wstring_view text, size_t start) {
        end = start;
        while (end < text.size() && !IsSpace(text[end])) ++end;
        trimmedEnd = end;
        while (trimmedEnd > start && !IsLetter(text[trimmedEnd - 1]) && !IsDigit(text[trimmedEnd - 1]) &&
               text[trimmedEnd - 1] != L'/')
            --trimmedEnd;
        lastMarker = std::wstring_view::npos;
        for (size_t p = trimmedEnd; p-- > start;) {
            wchar_t c = text[p];
            if (c == L'@' || c == L'\\' || (c == L':' && p + 3 <= trimmedEnd && text.substr(p, 3) == L"://")) {
                lastMarker = p;
                break;
            }
        }
    }
    // The verbatim piece starting at `i` (empty when there is none).
    size_t VerbatimLength(std::wstring_view text, size_t i) const {
        if (i >= trimmedEnd) return 0;
        bool verbatim = (lastMarker != std::wstring_view::npos && i <= lastMarker) ||
                        (trimmedEnd - i >= 4 && text.substr(i, 4) == L"www.");
        return verbatim ? trimmedEnd - i : 0;
    }
};

}  // namespace

std::vector<Token> Tokenise(std::wstring_view text, Language language) {
    std::vector<Token> tokens;
    // About one token for every three characters (a word and its space): a document's piece is
    // not copied over and over as its list grows.
    tokens.reserve(text.size() / 3 + 8);
    Chunk chunk;
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        size_t j = i + 1;
        if (IsSpace(c)) {
            while (j < text.size() && IsSpace(text[j])) ++j;
            bool lineBreak = text.substr(i, j - i).find(L'\n') != std::wstring_view::npos;
            tokens.push_back({Token::Space, std::wstring(text.substr(i, j - i)), lineBreak});
        } else {
            if (i >= chunk.end) chunk.Scan(text, i);
            if (size_t verbatim = chunk.VerbatimLength(text, i)) {
                j = i + verbatim;
                tokens.push_back({Token::Verbatim, std::wstring(text.substr(i, verbatim))});
            } else if (IsDigit(c)) {
                while (j < text.size() && (IsDigit(text[j]) || ((text[j] == L'.' || text[j] == L',' || text[j] == L':') &&
                                                                 j + 1 < text.size() && IsDigit(text[j + 1]))))
                    ++j;
                tokens.push_back({Token::Number, std::wstring(text.substr(i, j - i))});
            } else if (IsLetter(c)) {
                while (j < text.size() &&
                       (IsLetter(text[j]) || ((IsApostrophe(text[j]) || text[j] == L'-') && j + 1 < text.size() && IsLetter(text[j + 1])))) {
                    if (language == Language::French && IsApostrophe(text[j]) && j - i <= 2) {
                        ++j;  // the elided article or pronoun ends here
                        break;
                    }
                    if (language == Language::French && text[j] == L'-' && InvertedPronoun(text, j)) break;
                    ++j;
                }
                tokens.push_back({Token::Word, std::wstring(text.substr(i, j - i))});
                if (language == Language::French && j < text.size() && text[j] == L'-') {
                    if (size_t hyphen = InvertedPronoun(text, j)) {
                        tokens.push_back({Token::Space, L" ", false, true});
                        j += hyphen;
                    }
                }
            } else {
                bool end = c == L'.' || c == L'!' || c == L'?' || c == L';' || c == 0x2026;
                tokens.push_back({Token::Punct, std::wstring(1, c), end});
            }
        }
        i = j;
    }
    return tokens;
}

}  // namespace lingua
