// The rich-ink control wrapper: stream formats, reading documents, writing Rich Text.
#include <gtest/gtest.h>

#include "RichInkCtrl.h"
#include "docverter_fixture.h"
#include "richink/pocketword.h"

namespace {

using docvertertest::ReadBytes;
using docvertertest::ScratchFolder;

// Pairs an extension, written without its dot, with the stream format GetStreamFormat must return
// for it.
struct FormatCase {
    const wchar_t* extension;
    DWORD format;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << '"' << uiauto::Narrow(c.extension) << '"'; }

class StreamFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(StreamFormat, FollowsTheExtensionInAnyCase) {
    EXPECT_EQ(CRichInkCtrl::GetStreamFormat(GetParam().extension), GetParam().format);
}

// Mixed case must not matter, but the match is otherwise exact: "rtf" gives 2, while "rtf " with
// its trailing space gives 0, the same answer as an empty or unsupported extension.
INSTANTIATE_TEST_SUITE_P(Extensions, StreamFormat, testing::Values(
    FormatCase{L"pwi", 0x10802}, FormatCase{L"PSW", 0x10802}, FormatCase{L"Doc", 0x10802},
    FormatCase{L"rtf", 2}, FormatCase{L"RTF", 2}, FormatCase{L"txt", 0x11}, FormatCase{L"tXt", 0x11},
    FormatCase{L"", 0}, FormatCase{L"xls", 0}, FormatCase{L"rtf ", 0}, FormatCase{L"htm", 0}));

class RichInk : public testing::Test {
protected:
    CRichInkCtrl ink;
    ScratchFolder scratch;
};

TEST_F(RichInk, IsCreatedAsAWindowWithTheTextControlInside) {
    ASSERT_TRUE(ink.IsCreated());
    EXPECT_NE(GetWindow(ink.m_hWnd, GW_CHILD), nullptr);
    ink.SetText(L"Line one\r\nLine two");
    CString text;
    ink.GetText(text);
    EXPECT_EQ(text, CString(L"Line one\r\nLine two"));
}

// Both reads go through the same control, so the second comparison also shows that StreamIn
// replaces the earlier text instead of adding to it. In the RTF source the space after \b only
// ends the control word, and \par comes back as CR LF.
TEST_F(RichInk, ReadsRichTextAndAPocketWordDocumentAsPlainText) {
    CString rtf = scratch.Write(L"in.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Good \\b morning\\b0\\par world}");
    ASSERT_TRUE(ink.StreamIn(kStreamRichText, rtf));
    CString text;
    ink.GetText(text);
    EXPECT_EQ(text, CString(L"Good morning\r\nworld"));

    pocketword::Document document;
    document.fonts = {L"Tahoma"};
    document.paragraphs = {{{{L"The first line", 0, pocketword::kBold}}}, {{{L"and the second", 0, 0}}}};
    std::vector<unsigned char> bytes = pocketword::Write(document);
    CString pwi = scratch.Write(L"in.pwi", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(ink.StreamIn(kStreamPocketWord, pwi));
    ink.GetText(text);
    EXPECT_EQ(text, CString(L"The first line\r\nand the second"));
}

// The control is never seen: a long paragraph is laid out as one line, not wrapped into many (the
// cost of wrapping grows with the square of the paragraph's length).
TEST_F(RichInk, LaysALongParagraphOutAsOneLine) {
    // The phrase is 44 characters long, so the loop stops after 114 rounds with 5016 characters
    // and no line break among them.
    std::string words;
    while (words.size() < 5000) words += "the quick brown fox jumps over the lazy dog ";
    CString rtf = scratch.Write(L"long.rtf", "{\\rtf1 " + words + "}");
    ASSERT_TRUE(ink.StreamIn(kStreamRichText, rtf));
    // The line count is asked of the child window, which holds the text. EM_GETLINECOUNT counts
    // lines as laid out, so wrapping would raise it above 1 even without a paragraph break.
    HWND inner = GetWindow(ink.m_hWnd, GW_CHILD);
    EXPECT_EQ(SendMessageW(inner, EM_GETLINECOUNT, 0, 0), 1);
    // SetText is a second way in and must keep the one-line layout too.
    ink.SetText(CString(std::wstring(words.begin(), words.end()).c_str()));
    EXPECT_EQ(SendMessageW(inner, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(RichInk, ADocumentItCannotReadIsAFailureNotAnEmptyText) {
    CString damaged = scratch.Write(L"damaged.pwi", "{\\pwi broken");
    EXPECT_FALSE(ink.StreamIn(kStreamPocketWord, damaged));
    CString missing = scratch.Path(L"missing.rtf");
    EXPECT_FALSE(ink.StreamIn(kStreamRichText, missing));
}

TEST_F(RichInk, WritesRichTextOverALongerFileAndRefusesAMissingFolder) {
    // The old file is far longer than the new text. If StreamOut overwrote it without truncating,
    // a tail of x's would remain, which the search for "xxxx" and the size limit below both catch.
    CString target = scratch.Write(L"out.rtf", std::string(100000, 'x'));
    ink.SetText(L"Привет");
    ASSERT_TRUE(ink.StreamOut(kStreamRichText, target));
    std::string written = ReadBytes(target);
    EXPECT_EQ(written.rfind("{\\rtf", 0), 0u);
    EXPECT_EQ(written.find("xxxx"), std::string::npos);
    EXPECT_LT(written.size(), 100000u);

    // A second control reads the file back, so the comparison depends on what was written and not
    // on the text still held by the first one.
    CRichInkCtrl reader;
    ASSERT_TRUE(reader.StreamIn(kStreamRichText, target));
    CString text;
    reader.GetText(text);
    EXPECT_EQ(text, CString(L"Привет"));

    EXPECT_FALSE(ink.StreamOut(kStreamRichText, scratch.Path(L"no-such-folder\\out.rtf")));
}

}  // namespace
