/*
 * Drives the ink controls with window messages: text, selections and streams go in through the
 * frame or the rich edit window inside it, and are read back from either. The InkX fixture
 * supplies the frame, its parent window and the helpers. The stream tests look at the reported
 * error and the resulting text together, since a failed read must leave the old text alone. Pocket
 * Word input is built in memory with pocketword::Write.
 */
#include "inkx_fixture.h"

#include "richink/pocketword.h"

namespace {

using namespace inkxtest;

// Cyrillic, French and German letters have no Windows ANSI code page in common, so a conversion
// through one would damage at least one sample. The fourth text has a blank line, which checks
// that CRLF pairs are neither merged nor dropped.
const std::wstring kTexts[] = {
    L"Съешь же ещё этих мягких французских булок, да выпей чаю.",
    L"Où est la forêt ? Ça, c'est l'élève à Noël.",
    L"Größe, Übermaß und Äpfel: schön süß.",
    L"Первая строка\r\nSecond line\r\n\r\nDritte Zeile",
    L"",
};

TEST_F(InkX, IsMadeWithTheCallersInstanceAndHoldsARichEditWindow) {
    // CS_GLOBALCLASS lets modules other than the registering one create the window by its class
    // name.
    EXPECT_NE(GetClassLongPtrW(ink, GCL_STYLE) & CS_GLOBALCLASS, 0u);
    HWND inner = Inner();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner, GetWindow(ink, GW_CHILD));
    wchar_t name[64] = L"";
    GetClassNameW(inner, name, 64);
    EXPECT_EQ(_wcsicmp(name, L"RICHEDIT50W"), 0) << name;
    EXPECT_NE(GetWindowLongPtrW(inner, GWL_STYLE) & WS_VISIBLE, 0);
    // The frame's scroll bar went to the text inside; the text fills the frame.
    EXPECT_EQ(GetWindowLongPtrW(ink, GWL_STYLE) & WS_VSCROLL, 0);
    RECT frame, text;
    GetClientRect(ink, &frame);
    GetWindowRect(inner, &text);
    EXPECT_EQ(text.right - text.left, frame.right);
    EXPECT_EQ(text.bottom - text.top, frame.bottom);
    // A second control, made by another module's code path: the class serves every module.
    HWND owned = CreateWindowExW(0, kInkClass, L"", WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, library,
                                 nullptr);
    ASSERT_NE(owned, nullptr);
    // GetParent gives an owner only for WS_POPUP windows, and this one has neither WS_POPUP nor
    // WS_CHILD, so the owner has to be asked for with GW_OWNER.
    EXPECT_EQ(GetParent(owned), nullptr);  // an owned top-level window, not a child
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    SendMessageW(owned, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(InkX, TextSetInEitherWindowReadsBackFromTheFrame) {
    for (const std::wstring& text : kTexts) {
        SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        EXPECT_EQ(Text(ink), text);
        // The added star makes this text differ from the one just set through the frame, so a copy
        // kept by the frame would show up as stale.
        SendMessageW(Inner(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>((L"*" + text).c_str()));
        EXPECT_EQ(Text(ink), L"*" + text);
    }
}

TEST_F(InkX, TakesTheViewSettingsOfItsCallersAndKeepsItsText) {
    SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"текст"));
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } settings[] = {{kInkSetViewMode, 5, 0}, {kInkSetPageStyle, 0, 0}, {kInkSetWrap, 1, 0}, {kInkSetInkLayer, 16, 0},
                    {kInkSetZoom, 0, 100}};
    for (const auto& s : settings) EXPECT_EQ(SendMessageW(ink, s.message, s.wParam, s.lParam), 0) << s.message;
    // Set through the frame and asked of the inner window: the range 1 to 3 must be selected
    // there, which shows that the message was passed on.
    SendMessageW(ink, EM_SETSEL, 1, 3);
    EXPECT_EQ(Text(ink), L"текст");
    DWORD from = 0, to = 0;
    SendMessageW(Inner(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(to, 3u);
}

TEST_F(InkX, LongTextsAreNotCut) {
    // The sentence has 32 characters, so the loop stops at 1563 copies or 50016 characters, above
    // the 32767 that a rich edit control takes by default.
    std::wstring text;
    while (text.size() < 50000) text += L"Длинный текст без конца и края. ";
    SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(Text(ink), text);
    // Emptied first, or the text left by WM_SETTEXT would pass the next comparison even if nothing
    // was streamed in.
    SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    EXPECT_GT(StreamIn(kUnicodeText, Bytes(text)), 0);
    EXPECT_EQ(Text(ink), text);
    // And the same through Rich Text, out and in again.
    std::string rtf = StreamOut(SF_RTF);
    SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    StreamIn(SF_RTF, rtf);
    EXPECT_EQ(Text(ink).size(), text.size());
}

TEST_F(InkX, ReadsUnicodeText) {
    for (const std::wstring& text : kTexts) {
        // Starts at 1, so the zero expected below must have been written by the call.
        DWORD error = 1;
        StreamIn(kUnicodeText, Bytes(text), &error);
        EXPECT_EQ(error, 0u);
        // The control isn't emptied between rounds, so this also fails if a stream is appended
        // instead of replacing the text.
        EXPECT_EQ(Text(ink), text);
    }
}

TEST_F(InkX, ReadsAndWritesRichText) {
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?, "
                            "{\\b world}\\par Gr\\u252?\\u223?e}";
    // The same Rich Text bytes go in under both formats, so the Pocket Word format has to accept
    // Rich Text as well. The cast gives the list one element type.
    for (WPARAM format : {static_cast<WPARAM>(SF_RTF), kPocketWordFormat}) {
        SCOPED_TRACE(format);
        SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"old"));
        DWORD error = 1;
        EXPECT_GT(StreamIn(format, rtf, &error), 0);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(Text(ink), L"Привет, world\r\nGrüße");
        // Written as Rich Text in both formats, and read back the same.
        std::string out = StreamOut(format);
        EXPECT_EQ(out.rfind("{\\rtf", 0), 0u);
        SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        StreamIn(SF_RTF, out);
        EXPECT_EQ(Text(ink), L"Привет, world\r\nGrüße");
    }
}

