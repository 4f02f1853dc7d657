/*
 * Checks, from tables of input and expected text, how the subject and sender of a stored
 * translation are formed, including what becomes of empty input.
 */
#include <gtest/gtest.h>

#include "stored_texts.h"

namespace {

// No space is added or removed: the last case has one before the parenthesis because the subject
// read ended in it.
TEST(StoredTexts, SubjectTakesTheWordInParenthesesWithNoSpace) {
    const struct {
        const wchar_t* read;
        const wchar_t* stored;
    } cases[] = {
        {L"Weather", L"Weather(перевод)"},
        {L"", L"(перевод)"},
        {L"Re: two words ", L"Re: two words (перевод)"},
    };
    for (const auto& c : cases) EXPECT_EQ(TranslatedSubject(c.read, L"перевод"), c.stored);
}

TEST(StoredTexts, SenderLosesItsSemicolonsAndFallsBackWhenNothingIsLeft) {
    const struct {
        const wchar_t* line;
        const wchar_t* stored;
    } cases[] = {
        {L"Anna; Boris;", L"Anna Boris"},
        {L"anna@example.com;", L"anna@example.com"},
        {L"", L"VERDO Mobile"},
        {L";", L"VERDO Mobile"},
        {L";;;", L"VERDO Mobile"},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredSender(c.line, L"VERDO Mobile"), c.stored) << c.line;
}

}  // namespace
