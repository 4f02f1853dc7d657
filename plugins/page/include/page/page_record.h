// A web page on its way to translation: its source as fetched (page/page_fetch.h), the code page
// it is decoded with, and the record whose normalised markup the translation walks and fills.
//
// The steps, in the order the page command runs them:
//   PageSource source;  FetchPage(address, &source, ...);
//   CString text = DecodePageSource(source, russianSource);   // the page's own code page
//   PageRecord page(text);                                    // normalised
//   page.charset = L"UTF-8"; ... page.head / page.body filled by the translation.
//
// Searches for the page's parts are plain searches, not the regular-expression kit: each part
// test ("<title>" ... "</title>", "<head>" ... "</head>", "<body" ... ">" ... "</body>" in this
// order, any characters between) is decided exactly by finding the first opening and then the
// first closing after it, and the kit's matcher costs about 5 µs per character under the
// emulator, seconds on a page of a few hundred kilobytes.
#pragma once
#include <windows.h>

#include <string>

#include "classlib/string.h"

// Code pages a page can be decoded with. 65033 only stands for UTF-16: the text is not decoded
// again. 1252 is the fallback.
enum PageCodePage : int {
    kCodePageCp866 = 866,
    kCodePageWindows1251 = 1251,
    kCodePageWindows1252 = 1252,
    kCodePageKoi8R = 20866,
    kCodePageKoi8U = 21866,
    kCodePageIso88595 = 28595,
    kCodePageUtf8 = 65001,
    kCodePageUtf16 = 65033,
};

// What a fetch hands over. An HTTP reply's body and a local file without a byte-order mark stay
// bytes until the page's code page is known; a local file with a mark was decoded by it.
struct PageSource {
    std::string bytes;     // the undecoded page, when `decoded` is FALSE
    CString text;          // the page's text, when `decoded` is TRUE
    BOOL decoded = FALSE;  // TRUE: `text` is final, no code page is chosen
    CString headerCharset; // the charset the HTTP reply's Content-Type names; "" when none
};

// The page being translated. Making a record, or giving it a new text, normalises the text
// (NormalizeHtml); body, head and charset start empty and are the translation's to fill.
class PageRecord {
public:
    PageRecord() = default;
    explicit PageRecord(const CString& text) { SetText(text); }

    const CString& GetText() const { return m_text; }
    void SetText(const CString& text);  // normalises

    CString body;     // the translated body
    CString head;     // the rebuilt head
    CString charset;  // the charset named in the output's content-type meta tag

private:
    CString m_text;
};

// --- Normalisation ------------------------------------------------------------------------------

// Normalises page markup in place, in three passes:
//  1. numeric character references ("&#1087;", "&#x43F;") become their characters; those of
//     '<', '>', '&', '"' and '\'' stay as written so that the markup does not change, and so do
//     references that name no character (no digits, no ';', zero, surrogates, beyond U+10FFFF);
//  2. every "<...>" outside script and style elements is trimmed of white space inside its angle
//     brackets, and its tag name and attribute names are lowercased; attribute values keep their
//     case (addresses are case-sensitive). A tag runs to the first '>' after its '<';
//  3. comments ("<!--" through "-->") are removed, except inside script elements; a comment
//     that is never closed ends the pass and stays.
void NormalizeHtml(CString& text);

// --- Charset ------------------------------------------------------------------------------------

// The charset the page names, from the first meta tag that names one: a content-type meta tag
// (http-equiv="Content-Type" content="text/html; charset=koi8-r", in any case and order) or a
// charset attribute (<meta charset="koi8-r">). Only the name itself is taken (up to a quote, ';',
// white space or the tag's end); "" when no meta tag names a charset.
CString GetPageCharset(const CString& text);

// The code page a charset name stands for, or 0 for a name not in the table. The name is trimmed
// and lowercased first:
//   windows-1251 win-1251 windows1251 win1251 1251 cp1251     1251
//   windows-1252 win-1252 windows1252 win1252 1252 cp1252     1252
//   cp866 cp-866 dos dos866 866 ibm866                        866
//   koi8-r koi8r koi8                                         20866
//   koi8-u koi8u                                              21866
//   iso-8859-5 iso88595 8859-5                                28595
//   utf-8 utf8                                                65001
//   utf-16 utf16                                              65033
int CodePageFromCharset(const CString& name);

// The Cyrillic code page the bytes of a Russian page without a charset are most likely in, by a
// count of bytes from 0x80 up in seven ranges: 0xA0-0xAF wins for 866, 0xC0-0xCF for 20866,
// 0xD0-0xDF for 28595, 0xE0-0xFF for 1251; 0x80-0x8F, 0x90-0x9F and 0xB0-0xBF give 0. Equal counts
// go to the lower range; no byte from 0x80 up gives 0.
int GuessCyrillicCodePage(const std::string& bytes);

// TRUE when the bytes are well-formed UTF-8 with at least one character beyond ASCII, so that a
// page without a charset can be told to be UTF-8 whatever the translation direction.
BOOL LooksLikeUtf8(const std::string& bytes);

// The bytes decoded in a code page; "" when the code page cannot convert them. 65033 decodes
// UTF-16 (big-endian only after its mark, little-endian otherwise). A byte-order mark of the code
// page is not part of the text.
CString RecodePageText(const std::string& bytes, int codePage);

// The code page a fetched page is decoded with:
//   a byte-order mark (UTF-8, UTF-16 in either order) decides;
//   else the charset of the page's meta tags (GetPageCharset of the normalised page), else the
//   HTTP reply's charset; a named charset not in the table gives 1252, "utf-16" in a page whose
//   markup reads as 8-bit gives 65001 (as browsers take it);
//   with no charset named: 65001 when the bytes LooksLikeUtf8, else, when the translation's source
//   language is Russian, GuessCyrillicCodePage (0 gives 1252), else 1252.
// Not used for a source that is already decoded.
int ChoosePageCodePage(const PageSource& source, BOOL russianSource);

// The page's text for a PageRecord: a decoded source as it is, else its bytes decoded with
// ChoosePageCodePage. `codePage`, when given, receives the code page used (65033 for a decoded
// source). "" when the code page cannot convert the bytes.
CString DecodePageSource(const PageSource& source, BOOL russianSource, int* codePage = nullptr);

// --- The page's parts (on normalised text) ------------------------------------------------------

// The characters between the first "<title>" and the first "</title>" after it; "" when either
// is missing.
CString GetPageTitle(const CString& text);
// The same for "<head>" and "</head>".
CString GetHeadText(const CString& text);
// The body's content: from just after the first '>' that follows the first "<body" up to the
// first "</body>" after it; "" when any of the three is missing.
CString GetBodyText(const CString& text);
// The body tag's attributes: the characters between the first "<body" and the next '>'
// (usually beginning with a blank), when the body is complete as for GetBodyText; else "".
CString GetBodyAttributes(const CString& text);
// Deletes from the first "<title>" through the end of the first "</title>" after it, when both
// are there.
void StripTitle(CString& text);
// Deletes from a head every meta tag about the charset: a content-type meta tag ("<meta" ... '>'
// holding "http-equiv" and "content-type", in any case) and a <meta charset=...> tag.
void RemoveContentTypeMeta(CString& head);
