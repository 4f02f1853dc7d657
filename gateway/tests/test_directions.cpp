// The direction list, engine loading and subjects, and the exports' neutral results, seen
// through lingate.dll with a registry and stand-in components of the test's own.
#include <algorithm>
#include <array>

#include "gatewaytest/device.h"

namespace gatewaytest {
namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Reversing a pair swaps the 16-bit halves: ER is 0x00020001, RE is 0x00010002.
constexpr DWORD ER = 0x00020001, RE = 0x00010002, GR = 0x00020004, EG = 0x00040001, GE = 0x00010004;

TEST(DirectionList, FiveDirectionsComeInDirIdOrderWhateverTheRegistryOrder) {
    GatewayDevice device;
    // The expected order is not ascending by number: ER (0x00020001) stands before RE
    // (0x00010002), and GE (0x00010004) comes last.
    const std::array<Direction, 5> expected = {{{L"", ER, L"ER"}, {L"", RE, L"RE"}, {L"", GR, L"GR"},
                                                {L"", EG, L"EG"}, {L"", GE, L"GE"}}};
    // Subkeys are enumerated by name: every order of the names is every registry order.
    std::array<int, 5> place = {0, 1, 2, 3, 4};
    // Starting from the sorted array, next_permutation returns false only after the last order, so
    // the loop covers all 5! = 120 of them.
    do {
        // Clears the previous round's keys, which would otherwise mix with the new ones.
        device.RemoveDirections();
        for (int i = 0; i < 5; ++i) {
            Direction d = expected[i];
            // With place = {1, 0, 2, 3, 4}, ER is stored as "key-b" and RE as "key-a", so RE is
            // enumerated first.
            d.key = std::wstring(L"key-") + wchar_t(L'a' + place[i]);
            device.Add(d);
        }
        // Needs to be new in each round, because a list once built stays until the library is
        // loaded again. Declared after the device, it is also destroyed first, while the test's
        // registry is still in place.
        Gateway gateway;
        ASSERT_EQ(gateway.DirCount(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(gateway.DirID(i), expected[i].dirId)
                << "position " << i << " with registry places " << place[0] << place[1] << place[2] << place[3] << place[4];
    } while (std::next_permutation(place.begin(), place.end()));
}

TEST(DirectionList, UnusableDirectionsAreLeftOutAndTheOthersCloseUp) {
    GatewayDevice device;
    device.Add({L"a", ER, L"ER"});
    device.Add({L"b", RE, L""});   // no Prefix
    // Add writes DirID in any case, so here the value exists and is 0.
    device.Add({L"c", 0, L"GR"});  // no DirID
    device.Add({L"d", GR, L"GR"});
    Gateway gateway;
    ASSERT_EQ(gateway.DirCount(), 2);
    EXPECT_EQ(gateway.DirID(0), ER);
    // GR was stored fourth and now sits at position 1, with no gaps for the two that were dropped.
    EXPECT_EQ(gateway.DirID(1), GR);
    EXPECT_EQ(gateway.DirName(1), CString(L"d")) << "without a Name the key's name is shown";
    // Position 2 is the first past the end and gives 0, not an error.
    EXPECT_EQ(gateway.DirID(2), 0u);
}

TEST(DirectionList, TheDirIdIsTheFirstFourBytesOfItsValueWhateverItsType) {
    GatewayDevice device;
    device.Add({L"a", GR, L"GR"});
    // Added with GR's id on purpose: if the binary value below were not read, no direction would
    // report ER.
    device.Add({L"b", GR, L"ER"});
    // In little-endian order the first four bytes 01 00 02 00 make 0x00020001, which is ER; the FF
    // bytes must have no influence.
    const BYTE binary[8] = {0x01, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};  // ER, then more
    const std::wstring key = std::wstring(kSuiteKey) + L"\\Directions\\b";
    // Replaces the REG_DWORD that Add wrote under the same name.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"DirID", REG_BINARY, binary, sizeof(binary)), ERROR_SUCCESS);
    Gateway gateway;
    ASSERT_EQ(gateway.DirCount(), 2);
    EXPECT_EQ(gateway.DirID(0), ER);
    EXPECT_EQ(gateway.DirID(1), GR);
}

TEST(DirectionList, TheEngineFolderIsThePathOrTheInstallFolderAndThePrefix) {
    GatewayDevice device;
    Direction withPath{L"x", RE, L"RE"};
    withPath.withPath = true;
    device.Add({L"a", ER, L"ER"});
    device.Add(withPath);
    Gateway gateway;
    ASSERT_EQ(gateway.DirCount(), 2);
    EXPECT_EQ(gateway.ThematicCount(0), 1);
    EXPECT_TRUE(Logged("init ER " + Narrow(device.Folder()) + "ER\\ with database")) << FakeLog();
    EXPECT_EQ(gateway.ThematicCount(1), 1);
    // Add stores "Path" without a closing backslash, yet the engine must receive the folder with
    // one.
    EXPECT_TRUE(Logged("init RE " + Narrow(device.Folder()) + "engines-x\\ with database")) << FakeLog();
}

TEST(DirectionList, TheSubjectWithoutTemplatesComesFirst) {
    GatewayDevice device;
    Direction d{L"a", ER, L"ER"};
    // The general subject sits in the middle by key name, so it reaches index 0 only if the
    // gateway moves it there.
    d.subjects = {{L"a-tech", L"Техника", {L"tech"}}, {L"b-general", L"", {}}, {L"c-law", L"Право", {L"law"}}};
    device.Add(d);
    Gateway gateway;
    ASSERT_EQ(gateway.ThematicCount(0), 3);
    EXPECT_EQ(gateway.ThematicName(0, 0), CString(L"b-general")) << "no name: the key's name";
    EXPECT_EQ(gateway.ThematicName(0, 1), CString(L"Техника"));
    EXPECT_EQ(gateway.ThematicName(0, 2), CString(L"Право"));
    EXPECT_EQ(gateway.ThematicName(0, 3), CString(L""));
    // Two dictionaries for three subjects: the general one has none, and the others keep their key
    // order.
    EXPECT_TRUE(Logged("open GUEST 2 tech law")) << FakeLog();
}

TEST(DirectionList, SubjectsWhoseDictionariesFailAreGoneAfterTheFirstLoad) {
    GatewayDevice device;
    Direction d{L"a", ER, L"ER"};
    // "Good" has two templates, but the log line below shows only the first, "good", being opened;
    // "more" never reaches the database.
    d.subjects = {{L"0", L"Общая", {}}, {L"1", L"Bad", {L"bad-one"}}, {L"2", L"Good", {L"good", L"more"}},
                  {L"3", L"Worse", {L"bad-two"}}};
    device.Add(d);
    Gateway gateway;
    // Of four subjects, the two whose template begins with "bad" fail to open and are dropped,
    // leaving the general one and Good.
    EXPECT_EQ(gateway.ThematicCount(0), 2);
    EXPECT_TRUE(Logged("open GUEST 3 bad-one good bad-two")) << FakeLog();
    EXPECT_EQ(gateway.ThematicName(0, 1), CString(L"Good"));
    // The dictionary database numbers only the opened dictionaries: Good is its dictionary 0.
    CString result;
    // Subject index 1 maps to dictionary index 0, although "good" was second in the list passed to
    // the open call.
    EXPECT_TRUE(gateway.TranslateThematic(0, 1, L"text", result));
    EXPECT_TRUE(Logged("enable 0 on")) << FakeLog();
}

TEST(DirectionList, ASubjectWithoutDictionaryBesideTheGeneralOneIsLeftOut) {
    GatewayDevice device;
    Direction d{L"a", ER, L"ER"};
    // The last subject without templates is the general one; the other has nothing to switch on.
    d.subjects = {{L"a-none", L"Ничего", {}}, {L"b-tech", L"Техника", {L"tech"}}, {L"c-general", L"Общая", {}}};
    device.Add(d);
    Gateway gateway;
    ASSERT_EQ(gateway.ThematicCount(0), 2) << "the direction loads without that subject";
    EXPECT_EQ(gateway.ThematicName(0, 0), CString(L"Общая"));
    EXPECT_EQ(gateway.ThematicName(0, 1), CString(L"Техника"));
    EXPECT_TRUE(Logged("open GUEST 1 tech")) << FakeLog();
    CString result;
    EXPECT_TRUE(gateway.TranslateThematic(0, 1, L"text", result));
    EXPECT_EQ(result, CString(L"<text>"));
    // The dropped subject takes up no dictionary number, so the one for "tech" is 0.
    EXPECT_TRUE(Logged("enable 0 on")) << FakeLog();
}

struct PrefixCase {
    const wchar_t* prefix;
    const char* engineClass;  // nullptr: no engine class, the direction never loads
};

TEST(EngineLoading, ThePrefixChoosesTheEngineClassWithoutRegardToCase) {
    const PrefixCase cases[] = {{L"er", "ER"}, {L"Rg", "RG"}, {L"FR", "FR"}, {L"EG", nullptr}, {L"IR", nullptr}};
    for (const PrefixCase& c : cases) {
        // A new device for each case clears the log, so the check for a missing "class" line sees
        // this case alone.
        GatewayDevice device;
        // The DirID stays ER throughout, which leaves the prefix as the only thing that can select
        // the class.
        device.Add({L"a", ER, c.prefix});
        Gateway gateway;
        ASSERT_EQ(gateway.DirCount(), 1);
        if (c.engineClass) {
            EXPECT_EQ(gateway.ThematicCount(0), 1) << Narrow(c.prefix);
            EXPECT_TRUE(Logged(std::string("class ") + c.engineClass)) << FakeLog();
        } else {
            // Such a direction is still listed, as DirCount is 1, but it has no subjects and
            // translation fails without writing to the result.
            EXPECT_EQ(gateway.ThematicCount(0), 0) << Narrow(c.prefix);
            CString result = L"untouched";
            EXPECT_FALSE(gateway.Translate(0, L"text", result));
            EXPECT_EQ(result, CString(L"untouched"));
            EXPECT_EQ(FakeLog().find("class "), std::string::npos) << FakeLog();
        }
    }
}

TEST(EngineLoading, SelectingAnotherDirectionUnloadsTheFirst) {
    GatewayDevice device;
    device.Add({L"a", ER, L"ER"});
    device.Add({L"b", RE, L"RE"});
    Gateway gateway;
    const std::wstring er = device.Folder() + L"ER\\ERNOVTA32.DLL", re = device.Folder() + L"RE\\RENOVTA32.DLL";
    ASSERT_EQ(gateway.ThematicCount(0), 1);
    EXPECT_NE(GetModuleHandleW(er.c_str()), nullptr);
    ASSERT_EQ(gateway.ThematicCount(1), 1);
    EXPECT_EQ(GetModuleHandleW(er.c_str()), nullptr) << "direction 0 is unloaded first";
    EXPECT_NE(GetModuleHandleW(re.c_str()), nullptr);
    // Emptied so that any new line would have to come from selecting direction 1 a second time.
    ClearFakeLog();
    ASSERT_EQ(gateway.ThematicCount(1), 1);
    EXPECT_EQ(FakeLog(), "") << "selecting the loaded direction again does nothing";
}

TEST(EngineLoading, TheSubjectDictionaryIsOnAgainAfterTheDirectionWasReloaded) {
    GatewayDevice device;
    Direction er{L"a", ER, L"ER"};
    er.subjects = {{L"0", L"Общая", {}}, {L"1", L"Tech", {L"tech"}}};
    device.Add(er);
    device.Add({L"b", RE, L"RE"});
    Gateway gateway;
    CString result;
    ASSERT_TRUE(gateway.TranslateThematic(0, 0, L"zero", result));
    EXPECT_EQ(FakeLog().find("enable"), std::string::npos) << "the general subject needs no dictionary call";
    ASSERT_TRUE(gateway.TranslateThematic(0, 1, L"one", result));
    EXPECT_TRUE(Logged("enable 0 on"));
    // Translating in direction 1 unloads direction 0, and with it the record of which dictionary
    // was switched on.
    ASSERT_TRUE(gateway.Translate(1, L"two", result));
    // Without this, the "enable 0 on" from the first selection would satisfy the check below.
    ClearFakeLog();
    ASSERT_TRUE(gateway.TranslateThematic(0, 1, L"three", result));
    EXPECT_TRUE(Logged("enable 0 on")) << "a reloaded engine starts without its subject dictionary: " << FakeLog();
    ClearFakeLog();
    ASSERT_TRUE(gateway.TranslateThematic(0, 0, L"four", result));
    // Going back to the general subject has to switch the previous subject's dictionary off, as
    // the general one has none of its own.
    EXPECT_TRUE(Logged("enable 0 off")) << FakeLog();
}

TEST(EngineLoading, ADirectionWithoutAnySubjectCannotBeLoaded) {
    GatewayDevice device;
    Direction d{L"a", ER, L"ER"};
    // Emptied explicitly, since a Direction made without naming subjects counts as having one in
    // the other tests.
    d.subjects = {};
    device.Add(d);
    Gateway gateway;
    // Building the list does not look at subjects; the failure appears only when the direction is
    // selected.
    ASSERT_EQ(gateway.DirCount(), 1);
    EXPECT_EQ(gateway.ThematicCount(0), 0);
    EXPECT_EQ(gateway.LastError(), 14u);
}

TEST(EngineLoading, TheLastErrorIsTheFailedLibrarysAndReadingItResetsIt) {
    GatewayDevice device;
    device.Add({L"a", ER, L"ER"});
    // Deleted after Add has placed it and before the gateway exists, so the registry entry is
    // valid and only loading the library fails.
    ASSERT_TRUE(DeleteFileW((device.Folder() + L"ER\\ERNOVTA32.DLL").c_str()));
    Gateway gateway;
    EXPECT_EQ(gateway.ThematicCount(0), 0);
    EXPECT_EQ(gateway.LastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // The first read returned the error and cleared it, so the second gives 0.
    EXPECT_EQ(gateway.LastError(), 0u);
}

TEST(EngineLoading, AnEngineLibraryWhoseFactoryMakesNoEngineIsLetGo) {
    // With "fail" the factory returns E_OUTOFMEMORY; with "nothing" it returns S_OK and a null
    // pointer, so checking the result code alone would not be enough.
    for (const char* refusal : {"fail", "nothing"}) {
        GatewayDevice device;
        device.Add({L"a", ER, L"ER"});
        SetEnvironmentVariableA("GATEWAY_FAKE_FACTORY", refusal);
        Gateway gateway;
        EXPECT_EQ(gateway.ThematicCount(0), 0) << refusal;
        SetEnvironmentVariableA("GATEWAY_FAKE_FACTORY", nullptr);
        // A null handle shows that the failed load kept no reference to the library.
        EXPECT_EQ(GetModuleHandleW((device.Folder() + L"ER\\ERNOVTA32.DLL").c_str()), nullptr) << refusal;
        EXPECT_EQ(gateway.ThematicCount(0), 1) << "the next selection loads it afresh";
    }
}

TEST(Exports, DirectionArgumentsAreSixteenBitNumbers) {
    GatewayDevice device;
    device.Add({L"a", ER, L"ER"});
    device.Add({L"b", RE, L"RE"});
    Gateway gateway;
    const struct {
        int argument;
        // Only the low 16 bits count: 65536 is 0x10000 and becomes 0, 65537 becomes 1, while -1
        // becomes 0xFFFF and matches no position.
        DWORD dirId;
    } cases[] = {{0, ER}, {1, RE}, {65536, ER}, {65537, RE}, {2, 0}, {-1, 0}, {65535, 0}, {32768, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(gateway.DirID(c.argument), c.dirId) << c.argument;
        EXPECT_EQ(gateway.DirName(c.argument), CString(c.dirId == ER ? L"a" : c.dirId == RE ? L"b" : L"")) << c.argument;
        EXPECT_EQ(gateway.ThematicCount(c.argument), c.dirId ? 1 : 0) << c.argument;
    }
}

TEST(Exports, ADirectionThatCannotBeSelectedHasNoSubjectNames) {
    GatewayDevice device;
    Direction er{L"a", ER, L"ER"};
    er.subjects = {{L"0", L"Общая", {}}, {L"1", L"Техника", {L"tech"}}};
    device.Add(er);
    device.Add({L"b", EG, L"EG"});  // no engine serves EG
    Gateway gateway;
    // Loads direction 0 first, so that a subject with index 1 exists which the next call could
    // return by mistake.
    ASSERT_EQ(gateway.ThematicName(0, 1), CString(L"Техника"));
    EXPECT_EQ(gateway.ThematicName(1, 1), CString(L"")) << "not the subject of the direction still loaded";
    EXPECT_EQ(gateway.ThematicName(1, 0), CString(L""));
    EXPECT_EQ(gateway.ThematicName(2, 1), CString(L"")) << "no such direction";
    // A null result pointer is accepted and still gives TRUE, even though this direction cannot be
    // selected.
    EXPECT_EQ(gateway.Export<PFNGETTHEMATICNAME>("GetThematicName")(1, 1, nullptr), TRUE);
}

TEST(Exports, RegisterBreakVarZeroesTheVariableAndNullWritesNothing) {
    GatewayDevice device;
    Gateway gateway;
    int variable = 5;
    auto registerBreak = gateway.Export<PFNREGISTERBREAKVAR>("RegisterBreakVar");
    EXPECT_EQ(registerBreak(&variable), &variable);
    EXPECT_EQ(variable, 0);
    // A value other than 0 makes it visible if registering null were to clear the variable
    // registered before.
    variable = 7;
    EXPECT_EQ(registerBreak(nullptr), nullptr);
    EXPECT_EQ(variable, 7);
    auto registerProgress = gateway.Export<PFNREGISTERCALLBACK>("RegisterCallBack");
    // Captures nothing, so it converts to the plain function pointer that the export takes.
    auto progress = [](int, int) {};
    EXPECT_EQ(registerProgress(progress), static_cast<PFNTRANSLATEPROGRESS>(progress));
    EXPECT_EQ(registerProgress(nullptr), nullptr);
}

TEST(Exports, EveryExportIsFoundByNameAndGivesItsNeutralResultWithoutDirectionsOrCatalogue) {
    GatewayDevice device;
    device.RemoveDirections();
    // tovrin.dat stays in place, so the empty results come from the missing directions and
    // catalogue and not from a missing information store.
    device.Remove(L"vrdopro.dat");
    Gateway gateway;
    ASSERT_NE(gateway.Module(), nullptr);
    // Each name is checked with EXPECT, so one missing export does not hide the others.
    for (const char* name : {"GetDirCount", "GetDirID", "GetDirNameA", "GetDirName", "GetThematicCount", "GetThematicName",
                             "TranslateText", "TranslateThematicText", "RegisterCallBack", "RegisterBreakVar",
                             "GetLastTransError", "InitVerdoPro", "GetDirCopyright", "GetProductCount", "GetProductName",
                             "GetProductPublisherInfo", "GetProductDirs"})
        EXPECT_NE(GetProcAddress(gateway.Module(), name), nullptr) << name;

    EXPECT_EQ(gateway.DirCount(), 0);
    EXPECT_EQ(gateway.DirCount(), 0) << "the list is built again, and stays empty";
    EXPECT_EQ(gateway.DirID(0), 0u);
    EXPECT_EQ(gateway.DirName(0), CString(L""));
    EXPECT_EQ(gateway.Export<PFNGETDIRNAMEA>("GetDirNameA")(0, nullptr), TRUE);
    EXPECT_EQ(gateway.Export<PFNGETDIRNAME>("GetDirName")(0), CString(L""));
    EXPECT_EQ(gateway.ThematicCount(0), 0);
    EXPECT_EQ(gateway.ThematicName(0, 0), CString(L""));
    // The marker text separates a result left alone from one set to an empty string; failed
    // translations must leave it alone.
    CString result = L"untouched";
    EXPECT_FALSE(gateway.Translate(0, L"text", result));
    EXPECT_FALSE(gateway.TranslateThematic(0, 0, L"text", result));
    EXPECT_EQ(result, CString(L"untouched"));
    EXPECT_FALSE(gateway.Export<PFNINITVERDOPRO>("InitVerdoPro")());
    CString text = L"untouched";
    gateway.Export<PFNGETDIRCOPYRIGHT>("GetDirCopyright")(0, &text);
    EXPECT_EQ(text, CString(L""));
    EXPECT_EQ(gateway.Export<PFNGETPRODUCTCOUNT>("GetProductCount")(), 0);
    // Set again before each call, since the one before emptied it. The name call empties its text
    // too, while the publisher call returns FALSE and leaves the text as it was.
    text = L"untouched";
    gateway.Export<PFNGETPRODUCTNAME>("GetProductName")(0, &text);
    EXPECT_EQ(text, CString(L""));
    text = L"untouched";
    EXPECT_FALSE(gateway.Export<PFNGETPRODUCTPUBLISHERINFO>("GetProductPublisherInfo")(0, &text));
    EXPECT_EQ(text, CString(L"untouched"));
    CStringArray texts;
    // An entry already present shows that the call empties the array even when it has nothing to
    // add.
    texts.Add(L"old");
    EXPECT_EQ(gateway.Export<PFNGETPRODUCTDIRS>("GetProductDirs")(0, &texts, TRUE), 0);
    EXPECT_EQ(texts.GetSize(), 0);
}

TEST(Exports, WithoutDirectionsEveryCallLooksForThemAgain) {
    GatewayDevice device;
    device.RemoveDirections();
    Gateway gateway;
    EXPECT_EQ(gateway.DirCount(), 0);
    // The earlier empty result must not be remembered: only a list with at least one direction is
    // kept.
    device.Add({L"a", ER, L"ER"});
    EXPECT_EQ(gateway.DirCount(), 1);
    device.Add({L"b", RE, L"RE"});
    EXPECT_EQ(gateway.DirCount(), 1) << "once built, the list stays until the library is loaded again";
}

TEST(Exports, AMissingInformationStoreLeavesTheGatewayWithoutDirections) {
    GatewayDevice device;
    device.Add({L"a", ER, L"ER"});
    device.Remove(L"tovrin.dat");
    Gateway gateway;
    EXPECT_EQ(gateway.DirCount(), 0);
    EXPECT_FALSE(gateway.Export<PFNINITVERDOPRO>("InitVerdoPro")());
}

}  // namespace
}  // namespace gatewaytest
