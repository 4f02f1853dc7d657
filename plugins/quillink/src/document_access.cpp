#include "document_access.h"

#include <richedit.h>

#include <new>

#include "clipcopy/clipboard_copy.h"
#include "commands/plugin_commands.h"
#include "kits/textfile.h"
#include "richink/ink_stream.h"
#include "richink/richink.h"
#include "resource.h"

namespace {

constexpr float kVersion50 = 5.0f;
constexpr int kDocumentIdFrom50 = 151;
constexpr int kDocumentIdBelow50 = 525;
constexpr wchar_t kDocumentClassFrom50[] = L"RICHEDIT50W";
constexpr wchar_t kDocumentClassBelow50[] = L"richink";
constexpr wchar_t kToolbarClass[] = L"ToolbarWindow32";

bool From50(const HostFindRecord* record) { return record->osVersion >= kVersion50; }

HWND DocumentControl(const HostFindRecord* record) {
    if (!record || !record->hostWindow) return nullptr;
    return GetDlgItem(record->hostWindow, From50(record) ? kDocumentIdFrom50 : kDocumentIdBelow50);
}

CString ClassName(HWND window) {
    wchar_t name[101] = {};
    GetClassNameW(window, name, 100);
    return name;
}

// Hyperlink field codes as the word processor keeps them in its text.
constexpr wchar_t kFieldStart[] = L"HYPERLINK \"mk:@MSITStore:";
constexpr wchar_t kFieldEnd[] = L"l \"#\"";
constexpr wchar_t kFieldGeneral[] = L"HYPERLINK \"";
constexpr int kQuotesInGeneralField = 3;  // after its first: the address's end, the shown text's start and end

// Pass 1: start marker through end marker, as long as both are found. False when a start
// marker has no end marker after it (pass 2 then takes that field).
void RemoveMarkedFields(CString& text) {
    for (;;) {
        int start = text.Find(kFieldStart);
        if (start < 0) return;
        int end = text.Find(kFieldEnd, start + 1);
        if (end < 0) return;
        text.Delete(start, end + static_cast<int>(wcslen(kFieldEnd)) - start);
    }
}

// Pass 2: "HYPERLINK \"" through the third quotation mark after its own. Where fewer follow, the
// field is not complete: it is left as it stands (it may be text that only mentions the word)
// and the search goes on after it.
void RemoveGeneralFields(CString& text) {
    int from = 0;
    for (;;) {
        int start = text.Find(kFieldGeneral, from);
        if (start < 0) return;
        int at = start + static_cast<int>(wcslen(kFieldGeneral));
        int quotes = 0;
        for (; at < text.GetLength() && quotes < kQuotesInGeneralField; ++at)
            if (text[at] == L'"') ++quotes;
        if (quotes < kQuotesInGeneralField) {
            from = start + 1;
            continue;
        }
        text.Delete(start, at - start);
        from = 0;
    }
}

}  // namespace

BOOL GetSelectedText(const HostFindRecord* record, CString* text) {
    HWND control = DocumentControl(record);
    if (!control || !text) return FALSE;
    text->Empty();
    return clipcopy::CopyThroughClipboard([control] { SendMessageW(control, WM_COPY, 0, 0); }, text) ==
           clipcopy::CopyResult::kCopied;
}

BOOL GetDocumentText(const HostFindRecord* record, CString* text) {
    HWND control = DocumentControl(record);
    if (!control || !text) return FALSE;
    int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    if (length <= 0) return TRUE;
    CString read;
    // A rich edit may count a paragraph break as one character and give it as two (CR LF):
    // while the text fills the buffer, it is asked for again with room for every break.
    for (int room = length + 2;; room = room * 2) {
        wchar_t* buffer = nullptr;
        try {
            buffer = read.GetBuffer(room);
        } catch (const std::bad_alloc&) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        buffer[0] = L'\0';
        int got = static_cast<int>(SendMessageW(control, WM_GETTEXT, room - 1, reinterpret_cast<LPARAM>(buffer)));
        read.ReleaseBuffer(got);
        if (got < room - 2 || room > 2 * length + 4) break;
    }
    if (From50(record)) RemoveHyperlinkFields(read);
    *text = read;
    return TRUE;
}

void RemoveHyperlinkFields(CString& text) {
    RemoveMarkedFields(text);
    RemoveGeneralFields(text);
}

BOOL ReplaceDocumentText(const HostFindRecord* record, const CString* text) {
    if (!record || !record->hostWindow || !text) return FALSE;
    LPCWSTR documentClass = From50(record) ? kDocumentClassFrom50 : kDocumentClassBelow50;
    for (HWND window = GetWindow(record->hostWindow, GW_CHILD); window;) {
        CString name = ClassName(window);
        if (name.CompareNoCase(kToolbarClass) == 0) {
            window = GetWindow(window, GW_HWNDNEXT);
            if (!window) break;
            name = ClassName(window);
        }
        if (name.CompareNoCase(documentClass) == 0)
            return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text->GetString())) != FALSE;
        window = GetWindow(window, GW_CHILD);
    }
    return FALSE;
}

namespace {

// The filter list: each pattern after two spaces, as the device's dialog shows them.
constexpr wchar_t kSaveFilter[] = L"Plain Text (*.txt)|  *.txt|Rich Text Format (*.rtf)|  *.rtf||";
constexpr DWORD kRichTextFilterIndex = 2;

}  // namespace

SaveTranslationToFile::SaveTranslationToFile()
    : fileName_(LoadPluginText(IDS_SAVE_FILE_NAME)),
      dialog_(FALSE, L"rtf", fileName_, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveFilter, nullptr) {
    dialog_.m_ofn.nFilterIndex = kRichTextFilterIndex;
}

BOOL SaveTranslationToFile::Choose() { return dialog_.DoModal() == IDOK; }

BOOL SaveTranslationToFile::Write(const CString& translation) {
    CString path = dialog_.GetPathName();
    if (path.IsEmpty()) return FALSE;
    return IsPlainTextPath(path) ? SaveTextAsUtf16(&path, &translation) : SaveTextAsRtf(&path, &translation);
}

bool IsPlainTextPath(const CString& path) {
    int name = path.ReverseFind(L'\\') + 1;
    int dot = path.ReverseFind(L'.');
    return dot >= name && path.Mid(dot + 1).CompareNoCase(L"txt") == 0;
}

BOOL SaveTextAsRtf(const CString* path, const CString* text) {
    if (!path || !text) return FALSE;
    // The library stays loaded: later saves find it ready.
    HMODULE library = LoadLibraryW(richink::kLibraryName);
    auto init = library ? reinterpret_cast<richink::PFNINITINKX>(
                              reinterpret_cast<void*>(GetProcAddress(library, richink::kInitInkXName)))
                        : nullptr;
    if (!init || !init()) return FALSE;
    HWND ink = CreateWindowExW(0, richink::kInkClass, L"", WS_BORDER, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!ink) return FALSE;
    SendMessageW(GetWindow(ink, GW_CHILD), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text->GetString()));
    BOOL written = richink::StreamFileOut(ink, SF_RTF, *path);
    // The hidden window goes on every path.
    SendMessageW(ink, WM_CLOSE, 0, 0);
    if (IsWindow(ink)) DestroyWindow(ink);
    return written;
}

BOOL SaveTextAsUtf16(const CString* path, const CString* text) {
    if (!path || !text) return FALSE;
    CTextFileWrite file;
    if (!file.Open(*path, TextEncoding::Utf16LE)) return FALSE;
    BOOL written = file.Write(*text);
    written = file.Close() && written;
    if (!written) DeleteFileW(*path);
    return written;
}
