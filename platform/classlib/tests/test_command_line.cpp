// Splitting the command line into the arguments an application's CCommandLineInfo receives.
#include <gtest/gtest.h>

#include "classlib/app.h"
#include "uiauto/window_reader.h"

namespace {

// Records every call as "[param|switch|last]" and lets the base fill the file name.
class RecordingInfo : public CCommandLineInfo {
public:
    void ParseParam(const TCHAR* param, BOOL isSwitch, BOOL isLast) override {
        // Noted before the base sees the argument, with the flags as 0 or 1: a lone x gives
        // [x|0|1].
        calls.AppendFormat(L"[%s|%d|%d]", param, isSwitch, isLast);
        // The base keeps the first argument that isn't a switch as the file name: one, "two three"
        // and /four leave "one".
        CCommandLineInfo::ParseParam(param, isSwitch, isLast);
    }
    CString calls;
};

struct Case {
    const char* name;
    const wchar_t* arguments;
    const wchar_t* calls;
    const wchar_t* fileName;
};
// Lets a failed case print its name instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, ReachesParseParamSplitAndFlagged) {
    CWinApp app;
    CString arguments = GetParam().arguments;
    // The application gets a pointer into this string's buffer, so arguments has to live until
    // ParseCommandLine returns.
    app.m_lpCmdLine = arguments.GetBuffer();
    RecordingInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.calls, GetParam().calls);
    EXPECT_EQ(info.m_strFileName, GetParam().fileName);
}

// Quotes group characters and are dropped wherever they stand, so a"b c"d is one argument, ab cd.
// A switch loses one leading character, and a command line with nothing but a switch leaves the
// file name empty.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::Values(
    Case{"Nothing", L"", L"", L""},
    Case{"QuotedPathWithSpaces", L"\"\\My Documents\\Отчёт за год.Txt\"",
         L"[\\My Documents\\Отчёт за год.Txt|0|1]", L"\\My Documents\\Отчёт за год.Txt"},
    Case{"SpacesInsideQuotesKept", L"\"  a.txt  \"", L"[  a.txt  |0|1]", L"  a.txt  "},
    Case{"LeadingSlashIsASwitch", L"/doc.rtf", L"[doc.rtf|1|1]", L""},
    Case{"LeadingDashIsASwitch", L"-doc.rtf", L"[doc.rtf|1|1]", L""},
    Case{"OnlyOneSwitchCharacterGoes", L"//x", L"[/x|1|1]", L""},
    Case{"QuotedSwitch", L"/\"a b\"", L"[a b|1|1]", L""},
    Case{"OneCharacter", L"x", L"[x|0|1]", L"x"},
    Case{"SeveralArguments", L"  one   \"two three\"\t/four ", L"[one|0|0][two three|0|0][four|1|1]", L"one"},
    Case{"QuotesInsideAnArgument", L"a\"b c\"d", L"[ab cd|0|1]", L"ab cd"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
