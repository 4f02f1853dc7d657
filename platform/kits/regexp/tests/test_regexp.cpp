#include <gtest/gtest.h>

#include <string>

#include "kits/regexp.h"

namespace {

BOOL Matches(const wchar_t* pattern, const std::wstring& text) {
    CRegExp regexp;
    EXPECT_TRUE(regexp.Compile(pattern)) << pattern;
    return regexp.Match(text.data(), static_cast<int>(text.size()));
}

struct MatchCase {
    const wchar_t* pattern;
    std::wstring text;
    BOOL expected;
};

// The page patterns: each part found over line breaks, in the order written, with case.
TEST(RegExp, FindsThePartsOfAPage) {
    const std::wstring page =
        L"<html>\r\n<head>\r\n<title>Tea\r\nand cakes</title>\n<meta charset=\"utf-8\">\r\n</head>\r\n"
        L"<body class=\"main\"\r\n onload=\"x()\">\r\n<p>Some $ text.</p>\n</body>\r\n</html>";
    const MatchCase cases[] = {
        {L"<title>(.*)</title>", page, TRUE},
        {L"<head>(.*)</head>", page, TRUE},
        {L"<body(.*)>(.*)</body>", page, TRUE},
        {L"<title>(.*)</title>", L"<title></title>", TRUE},                // empty title
        {L"<title>(.*)</title>", L"</title> text <title>", FALSE},         // wrong order
        {L"<title>(.*)</title>", L"<title>no end", FALSE},                 // no closing tag
        {L"<title>(.*)</title>", L"<TITLE>Tea</TITLE>", FALSE},            // case counts
        {L"<body(.*)>(.*)</body>", L"<body>\n</body>", TRUE},              // no attributes
        {L"<body(.*)>(.*)</body>", L"<body class=\"a\">text", FALSE},      // no closing tag
        {L"<body(.*)>(.*)</body>", L"</body><body>", FALSE},               // wrong order
    };
    for (const MatchCase& c : cases) EXPECT_EQ(Matches(c.pattern, c.text), c.expected) << c.pattern << L" in " << c.text;
}

// What "." does and does not stand for.
TEST(RegExp, DotMatchesEveryCharacterButOnlyWhenUnescapedAndOutsideBrackets) {
    const MatchCase cases[] = {
        {L"a.b", L"a\nb", TRUE},
        {L"a.b", L"a\rb", TRUE},
        {L"a.b", L"a\x2028" L"b", TRUE},
        {L"a.b", std::wstring(L"a\0b", 3), TRUE},  // a NUL in the text is a character too
        {L"^a.*b$", L"a\r\n\r\nb", TRUE},
        {L"a.b", L"ab", FALSE},
        {L"a\\.b", L"a.b", TRUE},
        {L"a\\.b", L"a\nb", FALSE},
        {L"a[.]b", L"a.b", TRUE},
        {L"a[.]b", L"a\nb", FALSE},
        {L"a[^.]b", L"a\nb", TRUE},
        {L"a[\\].]b", L"a]b", TRUE},  // an escaped "]" does not end the brackets
        {L"a[\\].]b", L"a\nb", FALSE},
        {L"a[x]y.", L"axy\n", TRUE},
    };
    for (const MatchCase& c : cases) EXPECT_EQ(Matches(c.pattern, c.text), c.expected) << c.pattern;
}

// Bad patterns compile to nothing, and nothing compiled matches nothing.
TEST(RegExp, RefusesInvalidPatterns) {
    for (const wchar_t* pattern : {L"(", L"a)", L"[a", L"*a", L"(a)\\1"}) {
        CRegExp regexp;
        EXPECT_FALSE(regexp.Compile(pattern)) << pattern;
        EXPECT_FALSE(regexp.IsCompiled()) << pattern;
        EXPECT_FALSE(regexp.Match(CString(L"a(a)aa"))) << pattern;
    }
    CRegExp regexp;
    EXPECT_FALSE(regexp.Compile(nullptr));
    EXPECT_FALSE(regexp.Match(CString(L"")));
    // A failed compile forgets the pattern compiled before it.
    ASSERT_TRUE(regexp.Compile(L"a"));
    EXPECT_FALSE(regexp.Compile(L"("));
    EXPECT_FALSE(regexp.Match(CString(L"a")));
}

// A page of megabytes, with and without its closing tag: the search neither exhausts the stack
// nor gives a wrong answer.
TEST(RegExp, SearchesLongPages) {
    std::wstring lines;
    for (int i = 0; lines.size() < 500'000; ++i) lines += L"<p>line " + std::to_wstring(i) + L" of the page</p>\r\n";
    CRegExp regexp(L"<body(.*)>(.*)</body>");
    ASSERT_TRUE(regexp.IsCompiled());
    EXPECT_TRUE(regexp.Match(CString((L"<body id=\"b\">\r\n" + lines + L"</body>").c_str())));
    EXPECT_FALSE(regexp.Match(CString((L"<body id=\"b\">\r\n" + lines).c_str())));
}

}  // namespace
