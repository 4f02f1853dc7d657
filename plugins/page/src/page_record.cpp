// The page record, the normalisation of its markup and the choice of its code page. The passes
// build a new text instead of deleting and inserting in place, so a page costs time in
// proportion to its length however many references, tags and comments it has.
#include "page/page_record.h"

#include <string_view>

namespace {

using std::wstring;
using std::wstring_view;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'\v'; }

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

wstring LowerAscii(wstring_view text) {
    wstring lower(text);
    for (auto& c : lower) c = LowerAscii(c);
    return lower;
}

wstring_view Trimmed(wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

wstring_view View(const CString& text) { return {text.GetString(), static_cast<size_t>(text.GetLength())}; }
CString ToCString(wstring_view text) { return CString(text.data(), static_cast<int>(text.size())); }

// The position of `what` in `text` from `start`, ASCII letters compared without case.
size_t FindNoCase(wstring_view text, wstring_view what, size_t start) {
    if (what.size() > text.size()) return wstring::npos;
    for (size_t at = start; at + what.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < what.size() && LowerAscii(text[at + i]) == what[i]) ++i;
        if (i == what.size()) return at;
    }
    return wstring::npos;
}

bool StartsWith(wstring_view text, size_t at, wstring_view what) {
    return text.size() >= at + what.size() && text.compare(at, what.size(), what) == 0;
}

// --- Pass 1: numeric character references ---

// The character a reference names, or -1 when "&#..." at `at` is no complete reference or names
// a character that must stay written as a reference. `end` receives the position after its ';'.
long ReferencedCharacter(wstring_view text, size_t at, size_t* end) {
    size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == L'x' || text[i] == L'X');
    if (hex) ++i;
    long value = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        wchar_t c = text[i];
        int digit = c >= L'0' && c <= L'9'                   ? c - L'0'
                    : hex && LowerAscii(c) >= L'a' && LowerAscii(c) <= L'f' ? LowerAscii(c) - L'a' + 10
                                                                            : -1;
        if (digit < 0) break;
        if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + digit;
    }
    if (digits == 0 || i >= text.size() || text[i] != L';') return -1;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    if (value == L'<' || value == L'>' || value == L'&' || value == L'"' || value == L'\'') return -1;
    *end = i + 1;
    // 128 to 159 name the characters Windows-1252 has there, as pages written in it mean them.
    if (value >= 0x80 && value <= 0x9F) {
        char byte = static_cast<char>(value);
        wchar_t c = 0;
        if (MultiByteToWideChar(1252, 0, &byte, 1, &c, 1) == 1) value = c;
    }
    return value;
}

wstring DecodeNumericReferences(wstring_view text) {
    wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t end = 0;
        long c = -1;
        if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] == L'#') c = ReferencedCharacter(text, i, &end);
        if (c < 0) {
            out += text[i++];
            continue;
        }
        if (c > 0xFFFF) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i = end;
    }
    return out;
}

// --- Pass 2: tags ---

// Calls visit(nameStart, nameEnd, valueStart, valueEnd) for each attribute of a tag's inside,
// from `i` (after the tag's name). A value's positions leave its quotes out; valueStart is npos
// for an attribute without a value. A quoted text standing alone (as in a doctype) is stepped over.
template <typename Visit>
void ForEachAttribute(wstring_view s, size_t i, Visit visit) {
    auto skipQuoted = [&](size_t open) {
        size_t close = s.find(s[open], open + 1);
        return close == wstring::npos ? s.size() : close;
    };
    while (i < s.size()) {
        while (i < s.size() && (IsBlank(s[i]) || s[i] == L'/')) ++i;
        if (i >= s.size()) break;
        if (s[i] == L'"' || s[i] == L'\'') {
            i = skipQuoted(i) + 1;
            continue;
        }
        size_t nameAt = i;
        while (i < s.size() && !IsBlank(s[i]) && s[i] != L'=' && s[i] != L'/') ++i;
        size_t nameEnd = i;
        size_t j = i;
        while (j < s.size() && IsBlank(s[j])) ++j;
        size_t valueAt = wstring::npos, valueEnd = wstring::npos;
        if (j < s.size() && s[j] == L'=') {
            i = j + 1;
            while (i < s.size() && IsBlank(s[i])) ++i;
            if (i < s.size() && (s[i] == L'"' || s[i] == L'\'')) {
                valueAt = i + 1;
                valueEnd = skipQuoted(i);
                i = valueEnd + 1;
            } else {
                valueAt = i;
                while (i < s.size() && !IsBlank(s[i])) ++i;
                valueEnd = i;
            }
        }
        visit(nameAt, nameEnd, valueAt, valueEnd);
    }
}