TEST_F(InkX, ReadsPocketWordDocumentsWithTheirParagraphs) {
    pocketword::Document letter;
    letter.fonts = {L"Tahoma", L"Courier New"};
    // Paragraph 1 gets no segments and becomes the blank line in the expected text.
    letter.paragraphs.resize(4);
    letter.paragraphs[0].segments = {{L"Уважаемый ", 0, 0}, {L"коллега", 0, pocketword::kBold}, {L"!", 0, 0}};
    letter.paragraphs[0].alignment = pocketword::kCentre;
    letter.paragraphs[2].segments = {{L"Voilà {le} \\ texte", 1, pocketword::kItalic}};
    letter.paragraphs[3].segments = {{L"Grüße", 0, pocketword::kUnderline}};
    pocketword::Document one;
    one.fonts = {L"Tahoma"};
    one.paragraphs.resize(1);
    one.paragraphs[0].segments = {{L"Hello", 0, 0}};

    struct Case {
        const char* name;
        pocketword::Document document;
        std::wstring text;
    };
    // The letter has to come last: the formatting checks after the loop look at the document still
    // loaded.
    const Case cases[] = {
        {"one paragraph", one, L"Hello"},
        {"paragraphs, fonts and styles", letter, L"Уважаемый коллега!\r\n\r\nVoilà {le} \\ texte\r\nGrüße"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD error = 1;
        EXPECT_GT(StreamIn(kPocketWordFormat, Bytes(pocketword::Write(c.document)), &error), 0);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(Text(ink), c.text);
    }
    // The formatting came along: "коллега" is bold, the first paragraph centred.
    CHARFORMAT2W format = Format(10, 17);
    // The first segment is 10 characters long with its space and the bold word has 7, which gives
    // the range 10 to 17. The mask bit says that the weight is uniform over that range.
    EXPECT_TRUE((format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD));
    PARAFORMAT2 paragraph{};
    paragraph.cbSize = sizeof paragraph;
    // EM_GETPARAFORMAT answers for the current selection, so that must lie in the first paragraph
    // here.
    SendMessageW(Inner(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);
}

TEST_F(InkX, WhatCannotBeReadIsAnErrorAndTheTextStays) {
    pocketword::Document document;
    document.fonts = {L"Tahoma"};
    document.paragraphs.resize(1);
    document.paragraphs[0].segments = {{L"Текст документа", 0, 0}};
    std::string good = Bytes(pocketword::Write(document));
    std::string wrongTrailer = good;
    wrongTrailer.back() = 'x';
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() - 10)},
        {"header only", good.substr(0, 40)},
        {"wrong trailer", wrongTrailer},
        {"plain text", "Just some text"},
        {"empty file", ""},
        {"a desktop document", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(500, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageW(ink, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
        DWORD error = 0;
        EXPECT_EQ(StreamIn(kPocketWordFormat, c.bytes, &error), 0);
        EXPECT_NE(error, 0u);
        EXPECT_EQ(Text(ink), L"before");
    }
    // The caller's own read error comes back as it was.
    Memory failing{good, 0, 0x1234};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&failing), 0, ReadMemory};
    // The bytes are those of the good document, so the failure comes from the callback alone. The
    // text is still the one set in the last round of the loop.
    EXPECT_EQ(SendMessageW(ink, EM_STREAMIN, kPocketWordFormat, reinterpret_cast<LPARAM>(&stream)), 0);
    EXPECT_EQ(stream.dwError, 0x1234u);
    EXPECT_EQ(Text(ink), L"before");
}

TEST_F(InkX, WordProcessorDocumentClassIsARichEditUnderItsOwnName) {
    HWND document = CreateWindowExW(0, kRichInkClass, L"", WS_CHILD | ES_MULTILINE, 0, 0, 100, 100, parent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(document, nullptr) << GetLastError();
    wchar_t name[64] = L"";
    GetClassNameW(document, name, 64);
    EXPECT_STREQ(name, L"richink");
    SendMessageW(document, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Документ"));
    wchar_t text[64] = L"";
    SendMessageW(document, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Документ");
    Memory m;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&m), 0, WriteMemory};
    SendMessageW(document, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    EXPECT_EQ(m.bytes.rfind("{\\rtf", 0), 0u);
}

TEST(RichInkLibrary, LivesInTheInstallFolderAndInWindows) {
    wchar_t folder[MAX_PATH] = L"";
    // RegGetValueW counts in bytes, so this is the size of the array and not MAX_PATH.
    DWORD size = sizeof folder;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO", L"Path", RRF_RT_REG_SZ, nullptr, folder,
                           &size),
              ERROR_SUCCESS);
    EXPECT_NE(GetFileAttributesW((std::wstring(folder) + L"\\richink.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(L"\\Windows\\richink.dll"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
