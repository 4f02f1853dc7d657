// Splits text into the pieces the engine translates or copies: words, numbers, spacing,
// punctuation, and addresses that pass through whole.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lingua/lingua.h"

namespace lingua {

struct Token {
    enum Kind { Word, Number, Space, Punct, Verbatim } kind;
    std::wstring text;
    bool sentenceEnd = false;  // punctuation or a line break that closes a sentence
    bool hyphen = false;       // a space that stands for a hyphen of the source ("pouvez-vous")
};

// French elision ("l'homme", "qu'il") splits the elided word off with its apostrophe; a subject
// pronoun after its verb ("pouvez-vous", "va-t-il") is a word of its own, the hyphen a space.
std::vector<Token> Tokenise(std::wstring_view text, Language language);

}  // namespace lingua
