/*
 * Turns a fetched HTML page into a translated document and stores it on disk. TranslateHtml takes
 * the page apart into title, head and body, sends each through the tokenizer (ReadToken, ParseTag)
 * that the cleaning and the translation both rely on, and leaves the results in the page record.
 * BuildTranslatedDocument then joins that record into one string, so it has to run after
 * TranslateHtml, and WriteTranslatedPage stores the string under a name such as TranslatedPagePath
 * picks. The marker line ties the two ends together: it is written first in the document and read
 * back later to tell an earlier translation from somebody else's file. Markup is handled as wide
 * strings with offsets into the source, so whatever is not changed is copied exactly as written.
 */
#include "pagetrans/page_translation.h"

#include <string>
#include <vector>

#include "character_references.h"
#include "common/paths.h"
#include "gateway/lingate.h"
#include "page/page_fetch.h"
#include "kits/textfile.h"

namespace {

using std::wstring;

// IsTranslatedPage holds the same line as bytes. Both must change together, or translations
// written before are no longer recognized and a new numbered file is made instead.
constexpr wchar_t kMarkerLine[] = L"<!-- Pocket VERDO 6 -->\r\n";
constexpr wchar_t kOutputName[] = L"translated";
constexpr wchar_t kOutputExtension[] = L".html";

// A non-breaking space (U+00A0) is not white space here, so trimming and collapsing leave that
// character alone.
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'\v'; }
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
// Only A to Z are changed, one character for one, so offsets found in a lowered text also hold in
// the original.
wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

wstring Lower(wstring text) {
    for (wchar_t& c : text) c = LowerAscii(c);
    return text;
}

// With start position 0, rfind can match only at the very beginning and does not search the rest
// of the text.
bool StartsWith(const wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

wstring Wide(const CString& text) { return wstring(text.GetString(), text.GetLength()); }
CString Narrow(const wstring& text) { return CString(text.c_str(), static_cast<int>(text.size())); }

// Finds `what` (lower case) in `text` from `from`, whatever the case of the text.
size_t FindNoCase(const wstring& text, const wchar_t* what, size_t from) {
    // `what` is compared as given, so a pattern with a capital letter would not match. A start
    // beyond the end of the text simply gives npos.
    size_t n = wcslen(what);
    for (size_t i = from; i + n <= text.size(); ++i) {
        size_t k = 0;
        while (k < n && LowerAscii(text[i + k]) == what[k]) ++k;
        if (k == n) return i;
    }
    return wstring::npos;
}

// --- character references ------------------------------------------------------------------------

void AppendCodePoint(wstring& out, unsigned code) {
    // Code points above 0xFFFF need two UTF-16 units. For 0x1F600 the rest after subtracting
    // 0x10000 is 0xF600, whose upper bits give 0xD83D and whose lower ten bits give 0xDE00.
    if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<wchar_t>(code);
    }
}

// The reference at text[at] ('&'): its character(s) into `out` and its length; 0 when there is
// none there. `html5Separators` also takes the names a browser knows for ':', tab and line feed,
// with which an address can hide its scheme.
size_t DecodeReferenceAt(const wstring& text, size_t at, wstring& out, bool html5Separators = false) {
    // Nothing is appended to `out` on the paths that return 0, so the caller can copy the "&" as
    // ordinary text and go on with the next character.
    size_t i = at + 1;
    if (i < text.size() && text[i] == L'#') {
        ++i;
        bool hex = i < text.size() && (text[i] == L'x' || text[i] == L'X');
        if (hex) ++i;
        unsigned long code = 0;
        size_t digits = 0;
        for (; i < text.size(); ++i, ++digits) {
            wchar_t c = text[i];
            int value = c >= L'0' && c <= L'9' ? c - L'0'
                        : hex && c >= L'a' && c <= L'f' ? c - L'a' + 10
                        : hex && c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                          : -1;
            if (value < 0) break;
            // Once the value has passed the last code point it stops growing, so a long row of
            // digits cannot overflow and wrap round to a valid character. The loop still runs on
            // to find the end of the digits.
            if (code <= 0x10FFFF) code = code * (hex ? 16 : 10) + value;
        }
        if (!digits || i >= text.size() || text[i] != L';') return 0;
        // Zero, values past the last code point and lone surrogate halves are no characters; such
        // a reference stays in the text as written.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
        AppendCodePoint(out, static_cast<unsigned>(code));
        return i + 1 - at;
    }
    size_t nameEnd = i;
    // Digits belong to names too, as in "frac12".
    while (nameEnd < text.size() && (IsAsciiLetter(text[nameEnd]) || (text[nameEnd] >= L'0' && text[nameEnd] <= L'9')))
        ++nameEnd;
    if (nameEnd == i || nameEnd >= text.size() || text[nameEnd] != L';') return 0;
    wstring name = text.substr(i, nameEnd - i);
    if (html5Separators && (name == L"colon" || name == L"Tab" || name == L"NewLine")) {
        out += name == L"colon" ? L':' : name == L"Tab" ? L'\t' : L'\n';
        return nameEnd + 1 - at;
    }
    const NamedReference* reference = FindNamedReference(name.c_str(), name.size());
    if (!reference) return 0;
    // A non-breaking space is read as the blank it shows; the engine's words are split on blanks.
    AppendCodePoint(out, reference->codePoint == 0xA0 ? L' ' : reference->codePoint);
    return nameEnd + 1 - at;
}

