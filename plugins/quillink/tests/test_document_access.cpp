// How the plug-in reads and writes the word processor's document and saves translations, on a
// document window of this test program laid out as the word processor's.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <fstream>
#include <iterator>
#include <string>

#include "classlib/filedialog.h"
#include "document_access.h"
#include "richink/richink.h"
#include "testsupport/scratch_folder.h"

// The record's class and title are the plug-in's; only the document routines are tested here.
const HostPluginValues g_hostPluginValues = {L"quillink", L"Worker", L"Pocket Word"};

namespace {

// Converts UTF-16 to UTF-8 for traces and comparisons. The length -1 makes both calls count the
// terminating null, so "hi" is sized at 3 bytes and the last one is popped off again. An empty
// string gives 1 byte and ends up empty.
std::string Narrow(const std::wstring& text) {
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    return out;
}

// --- hyperlink field codes ----------------------------------------------------------------------

struct FieldCase {
    // Shown in the trace when a case fails; text goes into RemoveHyperlinkFields and read is what
    // must be left of it.
    const wchar_t* name;
    const wchar_t* text;
    const wchar_t* read;
};

// The plain cases turn on quotation marks: a field with four of them goes through the fourth, so
// the text right after it ("word") stays. With three, as in "a" "b and more, the text is left
// untouched. The marked field also loses the words between its markers, and the two spaces in
// "Read  now." are those that stood around it.
TEST(HyperlinkFields, AreTakenOutWhenCompleteAndLeftAsTextWhenNot) {
    const FieldCase cases[] = {
        {L"a field directly followed by a word", L"HYPERLINK \"http://a.example/\" \"Site\"word", L"word"},
        {L"marked field through its end marker",
         L"Read HYPERLINK \"mk:@MSITStore:help.chm::/a.htm\" the page l \"#\" now.", L"Read  now."},
        {L"start marker with no end marker: through the third quotation mark",
         L"HYPERLINK \"mk:@MSITStore:x.chm\" \"shown\" rest", L" rest"},
        {L"two fields", L"A HYPERLINK \"u1\" \"x\"B HYPERLINK \"u2\" \"y\"C", L"A B C"},
        {L"incomplete field: the rest of the document stays",
         L"See HYPERLINK \"http://a.example/ and the rest of the document.\r\nSecond paragraph.",
         L"See HYPERLINK \"http://a.example/ and the rest of the document.\r\nSecond paragraph."},
        {L"two quotation marks only", L"HYPERLINK \"a\" \"b and more", L"HYPERLINK \"a\" \"b and more"},
        {L"a complete field before an incomplete one", L"HYPERLINK \"u\" \"s\"x HYPERLINK \"v",
         L"x HYPERLINK \"v"},
        {L"the word without a quotation mark", L"HYPERLINK is a word", L"HYPERLINK is a word"},
        {L"nothing", L"", L""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        // RemoveHyperlinkFields edits its argument in place, so each case works on its own copy.
        CString text = c.text;
        RemoveHyperlinkFields(text);
        EXPECT_EQ(Narrow(text.GetString()), Narrow(c.read));
    }
}

// --- the document window --------------------------------------------------------------------------

// A window laid out as the word processor's: the formatting bar first, the document after it.
class DocumentWindow {
public:
    // Builds the smallest window tree the document routines accept and fills the record they take.
    // Version 5.0 and up gets a RICHEDIT50W document with id 151; lower versions, 4.21 included,
    // get the rich-ink class with id 525.
    explicit DocumentWindow(float version) {
        record.osVersion = version;
        bool from50 = version >= 5.0f;
        host_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 240, 300, nullptr, nullptr, nullptr,
                                nullptr);
        CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD, 0, 0, 240, 20, host_, reinterpret_cast<HMENU>(13057),
                        nullptr, nullptr);
        // For a child window the menu parameter carries the control id, hence the cast from a
        // number. The window's class must already be registered, which is why these windows are
        // created inside tests, after SetUpTestSuite.
        document = CreateWindowExW(0, from50 ? L"RICHEDIT50W" : richink::kRichInkClass, L"",
                                   WS_CHILD | ES_MULTILINE, 0, 20, 240, 200, host_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(from50 ? 151 : 525)), nullptr, nullptr);
        record.hostWindow = host_;
    }
    // Uses host_ rather than record.hostWindow, because a test may clear the record's handle.
    // Destroying the host destroys the bar and the document with it.
    ~DocumentWindow() { DestroyWindow(host_); }
    std::wstring Text() const {
        int length = GetWindowTextLengthW(document);
        std::wstring text(length * 2 + 1, L'\0');
        text.resize(GetWindowTextW(document, text.data(), static_cast<int>(text.size())));
        return text;
    }

    // Open to the tests, which change the version or the host handle after construction to make
    // the record disagree with the real windows.
    HostFindRecord record;
    HWND document = nullptr;

