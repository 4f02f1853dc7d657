// The translated page: the text of a fetched page translated and put back between the page's
// own tags, as a document the browser opens from a local file.
//
// The body's text runs (the characters between tags) are collected into one string, "$" before
// each run and after the last, each "$" of the page doubled, and translated in one call, so the
// engine starts once per page and reports progress per run. The pieces of the translation go
// back in the order of the runs; when fewer pieces come back, the remaining runs stay as they
// were. Character references in the runs ("&amp;", "&nbsp;", "&#1087;") are decoded before the
// translation ("&nbsp;" as a blank) and the translated text is written back with "&", "<" and
// ">" escaped. Runs of white space only are left in place untranslated, each run's leading and
// trailing white space stays where it was, and inside a run white space is collapsed to one blank
// (outside <pre> and <textarea>, as a browser shows it anyway). A run at the start of the body,
// or right after a script, is wrapped in <div>...</div>.
//
// The document is opened from a local file, so nothing of the page may run there: script, style
// sheets that run code, iframe, frame, object, applet and embed elements are removed, and so are
// event attributes (on...), attributes whose address is not http, https, ftp, mailto, news or file
// (javascript:, vbscript:, data:, ...), and http-equiv meta tags (a refresh would leave the
// translation, a content type would contradict UTF-8). Only the values of buttons' input tags
// (type submit, button or reset) are translated: other input values are form data.
#pragma once
#include <windows.h>

#include <functional>

#include "classlib/string.h"
#include "page/page_record.h"

// Translates a text in a mode of the gateway's TranslateText (TRANSLATE_PLAIN for a title or a
// button's text, TRANSLATE_SEGMENTED for the collected runs).
using PageTranslator = std::function<CString(const CString& text, int mode)>;

// Fills page.head (the translated title, a content-type meta tag naming page.charset when that is
// not empty, the page's own head without its title, charset meta tags and active content; and,
// for `baseAddress` not empty, a <base href> so that relative links of a page read over http
// still lead to it) and page.body (the translated body). FALSE when the body is empty.
BOOL TranslateHtml(PageRecord* page, const PageTranslator& translate, const CString& baseAddress = CString());

// Translates the values of the button input tags of `body` in place (plain mode).
void TranslateInputValues(CString* body, const PageTranslator& translate);

// "<!-- Pocket VERDO 6 -->" CR LF, then <html>, the record's head, <body + the page's body tag
// attributes (active ones removed) + >, the record's body and </body></html>.
CString BuildTranslatedDocument(const PageRecord& page);

// Markup with the active content described above removed (used for heads and body attributes;
// the body's own walk removes the same).
CString RemoveActiveContent(const CString& markup);

// The text of a run or title as the engine should read it: character references decoded
// ("&nbsp;" as a blank; names are those of HTML 4.01, case counts, the ";" is required).
CString DecodeCharacterReferences(const CString& text);
// Text to go between tags: "&", "<" and ">" as references.
CString EscapeMarkupText(const CString& text);

// Where the translated page of the page at `address` is written: the page's own folder for a
// "file://" page, "\Temp" for an "http://" page (the scheme in any case), the name
// "translated.html". An existing file of that name is replaced only when it is a translation
// written before (it begins with the document's marker line); otherwise "translated-2.html",
// "translated-3.html", ... is taken, the first that is free or a translation itself. "" for any
// other address.
CString TranslatedPagePath(const CString& address);

// Writes the document in UTF-8 (with its byte-order mark) to a file beside `path` and then puts
// it in place of `path`, so that a failed write leaves no half-written page. FALSE on failure.
BOOL WriteTranslatedPage(const CString& path, const CString& document);