// Where a tag's name ends in its inside (after a leading '/').
size_t TagNameEnd(wstring_view inside) {
    size_t i = !inside.empty() && inside[0] == L'/' ? 1 : 0;
    while (i < inside.size() && !IsBlank(inside[i]) && inside[i] != L'/') ++i;
    return i;
}

// The inside of a tag, trimmed, with its name and its attributes' names lowercased; values keep
// their case. Comments keep their text. `name` receives the name of an opening tag ("" for a
// closing tag or a comment).
wstring NormalizeTag(wstring_view inside, wstring* name) {
    inside = Trimmed(inside);
    wstring out(inside);
    name->clear();
    if (StartsWith(inside, 0, L"!--")) return out;
    auto lower = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) out[k] = classlib::chars::Lower(out[k]);
    };
    size_t nameEnd = TagNameEnd(out);
    lower(0, nameEnd);
    if (!out.empty() && out[0] != L'/') *name = out.substr(0, nameEnd);
    ForEachAttribute(out, nameEnd, [&](size_t nameAt, size_t attributeEnd, size_t, size_t) { lower(nameAt, attributeEnd); });
    return out;
}

wstring NormalizeTags(wstring_view text) {
    wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'<') {
            out += text[i++];
            continue;
        }
        size_t close = text.find(L'>', i + 1);
        if (close == wstring::npos) {  // no tag can start from here on
            out.append(text.substr(i));
            break;
        }
        wstring name;
        out += L'<';
        out += NormalizeTag(text.substr(i + 1, close - i - 1), &name);
        out += L'>';
        i = close + 1;
        // The content of a script or a style element is not markup: it stays as written.
        if (name == L"script" || name == L"style") {
            size_t end = FindNoCase(text, L"</" + name, i);
            if (end == wstring::npos) end = text.size();
            out.append(text.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// --- Pass 3: comments ---

wstring RemoveComments(wstring_view text) {
    wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Comments inside scripts and styles are often what hides their content from old browsers.
        const bool script = StartsWith(text, i, L"<script ") || StartsWith(text, i, L"<script>");
        const bool style = StartsWith(text, i, L"<style ") || StartsWith(text, i, L"<style>");
        if (script || style) {
            wstring_view closing = script ? L"</script>" : L"</style>";
            size_t end = text.find(closing, i);
            if (end == wstring::npos) break;
            end += closing.size();
            out.append(text.substr(i, end - i));
            i = end;
        } else if (StartsWith(text, i, L"<!--")) {
            size_t end = text.find(L"-->", i + 4);
            if (end == wstring::npos) break;
            i = end + 3;
        } else {
            out += text[i++];
        }
    }
    out.append(text.substr(i));  // what is left when a pass ended early
    return out;
}

// --- Charset ---

// What a meta tag ("<meta ...>") says about the page's charset.
struct MetaCharset {
    bool about = false;  // a content-type meta tag, or one with a charset attribute
    wstring charset;     // the name it gives, lowercased; "" when none
};

MetaCharset ReadMetaTag(wstring_view tag) {
    MetaCharset meta;
    if (tag.size() < 2 || tag.front() != L'<' || tag.back() != L'>') return meta;
    wstring_view inside = Trimmed(tag.substr(1, tag.size() - 2));
    size_t nameEnd = TagNameEnd(inside);
    if (LowerAscii(inside.substr(0, nameEnd)) != L"meta") return meta;
    wstring httpEquiv, content, charset;
    bool hasCharset = false;
    ForEachAttribute(inside, nameEnd, [&](size_t nameAt, size_t nameStop, size_t valueAt, size_t valueEnd) {
        wstring name = LowerAscii(inside.substr(nameAt, nameStop - nameAt));
        wstring value = valueAt == wstring::npos ? L"" : LowerAscii(Trimmed(inside.substr(valueAt, valueEnd - valueAt)));
        if (name == L"http-equiv") httpEquiv = value;
        else if (name == L"content") content = value;
        else if (name == L"charset") hasCharset = true, charset = value;
    });
    if (httpEquiv == L"content-type") {
        meta.about = true;
        if (size_t at = content.find(L"charset="); at != wstring::npos && charset.empty()) {
            size_t start = at + 8;
            while (start < content.size() && (IsBlank(content[start]) || content[start] == L'"' || content[start] == L'\'')) ++start;
            size_t end = content.find_first_of(L" \t\r\n;\"'", start);
            charset = content.substr(start, end == wstring::npos ? wstring::npos : end - start);
        }
    }
    meta.about = meta.about || hasCharset;
    if (meta.about) meta.charset = charset.substr(0, charset.find_first_of(L" \t;/"));
    return meta;
}

const struct {
    const wchar_t* name;
    int codePage;
} kCharsets[] = {
    {L"windows-1251", 1251}, {L"win-1251", 1251},    {L"windows1251", 1251}, {L"win1251", 1251},
    {L"1251", 1251},         {L"cp1251", 1251},      {L"windows-1252", 1252}, {L"win-1252", 1252},
    {L"windows1252", 1252},  {L"win1252", 1252},     {L"1252", 1252},         {L"cp1252", 1252},
    {L"cp866", 866},         {L"cp-866", 866},       {L"dos", 866},           {L"dos866", 866},
    {L"866", 866},           {L"ibm866", 866},       {L"koi8-r", 20866},      {L"koi8r", 20866},
    {L"koi8", 20866},        {L"koi8-u", 21866},     {L"koi8u", 21866},       {L"iso-8859-5", 28595},
    {L"iso88595", 28595},    {L"8859-5", 28595},     {L"utf-8", 65001},       {L"utf8", 65001},
    {L"utf-16", 65033},      {L"utf16", 65033},
};

bool StartsWithBytes(const std::string& bytes, std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; }

CString DecodeUtf16(const std::string& bytes, size_t from, bool bigEndian) {
    wstring text;
    text.reserve((bytes.size() - from) / 2);
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
        unsigned char a = bytes[i], b = bytes[i + 1];
        text += static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return ToCString(text);
}

// The page's bytes as characters of the same values, enough to read its ASCII markup.
CString AsciiView(const std::string& bytes) {
    wstring text(bytes.size(), L'\0');
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
    return ToCString(text);
}

}  // namespace