private:
    HWND host_ = nullptr;
};

class Document : public testing::Test {
protected:
    // Runs once for this suite and again for Saving, which inherits it. The library is not freed
    // here, so what its start-up call sets up stays available to the tests.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        HMODULE library = LoadLibraryW(richink::kLibraryName);
        ASSERT_NE(library, nullptr);
        // The step through void* avoids the compiler's warning about casting between unlike
        // function types.
        auto init = reinterpret_cast<richink::PFNINITINKX>(
            reinterpret_cast<void*>(GetProcAddress(library, richink::kInitInkXName)));
        // A failed lookup gives null, so the pointer is tested before it is called.
        ASSERT_TRUE(init && init());
    }
};

// The same field is removed at 5.0 but returned as it stands at 4.20 and 4.21. Paragraph ends do
// not depend on the version: a lone carriage return set in the control is read back as carriage
// return and line feed.
TEST_F(Document, IsReadWholeWithFieldsTakenOutFromFiveOnly) {
    const wchar_t* field = L"HYPERLINK \"http://a.example/\" \"Site\"word";
    const struct {
        float version;
        const wchar_t* text;
        const wchar_t* read;
    } cases[] = {
        {5.0f, field, L"word"},
        {4.20f, field, field},
        {4.21f, field, field},
        {5.0f, L"First paragraph.\rSecond paragraph.\rThird.", L"First paragraph.\r\nSecond paragraph.\r\nThird."},
        {4.20f, L"First paragraph.\rSecond paragraph.\rThird.", L"First paragraph.\r\nSecond paragraph.\r\nThird."},
        {5.0f, L"See HYPERLINK \"http://a.example/ and the rest.\rMore.",
         L"See HYPERLINK \"http://a.example/ and the rest.\r\nMore."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << Narrow(c.text));
        DocumentWindow window(c.version);
        SetWindowTextW(window.document, c.text);
        // A preset value that no case expects, so a read that reports success without storing
        // anything fails the comparison.
        CString read = L"unread";
        ASSERT_TRUE(GetDocumentText(&window.record, &read));
        EXPECT_EQ(Narrow(read.GetString()), Narrow(c.read));
    }
}

TEST_F(Document, EmptyOrMissing) {
    DocumentWindow window(5.0f);
    CString read = L"as it was";
    // An empty document counts as success but writes nothing to the output, so a caller has to
    // start with a string whose old content it can accept.
    EXPECT_TRUE(GetDocumentText(&window.record, &read));
    EXPECT_EQ(read, L"as it was") << "an empty document leaves the text as it was";

    DocumentWindow old(4.20f);
    // Clears just the record's handle; the windows still exist. Reading, selecting and replacing
    // must each return false for such a record, and reading must also accept a null record.
    old.record.hostWindow = nullptr;
    EXPECT_FALSE(GetDocumentText(&old.record, &read));
    CString selected;
    EXPECT_FALSE(GetSelectedText(&old.record, &selected));
    CString text = L"x";
    EXPECT_FALSE(ReplaceDocumentText(&old.record, &text));
    EXPECT_FALSE(GetDocumentText(nullptr, &read));
}

bool SetClipboardText(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // The size includes the terminating null, which the text format needs. The memory must be
    // movable for the clipboard, and after a successful SetClipboardData it belongs to the system,
    // so it is not freed here.
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set;
}