// One pass from left to right; decoded characters are not read again. "&amp;lt;" therefore becomes
// the text "&lt;" and not "<".
wstring DecodeReferences(const wstring& text, bool html5Separators = false) {
    wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == L'&') {
            if (size_t used = DecodeReferenceAt(text, i, out, html5Separators)) {
                i += used;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Each source character is looked at once, so the "&" of a reference just written is not escaped
// again. Quotes are replaced only for attribute values, which the callers put between double
// quotes.
wstring Escape(const wstring& text, bool inAttribute = false) {
    wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"':
            if (inAttribute) out += L"&quot;";
            else out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

// --- markup ---------------------------------------------------------------------------------------

struct Attribute {
    wstring name;   // lower case
    wstring value;  // as written, references not decoded
    bool hasValue = false;
    size_t spanBegin = 0, end = 0;  // in the page: the blanks before the attribute, its end
};

// The offsets are half open: `end` is the first character after the token, where the next read
// starts. Name, closing and attributes are filled for the Tag kind only.
struct Token {
    enum Kind { Text, Tag, Other } kind = Text;  // Other: comment, declaration, processing
    size_t begin = 0, end = 0;
    wstring name;  // a tag's name, lower case
    bool closing = false;
    std::vector<Attribute> attributes;
};

// A '<' opens markup only before a letter, '/', '!' or '?'; otherwise it is text, as a browser
// reads "a < b".
bool OpensMarkup(const wstring& s, size_t at) {
    if (at + 1 >= s.size() || s[at] != L'<') return false;
    wchar_t next = s[at + 1];
    return IsAsciiLetter(next) || next == L'/' || next == L'!' || next == L'?';
}

// Reads the tag whose '<' is at `at` and returns the offset after its '>', or the length of the
// text when the tag is not closed. The caller must have checked with OpensMarkup that a character
// follows the '<'.
size_t ParseTag(const wstring& s, size_t at, Token& token) {
    size_t i = at + 1, n = s.size();
    if (s[i] == L'/') {
        token.closing = true;
        ++i;
    }
    size_t nameBegin = i;
    while (i < n && !IsSpace(s[i]) && s[i] != L'/' && s[i] != L'>') ++i;
    token.name = Lower(s.substr(nameBegin, i - nameBegin));
    for (;;) {
        // The span starts before the blanks, so that cutting out an attribute takes its separator
        // along. Stray slashes, as in "<br/>", are skipped as separators.
        size_t spanBegin = i;
        while (i < n && (IsSpace(s[i]) || s[i] == L'/')) ++i;
        if (i >= n) return n;
        if (s[i] == L'>') return i + 1;
        Attribute attribute;
        attribute.spanBegin = spanBegin;
        // The first character is taken into the name whatever it is, even '='. Without this step a
        // stray '=' would give an empty name and the loop would not advance.
        size_t attrBegin = i++;
        while (i < n && !IsSpace(s[i]) && s[i] != L'/' && s[i] != L'>' && s[i] != L'=') ++i;
        attribute.name = Lower(s.substr(attrBegin, i - attrBegin));
        size_t afterName = i;
        while (i < n && IsSpace(s[i])) ++i;
        if (i < n && s[i] == L'=') {
            ++i;
            while (i < n && IsSpace(s[i])) ++i;
            attribute.hasValue = true;
            if (i < n && (s[i] == L'"' || s[i] == L'\'')) {
                // A '>' inside quotes belongs to the value and does not end the tag. When the
                // closing quote is absent, the value takes the rest of the text.
                size_t close = s.find(s[i], i + 1);
                if (close == wstring::npos) close = n;
                attribute.value = s.substr(i + 1, close - i - 1);
                i = close < n ? close + 1 : n;
            } else {
                // An unquoted value ends at a blank or '>', but not at '/', so the address in
                // href=a/b.htm is read whole.
                size_t valueBegin = i;
                while (i < n && !IsSpace(s[i]) && s[i] != L'>') ++i;
                attribute.value = s.substr(valueBegin, i - valueBegin);
            }
        } else {
            // The blanks after a name without '=' are given back, so they become the start of the
            // next attribute's span.
            i = afterName;
        }
        attribute.end = i;
        token.attributes.push_back(std::move(attribute));
    }
}

// Reads one token starting at `at`, which must lie inside the text. The token is at least one
// character long, and the loops that walk a page depend on this to come to an end.
Token ReadToken(const wstring& s, size_t at) {
    Token token;
    token.begin = at;
    if (OpensMarkup(s, at)) {
        wchar_t next = s[at + 1];
        // Comments are tested before the other "<!" forms, because a comment may contain '>' and
        // ends only at "-->". An unclosed one takes the rest of the text.
        if (s.compare(at, 4, L"<!--") == 0) {
            size_t close = s.find(L"-->", at + 4);
            token.kind = Token::Other;
            token.end = close == wstring::npos ? s.size() : close + 3;
            return token;
        }
        // "</" without a letter after it is no end tag; it is passed over up to the next '>' like
        // a declaration.
        if (next == L'!' || next == L'?' || (next == L'/' && (at + 2 >= s.size() || !IsAsciiLetter(s[at + 2])))) {
            size_t close = s.find(L'>', at);
            token.kind = Token::Other;
            token.end = close == wstring::npos ? s.size() : close + 1;
            return token;
        }
        token.kind = Token::Tag;
        token.end = ParseTag(s, at, token);
        return token;
    }
    // The search starts one character on, so a '<' that opens no markup is taken into the text: "a
    // < b" is a single Text token.
    size_t i = at + 1;
    while (i < s.size() && !OpensMarkup(s, i)) ++i;
    token.kind = Token::Text;
    token.end = i;
    return token;
}

// Returns the first attribute of that name when it is repeated. The pointer leads into the token
// and is valid only as long as the token is.
const Attribute* FindAttribute(const Token& tag, const wchar_t* name) {
    for (const Attribute& attribute : tag.attributes)
        if (attribute.name == name) return &attribute;
    return nullptr;
}

// --- what may not stay in a page opened from a local file ----------------------------------------

bool IsOneOf(const wstring& name, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* candidate : names)
        if (name == candidate) return true;
    return false;
}

// Elements removed with everything inside them.
bool RemovedWithContent(const wstring& name) { return IsOneOf(name, {L"script", L"iframe", L"object", L"applet"}); }
// Elements whose content is not markup: it runs to their end tag.
bool RawTextElement(const wstring& name) { return IsOneOf(name, {L"script", L"style"}); }

bool AddressAttribute(const wstring& name) {
    return IsOneOf(name, {L"href", L"src", L"action", L"formaction", L"background", L"lowsrc", L"dynsrc", L"data",
                          L"codebase", L"cite", L"longdesc", L"usemap", L"poster", L"xlink:href", L"profile",
                          L"classid", L"archive", L"manifest", L"icon", L"srcset"});
}

// The value as a browser reads it for its scheme: references decoded, blanks and control
// characters dropped, lower case.
wstring Compacted(const wstring& value) {
    wstring compact;
    // Decoding comes before the filtering, so a tab written as a reference is dropped too:
    // "Java&#9;Script:" gives "javascript:".
    for (wchar_t c : DecodeReferences(value, true))
        if (c > L' ' && !(c >= 0x7F && c <= 0x9F)) compact += LowerAscii(c);
    return compact;
}

// An "&name;" that DecodeReferences did not know: a browser may know it (and read a scheme).
bool HoldsUnknownReference(const wstring& text) {
    for (size_t i = text.find(L'&'); i != wstring::npos; i = text.find(L'&', i + 1)) {
        size_t k = i + 1;
        while (k < text.size() && (IsAsciiLetter(text[k]) || (text[k] >= L'0' && text[k] <= L'9') || text[k] == L'#'))
            ++k;
        if (k > i + 1 && k < text.size() && text[k] == L';') return true;
    }
    return false;
}

// An address that leads to a page or a file, or a relative one; not one that runs something.
bool SafeAddress(const wstring& value) {
    wstring compact = Compacted(value);
    // Only a ':' before the first '/', '?' or '#' can end a scheme. "docs/a:b" stops at the '/'
    // and counts as relative.
    size_t stop = compact.find_first_of(L":/?#");
    wstring scheme = compact.substr(0, stop == wstring::npos ? compact.size() : stop);
    // Just the part before the stop is tested, so an "&name;" in the query of an address does not
    // get the address refused. In that first part an unknown name refuses it, as the scheme cannot
    // be told.
    if (HoldsUnknownReference(scheme)) return false;
    if (stop == wstring::npos || compact[stop] != L':') return true;  // relative
    // One letter: a drive, not a scheme.
    return scheme.size() == 1 || IsOneOf(scheme, {L"http", L"https", L"ftp", L"mailto", L"news", L"file"});
}

// The signs are looked for anywhere in the value, not only at its start. As blanks, case and
// backslashes are gone by then, "ex\pression (" is found as "expression(".
bool RunsCode(const wstring& value) {
    wstring compact = Compacted(value);
    wstring css;  // style sheets may also escape characters with '\'
    for (wchar_t c : compact)
        if (c != L'\\') css += c;
    for (const wchar_t* sign : {L"javascript:", L"vbscript:", L"expression(", L"behavior:", L"-moz-binding"})
        if (css.find(sign) != wstring::npos) return true;
    return false;
}

// Event attributes go by name alone, with or without a value. Address attributes are judged by
// their scheme and the others, such as style, by the signs of RunsCode.
bool AttributeRemoved(const Attribute& attribute) {
    if (attribute.name.size() > 2 && StartsWith(attribute.name, L"on")) return true;
    if (!attribute.hasValue) return false;
    if (AddressAttribute(attribute.name)) return !SafeAddress(attribute.value);
    return RunsCode(attribute.value);
}

// A start tag kept as written without the attributes that must go.
wstring CleanTag(const wstring& s, const Token& tag) {
    wstring out;
    size_t from = tag.begin;
    for (const Attribute& attribute : tag.attributes) {
        if (!AttributeRemoved(attribute)) continue;
        // Copies what lies between the last removed attribute and this one. From <a href="x"
        // onclick="y()" id=z> the onclick goes together with the blank before it, leaving <a
        // href="x" id=z>.
        out.append(s, from, attribute.spanBegin - from);
        from = attribute.end;
    }
    out.append(s, from, tag.end - from);
    return out;
}

// Drop takes out the tag alone, and what follows it is still read as part of the page.
// DropWithContent skips on to the end of the element.
enum class TagFate { Keep, Drop, DropWithContent };

TagFate FateOf(const Token& tag) {
    // End tags are kept, also those whose start tag was dropped by itself. For elements dropped
    // with their content, ElementEnd has already passed the end tag.
    if (tag.closing) return TagFate::Keep;
    if (RemovedWithContent(tag.name)) return TagFate::DropWithContent;
    if (IsOneOf(tag.name, {L"embed", L"frame", L"frameset"})) return TagFate::Drop;
    if (tag.name == L"meta" && FindAttribute(tag, L"http-equiv")) return TagFate::Drop;
    return TagFate::Keep;
}

// Where the element begun by `tag` ends: after its end tag, or at the end of the text.
size_t ElementEnd(const wstring& s, const Token& tag) {
    wstring closing = L"</" + tag.name;
    size_t close = FindNoCase(s, closing.c_str(), tag.end);
    // Without an end tag the rest of the text counts as the element's content, so all of it is
    // dropped rather than shown.
    if (close == wstring::npos) return s.size();
    size_t end = s.find(L'>', close);
    return end == wstring::npos ? s.size() : end + 1;
}

// A raw-text element's content up to its end tag, or nullptr-like npos when it has none.
size_t RawTextEnd(const wstring& s, const Token& tag) {
    wstring closing = L"</" + tag.name;
    size_t close = FindNoCase(s, closing.c_str(), tag.end);
    return close == wstring::npos ? s.size() : close;
}

wstring CleanMarkup(const wstring& s) {
    wstring out;
    for (size_t at = 0; at < s.size();) {
        Token token = ReadToken(s, at);
        if (token.kind != Token::Tag) {
            out.append(s, token.begin, token.end - token.begin);
            at = token.end;
            continue;
        }
        TagFate fate = FateOf(token);
        if (fate == TagFate::DropWithContent) {
            at = ElementEnd(s, token);
            continue;
        }
        if (fate == TagFate::Drop) {
            at = token.end;
            continue;
        }
        at = token.end;
        // The content is copied without being tokenized, as a '<' in a style sheet opens no tag.
        // Of the raw-text elements only style comes this far, since FateOf has scripts dropped
        // with their content.
        if (!token.closing && RawTextElement(token.name)) {
            size_t contentEnd = RawTextEnd(s, token);
            wstring content = s.substr(token.end, contentEnd - token.end);
            if (token.name == L"style" && RunsCode(content)) {
                // The whole element goes, including its end tag, so no stray closing tag is left
                // behind.
                at = ElementEnd(s, token);
                continue;
            }
            out += CleanTag(s, token);
            out += content;
            at = contentEnd;
            continue;
        }
        out += CleanTag(s, token);
    }
    return out;
}

// --- the body's runs -----------------------------------------------------------------------------

struct Run {
    size_t segment;   // which output segment it fills
    wstring source;   // the text as the page has it
    wstring lead, trail;  // white space kept around the translation
    wstring sent;     // what the engine reads: references decoded, "$" doubled
    bool wrapped;     // at the body's start or right after a script: goes into a <div>
};

wstring Trimmed(const wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// A blank is written only when another character follows and something came before, so leading and
// trailing white space vanishes: " a \r\n b " becomes "a b".
wstring CollapseSpaces(const wstring& text) {
    wstring out;
    bool blank = false;
    for (wchar_t c : text) {
        if (IsSpace(c)) {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += L' ';
        blank = false;
        out += c;
    }
    return out;
}

// Lets SplitPieces tell a "$" of the page from the separator between runs.
wstring DoubledDollars(const wstring& text) {
    wstring out;
    for (wchar_t c : text) {
        out += c;
        if (c == L'$') out += L'$';
    }
    return out;
}

// The pieces of a translated "$"-led string: a single "$" ends a piece, "$$" is a "$" of the text;
// empty pieces are not kept.
std::vector<wstring> SplitPieces(const wstring& translated) {
    // For "$Price$5$$ off$" the pieces are "Price" and "5$ off". Anything before the first "$" is
    // ignored, and a translation without any "$" gives no pieces, which leaves the page's runs as
    // they were.
    std::vector<wstring> pieces;
    size_t i = translated.find(L'$');
    while (i != wstring::npos && i < translated.size()) {
        wstring piece;
        size_t k = i + 1;
        for (; k < translated.size(); ++k) {
            if (translated[k] != L'$') {
                piece += translated[k];
            } else if (k + 1 < translated.size() && translated[k + 1] == L'$') {
                piece += L'$';
                ++k;
            } else {
                break;
            }
        }
        if (!piece.empty()) pieces.push_back(piece);
        if (k >= translated.size()) break;
        // The "$" that ended this piece also opens the next one. After the final "$" only an empty
        // piece remains, which is not kept.
        i = k;
    }
    return pieces;
}

// Works in two passes. The first cuts the body into output segments and leaves an empty one for
// each run; the second translates the runs together and fills those places, so the tags keep their
// order around the text.
wstring TranslateBody(const wstring& body, const PageTranslator& translate) {
    std::vector<wstring> segments;
    std::vector<Run> runs;
    int preformatted = 0;
    bool afterScript = false;
    for (size_t at = 0; at < body.size();) {
        Token token = ReadToken(body, at);
        // The flag lasts for one token only: a run counts as following a script when nothing, not
        // even a comment, stands between them.
        bool followsScript = afterScript;
        afterScript = false;
        at = token.end;
        if (token.kind == Token::Other) {
            segments.push_back(body.substr(token.begin, token.end - token.begin));
            continue;
        }
        if (token.kind == Token::Text) {
            wstring text = body.substr(token.begin, token.end - token.begin);
            size_t first = 0;
            while (first < text.size() && IsSpace(text[first])) ++first;
            if (first == text.size()) {  // nothing to translate
                segments.push_back(text);
                continue;
            }
            size_t last = text.size();
            while (IsSpace(text[last - 1])) --last;
            // Decoding happens after the outer white space was measured on the page's own text, so
            // lead and trail can be put back exactly as written.
            wstring core = DecodeReferences(text.substr(first, last - first));
            // In preformatted text the core keeps its line breaks and is only tested for being
            // blank. Elsewhere the condition also stores the collapsed text in `core`, which is
            // what gets sent.
            if (preformatted ? Trimmed(core).empty() : (core = CollapseSpaces(core)).empty()) {
                segments.push_back(text);  // only blanks once read ("&nbsp;"): an empty run would read as "$"
                continue;
            }
            Run run;
            // The index must be taken before the placeholder is added below; the translation is
            // later written to this very place.
            run.segment = segments.size();
            run.source = text;
            run.lead = text.substr(0, first);
            run.trail = text.substr(last);
            run.sent = DoubledDollars(core);
            run.wrapped = token.begin == 0 || followsScript;
            runs.push_back(std::move(run));
            segments.emplace_back();
            continue;
        }
        if (token.closing) {
            // The test for more than zero keeps a stray end tag from making the depth negative,
            // which the test above would read as preformatted.
            if (IsOneOf(token.name, {L"pre", L"textarea", L"listing"}) && preformatted > 0) --preformatted;
            segments.push_back(body.substr(token.begin, token.end - token.begin));
            continue;
        }
        TagFate fate = FateOf(token);
        if (fate == TagFate::DropWithContent) {
            at = ElementEnd(body, token);
            afterScript = token.name == L"script";
            continue;
        }
        if (fate == TagFate::Drop) continue;
        // The content goes into the segment directly, so style rules are neither sent to the
        // engine nor tokenized.
        if (RawTextElement(token.name)) {  // a style sheet: kept as it is, unless it runs code
            size_t contentEnd = RawTextEnd(body, token);
            wstring content = body.substr(token.end, contentEnd - token.end);
            if (RunsCode(content)) {
                at = ElementEnd(body, token);
                continue;
            }
            segments.push_back(CleanTag(body, token) + content);
            at = contentEnd;
            continue;
        }
        if (IsOneOf(token.name, {L"pre", L"textarea", L"listing"})) ++preformatted;
        segments.push_back(CleanTag(body, token));
    }

    std::vector<wstring> pieces;
    // A body without text to translate does not call the engine at all.
    if (!runs.empty()) {
        wstring collected;
        // Each run brings its leading "$" and one more closes the last. "Price" and "5$ off" are
        // sent as "$Price$5$$ off$".
        for (const Run& run : runs) collected += L"$" + run.sent;
        collected += L"$";
        pieces = SplitPieces(Wide(translate(Narrow(collected), TRANSLATE_SEGMENTED)));
    }
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        // Pieces are matched to runs by position alone. A piece is plain text and needs escaping;
        // the run's source is still markup, and escaping it would double its references.
        wstring text = r < pieces.size() ? run.lead + Escape(pieces[r]) + run.trail : run.source;
        segments[run.segment] = run.wrapped ? L"<div>" + text + L"</div>" : text;
    }
    wstring out;
    for (const wstring& segment : segments) out += segment;
    return out;
}


// True when the file at `path` is a translated page this program wrote (its marker line first).
bool IsTranslatedPage(const CString& path) {
    // The sharing flags let the check succeed while another program has the page open for reading
    // or writing.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const char expected[] = "\xEF\xBB\xBF<!-- Pocket VERDO 6 -->\r\n";
    // One less than the array's size leaves out the terminating zero, which is not in the file. A
    // file shorter than this fails the length test below.
    char head[sizeof expected - 1] = {};
    DWORD read = 0;
    BOOL ok = ReadFile(file, head, sizeof head, &read, nullptr);
    CloseHandle(file);
    return ok && read == sizeof head && memcmp(head, expected, sizeof head) == 0;
}

// A folder of that name also counts as existing. IsTranslatedPage cannot open it as a file, so
// TranslatedPagePath goes on to the next number.
bool Exists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The body's content. A page may leave out "</body>" (and even "<body>"): then the body runs from
// the body tag (or the end of the head, or the html tag) to "</html>" or the end of the text.
CString BodyOf(const CString& text) {
    // The library's own reading is preferred; the search below is used only when it yields
    // nothing.
    CString body = GetBodyText(text);
    if (!body.IsEmpty()) return body;
    wstring s = Wide(text);
    size_t from = 0;
    if (size_t open = FindNoCase(s, L"<body", 0); open != wstring::npos) {
        size_t close = s.find(L'>', open);
        // A body tag that is not closed leaves no content, and TranslateHtml then returns FALSE.
        if (close == wstring::npos) return CString();
        from = close + 1;
    } else if (size_t headEnd = FindNoCase(s, L"</head>", 0); headEnd != wstring::npos) {
        from = headEnd + 7;
    } else if (size_t html = FindNoCase(s, L"<html", 0); html != wstring::npos) {
        size_t close = s.find(L'>', html);
        from = close == wstring::npos ? s.size() : close + 1;
    }
    size_t end = FindNoCase(s, L"</body>", from);
    // "</html>" is looked for only when there is no "</body>", as it normally comes later and
    // would take the body's end tag into the content.
    if (end == wstring::npos) end = FindNoCase(s, L"</html>", from);
    if (end == wstring::npos) end = s.size();
    return Narrow(s.substr(from, end - from));
}

}  // namespace

CString DecodeCharacterReferences(const CString& text) { return Narrow(DecodeReferences(Wide(text))); }

CString EscapeMarkupText(const CString& text) { return Narrow(Escape(Wide(text))); }

CString RemoveActiveContent(const CString& markup) { return Narrow(CleanMarkup(Wide(markup))); }

// Rewrites only the span of the value attribute and copies everything else as it stands, one
// engine call per button. An input without a type is a text field, so its value is left alone.
void TranslateInputValues(CString* body, const PageTranslator& translate) {
    if (!body) return;
    wstring s = Wide(*body), out;
    size_t at = 0;
    while (at < s.size()) {
        Token token = ReadToken(s, at);
        if (token.kind != Token::Tag || token.closing || token.name != L"input") {
            out.append(s, token.begin, token.end - token.begin);
            at = token.end;
            continue;
        }
        const Attribute* type = FindAttribute(token, L"type");
        const Attribute* value = FindAttribute(token, L"value");
        wstring kind = type ? Lower(Trimmed(type->value)) : L"";
        if (!value || Trimmed(value->value).empty() || !IsOneOf(kind, {L"submit", L"button", L"reset"})) {
            out.append(s, token.begin, token.end - token.begin);
            at = token.end;
            continue;
        }
        wstring translated = Wide(translate(Narrow(DecodeReferences(value->value)), TRANSLATE_PLAIN));
        // The span includes the blank before the attribute and the old quotes, hence the new text
        // brings its own: in <input type=submit value=Go> the part " value=Go" is replaced by a
        // quoted value.
        out.append(s, token.begin, value->spanBegin - token.begin);
        out += L" value=\"" + Escape(translated, true) + L"\"";
        out.append(s, value->end, token.end - value->end);
        at = token.end;
    }
    *body = Narrow(out);
}

// The head is filled before the body is examined, so page.head is set even when the result is
// FALSE. Only a null page returns without any change.
BOOL TranslateHtml(PageRecord* page, const PageTranslator& translate, const CString& baseAddress) {
    if (!page) return FALSE;
    const CString& text = page->GetText();
    CString title = GetPageTitle(text);
    CString body = BodyOf(text);
    CString head = GetHeadText(text);
    // The title is translated separately and written anew below; left in the head, it would appear
    // twice.
    StripTitle(head);

    wstring titleText = Trimmed(Wide(DecodeCharacterReferences(title)));
    // The title is trimmed and tested first, so a page with no title or a blank one costs no
    // engine call.
    if (!titleText.empty()) titleText = Wide(translate(Narrow(CollapseSpaces(titleText)), TRANSLATE_PLAIN));

    CString rebuilt;
    if (!page->charset.IsEmpty()) {
        RemoveContentTypeMeta(head);
        rebuilt = CString(L"<META http-equiv=\"Content-Type\" content=\"text/html; charset=") + page->charset + L"\">";
    }
    // Only the page's own head is cleaned. The content-type tag built above is itself an
    // http-equiv meta and would be dropped if it went through CleanMarkup too.
    wstring ownHead = CleanMarkup(Wide(head));
    // A base tag of the page's own takes precedence. The added one is placed before the page's
    // head, so that it also applies to style sheets and other links there.
    if (!baseAddress.IsEmpty() && FindNoCase(ownHead, L"<base", 0) == wstring::npos)
        rebuilt += Narrow(L"<base href=\"" + Escape(Wide(baseAddress), true) + L"\">");
    page->head = Narrow(L"<title>" + Escape(titleText) + L"</title>") + rebuilt + Narrow(ownHead);

    // Trimming matters for more than neatness: TranslateBody takes a run at offset 0 as the start
    // of the body, and text after leading white space would still be one token, but its lead would
    // be kept.
    wstring bodyText = Trimmed(Wide(body));
    if (bodyText.empty()) {
        page->body.Empty();
        return FALSE;
    }
    CString translated = Narrow(TranslateBody(bodyText, translate));
    TranslateInputValues(&translated, translate);
    page->body = translated;
    return TRUE;
}

// Expects page.head and page.body as TranslateHtml left them; the body tag's attributes are taken
// from the page's text once more.
CString BuildTranslatedDocument(const PageRecord& page) {
    // The body tag's attributes go through the same cleaning as a tag of the body.
    wstring bodyTag = CleanMarkup(L"<body" + Wide(GetBodyAttributes(page.GetText())) + L">");
    // Cuts off "<body" (5 characters) and the final '>', 6 in all. <body bgcolor=red onload=x()>
    // is first cleaned of its onload and then yields " bgcolor=red", trimmed below.
    wstring attributes = bodyTag.size() >= 6 && StartsWith(bodyTag, L"<body") ? bodyTag.substr(5, bodyTag.size() - 6)
                                                                                : L"";
    // The marker line has to stay first, since IsTranslatedPage compares the beginning of the
    // file.
    return CString(kMarkerLine) + L"<html>" + page.head + L"<body " + Narrow(Trimmed(attributes)) + L">" + page.body +
           L"</body></html>";
}

CString TranslatedPagePath(const CString& address) {
    CString folder;
    CString path;
    if (ParseFileAddress(address, &path)) {
        folder = GetFolderFromPath(path);
        if (folder.IsEmpty()) return CString();
    } else if (Wide(address).size() >= 7 && Lower(Wide(address.Left(7))) == L"http://") {
        folder = L"\\Temp\\";
    } else {
        return CString();
    }
    if (folder.Right(1) != L"\\") folder += L"\\";
    // Number 1 stands for the plain name without a suffix. When all names up to
    // "translated-999.html" belong to other files, the result is empty, which WriteTranslatedPage
    // refuses.
    for (int number = 1; number < 1000; ++number) {
        CString candidate = folder + kOutputName;
        if (number > 1) candidate += CString(L"-") + Narrow(std::to_wstring(number));
        candidate += kOutputExtension;
        if (!Exists(candidate) || IsTranslatedPage(candidate)) return candidate;
    }
    return CString();
}

BOOL WriteTranslatedPage(const CString& path, const CString& document) {
    if (path.IsEmpty()) return FALSE;
    // Being in the same folder, the temporary file is on the same volume, so putting it in place
    // is a rename and needs no copying.
    CString partial = path + L".partial";
    CTextFileWrite writer;
    if (!writer.Open(partial, TextEncoding::Utf8)) return FALSE;
    BOOL written = writer.Write(document);
    // Close stands first so that it is called even after a failed write. The file must be closed
    // before it is moved or deleted, and an error on closing counts as a failed write.
    written = writer.Close() && written;
    if (written && MoveFileExW(partial, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return TRUE;
    // Reached when writing, closing or moving failed. The partial file is removed, and a page
    // already at `path` has not been replaced.
    DeleteFileW(partial);
    return FALSE;
}