void PageRecord::SetText(const CString& text) {
    m_text = text;
    NormalizeHtml(m_text);
}

void NormalizeHtml(CString& text) {
    text = ToCString(RemoveComments(NormalizeTags(DecodeNumericReferences(View(text)))));
}

CString GetPageCharset(const CString& text) {
    wstring_view view = View(text);
    for (size_t at = FindNoCase(view, L"<meta", 0); at != wstring::npos; at = FindNoCase(view, L"<meta", at)) {
        size_t close = view.find(L'>', at);
        if (close == wstring::npos) break;
        wstring charset = ReadMetaTag(view.substr(at, close + 1 - at)).charset;
        if (!charset.empty()) return ToCString(charset);
        at = close;
    }
    return CString();
}

int CodePageFromCharset(const CString& name) {
    wstring key = LowerAscii(Trimmed(View(name)));
    for (const auto& known : kCharsets)
        if (key == known.name) return known.codePage;
    return 0;
}

int GuessCyrillicCodePage(const std::string& bytes) {
    // Ranges from 0x80 in steps of 16; the last one takes 0xE0 to 0xFF.
    static const int kRangeCodePage[7] = {0, 0, 866, 0, 20866, 28595, 1251};
    size_t counts[7] = {};
    for (unsigned char byte : bytes)
        if (byte >= 0x80) ++counts[byte >= 0xE0 ? 6 : (byte - 0x80) / 16];
    int best = -1;
    for (int range = 0; range < 7; ++range)
        if (counts[range] > 0 && (best < 0 || counts[range] > counts[best])) best = range;
    return best < 0 ? 0 : kRangeCodePage[best];
}

BOOL LooksLikeUtf8(const std::string& bytes) {
    bool beyondAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return FALSE;
        unsigned long code = lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return FALSE;
            code = code << 6 | (next & 0x3F);
        }
        static const unsigned long kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return FALSE;
        beyondAscii = true;
        i += length;
    }
    return beyondAscii;
}

