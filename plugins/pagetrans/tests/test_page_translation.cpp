// The translated page built from page texts, with a stand-in translation that writes every ASCII
// letter in capitals (so each piece can be told translated or not) and keeps every "$".
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gateway/lingate.h"
#include "pagetrans/page_translation.h"

namespace {

// Takes the length from the CString itself, so a null inside the text would not cut the comparison
// short.
std::wstring W(const CString& text) { return std::wstring(text.GetString(), text.GetLength()); }

// Three bytes for each UTF-16 unit are always enough: a unit outside a surrogate pair needs at
// most three, and a pair needs four for its two units. The string is then cut to the count really
// written, which is 0 for empty text.
std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

// Only a to z change, by their fixed distance of 32 from the capitals. Cyrillic and accented
// letters pass through, which is why "при" and "Àà" are expected back unaltered below.
std::wstring Capitals(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    return text;
}

// Records what it was asked to translate; `keepPieces` >= 0 cuts the segmented answer after that
// many pieces (an engine that gave back fewer).
struct StandIn {
    // Holds the last segmented request only; each new one overwrites it.
    std::wstring segmented;
    // Grows with every request in another mode and is not cleared between pages, so a test that
    // reuses the engine must check it before the next page.
    std::vector<std::wstring> plain;
    int keepPieces = -1;
    // The returned function holds a pointer to this object, so the StandIn must outlive it and
    // stay where it is.
    PageTranslator Translator() {
        return [this](const CString& text, int mode) {
            std::wstring source = W(text);
            if (mode != TRANSLATE_SEGMENTED) {
                plain.push_back(source);
                return CString(Capitals(source).c_str());
            }
            segmented = source;
            std::wstring answer = Capitals(source);
            // Finds the separator that closes the last piece to keep. With keepPieces 1, "$ONE$TWO
            // & $$$THREE$" is first matched at 0, which opens piece one, then at 4, which closes
            // it, and the answer becomes "$ONE$".
            if (keepPieces >= 0) {
                size_t at = 0;
                for (int piece = 0; piece <= keepPieces && at != std::wstring::npos; ++piece) {
                    at = answer.find(L'$', at);
                    // Two dollars together are one dollar of the text, not a separator, so both
                    // are stepped over. In "$$$" the first two are text and the third separates.
                    while (at != std::wstring::npos && at + 1 < answer.size() && answer[at + 1] == L'$')
                        at = answer.find(L'$', at + 2);
                    // Steps past a separator only if another is still to be found; after the last
                    // round the position must rest on the closing one.
                    if (at != std::wstring::npos && piece < keepPieces) ++at;
                }
                // If the answer has fewer separators than asked for, it stays whole.
                if (at != std::wstring::npos) answer = answer.substr(0, at + 1);
            }
            return CString(answer.c_str());
        };
    }
};

// The default head has a title, so tests of the body need not supply a head of their own.
std::wstring Page(const std::wstring& body, const std::wstring& head = L"<title>Page</title>") {
    return L"<html><head>" + head + L"</head><body>" + body + L"</body></html>";
}

TEST(TranslatedBody, RunsAreCollectedTranslatedAndPutBackBetweenTheTags) {
    // One "$" opens the request and one follows each run, so three runs give four separators.
    // Dollars in the text are doubled: "$$" goes out as four and the closing separator makes five.
    // Bare text that opens the body is expected back in a div of its own, while the later bare "C"
    // is not. Where the answer runs out of pieces, the original markup stays, as in "two &amp; $".
    const struct {
        const char* name;
        std::wstring body, sent, result;
        int keepPieces = -1;
    } cases[] = {
        {"three runs around a tag", L"A<b>B</b>C", L"$A$B$C$", L"<div>A</div><b>B</b>C"},
        {"text only", L"only text", L"$only text$", L"<div>ONLY TEXT</div>"},
        {"blanks around runs stay where they were", L"<p><b>bold</b> text <i>it</i></p>", L"$bold$text$it$",
         L"<p><b>BOLD</b> TEXT <i>IT</i></p>"},
        {"white space between tags is not sent", L"<p>a</p>\r\n  <p>b</p>", L"$a$b$", L"<p>A</p>\r\n  <p>B</p>"},
        {"nor a blank written as a reference", L"<table><tr><td>&nbsp;</td><td>x</td></tr></table>", L"$x$",
         L"<table><tr><td>&nbsp;</td><td>X</td></tr></table>"},
        {"a wrapped line is one run", L"<p>two\r\n   lines</p>", L"$two lines$", L"<p>TWO LINES</p>"},
        {"preformatted text keeps its lines", L"<pre>a\r\n  b</pre>", L"$a\r\n  b$", L"<pre>A\r\n  B</pre>"},
        {"dollars doubled going, single coming back", L"<p>costs $5 or $$</p>", L"$costs $$5 or $$$$$",
         L"<p>COSTS $5 OR $$</p>"},
        {"script text neither sent nor kept", L"<p>x <script type=\"a\">var s='<b>y</b>';</script> z</p>", L"$x$z$",
         L"<p>X <div> Z</div></p>"},
        {"style sheet kept, not sent", L"<style>p{color:red}</style><p>x</p>", L"$x$",
         L"<style>p{color:red}</style><p>X</p>"},
        {"fewer pieces: the rest stays as it was", L"<p>one</p><p>two &amp; $</p><p>three</p>", L"$one$two & $$$three$",
         L"<p>ONE</p><p>two &amp; $</p><p>three</p>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn engine;
        // The table's default of -1 leaves the answer uncut; only the last case shortens it.
        engine.keepPieces = c.keepPieces;
        PageRecord page(Page(c.body).c_str());
        EXPECT_TRUE(TranslateHtml(&page, engine.Translator()));
        // The request is checked apart from the result, so a failure shows whether collecting the
        // runs or putting them back went wrong.
        EXPECT_EQ(engine.segmented, c.sent);
        EXPECT_EQ(W(page.body), c.result);
    }
}

TEST(TranslatedBody, CharacterReferencesAreReadAsTheirCharactersAndWrittenBackEscaped) {
    // A reference is decoded before dollars are doubled: "&#36;1" becomes "$1", is sent as "$$1"
    // and returns as "$1". What cannot be read as a reference, such as "&unknown;" or "&nbsp"
    // without its semicolon, is sent as plain text, so its ampersand comes back as "&amp;".
    const struct {
        std::wstring run, sent, result;
    } cases[] = {
        {L"a&nbsp;b", L"a b", L"A B"},
        {L"&euro;5 &copy;", L"€5 ©", L"€5 ©"},
        {L"&lt;tag&gt; &amp; &quot;q&quot;", L"<tag> & \"q\"", L"&lt;TAG&gt; &amp; \"Q\""},
        {L"&#1087;&#x440;&#X438;", L"при", L"при"},
        {L"&#36;1", L"$$1", L"$1"},
        {L"&Agrave;&agrave;", L"Àà", L"Àà"},
        {L"&nbsp no &unknown; &#xZZ;", L"&nbsp no &unknown; &#xZZ;", L"&amp;NBSP NO &amp;UNKNOWN; &amp;#XZZ;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.run));
        StandIn engine;
        // The title holds references too, and must come back exactly as written: only the text
        // between tags is decoded and escaped again.
        PageRecord page(Page(L"<p title=\"&amp;&nbsp;\">" + c.run + L"</p>").c_str());
        ASSERT_TRUE(TranslateHtml(&page, engine.Translator()));
        EXPECT_EQ(engine.segmented, L"$" + c.sent + L"$");
        EXPECT_EQ(W(page.body), L"<p title=\"&amp;&nbsp;\">" + c.result + L"</p>");
    }
}

TEST(TranslatedBody, NothingThatRunsIsLeft) {
    // Three outcomes are told apart. A single attribute goes while its tag stays, as with onclick
    // or a script address; an element goes with its content, as with iframe or object; harmless
    // attributes stay character for character, "&amp;" included. Addresses are judged as they read
    // once decoded: "java&#x09;script&colon;" holds a tab and a colon and still loses its href. A
    // script that is not closed takes the rest of the body with it.
    const struct {
        std::wstring body, result;
    } cases[] = {
        {L"<p onclick=\"go()\" class=\"c\" ONMOUSEOVER=x>t</p>", L"<p class=\"c\">T</p>"},
        {L"<a href=\"javascript:alert(1)\">x</a>", L"<a>X</a>"},
        {L"<a href=' JaVa\tScRipt:alert(1)'>x</a>", L"<a>X</a>"},
        {L"<a href=\"java&#x09;script&colon;alert(1)\">x</a>", L"<a>X</a>"},
        {L"<a href=\"&unknown;javascript:x\">x</a>", L"<a>X</a>"},
        {L"<a href=vbscript:x>x</a>", L"<a>X</a>"},
        {L"<img src=\"data:text/html,x\" alt=\"a\">", L"<img alt=\"a\">"},
        {L"<a href=\"http://example.org/a?b=1&amp;c=2#top\">x</a>", L"<a href=\"http://example.org/a?b=1&amp;c=2#top\">X</a>"},
        {L"<a href=\"page.html#top\" title=\"Q&amp;A\">x</a>", L"<a href=\"page.html#top\" title=\"Q&amp;A\">X</a>"},
        {L"<a href=\"mailto:a@example.org\">x</a>", L"<a href=\"mailto:a@example.org\">X</a>"},
        {L"<a href=\"file://\\My Documents\\a.htm\">x</a>", L"<a href=\"file://\\My Documents\\a.htm\">X</a>"},
        {L"<p>a</p><SCRIPT>alert(1)</SCRIPT><p>b</p>", L"<p>A</p><p>B</p>"},
        {L"<p>a</p><script>never closed <p>b</p>", L"<p>A</p>"},
        {L"<p>a</p><iframe src=\"http://example.org\"><p>inside</p></iframe>", L"<p>A</p>"},
        {L"<p>a</p><object data=\"x.swf\"><param name=a value=b>fallback</object>", L"<p>A</p>"},
        {L"<p>a</p><applet code=x>text</applet><embed src=\"x.swf\">", L"<p>A</p>"},
        {L"<p>a</p><meta http-equiv=\"refresh\" content=\"0;url=http://example.org\">", L"<p>A</p>"},
        {L"<div style=\"width:expression(alert(1))\">x</div>", L"<div>X</div>"},
        {L"<div style=\"color:red\">x</div>", L"<div style=\"color:red\">X</div>"},
        {L"<style>body{behavior:url(x.htc)}</style><p>x</p>", L"<p>X</p>"},
        {L"<form action=\"javascript:x\"><p>x</p></form>", L"<form><p>X</p></form>"},
        {L"<p title=\"a>b\" onclick=\"x\">x</p>", L"<p title=\"a>b\">X</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.body));
        StandIn engine;
        PageRecord page(Page(c.body).c_str());
        ASSERT_TRUE(TranslateHtml(&page, engine.Translator()));
        EXPECT_EQ(W(page.body), c.result);
    }
}

TEST(TranslatedPage, AHeadKeepsItsMarkupWithoutWhatRuns) {
    // Called directly, without a translator, so the text must come back as it was. The base tag
    // stays but loses its href, the meta with a name stays while the refresh one goes, and the
    // lone "<" in "a < b" is not taken for a tag.
    EXPECT_EQ(W(RemoveActiveContent(L"<link rel=stylesheet href=\"s.css\"><SCRIPT src=\"x.js\"></SCRIPT>"
                                    L"<meta http-equiv=refresh content=1><meta name=a content=b>"
                                    L"<base href=\"javascript:x\"><style>a{}</style>a < b")),
              L"<link rel=stylesheet href=\"s.css\"><meta name=a content=b><base><style>a{}</style>a < b");
}

TEST(TranslatedBody, OnlyButtonsHaveTheirValuesTranslated) {
    // A rewritten value comes back in double quotes, escaped and under a lower-case name, so
    // VALUE=clear turns into value="CLEAR". An input without a type is a text field in HTML, so
    // what is typed there is left alone, as is a hidden value.
    const struct {
        std::wstring body, result;
    } cases[] = {
        {L"<input type=\"submit\" value=\"send it\">", L"<input type=\"submit\" value=\"SEND IT\">"},
        {L"<input type=button value='a &amp; b' id=x>", L"<input type=button value=\"A &amp; B\" id=x>"},
        {L"<INPUT TYPE=RESET VALUE=clear>", L"<INPUT TYPE=RESET value=\"CLEAR\">"},
        {L"<input type=\"hidden\" value=\"token\">", L"<input type=\"hidden\" value=\"token\">"},
        {L"<input value=\"typed\">", L"<input value=\"typed\">"},
        {L"<input type=\"submit\">", L"<input type=\"submit\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.body));
        StandIn engine;
        // The string is changed in place, so each case needs its own copy.
        CString body = c.body.c_str();
        TranslateInputValues(&body, engine.Translator());
        EXPECT_EQ(W(body), c.result);
    }
}

TEST(TranslatedPage, TheHeadIsRebuiltAroundTheTranslatedTitle) {
    StandIn engine;
    PageRecord page(Page(L"<p>x</p>", L"<title>My &amp; page</title><meta http-equiv=\"Content-Type\" "
                                      L"content=\"text/html; charset=koi8-r\"><meta charset=\"koi8-r\">"
                                      L"<script>alert(1)</script><link rel=\"stylesheet\" href=\"s.css\">")
                        .c_str());
    // The new META must name this charset; both koi8-r declarations of the page have to disappear,
    // or they would contradict it.
    page.charset = L"UTF-8";
    // The third argument is the page's address, which goes into the base tag. Its quotes must be
    // written as &quot; or they would end the href early.
    ASSERT_TRUE(TranslateHtml(&page, engine.Translator(), L"http://example.org/dir/a \"b\".html"));
    // The title is sent by itself, decoded and without separators. This is checked before the
    // pages below, which use the same engine.
    EXPECT_EQ(engine.plain, std::vector<std::wstring>{L"My & page"});
    // The base stands before the link because a relative address such as "s.css" is to be resolved
    // against it.
    EXPECT_EQ(W(page.head),
              L"<title>MY &amp; PAGE</title><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
              L"<base href=\"http://example.org/dir/a &quot;b&quot;.html\"><link rel=\"stylesheet\" href=\"s.css\">");

    // A page may leave out the end of its body, or its body tag altogether.
    const struct {
        std::wstring page, body;
    } bodies[] = {
        {L"<html><head><title>T</title></head><body><p>one</p>", L"<p>ONE</p>"},
        {L"<html><head><title>T</title></head><body bgcolor=red><p>one</p></html>", L"<p>ONE</p>"},
        {L"<html><head><title>T</title></head><p>one</p></html>", L"<p>ONE</p>"},
        {L"<p>one</p>", L"<p>ONE</p>"},
    };
    // None of these bodies has its closing tag, and the last two lack the opening one as well; the
    // body must still end before "</html>".
    for (const auto& b : bodies) {
        PageRecord open(b.page.c_str());
        EXPECT_TRUE(TranslateHtml(&open, engine.Translator())) << Utf8(b.page);
        EXPECT_EQ(W(open.body), b.body) << Utf8(b.page);
    }

    // A page with a base of its own keeps it and gets no second one; an empty body is no body.
    PageRecord based(Page(L"  \r\n ", L"<title></title><base href=\"http://example.org/\">").c_str());
    // FALSE tells the caller there was nothing to translate in the body, yet the head and body are
    // still checked for what they hold afterwards.
    EXPECT_FALSE(TranslateHtml(&based, engine.Translator(), L"http://example.org/a.html"));
    EXPECT_EQ(W(based.head), L"<title></title><base href=\"http://example.org/\">");
    // A body of blanks and line ends only is emptied rather than kept.
    EXPECT_EQ(W(based.body), L"");
}

TEST(TranslatedPage, TheDocumentStartsWithItsMarkerAndKeepsTheBodysHarmlessAttributes) {
    StandIn engine;
    PageRecord page(L"<html><head><title>T</title></head><body bgcolor=\"white\" onload=\"steal()\"><p>x</p></body></html>");
    page.charset = L"UTF-8";
    ASSERT_TRUE(TranslateHtml(&page, engine.Translator()));
    // The marker comes first because it is what later lets a written translation be told from a
    // user's file. The body tag is built from the page's own attributes: bgcolor is kept, onload
    // dropped.
    EXPECT_EQ(W(BuildTranslatedDocument(page)),
              L"<!-- Pocket VERDO 6 -->\r\n<html><title>T</title><META http-equiv=\"Content-Type\" content=\"text/html; "
              L"charset=UTF-8\"><body bgcolor=\"white\"><p>X</p></body></html>");
}

// Binary mode keeps "\r\n" and the byte order mark as they are on disk. A file that cannot be
// opened reads as an empty string.
std::string FileBytes(const wchar_t* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The stream is a temporary, so the file is closed at the end of the statement and can be read at
// once. Earlier content is replaced.
void WriteBytes(const wchar_t* path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(TranslatedPageFile, GoesBesideALocalPageNeverOverAFileOfTheUsers) {
    // The result is not checked, since the folder may remain from an earlier run.
    CreateDirectoryW(L"\\Temp\\page folder", nullptr);
    // Leftover files would change the name chosen, so both candidates are removed first.
    DeleteFileW(L"\\Temp\\page folder\\translated.html");
    DeleteFileW(L"\\Temp\\page folder\\translated-2.html");
    // A file address gives its own folder, with "%20" decoded and "#part" dropped; an http address
    // gives \Temp. Schemes match in either case. Other addresses, a bare path among them, give an
    // empty path.
    const struct {
        const wchar_t* address;
        const wchar_t* path;
    } cases[] = {
        {L"file://\\Temp\\page folder\\a.htm", L"\\Temp\\page folder\\translated.html"},
        {L"file://\\Temp\\page%20folder\\a.htm#part", L"\\Temp\\page folder\\translated.html"},
        {L"FILE://\\Temp\\page folder\\a.htm", L"\\Temp\\page folder\\translated.html"},
        {L"http://example.org/a.html", L"\\Temp\\translated.html"},
        {L"HTTP://example.org/", L"\\Temp\\translated.html"},
        {L"ftp://example.org/a.html", L""},
        {L"\\Temp\\page folder\\a.htm", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(W(TranslatedPagePath(c.address)), c.path) << Utf8(c.address);

    // A translation written before is replaced; a file of the user's own is not.
    ASSERT_TRUE(WriteTranslatedPage(L"\\Temp\\page folder\\translated.html", L"<!-- Pocket VERDO 6 -->\r\nold"));
    EXPECT_EQ(W(TranslatedPagePath(L"file://\\Temp\\page folder\\a.htm")), L"\\Temp\\page folder\\translated.html");
    // The same name now holds a file without the marker, so the next free name, translated-2.html,
    // is expected.
    WriteBytes(L"\\Temp\\page folder\\translated.html", "<html>the user's own page</html>");
    EXPECT_EQ(W(TranslatedPagePath(L"file://\\Temp\\page folder\\a.htm")), L"\\Temp\\page folder\\translated-2.html");
    // Choosing a path must not touch the user's file.
    EXPECT_EQ(FileBytes(L"\\Temp\\page folder\\translated.html"), "<html>the user's own page</html>");
}

TEST(TranslatedPageFile, IsWrittenWholeInUtf8OrNotAtAll) {
    ASSERT_TRUE(WriteTranslatedPage(L"\\Temp\\written.html", L"<!-- Pocket VERDO 6 -->\r\n<p>Привет</p>"));
    // The byte order mark comes first, then two bytes for each Cyrillic letter, such as D0 9F for
    // "П".
    EXPECT_EQ(FileBytes(L"\\Temp\\written.html"),
              "\xEF\xBB\xBF<!-- Pocket VERDO 6 -->\r\n<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82</p>");
    // No partial file may remain beside the finished one.
    EXPECT_EQ(GetFileAttributesW(L"\\Temp\\written.html.partial"), INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(WriteTranslatedPage(L"\\Temp\\no such folder\\translated.html", L"x"));
    // An empty path is what TranslatedPagePath gives for an address it does not serve, so writing
    // to it has to fail.
    EXPECT_FALSE(WriteTranslatedPage(L"", L"x"));
}

}  // namespace
