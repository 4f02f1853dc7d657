/*
 * Keeps the messages of a two-party conversation, translates between language codes and names, and
 * turns one message into HTML. AddMessage stores a message in parallel arrays, GetMessage gathers
 * it again, and FormatMessageHtml fills the template from the result. The language and color
 * tables are shared by the whole program, and their display names stay empty until
 * LoadLanguageNames and LoadColorNames have run.
 */
#include "Conversation.h"

#include "classlib/exceptions.h"
#include "Messages.h"
#include "resource.h"

// Code 0 ends the table: the searches stop there, so no language can use it, and
// LanguageCodeFromName returns it for an unknown name.
LanguageEntry g_languages[] = {{1, {}}, {2, {}}, {4, {}}, {8, {}}, {16, {}}, {32, {}}, {64, {}}, {0, {}}};

ColorEntry g_colors[] = {{L"red", {}}, {L"black", {}}, {L"yellow", {}}, {L"green", {}}, {L"blue", {}}, {nullptr, {}}};

namespace {

constexpr wchar_t kMessageTemplate[] =
    L"<font color={!color1!}>{!name1!}</font> <small> {!date1!} {!time1!} </small><BR>\n<b>&gt;</b>{!text1!}<br>\n";

// The early return leaves an empty string alone; otherwise the buffer is changed in place and
// keeps its length.
CString UpperCopy(const CString& text) {
    CString copy = text;
    int length = copy.GetLength();
    if (length == 0) return copy;
    CharUpperBuffW(copy.GetBuffer(length), static_cast<DWORD>(length));
    copy.ReleaseBuffer(length);
    return copy;
}

// Codes are compared whole, not bit by bit: 3 finds neither 1 nor 2 and gives an empty name.
CString LanguageName(int code) {
    for (const LanguageEntry* entry = g_languages; entry->code; ++entry)
        if (entry->code == code) return entry->name;
    return CString();
}

}  // namespace

void CConversationLog::AddMessage(int writer, const CString& text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    AddMessage(writer, text, now);
}

// Each call adds one entry to all four arrays, so one index means the same message in each; adding
// to or removing from just one would break that. Hours, minutes and seconds are padded to two
// digits, day and month are not: 9:05:07 becomes 09:05:07, but day 5 of month 3 stays 5-3.
void CConversationLog::AddMessage(int writer, const CString& text, const SYSTEMTIME& when) {
    CString date, time;
    date.Format(L"%u-%u-%u", when.wDay, when.wMonth, when.wYear);
    time.Format(L"%.2u:%.2u:%.2u", when.wHour, when.wMinute, when.wSecond);
    m_writers.Add(static_cast<WORD>(writer));
    m_texts.Add(text);
    m_dates.Add(date);
    m_times.Add(time);
}

// An index outside any of the four arrays throws. The name is looked up on reading, so changing
// m_strName1 or m_strName2 also renames messages already stored; a writer other than 1 gets the
// second name.
ConversationMessage CConversationLog::GetMessage(INT_PTR index) const {
    if (index < 0 || index >= m_texts.GetSize() || index >= m_dates.GetSize() || index >= m_times.GetSize() ||
        index >= m_writers.GetSize())
        AfxThrowInvalidArgException();
    ConversationMessage message;
    message.writer = m_writers[index];
    message.name = message.writer == 1 ? m_strName1 : m_strName2;
    message.text = m_texts[index];
    message.date = m_dates[index];
    message.time = m_times[index];
    return message;
}

void LoadLanguageNames() {
    static const struct {
        int code;
        UINT id;
    } names[] = {{1, IDS_LANGUAGE_ENGLISH}, {2, IDS_LANGUAGE_RUSSIAN},  {4, IDS_LANGUAGE_GERMAN},
                 {8, IDS_LANGUAGE_FRENCH},  {16, IDS_LANGUAGE_ITALIAN}, {32, IDS_LANGUAGE_SPANISH},
                 {64, IDS_LANGUAGE_PORTUGUESE}};
    for (LanguageEntry* entry = g_languages; entry->code; ++entry)
        for (const auto& name : names)
            if (name.code == entry->code) entry->name = LoadedString(name.id);
}

// Both sides are put in upper case, so case does not matter, but the whole name must match in the
// language of the loaded resources.
int LanguageCodeFromName(const CString& name) {
    CString wanted = UpperCopy(name);
    for (const LanguageEntry* entry = g_languages; entry->code; ++entry)
        if (UpperCopy(entry->name) == wanted) return entry->code;
    return 0;
}

// The low word is the source and the high word the target: 0x00020001 gives 1, English, to 2,
// Russian. Loading the names here lets both getters find them.
DirLanguages::DirLanguages(DWORD dirId) : m_dirId(dirId) { LoadLanguageNames(); }

CString DirLanguages::SourceName() const { return LanguageName(LOWORD(m_dirId)); }

CString DirLanguages::TargetName() const { return LanguageName(HIWORD(m_dirId)); }

void LoadColorNames() {
    static const struct {
        const wchar_t* htmlName;
        UINT id;
    } names[] = {{L"red", IDS_COLOR_RED},
                 {L"yellow", IDS_COLOR_YELLOW},
                 {L"green", IDS_COLOR_GREEN},
                 {L"blue", IDS_COLOR_BLUE},
                 {L"black", IDS_COLOR_BLACK}};
    for (ColorEntry* entry = g_colors; entry->htmlName; ++entry) {
        CString lower = entry->htmlName;
        lower.MakeLower();
        for (const auto& name : names)
            if (lower == name.htmlName) entry->displayName = LoadedString(name.id);
    }
}

// The comparison is exact, so "Red" is not a table color. FormatMessageHtml puts in an empty value
// for such a color, since the template's attribute has no quotes around it.
BOOL IsTableColor(const CString& htmlName) {
    for (const ColorEntry* entry = g_colors; entry->htmlName; ++entry)
        if (htmlName == entry->htmlName) return TRUE;
    return FALSE;
}

CString FormatMessageHtml(const ConversationMessage& message, const CString& color1, const CString& color2,
                          int showDate, int showTime) {
    const CString& color = message.writer == 1 ? color1 : color2;
    const struct {
        const wchar_t* placeholder;
        CString value;
    } fields[] = {
        {L"{!color1!}", IsTableColor(color) ? color : CString()},
        {L"{!time1!}", showTime ? message.time : CString()},
        {L"{!date1!}", showDate ? message.date : CString()},
        {L"{!name1!}", HtmlEscape(message.name)},
        {L"{!text1!}", HtmlEscape(message.text)},
    };
    // One pass over the template: each placeholder is replaced where the template has it, and
    // what was put in is never looked at again.
    CString html;
    const wchar_t* at = kMessageTemplate;
    // Each round moves forward by a whole placeholder or by one character, so the loop reaches the
    // end even when a value is empty.
    while (*at) {
        bool replaced = false;
        for (const auto& field : fields) {
            size_t length = wcslen(field.placeholder);
            if (wcsncmp(at, field.placeholder, length) == 0) {
                html += field.value;
                at += length;
                replaced = true;
                break;
            }
        }
        if (!replaced) html += *at++;
    }
    return html;
}
