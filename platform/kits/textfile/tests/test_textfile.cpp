/*
 * Checks the text file reader and writer against real files. The helpers build the expected bytes
 * on their own, Put and Get move raw bytes to and from the disk without the classes under test,
 * and the fixture gives each test a folder that it removes again. Text without a mark is encoded
 * here as code page 1251 while the reader uses the system's code page, so those cases need a
 * system set to 1251.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/textfile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The casts keep the low eight bits, so U+0441 becomes 41 04 here and 04 41 in Utf16BE.
Bytes Utf16LE(const std::wstring& text) {
    Bytes bytes;
    for (wchar_t c : text) bytes.insert(bytes.end(), {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)});
    return bytes;
}
Bytes Utf16BE(const std::wstring& text) {
    Bytes bytes;
    for (wchar_t c : text) bytes.insert(bytes.end(), {static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)});
    return bytes;
}
Bytes Encoded(UINT codePage, const std::wstring& text) {
    // Measures first, then converts into a string of just that size; the explicit length leaves
    // out a terminator and keeps NULs inside the text.
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), s.data(), n, nullptr, nullptr);
    return Bytes(s.begin(), s.end());
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Bytes kUtf8Mark{0xEF, 0xBB, 0xBF}, kLEMark{0xFF, 0xFE}, kBEMark{0xFE, 0xFF};

// A folder of the test's own on the device, removed afterwards.
class TextFiles : public testing::Test {
protected:
    // The process id keeps runs at the same time apart. `path` is built from `folder`, so `folder`
    // must stay declared first.
    std::wstring folder = L"C:\\Temp\\textfile-" + std::to_wstring(GetCurrentProcessId());
    std::wstring path = folder + L"\\file.txt";
    void SetUp() override { CreateDirectoryW(folder.c_str(), nullptr); }
    void TearDown() override {
        // RemoveDirectoryW takes only an empty folder, so the file goes first.
        DeleteFileW(path.c_str());
        RemoveDirectoryW(folder.c_str());
    }
    void Put(const Bytes& bytes) {
        // CREATE_ALWAYS replaces what an earlier case left. A failed ASSERT in here returns from
        // Put alone, and the calling test runs on.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, bytes.size());
    }
    Bytes Get() {
        // At most 65,536 bytes come back; a missing file gives an empty result, the same as an
        // empty file.
        Bytes bytes(1 << 16);
        DWORD read = 0;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        bytes.resize(read);
        return bytes;
    }
};

const std::wstring kRussian = L"Съешь же ещё этих мягких французских булок, да выпей чаю. №5";
const std::wstring kFrench = L"Où est la forêt ? Ça, c'est l'élève à Noël — œuvre";
const std::wstring kGerman = L"Größe, Übermaß und Äpfel: schön süß";

// A mark counts only when complete: FF 41 and EF BB 41 fall back to the code page, where FF is "я"
// and EF BB is "п»". After a mark with nothing behind it the text is empty, but the encoding is
// still the mark's.
TEST_F(TextFiles, TheByteOrderMarkDecidesTheEncoding) {
    struct Case {
        const char* name;
        Bytes bytes;
        TextEncoding encoding;
        std::wstring text;
    };
    const Case cases[] = {
        {"UTF-16 little endian", kLEMark + Utf16LE(kRussian), TextEncoding::Utf16LE, kRussian},
        {"UTF-16 big endian", kBEMark + Utf16BE(kGerman), TextEncoding::Utf16BE, kGerman},
        {"UTF-8", kUtf8Mark + Encoded(CP_UTF8, kFrench), TextEncoding::Utf8, kFrench},
        {"no mark: the system code page 1251", Encoded(1251, kRussian), TextEncoding::SystemCodePage, kRussian},
        {"only a UTF-16 mark", kLEMark, TextEncoding::Utf16LE, L""},
        {"only a UTF-8 mark", kUtf8Mark, TextEncoding::Utf8, L""},
        {"empty", {}, TextEncoding::SystemCodePage, L""},
        {"UTF-16 with an odd last byte", kLEMark + Utf16LE(L"ab") + Bytes{0x41}, TextEncoding::Utf16LE, L"ab"},
        {"a lone FF is 1251 text", Bytes{0xFF, 0x41}, TextEncoding::SystemCodePage, L"яA"},
        {"two bytes of a UTF-8 mark are 1251 text", Bytes{0xEF, 0xBB, 0x41}, TextEncoding::SystemCodePage, L"п»A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.bytes);
        CTextFileRead reader(path.c_str());
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(reader.GetEncoding(), c.encoding);
        CString text;
        EXPECT_TRUE(reader.Read(text));
        EXPECT_EQ(std::wstring(text.GetString()), c.text);
    }
}

// What cannot be decoded is refused rather than read as something else; a NUL is a character.
TEST_F(TextFiles, WhatCannotBeDecodedReadsNothingAndNulsAreKept) {
    // FF FE 00 00 would pass for a UTF-16 mark if UTF-32 were not tested first. C3 announces a
    // two-byte UTF-8 character, and 28 cannot be its second byte.
    const struct {
        const char* name;
        Bytes bytes;
    } refused[] = {
        {"UTF-32 little endian", Bytes{0xFF, 0xFE, 0, 0, 'A', 0, 0, 0, '\n', 0, 0, 0}},
        {"UTF-32 big endian", Bytes{0, 0, 0xFE, 0xFF, 0, 0, 0, 'A'}},
        {"UTF-8 not well formed", kUtf8Mark + Bytes{'a', 0xC3, 0x28, 'b'}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Put(c.bytes);
        CTextFileRead reader(path.c_str());
        ASSERT_TRUE(reader.IsOpen());
        CString text;
        EXPECT_FALSE(reader.Read(text));
        EXPECT_FALSE(reader.ReadLine(text));
    }
    // The length 9 counts the NUL: two letters, NUL, two letters, CR, LF, two letters. Without it
    // the string would end after "ab".
    const std::wstring withNul(L"ab\0cd\r\nef", 9);
    Put(Encoded(1251, withNul));
    CTextFileRead reader(path.c_str());
    CString text;
    ASSERT_TRUE(reader.Read(text));
    EXPECT_EQ(std::wstring(text.GetString(), text.GetLength()), withNul);
}

// A break ends a line, so "a\n\n" holds the lines "a" and "", joined as "a\r\n". In "\n\rx" the LF
// and CR are two breaks, because only CR followed by LF counts as one.
TEST_F(TextFiles, ReadJoinsTheLinesWithCarriageReturnLineFeed) {
    struct Case {
        std::wstring file;
        std::wstring text;
    };
    const Case cases[] = {
        {L"a\nb", L"a\r\nb"},
        {L"a\r\nb\r\n", L"a\r\nb"},  // a break at the end starts no line
        {L"a\rb", L"a\r\nb"},
        {L"a\r\n\r\nb", L"a\r\n\r\nb"},
        {L"a\n\n", L"a\r\n"},
        {L"\r\n", L""},
        {L"\n\rx", L"\r\n\r\nx"},
        {L"один\r\nдва", L"один\r\nдва"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.file.begin(), c.file.end())));
        Put(kUtf8Mark + Encoded(CP_UTF8, c.file));
        CTextFileRead reader(path.c_str());
        CString text;
        ASSERT_TRUE(reader.Read(text));
        EXPECT_EQ(std::wstring(text.GetString()), c.text);
    }
}

// Both methods share one position: after ReadLine took the first line, Read starts at the second
// and leaves nothing for a further ReadLine.
TEST_F(TextFiles, ReadLineGivesOneLineAtATimeAndReadTheRest) {
    Put(Encoded(1251, L"первая\r\nвторая\nтретья"));
    CTextFileRead reader(path.c_str());
    CString line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, L"первая");
    CString rest;
    ASSERT_TRUE(reader.Read(rest));
    EXPECT_EQ(rest, L"вторая\r\nтретья");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(TextFiles, AMissingFileIsNotOpenAndReadsNothing) {
    CTextFileRead reader((folder + L"\\no-such.txt").c_str());
    EXPECT_FALSE(reader.IsOpen());
    // Starts non-empty to show that a failing Read empties its argument.
    CString text = L"kept?";
    EXPECT_FALSE(reader.Read(text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(TextFiles, CloseEndsReadingAndReleasesTheFile) {
    Put(Encoded(1251, L"x"));
    CTextFileRead reader(path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    CString text;
    EXPECT_FALSE(reader.Read(text));
    // The reader shares the file for reading but not for deletion, so this works only once its
    // handle is closed.
    EXPECT_TRUE(DeleteFileW(path.c_str()));
}

TEST_F(TextFiles, WrittenTextComesBackUnchangedInBothEncodings) {
    const std::wstring texts[] = {kRussian, kFrench, kGerman, L"строка 1\r\nligne 2\r\nZeile 3", L""};
    for (TextEncoding encoding : {TextEncoding::Utf16LE, TextEncoding::Utf8}) {
        for (const std::wstring& original : texts) {
            SCOPED_TRACE(testing::Message() << "encoding " << static_cast<int>(encoding) << ", " << original.size()
                                            << " characters");
            {
                CTextFileWrite writer(path.c_str(), encoding);
                ASSERT_TRUE(writer.IsOpen());
                EXPECT_TRUE(writer.Write(CString(original.c_str())));
                EXPECT_TRUE(writer.Close());
                EXPECT_FALSE(writer.IsOpen());
            }
            // For the empty text the file is expected to hold the mark alone.
            Bytes expected = encoding == TextEncoding::Utf16LE ? kLEMark + Utf16LE(original)
                                                               : kUtf8Mark + Encoded(CP_UTF8, original);
            EXPECT_EQ(Get(), expected);
            CTextFileRead reader(path.c_str());
            CString text;
            ASSERT_TRUE(reader.Read(text));
            EXPECT_EQ(reader.GetEncoding(), encoding);
            EXPECT_EQ(std::wstring(text.GetString()), original);
        }
    }
}

TEST_F(TextFiles, WritingEmptiesAnExistingFileAndKeepsLineBreaksAsGiven) {
    // A thousand old bytes must shrink to ten: the mark and four UTF-16 characters, with the lone
    // LF and CR unchanged. The writer shares its file with nobody, so Get can open it only after
    // Close.
    Put(Bytes(1000, 'x'));
    CTextFileWrite writer(path.c_str(), TextEncoding::Utf16LE);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_TRUE(writer.Write(L"a\nb", 3));
    EXPECT_TRUE(writer.Write(CString(L"\r")));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(Get(), (Bytes{0xFF, 0xFE, 'a', 0, '\n', 0, 'b', 0, '\r', 0}));
}

TEST_F(TextFiles, WriteFailuresAreReported) {
    // CREATE_ALWAYS makes files, not folders, so this open fails, and Close on a writer without a
    // file returns FALSE.
    CTextFileWrite nowhere((folder + L"\\no-such-folder\\out.txt").c_str(), TextEncoding::Utf16LE);
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.Write(CString(L"text")));
    EXPECT_FALSE(nowhere.Close());

    // Only UTF-16 little endian and UTF-8 are written; no file is made for the others.
    for (TextEncoding other : {TextEncoding::Utf16BE, TextEncoding::SystemCodePage}) {
        CTextFileWrite writer;
        EXPECT_FALSE(writer.Open(path.c_str(), other));
        EXPECT_FALSE(writer.IsOpen());
        // The encoding is refused before CreateFileW runs, so the path still does not exist.
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    }

    CTextFileWrite closed(path.c_str(), TextEncoding::Utf8);
    ASSERT_TRUE(closed.Close());
    EXPECT_FALSE(closed.Write(CString(L"after")));
}

}  // namespace
