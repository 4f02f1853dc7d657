// The page record: normalised markup, the page's charset and code page, the page's parts.
#include <gtest/gtest.h>

#include <string>

#include "page/page_record.h"

namespace {

// Pins, mostly through tables of input and expected result, how raw page bytes become normalised
// markup and how that markup is taken apart. The charset tests go from single steps (names, meta
// tags, guesses from bytes) to DecodePageSource, which combines them. The normalisation tests run
// NormalizeHtml in place and through PageRecord, which applies it to the text it is given. The
// last tests cut title, head and body out of markup, or remove tags from it. The Russian sentence
// below, encoded in several code pages, is the sample for guessing and decoding.
const std::wstring kRussian = L"Привет, мир! Это проверка кодировки страницы: съешь же ещё этих мягких булок.";

std::string Encoded(UINT codePage, const std::wstring& text) {
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

std::string Narrow(const std::wstring& text) { return Encoded(CP_UTF8, text); }

struct Rewrite {
    const wchar_t* before;
    const wchar_t* after;
};

// Each text, changed in place by `change`, becomes what the case says.
template <size_t N>
void ExpectRewrites(const Rewrite (&cases)[N], void (*change)(CString&)) {
    for (const auto& c : cases) {
        // The change works in place, so each case gets its own copy and the table stays as
        // written.
        CString text(c.before);
        change(text);
        EXPECT_EQ(std::wstring(text.GetString()), c.after) << Narrow(std::wstring(c.before));
    }
}

TEST(PageCharset, NamesMapToCodePages) {
    const struct {
        const wchar_t* name;
        int codePage;
    } cases[] = {
        {L"windows-1251", 1251}, {L"win-1251", 1251}, {L"windows1251", 1251}, {L"win1251", 1251}, {L"1251", 1251},
        {L"cp1251", 1251},       {L"windows-1252", 1252}, {L"cp1252", 1252}, {L"1252", 1252},
        {L"cp866", 866},         {L"cp-866", 866},    {L"dos", 866},          {L"dos866", 866},   {L"866", 866},
        {L"ibm866", 866},        {L"koi8-r", 20866},  {L"koi8r", 20866},      {L"koi8", 20866},
        {L"koi8-u", 21866},      {L"koi8u", 21866},   {L"iso-8859-5", 28595}, {L"iso88595", 28595},
        {L"8859-5", 28595},      {L"utf-8", 65001},   {L"utf8", 65001},       {L"utf-16", 65033}, {L"utf16", 65033},
        // Trimmed and compared without case; anything else is not known.
        {L"  KOI8-R\t", 20866},  {L"UTF-8", 65001},   {L"iso-8859-1", 0},     {L"koi8-r; x=1", 0}, {L"", 0},
        {L"windows-125", 0},
    };
    // Names are matched whole: "windows-125" is not taken for a longer name, and "koi8-r; x=1"
    // gives 0, so a caller has to cut off parameters first. 0 stands for a name that is not known.
    for (const auto& c : cases) EXPECT_EQ(CodePageFromCharset(c.name), c.codePage) << Narrow(std::wstring(c.name));
}

TEST(PageCharset, ComesFromTheFirstMetaTagThatNamesOne) {
    const struct {
        const wchar_t* page;
        const wchar_t* charset;
    } cases[] = {
        {L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", L"koi8-r"},
        {L"<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=KOI8-R\">", L"koi8-r"},
        {L"<meta content=\"text/html; charset=cp866\" http-equiv=\"content-type\">", L"cp866"},
        {L"<meta charset=\"utf-8\">", L"utf-8"},
        {L"<meta charset=windows-1251 />", L"windows-1251"},
        {L"<meta charset=utf-8/>", L"utf-8"},
        {L"<meta charset = 'iso-8859-5'>", L"iso-8859-5"},
        // Further parameters after the name do not belong to it.
        {L"<meta http-equiv=\"content-type\" content=\"text/html; charset=koi8-r; level=1\">", L"koi8-r"},
        {L"<meta http-equiv=\"content-type\" content=\"text/html;charset= utf-8 \">", L"utf-8"},
        // Two tags: the first that names a charset.
        {L"<meta http-equiv=\"content-type\" content=\"text/html\"><meta charset=\"koi8-r\"><meta charset=\"cp866\">",
         L"koi8-r"},
        // Tags that name no charset.
        {L"<meta http-equiv=\"content-type\" content=\"text/html\">", L""},
        {L"<meta name=\"description\" content=\"about charset=koi8-r\">", L""},
        {L"<meta http-equiv=\"content-type\">", L""},
        {L"<meta charset=\"koi8-r\"", L""},  // never closed
        {L"<p>charset=koi8-r</p>", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        // PageRecord normalises the markup first, which lower-cases tag and attribute names but
        // leaves values alone; the charset is still expected in lower case. A charset inside
        // content counts only beside http-equiv content-type, so the description tag yields
        // nothing.
        PageRecord page(c.page);
        EXPECT_EQ(std::wstring(GetPageCharset(page.GetText())), c.charset) << Narrow(std::wstring(c.page));
    }
    // A meta tag in a comment is not the page's.
    EXPECT_EQ(GetPageCharset(PageRecord(L"<!-- <meta charset=\"koi8-r\"> -->").GetText()), L"");
}

TEST(PageCharset, GuessedFromTheBytesOfARussianPage) {
    const struct {
        std::string bytes;
        int codePage;
    } cases[] = {
        {Encoded(1251, kRussian), 1251},
        {Encoded(20866, kRussian), 20866},
        {Encoded(866, kRussian), 866},
        {Encoded(28595, kRussian), 28595},
        {"plain ASCII only", 0},
        {"", 0},
        {"\x80\x81\x8F", 0},                  // a range that names no code page
        {"\xA0\xA1\xE0\xE1", 866},            // equal counts: the lower range
        {"\xB0\xB1\xB2\xC0", 0},              // 0xB0-0xBF wins and names none
    };
    // The code pages put the same letters in different byte ranges: "а" is 0xE0 in Windows-1251,
    // 0xC1 in KOI8-R, 0xA0 in CP866 and 0xD0 in ISO-8859-5. The range with the most bytes decides.
    // In the last row 0xB0-0xBF has three bytes against one, and since it names no code page the
    // answer is 0, not the runner-up.
    for (const auto& c : cases) EXPECT_EQ(GuessCyrillicCodePage(c.bytes), c.codePage) << c.codePage;
}

TEST(PageCharset, Utf8IsToldByItsWellFormedSequences) {
    const struct {
        std::string bytes;
        BOOL utf8;
    } cases[] = {
        {Encoded(CP_UTF8, kRussian), TRUE},
        {Encoded(CP_UTF8, L"It’s — “quoted” 😀"), TRUE},
        {"ASCII only", FALSE},
        {Encoded(1251, kRussian), FALSE},
        {Encoded(20866, kRussian), FALSE},
        {"\xC0\xAF", FALSE},          // an overlong '/'
        {"\xED\xA0\x80", FALSE},      // a surrogate
        {"\xD0", FALSE},              // cut short
        {"\xF4\x90\x80\x80", FALSE},  // beyond U+10FFFF
    };
    // Pure ASCII gives FALSE because it has no multi-byte sequence to judge by. The refused rows,
    // worked out: C0 AF would be 0x2F in two bytes where one is enough, ED A0 80 would be U+D800,
    // D0 lacks its second byte, and F4 90 80 80 would be U+110000.
    for (const auto& c : cases) EXPECT_EQ(LooksLikeUtf8(c.bytes), c.utf8) << c.bytes;
}

// A Russian page in each code page, with and without a declaration, decoded as the reader sees it.
TEST(PageCharset, APageIsDecodedInItsOwnCodePage) {
    // The declaration and the real encoding are separate arguments, so a row can make them
    // disagree, as the one with a UTF-8 mark and a koi8-r meta tag does.
    auto page = [](const char* meta, UINT codePage) {
        return std::string("<html><head>") + meta + "<title>T</title></head><body><p>" + Encoded(codePage, kRussian) +
               "</p></body></html>";
    };
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* headerCharset;
        BOOL russianSource;
        int codePage;
        bool readable;  // the Russian text comes out as written
    } cases[] = {
        {"KOI8-R declared", page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", 20866), L"", FALSE, 20866, true},
        {"CP866 declared", page("<meta charset=\"cp866\">", 866), L"", FALSE, 866, true},
        {"ISO-8859-5 declared", page("<META CHARSET=ISO-8859-5>", 28595), L"", FALSE, 28595, true},
        {"Windows-1251 declared", page("<meta http-equiv=content-type content=\"text/html; charset=windows-1251\">", 1251), L"", FALSE, 1251, true},
        {"UTF-8 declared", page("<meta charset=\"utf-8\">", CP_UTF8), L"", FALSE, 65001, true},
        {"KOI8-R guessed", page("", 20866), L"", TRUE, 20866, true},
        {"CP866 guessed", page("", 866), L"", TRUE, 866, true},
        {"ISO-8859-5 guessed", page("", 28595), L"", TRUE, 28595, true},
        {"Windows-1251 guessed", page("", 1251), L"", TRUE, 1251, true},
        {"UTF-8 undeclared, Russian source", page("", CP_UTF8), L"", TRUE, 65001, true},
        {"UTF-8 undeclared, other source", page("", CP_UTF8), L"", FALSE, 65001, true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + page("<meta charset=\"koi8-r\">", CP_UTF8), L"", FALSE, 65001, true},
        {"KOI8-R named by the HTTP reply", page("", 20866), L"KOI8-R", FALSE, 20866, true},
        {"the meta tag before the HTTP reply", page("<meta charset=\"cp866\">", 866), L"koi8-r", FALSE, 866, true},
        {"Windows-1251 undeclared, other source", page("", 1251), L"", FALSE, 1252, false},
        {"a charset not in the table", page("<meta charset=\"x-unknown\">", 1251), L"", TRUE, 1252, false},
        {"utf-16 named in 8-bit markup", page("<meta charset=\"utf-16\">", CP_UTF8), L"", FALSE, 65001, true},
    };
    // The rows fix the order of evidence: byte-order mark, meta tag, HTTP charset, well-formed
    // UTF-8, then the guess if the source is Russian, and 1252 when nothing decides. A declared
    // but unknown name ends in 1252 even with a Russian source, so it stops the guess. "utf-16" in
    // a meta tag that could be read as 8-bit markup is taken as UTF-8.
    for (const auto& c : cases) {
        PageSource source;
        source.bytes = c.bytes;
        source.headerCharset = c.headerCharset;
        int codePage = 0;
        CString text = DecodePageSource(source, c.russianSource, &codePage);
        EXPECT_EQ(codePage, c.codePage) << c.what;
        std::wstring decoded(text.GetString(), text.GetLength());
        // The rows that end in 1252 expect the sentence to be absent, since that code page has no
        // Cyrillic letters.
        EXPECT_EQ(decoded.find(kRussian) != std::wstring::npos, c.readable) << c.what << ": " << Narrow(decoded);
    }
}

TEST(PageCharset, Utf16PagesAndDecodedSources) {
    std::wstring text = L"<p>" + kRussian + L"</p>";
    std::string little("\xFF\xFE"), big("\xFE\xFF");
    for (wchar_t c : text) {
        // Splits each 16-bit unit into two bytes: "п", U+043F, becomes 3F 04 in the little-endian
        // text and 04 3F in the big-endian one. Appending a list of chars keeps the zero bytes of
        // ASCII characters, where appending a C string would stop at them.
        little += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        big += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    }
    for (const std::string& bytes : {little, big}) {
        PageSource source;
        source.bytes = bytes;
        int codePage = 0;
        EXPECT_EQ(std::wstring(DecodePageSource(source, FALSE, &codePage).GetString()), text);
        EXPECT_EQ(codePage, 65033);
    }
    // A source the fetch decoded already (a local file with a byte-order mark) stays as it is.
    PageSource decoded;
    // With this flag set the text is returned untouched: neither its koi8-r meta tag nor the
    // Russian source passed below leads to another decoding.
    decoded.decoded = TRUE;
    decoded.text = L"<meta charset=\"koi8-r\">текст";
    int codePage = 0;
    EXPECT_EQ(DecodePageSource(decoded, TRUE, &codePage), decoded.text);
    EXPECT_EQ(codePage, 65033);
}

TEST(PageCharset, RecodingFailsToAnEmptyText) {
    // Failure and empty input both give an empty text, so the result alone does not tell them
    // apart.
    EXPECT_EQ(RecodePageText("abc", 12345), L"");  // no such code page
    EXPECT_EQ(RecodePageText("", 1251), L"");
    EXPECT_EQ(RecodePageText("\xEF\xF0\xE8", 1251), L"при");
    // KOI8-U has the Ukrainian letters where KOI8-R has box drawing.
    EXPECT_EQ(RecodePageText("\xA4\xA6\xA7", CodePageFromCharset(L"koi8-u")), L"єії");
    EXPECT_EQ(RecodePageText("\xEF\xBB\xBF\xD0\xBF", 65001), L"п");
    // The length is given because the string would otherwise end at the NUL. The check below
    // compares lengths for the same reason: all three characters have to survive.
    std::string withNul("a\0b", 3);
    EXPECT_EQ(RecodePageText(withNul, 1252).GetLength(), 3);
}

TEST(PageNormalization, NumericReferencesBecomeTheirCharacters) {
    // Decimal and hexadecimal forms work alike: 1087 is 0x43F, "п". 128512 lies above 0xFFFF and
    // becomes a surrogate pair: less 0x10000 it is 0xF600, whose upper ten bits give D83D and
    // lower ten DE00. NUL, surrogates, 1114112 (0x110000, one past the last code point) and
    // numbers too large to hold stay as written.
    const Rewrite cases[] = {
        {L"&#1087;&#1088;&#1080;&#1074;&#1077;&#1090;", L"привет"},
        {L"&#x43F;&#X440;&#x0438;", L"при"},
        {L"a&#8212;b&#150;c", L"a—b–c"},  // 150: what Windows-1252 has there
        {L"&#128512;", L"\xD83D\xDE00"},
        // References of markup characters stay, so the markup keeps its shape.
        {L"&#60;script&#62;x&#38;y&#34;&#39;", L"&#60;script&#62;x&#38;y&#34;&#39;"},
        {L"&#x3C;b&#x3e;", L"&#x3C;b&#x3e;"},
        // No complete reference: left as written.
        {L"&#1087 no semicolon", L"&#1087 no semicolon"},
        {L"&#; &#x; &#abc;", L"&#; &#x; &#abc;"},
        {L"&#0; &#xD800; &#1114112; &#99999999999999999999;", L"&#0; &#xD800; &#1114112; &#99999999999999999999;"},
        {L"ends with &#", L"ends with &#"},
        // Named references are the translation's business.
        {L"&nbsp;&amp;&euro;", L"&nbsp;&amp;&euro;"},
        {L"<a title=\"&#1087;\">&#1087;</a>", L"<a title=\"п\">п</a>"},
    };
    ExpectRewrites(cases, NormalizeHtml);
}

TEST(PageNormalization, TagNamesAndAttributeNamesAreLowercasedAndTrimmed) {
    // Space around the tag's content goes, but the two spaces between name and attribute stay.
    // Values keep their case, quoted or not. Since a tag ends at the first '>', ALT="A > B" loses
    // the space before it and the rest passes as text.
    const Rewrite cases[] = {
        {L"< P  CLASS=\"Intro\" >Text</P >", L"<p  class=\"Intro\">Text</p>"},
        {L"<A HREF='Page.HTML' Target=_Blank>Link</A>", L"<a href='Page.HTML' target=_Blank>Link</a>"},
        // A tag ends at its first '>', also inside a quoted value.
        {L"<BR/><IMG SRC=X.PNG ALT=\"A > B\"/>", L"<br/><img src=X.PNG alt=\"A> B\"/>"},
        {L"<Input Type=Submit Value=\"Go\" Disabled>", L"<input type=Submit value=\"Go\" disabled>"},
        {L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", L"<!doctype html public \"-//W3C//DTD HTML 4.01//EN\">"},
        {L"<TITLE>Caps Stay In Text</TITLE>", L"<title>Caps Stay In Text</title>"},
        {L"\x041F<\x0411>", L"\x041F<\x0431>"},  // a Cyrillic name folds too
        // A '<' without a '>' after it is text.
        {L"a < b", L"a < b"},
        // Scripts and styles are not markup inside.
        {L"<SCRIPT Type=\"text/JavaScript\">if (a<B && C>d) X();</SCRIPT>",
         L"<script type=\"text/JavaScript\">if (a<B && C>d) X();</script>"},
        {L"<Style>P > A { Color: Red }</Style><P>", L"<style>P > A { Color: Red }</style><p>"},
        {L"<script>never closed <B>", L"<script>never closed <B>"},
    };
    ExpectRewrites(cases, NormalizeHtml);
}

TEST(PageNormalization, CommentsAreRemovedOutsideScripts) {
    // Inside script and style the comment marks belong to the code, so removing them would delete
    // it. An unclosed comment stays as text, and an unclosed script shields everything after it.
    const Rewrite cases[] = {
        {L"a<!-- one -->b<!---->c", L"abc"},
        {L"<!-- <P>commented markup</P> -->x", L"x"},
        {L"<script><!-- hidden(); --></script>", L"<script><!-- hidden(); --></script>"},
        {L"<script src=\"a.js\"><!-- x --></script><!-- y -->z", L"<script src=\"a.js\"><!-- x --></script>z"},
        {L"<style><!-- p { } --></style>", L"<style><!-- p { } --></style>"},
        {L"a<!-- never closed", L"a<!-- never closed"},
        {L"<!-- a -->b<!-- c", L"b<!-- c"},
        {L"<script>no end <!-- x -->", L"<script>no end <!-- x -->"},
    };
    ExpectRewrites(cases, NormalizeHtml);
}

TEST(PageNormalization, TheRecordNormalisesEachTextItIsGiven) {
    PageRecord page(L"<HTML><!-- x --><BODY>&#1087;</BODY></HTML>");
    EXPECT_EQ(page.GetText(), L"<html><body>п</body></html>");
    // Giving the record its text only normalises that text; the body, head and charset fields are
    // not filled by it.
    EXPECT_TRUE(page.body.IsEmpty());
    EXPECT_TRUE(page.head.IsEmpty());
    EXPECT_TRUE(page.charset.IsEmpty());
    page.SetText(L"<P>&#x440;</P>");
    EXPECT_EQ(page.GetText(), L"<p>р</p>");
    // Normalising twice changes nothing more.
    CString twice = page.GetText();
    NormalizeHtml(twice);
    EXPECT_EQ(twice, page.GetText());
}

TEST(PageParts, TitleHeadAndBodyAreFoundInOrder) {
    const struct {
        const wchar_t* page;
        const wchar_t *title, *head, *body, *attributes;
    } cases[] = {
        {L"<html><head><title>T</title><meta x></head><body bgcolor=white><p>B</p></body></html>", L"T",
         L"<title>T</title><meta x>", L"<p>B</p>", L" bgcolor=white"},
        {L"<body>\r\nline one\r\nline two\r\n</body>", L"", L"", L"\r\nline one\r\nline two\r\n", L""},
        {L"<title></title><head></head><body></body>", L"", L"", L"", L""},
        // Wrong order or a part not closed: not found.
        {L"</title>x<title> </head><head> </body><body>", L"", L"", L"", L""},
        {L"<title>open <head>open <body>open", L"", L"", L"", L""},
        {L"<body x>no end", L"", L"", L"", L""},
        // The first opening and the first closing after it.
        {L"<title>a</title><title>b</title><body>1</body><body>2</body>", L"a", L"", L"1", L""},
        {L"<bodyguard>x</body>", L"", L"", L"x", L"guard"},
    };
    // A part is the text between its first opening tag and the first closing tag after it; if
    // either is missing, the result is empty. That holds for the attributes too: "<body x>no end"
    // yields none, because the body is not closed. Line breaks inside a part are kept, and so is
    // the space before the attributes.
    for (const auto& c : cases) {
        CString page(c.page);
        std::string what = Narrow(std::wstring(c.page));
        EXPECT_EQ(std::wstring(GetPageTitle(page).GetString()), c.title) << what;
        EXPECT_EQ(std::wstring(GetHeadText(page).GetString()), c.head) << what;
        EXPECT_EQ(std::wstring(GetBodyText(page).GetString()), c.body) << what;
        EXPECT_EQ(std::wstring(GetBodyAttributes(page).GetString()), c.attributes) << what;
    }
}

TEST(PageParts, TitleAndCharsetMetaTagsAreTakenOut) {
    // Only the first complete title is removed; in the second row the later one stays.
    const Rewrite titles[] = {
        {L"<title>T</title><meta x>", L"<meta x>"},
        {L"a<title>T</title>b<title>U</title>", L"ab<title>U</title>"},
        {L"<title>not closed", L"<title>not closed"},
        {L"", L""},
    };
    ExpectRewrites(titles, StripTitle);
    // Unlike the title, every matching tag goes, so two charset tags in a row both disappear. A
    // content-type tag is removed even if it names no charset, and upper-case markup matches
    // without being normalised first. The description tag stays although its content mentions a
    // charset.
    const Rewrite metas[] = {
        {L"<meta http-equiv=\"content-type\" content=\"text/html; charset=koi8-r\"><meta name=a>", L"<meta name=a>"},
        {L"<META HTTP-EQUIV=Content-Type CONTENT=text/html><link x>", L"<link x>"},
        {L"<meta charset=\"cp866\"><meta charset=\"utf-8\">x", L"x"},
        {L"<meta name=\"description\" content=\"charset=x\">", L"<meta name=\"description\" content=\"charset=x\">"},
        {L"<meta charset=\"x\"", L"<meta charset=\"x\""},
        {L"", L""},
    };
    ExpectRewrites(metas, RemoveContentTypeMeta);
}

}  // namespace
