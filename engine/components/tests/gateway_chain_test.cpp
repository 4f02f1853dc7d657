// The whole chain as the suite's programs use it: the gateway lingate.dll from the install
// folder, over the real component libraries and the test device's direction registry data.
#include "component_test.h"

#include <gateway/lingate.h>
#include <sources.h>

#include <map>

using namespace componenttest;

namespace {

// The empty wide literal joins with the macro's narrow string literal and makes the whole path
// wide.
const std::wstring kLists = L"" COMPONENT_LISTS_DIR;

class GatewayChain : public ::testing::Test {
protected:
    // The gateway's functions take a direction's index, while the source data knows directions by
    // prefix and DirID. This builds the map between the two once per test by asking for the ID of
    // each index.
    void SetUp() override {
        ASSERT_TRUE(lingate_.Loaded());
        auto count = lingate_.Proc<PFNGETDIRCOUNT>("GetDirCount");
        auto id = lingate_.Proc<PFNGETDIRID>("GetDirID");
        ASSERT_TRUE(count && id);
        for (int i = 0; i < count(); ++i) index_[id(i)] = i;
    }
    // Goes from prefix to DirID to index; -1 means that the gateway does not list the direction.
    int IndexOf(const std::wstring& prefix) {
        auto it = index_.find(sources::DirIdOfPrefix(prefix));
        return it == index_.end() ? -1 : it->second;
    }
    // ASSERT macros need a function returning void, so a missing export is recorded with EXPECT,
    // together with its name.
    template <class F>
    F Export(const char* name) {
        F f = lingate_.Proc<F>(name);
        EXPECT_TRUE(f) << name;
        return f;
    }

    Library lingate_{L"lingate.dll"};
    const std::vector<sources::Direction> directions_ = sources::Directions();
    std::map<DWORD, int> index_;  // DirID -> direction index
};

// Compares what the gateway lists with the source data: the name exactly, the subjects as a set.
TEST_F(GatewayChain, ListsEveryDirectionWithItsNameAndSubjects) {
    auto name = Export<PFNGETDIRNAMEA>("GetDirNameA");
    auto subjectCount = Export<PFNGETTHEMATICCOUNT>("GetThematicCount");
    auto subjectName = Export<PFNGETTHEMATICNAME>("GetThematicName");
    for (const auto& d : directions_) {
        SCOPED_TRACE(d.prefix);
        int index = IndexOf(d.prefix);
        ASSERT_GE(index, 0);
        CString text;
        name(index, &text);
        EXPECT_EQ(std::wstring(text.GetString()), d.name);

        std::vector<sources::Subject> subjects;
        ASSERT_TRUE(sources::ReadSubjects(InstallFolder() + d.prefix + L"\\subjects.txt", &subjects));
        // Index 0 is the general subject, which subjects.txt does not hold. With three subjects in
        // the file the count is 4, and the file's subjects sit at 1 to 3.
        ASSERT_EQ(subjectCount(index), int(subjects.size()) + 1);  // the general subject first
        subjectName(index, 0, &text);
        EXPECT_EQ(std::wstring(text.GetString()), sources::kGeneralSubjectName);
        std::vector<std::wstring> expected, listed;
        for (const auto& s : subjects) expected.push_back(s.name);
        for (int k = 1; k <= int(subjects.size()); ++k) {
            subjectName(index, k, &text);
            listed.push_back(text.GetString());
        }
        // Sorting both lists leaves the gateway free to choose its own order; a missing, extra or
        // renamed subject still fails.
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);
    }
}

// A passage has two lines and one invented word full of letters special to its language, so a
// letter lost in an 8-bit conversion shows up in the output.
struct Passage {
    const char* prefix;
    std::wstring text;
    std::wstring unknown;  // a word the engine cannot know: it comes back as it was (in lower case:
                           // a capitalised Russian one would be a name, written in Latin letters)
};
void PrintTo(const Passage& p, std::ostream* os) { *os << p.prefix; }

