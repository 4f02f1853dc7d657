// The conversation's building blocks: the log that keeps every message in the language its
// writer typed it in, the HTML of one message and of the whole transcript, and the program's
// two tables (languages and colours) with their texts from the string table.
#pragma once
#include <windows.h>

#include "classlib/collections.h"
#include "classlib/string.h"
#include "common/markup.h"

// One logged message, as CConversationLog::GetMessage hands it out.
struct ConversationMessage {
    UINT32 writer = 0;  // participant 1 or 2
    CString name;       // the writer's name
    CString text;       // as typed
    CString date;       // "5-3-2007": day, month, year without leading zeros
    CString time;       // "09:05:03"
};

// The messages of one conversation in the order they were written; never trimmed.
class CConversationLog {
public:
    void AddMessage(int writer, const CString& text);        // stamped with the local time now
    void AddMessage(int writer, const CString& text, const SYSTEMTIME& when);
    // Entry i; an index outside the log throws CInvalidArgException.
    ConversationMessage GetMessage(INT_PTR index) const;
    INT_PTR GetCount() const { return m_texts.GetSize(); }
    void SetName1(const CString& name) { m_strName1 = name; }
    void SetName2(const CString& name) { m_strName2 = name; }

    CStringArray m_texts;
    CStringArray m_dates;
    CStringArray m_times;
    CWordArray m_writers;
    CString m_strName1;
    CString m_strName2;
};

// The languages the program names, by the suite's language codes; the table ends with code 0.
struct LanguageEntry {
    int code;
    CString name;
};
extern LanguageEntry g_languages[];
// Fills the language names from the string table.
void LoadLanguageNames();
// The code of the language whose name matches the text regardless of case; 0 when none does.
int LanguageCodeFromName(const CString& name);

// The two languages of a direction (source in the DirID's low 16 bits, target in the high 16);
// constructing one reloads the language names.
class DirLanguages {
public:
    explicit DirLanguages(DWORD dirId);
    CString SourceName() const;  // "" for a code the table does not name
    CString TargetName() const;
    DWORD m_dirId;
};

// The colours a participant's name can be shown in: the HTML names the settings keep and the
// transcript uses, and their display names. The table ends with a NULL html name.
struct ColorEntry {
    const wchar_t* htmlName;
    CString displayName;
};
extern ColorEntry g_colors[];
void LoadColorNames();
// TRUE when the text is one of the table's html names exactly.
BOOL IsTableColor(const CString& htmlName);

// What a transcript document starts with; the messages' HTML follows without separators.
inline constexpr wchar_t kTranscriptStart[] = L"<br/>\r\n";

// The HTML of one message: the writer's name in the writer's colour, the date and time when
// shown, and the text. Name and text are escaped; a colour that is not the table's is left
// out; the template is filled in one pass, so nothing inserted is read as a placeholder.
CString FormatMessageHtml(const ConversationMessage& message, const CString& color1, const CString& color2,
                          int showDate, int showTime);