CString RecodePageText(const std::string& bytes, int codePage) {
    if (bytes.empty()) return CString();
    if (codePage == kCodePageUtf16) {
        const bool bigEndian = StartsWithBytes(bytes, "\xFE\xFF");
        return DecodeUtf16(bytes, bigEndian || StartsWithBytes(bytes, "\xFF\xFE") ? 2 : 0, bigEndian);
    }
    std::string_view source = bytes;
    if (codePage == kCodePageUtf8 && StartsWithBytes(bytes, "\xEF\xBB\xBF")) source.remove_prefix(3);
    if (source.empty()) return CString();
    const int count = static_cast<int>(source.size());
    int length = MultiByteToWideChar(codePage, 0, source.data(), count, nullptr, 0);
    if (length <= 0) return CString();
    CString text;
    MultiByteToWideChar(codePage, 0, source.data(), count, text.GetBufferSetLength(length), length);
    text.ReleaseBuffer(length);
    return text;
}

int ChoosePageCodePage(const PageSource& source, BOOL russianSource) {
    const std::string& bytes = source.bytes;
    if (StartsWithBytes(bytes, "\xEF\xBB\xBF")) return kCodePageUtf8;
    if (StartsWithBytes(bytes, "\xFF\xFE") || StartsWithBytes(bytes, "\xFE\xFF")) return kCodePageUtf16;
    CString charset = GetPageCharset(PageRecord(AsciiView(bytes)).GetText());
    if (charset.IsEmpty()) charset = source.headerCharset;
    if (!charset.IsEmpty()) {
        int codePage = CodePageFromCharset(charset);
        // Bytes whose markup reads as ASCII are not UTF-16, whatever they say: taken as UTF-8,
        // as browsers do.
        if (codePage == kCodePageUtf16) return kCodePageUtf8;
        return codePage ? codePage : kCodePageWindows1252;
    }
    if (LooksLikeUtf8(bytes)) return kCodePageUtf8;
    int guessed = russianSource ? GuessCyrillicCodePage(bytes) : 0;
    return guessed ? guessed : kCodePageWindows1252;
}

CString DecodePageSource(const PageSource& source, BOOL russianSource, int* codePage) {
    int chosen = source.decoded ? kCodePageUtf16 : ChoosePageCodePage(source, russianSource);
    if (codePage) *codePage = chosen;
    return source.decoded ? source.text : RecodePageText(source.bytes, chosen);
}

CString GetPageTitle(const CString& text) {
    wstring_view view = View(text);
    size_t open = view.find(L"<title>");
    if (open == wstring::npos) return CString();
    size_t close = view.find(L"</title>", open + 7);
    return close == wstring::npos ? CString() : ToCString(view.substr(open + 7, close - open - 7));
}

CString GetHeadText(const CString& text) {
    wstring_view view = View(text);
    size_t open = view.find(L"<head>");
    if (open == wstring::npos) return CString();
    size_t close = view.find(L"</head>", open + 6);
    return close == wstring::npos ? CString() : ToCString(view.substr(open + 6, close - open - 6));
}

namespace {

// Where the body tag starts, where its '>' is and where "</body>" is; false when any is missing.
bool FindBody(wstring_view view, size_t* open, size_t* tagEnd, size_t* close) {
    *open = view.find(L"<body");
    if (*open == wstring::npos) return false;
    *tagEnd = view.find(L'>', *open + 5);
    if (*tagEnd == wstring::npos) return false;
    *close = view.find(L"</body>", *tagEnd + 1);
    return *close != wstring::npos;
}

}  // namespace

CString GetBodyText(const CString& text) {
    size_t open, tagEnd, close;
    if (!FindBody(View(text), &open, &tagEnd, &close)) return CString();
    return ToCString(View(text).substr(tagEnd + 1, close - tagEnd - 1));
}

CString GetBodyAttributes(const CString& text) {
    size_t open, tagEnd, close;
    if (!FindBody(View(text), &open, &tagEnd, &close)) return CString();
    return ToCString(View(text).substr(open + 5, tagEnd - open - 5));
}

void StripTitle(CString& text) {
    wstring_view view = View(text);
    size_t open = view.find(L"<title>");
    if (open == wstring::npos) return;
    size_t close = view.find(L"</title>", open + 7);
    if (close == wstring::npos) return;
    text = ToCString(wstring(view.substr(0, open)) + wstring(view.substr(close + 8)));
}

void RemoveContentTypeMeta(CString& head) {
    wstring kept(View(head));
    for (size_t at = FindNoCase(kept, L"<meta", 0); at != wstring::npos; at = FindNoCase(kept, L"<meta", at)) {
        size_t close = kept.find(L'>', at);
        if (close == wstring::npos) break;
        if (ReadMetaTag(wstring_view(kept).substr(at, close + 1 - at)).about)
            kept.erase(at, close + 1 - at);
        else
            at = close;
    }
    head = ToCString(kept);
}