std::wstring ClipboardText() {
    std::wstring text;
    // A text of its own for a clipboard that cannot be opened, so the failure message tells this
    // apart from a clipboard without text, which gives an empty string.
    if (!OpenClipboard(nullptr)) return L"(busy)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // Copied while the clipboard is open, because the handle belongs to the clipboard and must
        // not be used after it is closed.
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST_F(Document, TheSelectionComesThroughTheClipboardWhichKeepsTheUsersText) {
    for (float version : {4.20f, 5.0f}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(SetClipboardText(L"the user's own text"));
        DocumentWindow window(version);
        SetWindowTextW(window.document, L"Hello world, this is a test.");
        CString selected = L"stale";
        // Equal start and end make a bare caret. GetSelectedText must then succeed and clear the
        // old "stale" value, unlike GetDocumentText, which leaves its output alone for an empty
        // document.
        SendMessageW(window.document, EM_SETSEL, 0, 0);
        ASSERT_TRUE(GetSelectedText(&window.record, &selected));
        EXPECT_EQ(selected, L"") << "an empty selection";
        // The end position is exclusive: in "Hello world" the w is at 6 and the d at 10, so 6 to
        // 11 selects "world".
        SendMessageW(window.document, EM_SETSEL, 6, 11);
        ASSERT_TRUE(GetSelectedText(&window.record, &selected));
        EXPECT_EQ(selected, L"world");
        // Checked after both reads, so neither the empty nor the real selection may leave its own
        // text on the clipboard.
        EXPECT_EQ(Narrow(ClipboardText()), "the user's own text") << "the user's clipboard is back";
    }
}

TEST_F(Document, IsReplacedInTheControlFoundPastTheToolbar) {
    for (float version : {4.20f, 5.0f}) {
        SCOPED_TRACE(version);
        DocumentWindow window(version);
        SetWindowTextW(window.document, L"Original text.");
        CString translation = L"Перевод текста.\r\nВторой абзац.";
        ASSERT_TRUE(ReplaceDocumentText(&window.record, &translation));
        CString read;
        ASSERT_TRUE(GetDocumentText(&window.record, &read));
        EXPECT_EQ(Narrow(read.GetString()), Narrow(translation.GetString()));
    }
    // The walk looks for the class of the record's version only.
    DocumentWindow window(5.0f);
    // The window holds a RICHEDIT50W document while the record now says 4.20, so the search finds
    // no matching class and the replacement must report failure.
    window.record.osVersion = 4.20f;
    CString translation = L"x";
    EXPECT_FALSE(ReplaceDocumentText(&window.record, &translation));
}

// --- saving ----------------------------------------------------------------------------------------

std::string FileBytes(const CString& path) {
    // Binary mode keeps line ends and the byte order mark as stored. A file that cannot be opened
    // reads as an empty string.
    std::ifstream file(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Exists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

class Saving : public Document {
protected:
    // The installed answer captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { AfxSetFileDialogAnswer(nullptr); }
    // The user answers the save dialog with `name`; what the dialog was asked to show is kept.
    void Answer(const CString& name) {
        // The name is captured by value because callers pass temporaries that are gone when the
        // dialog is asked. An empty name stands for Cancel and leaves the path alone.
        AfxSetFileDialogAnswer([this, name](const OPENFILENAMEW& settings, BOOL open, CString& path) {
            asked = settings;
            // The name and filter are copied out as strings because the settings hold mere
            // pointers. The copy in asked still points into the caller's data, so read its other
            // strings while the SaveTranslationToFile object is alive.
            askedName = settings.lpstrFile;
            askedFilter.assign(settings.lpstrFilter, FilterLength(settings.lpstrFilter));
            wasOpen = open;
            if (name.IsEmpty()) return INT_PTR(IDCANCEL);
            path = name;
            return INT_PTR(IDOK);
        });
    }
    // Measures a filter list, whose strings each end in a null and which closes with one more. The
    // count takes in the last string's null but not the closing one: for a, null, b, null, null
    // the loop stops at 3 and the result is 4.
    static size_t FilterLength(const wchar_t* filter) {
        size_t n = 0;
        while (filter && (filter[n] || filter[n + 1])) ++n;
        return filter ? n + 1 : 0;
    }

    testsupport::ScratchFolder scratch{L"quillink"};
    OPENFILENAMEW asked{};
    std::wstring askedName, askedFilter;
    // Starts as TRUE so that finding it FALSE proves the dialog was really asked, and asked to
    // save.
    BOOL wasOpen = TRUE;
};

TEST_F(Saving, TheDialogOffersPlainAndRichTextWithRichTextChosen) {
    Answer(L"");
    SaveTranslationToFile save;
    EXPECT_FALSE(save.Choose()) << "cancelled";
    EXPECT_FALSE(wasOpen);
    EXPECT_EQ(askedName, L"Перевод");
    EXPECT_EQ(std::wstring(asked.lpstrDefExt), L"rtf");
    // Filter indexes count from 1, so 2 is the second pair, rich text.
    EXPECT_EQ(asked.nFilterIndex, 2u);
    EXPECT_EQ(asked.Flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    constexpr wchar_t kFilter[] = L"Plain Text (*.txt)\0  *.txt\0Rich Text Format (*.rtf)\0  *.rtf\0";
    // The literal ends in a written null plus the compiler's own; taking 1 off its size drops the
    // latter and matches what FilterLength counts.
    EXPECT_EQ(askedFilter, std::wstring(kFilter, std::size(kFilter) - 1));
}

// The last extension decides: out.txt.doc is written as rich text under its own name, and a name
// without one gets .rtf added.
TEST_F(Saving, TheExtensionChoosesTheFormat) {
    const std::wstring text = L"Первая строка, bold.\r\nВторая строка.";
    const struct {
        const wchar_t* name;
        const wchar_t* saved;  // the file written
        bool plain;
    } cases[] = {
        {L"out.txt", L"out.txt", true},
        {L"OUT2.TXT", L"OUT2.TXT", true},  // the case of the extension does not matter
        {L"out.rtf", L"out.rtf", false},
        {L"noext", L"noext.rtf", false},
        {L"out.txt.doc", L"out.txt.doc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        Answer(scratch.Path(c.name));
        SaveTranslationToFile save;
        ASSERT_TRUE(save.Choose());
        ASSERT_TRUE(save.Write(CString(text.c_str())));
        std::string bytes = FileBytes(scratch.Path(c.saved));
        if (c.plain) {
            // Plain text is the two-byte little-endian mark followed by the UTF-16 units, two
            // bytes each, with line ends unchanged and no terminating null.
            std::string expected = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
            EXPECT_EQ(bytes, expected);
        } else {
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // "starts with" test.
            ASSERT_EQ(bytes.rfind("{\\rtf", 0), 0u) << bytes;
            // Read back by the rich-ink control: the same text.
            HWND ink = CreateWindowExW(0, richink::kInkClass, L"", WS_BORDER, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
            CString path = scratch.Path(c.saved);
            // Share mode 0 makes this open fail if Write still held the file open.
            HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            struct Reader {
                // Feeds the control from the file handle passed as the cookie. Returning 0 means
                // no error, and a count of 0 at the end of the file ends the stream.
                static DWORD CALLBACK Read(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
                    DWORD read = 0;
                    ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, count, &read, nullptr);
                    *done = static_cast<LONG>(read);
                    return 0;
                }
            };
            EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, Reader::Read};
            // SendMessage returns after the whole stream has been read, so the stream structure
            // can live on the stack and the file can be closed right after.
            SendMessageW(ink, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
            CloseHandle(file);
            wchar_t back[200] = {};
            SendMessageW(ink, WM_GETTEXT, 200, reinterpret_cast<LPARAM>(back));
            EXPECT_EQ(Narrow(back), Narrow(text));
            // A window left here would be counted by the later test that looks for leftover
            // rich-ink windows on this thread.
            DestroyWindow(ink);
        }
    }
}

TEST_F(Saving, OverALongerFileLeavesNothingOfIt) {
    for (const wchar_t* name : {L"old.rtf", L"old.txt"}) {
        SCOPED_TRACE(Narrow(name));
        // The old file is far longer than the new text, so writing over it without cutting it
        // short would leave a tail of Q characters. "Short." as UTF-16 takes just 14 bytes with
        // its mark.
        CString p = scratch.Write(name, std::string(100000, 'Q')), text = L"Short.";
        ASSERT_TRUE(IsPlainTextPath(p) ? SaveTextAsUtf16(&p, &text) : SaveTextAsRtf(&p, &text));
        std::string bytes = FileBytes(p);
        EXPECT_LT(bytes.size(), 2000u);
        EXPECT_EQ(bytes.find('Q'), std::string::npos);
    }
}

TEST_F(Saving, AFileThatCannotBeWrittenIsReportedAndNoneIsLeft) {
    CString text = L"Text.";
    for (const wchar_t* name : {L"missing\\out.rtf", L"missing\\out.txt"}) {
        SCOPED_TRACE(Narrow(name));
        Answer(scratch.Path(name));
        SaveTranslationToFile save;
        // Choosing succeeds even though the folder does not exist; the failure must come from
        // Write, which may not leave a file behind.
        ASSERT_TRUE(save.Choose());
        EXPECT_FALSE(save.Write(text));
        EXPECT_FALSE(Exists(scratch.Path(name)));
    }
    // A folder in the way of the file.
    CString folder = scratch.Path(L"folder.rtf");
    CreateDirectoryW(folder, nullptr);
    EXPECT_FALSE(SaveTextAsRtf(&folder, &text));
    RemoveDirectoryW(folder);
    // The hidden rich-ink window goes on every path (only this program's windows count: other
    // programs of the test run may have theirs open).
    bool inkLeft = false;
    // The callback must convert to a plain function pointer, so it captures nothing and reports
    // through the pointer passed as its parameter.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM left) -> BOOL {
            wchar_t cls[64] = {};
            // Window class names ignore case, so the comparison does too.
            if (GetClassNameW(w, cls, 64) && lstrcmpiW(cls, richink::kInkClass) == 0) *reinterpret_cast<bool*>(left) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&inkLeft));
    EXPECT_FALSE(inkLeft);
}

}  // namespace
