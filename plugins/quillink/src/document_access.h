// How the word-processor plug-in reaches the word processor's document and writes translations
// to files. The routines show nothing: they report through their results, and the commands
// choose the message.
//
// The document control is the host's dialog item 151 from 5.0 (class "RICHEDIT50W") and 525
// below (class "richink"). It belongs to another program: its text is asked for and set with
// messages, which the word processor's own thread answers.
#pragma once
#include <windows.h>

#include "attach/host_attach.h"
#include "classlib/filedialog.h"
#include "classlib/string.h"

// The control's selected text, copied through the clipboard; the user's clipboard is put back as
// it was. An empty selection gives TRUE and an empty text. FALSE without a host window or
// document control, or when another program holds the clipboard throughout.
BOOL GetSelectedText(const HostFindRecord* record, CString* text);

// The whole text of the document control (paragraphs end in CR LF); from 5.0 without its
// hyperlink field codes. An empty document gives TRUE and leaves `text` as it was. FALSE without
// a host window or control, and with the last error ERROR_NOT_ENOUGH_MEMORY when the text does
// not fit in memory.
BOOL GetDocumentText(const HostFindRecord* record, CString* text);

// Takes the word processor's hyperlink field codes out of a document's text, keeping every other
// character: a field from its start marker through its end marker ("l \"#\""), and the general
// form "HYPERLINK \"" through the third quotation mark after it. A field that is not complete is
// text like any other and stays.
void RemoveHyperlinkFields(CString& text);

// Puts `text` in place of the whole document: the control is the first of the word processor's
// class found walking down from the host's first child (a toolbar on the way is stepped over).
// FALSE without a host window or control.
BOOL ReplaceDocumentText(const HostFindRecord* record, const CString* text);

// Saving a translation in a file the user chooses, in two steps: Choose before translating (the
// save dialog: "Перевод" as the name, Plain Text or Rich Text, Rich Text first chosen), Write
// after it. A name ending in ".txt" (in any case) is written as UTF-16 text with its byte-order
// mark, any other as Rich Text.
class SaveTranslationToFile {
public:
    SaveTranslationToFile();
    BOOL Choose();  // TRUE when the user confirmed a file
    // TRUE when the whole translation is in the file. On failure nothing of this write is left:
    // the file is removed (an existing file it replaced is gone too, as with any save over it).
    BOOL Write(const CString& translation);
    CString GetPathName() const { return dialog_.GetPathName(); }

private:
    CString fileName_;
    CFileDialog dialog_;
};

// True when the path names a plain text file (".txt", any case).
bool IsPlainTextPath(const CString& path);

// The text written as Rich Text by the rich-ink control: a hidden "InkX" window holds the text
// and streams it out into the file, which is created or emptied. FALSE when the control is
// missing or the file cannot be written whole (no file is left then).
BOOL SaveTextAsRtf(const CString* path, const CString* text);

// The text as UTF-16 little-endian with its byte-order mark; FALSE (and no file) on failure.
BOOL SaveTextAsUtf16(const CString* path, const CString* text);
