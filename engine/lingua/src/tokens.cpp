#include "tokens.h"

#include "text.h"

namespace lingua {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0xA0; }
bool IsApostrophe(wchar_t c) { return c == L'\'' || c == 0x2019; }

// Addresses, e-mail and paths are copied as they stand.
bool LooksVerbatim(std::wstring_view chunk) {
    return chunk.find(L"://") != std::wstring_view::npos || chunk.find(L'@') != std::wstring_view::npos ||
           chunk.starts_with(L"www.") || chunk.find(L'\\') != std::wstring_view::npos;
}

}  // namespace

std::vector<Token> Tokenise(std::wstring_view text, Language language) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        size_t j = i + 1;
        if (IsSpace(c)) {
            while (j < text.size() && IsSpace(text[j])) ++j;
            bool lineBreak = text.substr(i, j - i).find(L'\n') != std::wstring_view::npos;
            tokens.push_back({Token::Space, std::wstring(text.substr(i, j - i)), lineBreak});
        } else {
            size_t chunkEnd = i;
            while (chunkEnd < text.size() && !IsSpace(text[chunkEnd])) ++chunkEnd;
            std::wstring_view chunk = text.substr(i, chunkEnd - i);
            while (!chunk.empty() && !IsLetter(chunk.back()) && !IsDigit(chunk.back()) && chunk.back() != L'/') chunk.remove_suffix(1);
            if (LooksVerbatim(chunk)) {
                j = i + chunk.size();
                tokens.push_back({Token::Verbatim, std::wstring(chunk)});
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
                    ++j;
                }
                tokens.push_back({Token::Word, std::wstring(text.substr(i, j - i))});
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