// Takes SetUp and the index map from GatewayChain and adds the parameter, so the plain tests of
// that fixture are not repeated for each passage.
class GatewayTranslates : public GatewayChain, public ::testing::WithParamInterface<Passage> {};

TEST_P(GatewayTranslates, ThroughTheEightBitPathKeepingEveryLetter) {
    const Passage& p = GetParam();
    auto translate = Export<PFNTRANSLATETEXT>("TranslateText");
    int index = IndexOf(std::wstring(p.prefix, p.prefix + 2));
    ASSERT_GE(index, 0);
    CString source(p.text.c_str()), result;
    ASSERT_TRUE(translate(index, &source, &result, TRANSLATE_PLAIN));
    std::wstring out = result.GetString();
    // Rules out a gateway that hands the source straight back, which would satisfy all the checks
    // below.
    EXPECT_NE(out, p.text);
    EXPECT_NE(out.find(p.unknown), std::wstring::npos) << testing::PrintToString(out);
    // A question mark is what a character without an 8-bit code turns into. No passage contains
    // one, so any in the output means a lost letter.
    EXPECT_EQ(out.find(L'?'), std::wstring::npos) << testing::PrintToString(out);
    EXPECT_NE(out.find(L"\r\n"), std::wstring::npos);  // the line break between the runs
}

INSTANTIATE_TEST_SUITE_P(Directions, GatewayTranslates,
    ::testing::Values(
        Passage{"ER", L"The old man reads a book about Zyxwvütz.\r\nHe likes it.", L"Zyxwvütz"},
        Passage{"RE", L"Старик читает книгу о щщёрбюжке.\r\nЕму нравится.", L"щщёрбюжке"},
        Passage{"GR", L"Der alte Mann liest ein Buch über Größlümpfe.\r\nEs gefällt ihm.", L"Größlümpfe"},
        Passage{"FR", L"Le vieil homme lit un livre sur Zébulœrçâ.\r\nIl l'aime.", L"Zébulœrçâ"},
        Passage{"RG", L"Старик читает книгу о щщёрбюжке.\r\nЕму нравится.", L"щщёрбюжке"},
        Passage{"RF", L"Старик читает книгу о щщёрбюжке.\r\nЕму нравится.", L"щщёрбюжке"}),
    [](const auto& info) { return std::string(info.param.prefix); });

TEST_F(GatewayChain, DirectionInformationAndPublisherTextComeBackInRussian) {
    auto copyright = Export<PFNGETDIRCOPYRIGHT>("GetDirCopyright");
    for (const auto& d : directions_) {
        SCOPED_TRACE(d.prefix);
        std::wstring about;
        // The expected text is composed from the direction's source data and its about.txt, not
        // taken from the gateway.
        ASSERT_TRUE(sources::ReadText(InstallFolder() + d.prefix + L"\\about.txt", &about));
        std::wstring expected = sources::InfoText(d, about);
        // The gateway's text has CR LF at its first line break where the source has LF: "a\nb"
        // becomes "a\r\nb". The text must contain a line feed, since insert throws when find
        // returns npos.
        expected.insert(expected.find(L'\n'), 1, L'\r');
        CString text;
        copyright(IndexOf(d.prefix), &text);
        EXPECT_EQ(std::wstring(text.GetString()), expected);
    }

    std::vector<sources::Product> products;
    ASSERT_TRUE(sources::ReadProducts(kLists + L"\\products.txt", &products));
    auto count = Export<PFNGETPRODUCTCOUNT>("GetProductCount");
    auto publisher = Export<PFNGETPRODUCTPUBLISHERINFO>("GetProductPublisherInfo");
    // The counts must agree before the loop, because i indexes both the gateway's products and the
    // list read from the file.
    ASSERT_EQ(count(), int(products.size()));
    for (int i = 0; i < count(); ++i) {
        CString text;
        EXPECT_TRUE(publisher(i, &text));
        // Unlike the subjects above, products are compared position by position, so the gateway
        // has to keep the order of products.txt.
        EXPECT_EQ(std::wstring(text.GetString()), products[size_t(i)].publisherText);
    }
}

}  // namespace
