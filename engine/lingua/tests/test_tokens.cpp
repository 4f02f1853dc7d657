#include <gtest/gtest.h>

#include "text.h"
#include "tokens.h"

using namespace lingua;

namespace {

// Tokens as "kind:text" joined by '|', spaces as "_".
std::string Show(const std::vector<Token>& tokens) {
    static const char* const kinds[] = {"w", "n", "_", "p", "v"};
    std::string out;
    for (const auto& t : tokens) {
        if (!out.empty()) out += "|";
        out += kinds[t.kind];
        if (t.kind != Token::Space) out += ":" + ToUtf8(t.text);
    }
    return out;
}

TEST(TokensTest, SplitsWordsNumbersPunctuationAndAddresses) {
    const struct {
        const wchar_t* text;
        const char* tokens;
    } cases[] = {
        {L"Hello, world!", "w:Hello|p:,|_|w:world|p:!"},
        {L"3,5kg", "n:3,5|w:kg"},
        {L"see www.example.org.", "w:see|_|v:www.example.org|p:."},
        {L"...:www.example.org", "p:.|p:.|p:.|p::|v:www.example.org"},
        {L"mail a@b.org!", "w:mail|_|v:a@b.org|p:!"},
        {L"C:\\dir\\file.txt,", "v:C:\\dir\\file.txt|p:,"},
        {L"go to http://x.org/a_b now", "w:go|_|w:to|_|v:http://x.org/a_b|_|w:now"},
        {L"a:b, c;d", "w:a|p::|w:b|p:,|_|w:c|p:;|w:d"},
        {L"!?!", "p:!|p:?|p:!"},
        // An address inside a run takes the run from its start; the closing marks stay apart.
        {L"((http://x.org))", "v:((http://x.org|p:)|p:)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(Tokenise(c.text, Language::English)), c.tokens) << ToUtf8(c.text);
}

// French: an elided word keeps its apostrophe; a subject or order pronoun after its verb is a word
// of its own, its hyphen (and a "-t-") a space marked as a hyphen; other hyphenated words stay whole.
TEST(TokensTest, FrenchElisionAndInvertedPronouns) {
    const struct {
        const wchar_t* text;
        const char* tokens;
    } cases[] = {
        {L"J'ai l'école", "w:J'|w:ai|_|w:l'|w:école"},
        {L"Pouvez-vous", "w:Pouvez|_|w:vous"},
        {L"Va-t-il venir?", "w:Va|_|w:il|_|w:venir|p:?"},
        {L"Aidez-moi!", "w:Aidez|_|w:moi|p:!"},
        {L"un rendez-vous, peut-être", "w:un|_|w:rendez|_|w:vous|p:,|_|w:peut-être"},
        {L"allez-vous-en", "w:allez-vous-en"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(Tokenise(c.text, Language::French)), c.tokens) << ToUtf8(c.text);
    auto tokens = Tokenise(L"rendez-vous", Language::French);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_TRUE(tokens[1].hyphen);
    // Only French is cut so.
    EXPECT_EQ(Show(Tokenise(L"Pouvez-vous", Language::English)), "w:Pouvez-vous");
}

// A long run without spaces: every mark is its own token, and a word after it is found.
TEST(TokensTest, LongRunWithoutSpaces) {
    std::wstring run;
    for (int i = 0; i < 20000; ++i) run += L".,;!?-()"[i % 8];
    auto tokens = Tokenise(run + L"cat", Language::English);
    ASSERT_EQ(tokens.size(), run.size() + 1);
    for (size_t i = 0; i < run.size(); ++i) ASSERT_EQ(tokens[i].kind, Token::Punct) << i;
    EXPECT_EQ(tokens.back().kind, Token::Word);
    EXPECT_EQ(tokens.back().text, L"cat");
}

}  // namespace
