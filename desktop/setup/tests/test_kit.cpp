// The installer's kit the build puts together, read by the installer's own rules: every listed file
// is there, every registry line names a value, and the test device (set up from the same kit) holds
// what the kit's registry files say an installed suite holds.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <setup/components.h>
#include <setup/device.h>
#include <setup/installsteps.h>
#include <setup/regfile.h>
#include <synclink/rapi.h>
#include <testsupport/modal_responder.h>

#include <string>
#include <vector>

namespace {

const char kPlatformFolder[] = SUITE_KIT_DIR "\\Pocket\\";
// The direction pairs whose data the build makes.
const char* const kPairs[] = {"ER", "GR", "FR"};

CStringA KitFile(const char* name) { return CStringA(SUITE_KIT_DIR "\\") + name; }

TEST(Kit, SetupFileNamesTheShippedPair) {
    char x[2] = {}, y[2] = {};
    GetPrivateProfileStringA("Info", "PrefixX", "", x, sizeof x, KitFile("setup.ini"));
    GetPrivateProfileStringA("Info", "PrefixY", "", y, sizeof y, KitFile("setup.ini"));
    EXPECT_STREQ(x, "E");
    EXPECT_STREQ(y, "R");
    EXPECT_EQ(GetPrivateProfileIntA("Info", "ExtraDicts", -1, KitFile("setup.ini")), 0);
    for (const char* name : {"readme.txt", "pverdo.cab"})
        EXPECT_NE(GetFileAttributesA(KitFile(name)), INVALID_FILE_ATTRIBUTES) << name;
}

TEST(Kit, EveryListedFileIsThere) {
    testsupport::ModalResponder responder;  // a missing list or file would show its message
    for (const char* pair : kPairs) {
        SCOPED_TRACE(pair);
        ComponentTable table;
        ReadComponentSizes(table, kPlatformFolder, pair, nullptr, FALSE);
        for (int c : {kComponentMain, kComponentXY, kComponentYX, kComponentHelp}) EXPECT_GT(table.entries[c].size, 0) << c;
        EXPECT_EQ(table.entries[kComponentExtraXY].size, 0);
        EXPECT_EQ(table.entries[kComponentExtraYX].size, 0);
    }
    EXPECT_TRUE(responder.Seen().empty());
}

// What the run takes from the kit beside the lists: the runtime libraries of a fresh installation,
// and the mail extension the device's uninstaller registers from the install folder on 5.x (a
// missing one stops its registration on a failure box nobody at the desktop sees).
TEST(Kit, HoldsTheRuntimeLibrariesAndTheMailExtension) {
    for (const RuntimeLibrary& library : kRuntimeLibraries)
        EXPECT_NE(GetFileAttributesA(CStringA(kPlatformFolder) + library.name), INVALID_FILE_ATTRIBUTES) << library.name;
    std::vector<CStringA> lines;
    ASSERT_TRUE(ReadKitFileLines(CStringA(kPlatformFolder) + ComponentListFileName(kComponentMain, "ER"), lines));
    bool listed = false;
    for (const CStringA& line : lines) listed = listed || ListLineFileName(line).CompareNoCase("VerdoOutlook5.dll") == 0;
    EXPECT_TRUE(listed) << "the main files name the mail extension";
}

TEST(Kit, EveryRegistryLineNamesAValue) {
    for (const char* pair : kPairs) {
        for (int c = 0; c < kComponentCount; ++c) {
            CStringA path = CStringA(kPlatformFolder) + ComponentRegistryFileName(c, pair);
            std::vector<CStringA> lines;
            ASSERT_TRUE(ReadKitFileLines(path, lines)) << path.GetString();
            for (const CStringA& line : lines) {
                RegistryLine f;
                ASSERT_TRUE(SplitRegistryLine(line, f)) << path.GetString() << ": " << line.GetString();
                // Removal takes the root as written, in capitals only.
                EXPECT_TRUE(f.root == "HKCU" || f.root == "HKLM") << line.GetString();
                EXPECT_TRUE(f.flags == "0x00000000" || f.flags == "0x00010003") << line.GetString();
                EXPECT_EQ(f.subKey.Find(", "), -1) << "a field lost its separator: " << line.GetString();
            }
            // The scan learns from the first line whether the component is installed: a folder
            // value for the components whose folder it takes back.
            if (c == kComponentExtraXY || c == kComponentExtraYX) continue;
            RegistryLine first;
            ASSERT_FALSE(lines.empty()) << path.GetString();
            ASSERT_TRUE(SplitRegistryLine(lines[0], first));
            EXPECT_EQ(first.data, "%InstallDir%") << path.GetString();
        }
    }
}

// The installation's run and the device's uninstaller know the suite is on the device by the
// product marker, which only the main files' registry file writes.
TEST(Kit, TheMainFilesWriteTheProductMarker) {
    std::vector<CStringA> lines;
    ASSERT_TRUE(ReadKitFileLines(CStringA(kPlatformFolder) + ComponentRegistryFileName(kComponentMain, "ER"), lines));
    int markers = 0;
    for (const CStringA& line : lines) {
        RegistryLine f;
        if (!SplitRegistryLine(line, f) || f.root != "HKLM") continue;
        EXPECT_EQ(f.subKey, "Software\\Apps\\VERDO Mobile 7.0");
        EXPECT_EQ(f.value, "InstlDir");
        EXPECT_EQ(f.data, "%InstallDir%");
        ++markers;
    }
    EXPECT_EQ(markers, 1);
}

TEST(Kit, TheTestDeviceHoldsWhatAnInstallationWrites) {
    ASSERT_TRUE(ConnectDevice());
    for (const char* pair : kPairs) {
        SCOPED_TRACE(pair);
        ComponentTable table;
        ScanInstalledComponents(table, kPlatformFolder, pair, nullptr);
        const int installed[kComponentCount] = {1, 1, 1, 0, 0, 1};
        for (int c = 0; c < kComponentCount; ++c) EXPECT_EQ(table.installed[c] != 0, installed[c] != 0) << c;
        EXPECT_STREQ(table.entries[kComponentMain].folder.GetString(), "\\Program Files\\VERDO Mobile");
        EXPECT_EQ(table.entries[kComponentXY].folder, CStringA("\\Program Files\\VERDO Mobile\\") + pair);
        EXPECT_EQ(table.entries[kComponentExtraYX].folder, table.entries[kComponentYX].folder);
    }
    CeRapiUninit();
}

}  // namespace
