// The translator's command line: which argument becomes the document, and which documents the
// program accepts at all.
#include <gtest/gtest.h>

#include "CmdLine.h"
#include "uiauto/window_reader.h"

namespace {

// One command line and what the parse leaves behind. The file is compared even when hasFile is
// false: "x" stays in m_strFileName without counting as a document.
struct CommandLineCase {
    const wchar_t* commandLine;
    bool hasFile;
    const wchar_t* file;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << uiauto::Narrow(c.commandLine); }

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, TakesTheLastArgumentLongerThanOneCharacter) {
    const CommandLineCase& c = GetParam();
    CWinApp app;
    CString line = c.commandLine;
    // The parser takes a writable pointer, so the literal is copied into line, which must outlive
    // the ParseCommandLine call.
    app.m_lpCmdLine = line.GetBuffer();
    CCmdLine info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_bHasFile, c.hasFile ? TRUE : FALSE);
    EXPECT_EQ(uiauto::Narrow(info.m_strFileName.GetString()), uiauto::Narrow(c.file));
}

// Quotes and the blanks just inside them are dropped, and one leading slash or dash is taken off
// as a switch mark, so "-c.pwi" gives "c.pwi". Of two long arguments the later wins, but a
// trailing "y" does not displace first.txt.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine, testing::Values(
    CommandLineCase{L"\"\\My Documents\\Letter.Txt\"", true, L"\\My Documents\\Letter.Txt"},
    CommandLineCase{L"\"  \\Temp\\a.rtf  \"", true, L"\\Temp\\a.rtf"},
    CommandLineCase{L"x", false, L"x"},  // the base keeps it; the translator does not take it
    CommandLineCase{L"", false, L""},
    CommandLineCase{L"/Temp\\b.txt", true, L"Temp\\b.txt"},
    CommandLineCase{L"-c.pwi", true, L"c.pwi"},
    CommandLineCase{L"\\Temp\\first.txt \\Temp\\second.rtf", true, L"\\Temp\\second.rtf"},
    CommandLineCase{L"\\Temp\\first.txt y", true, L"\\Temp\\first.txt"}));

struct DocumentCase {
    const wchar_t* path;
    bool supported;
};

void PrintTo(const DocumentCase& c, std::ostream* out) { *out << uiauto::Narrow(c.path); }

class Documents : public testing::TestWithParam<DocumentCase> {};

TEST_P(Documents, AreKnownByTheirExtensionInAnyCase) {
    EXPECT_EQ(IsSupportedDocument(GetParam().path), GetParam().supported ? TRUE : FALSE);
}

// In "\Temp.d\readme" the only dot belongs to the folder, so the file has no extension. The blank
// after "a.txt " counts as part of the extension and makes it an unknown one.
INSTANTIATE_TEST_SUITE_P(Extensions, Documents, testing::Values(
    DocumentCase{L"\\Temp\\a.txt", true}, DocumentCase{L"\\Temp\\a.TxT", true},
    DocumentCase{L"\\Temp\\a.rtf", true}, DocumentCase{L"\\Temp\\a.PWI", true},
    DocumentCase{L"\\Temp\\a.psw", true}, DocumentCase{L"\\Temp\\a.doc", true},
    DocumentCase{L"\\Temp\\readme", false}, DocumentCase{L"\\Temp.d\\readme", false},
    DocumentCase{L"\\Temp\\a.htm", false}, DocumentCase{L"\\Temp\\a.txt ", false}));

}  // namespace
