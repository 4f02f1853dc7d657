/*
 * Holds the setup's kit readers to their rules: splitting a list into lines, taking file names
 * from those lines, naming each component's list, registry file and folder, and breaking a
 * registry line into fields. The text rules run as tables of input and expected result, with no
 * files involved. The size tests instead lay out real files in a temporary folder through
 * KitFolder, let ReadComponentSizes fill a ComponentTable from the lists there, and then check the
 * entries and the sums TotalComponentSize makes of them.
 */
#include <gtest/gtest.h>

#include <setup/components.h>
#include <setup/regfile.h>

#include <string>
#include <vector>

namespace {

// Passes pointer and length, so a NUL byte or an empty input reaches SplitKitLines as it is. The
// copies into std::string give the tests a type that compares by content and prints in failures.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    for (const CStringA& line : SplitKitLines(bytes.data(), bytes.size())) out.emplace_back(line.GetString());
    return out;
}

TEST(KitLines, FollowTheLineRules) {
    using L = std::vector<std::string>;
    // A line end closes an entry and does not open another, so "a.dll\r\n" gives one entry, while
    // an empty line between two ends gives an empty one. The blank rule spares the first line: "
    // a.dll" stays with its blank, but " ; note" further down is dropped. The NUL case passes its
    // length because a string built from the pointer alone would stop at the NUL; 18 takes in the
    // literal's own terminator after b.dll.
    struct Case {
        const char* what;
        std::string bytes;
        L lines;
    } cases[] = {
        {"one line with its end", "a.dll\r\n", {"a.dll"}},
        {"one line without an end", "a.dll", {"a.dll"}},
        {"an empty file", "", {}},
        {"a blank line is an entry naming nothing", "a.dll\r\n\r\nb.dll\r\n", {"a.dll", "", "b.dll"}},
        {"a later line beginning with a blank is skipped", "a.dll\r\n ; note\r\nb.dll", {"a.dll", "b.dll"}},
        {"the first line counts even with a blank", " a.dll\r\nb.dll\r\n", {" a.dll", "b.dll"}},
        {"bare line feeds keep every character", "a.dll\nb.dll\nc.dll", {"a.dll", "b.dll", "c.dll"}},
        {"a mixed file", "a.dll\r\nb.dll\nc.dll\r\n", {"a.dll", "b.dll", "c.dll"}},
        {"a carriage return inside a line stays", "a\rb\r\n", {"a\rb"}},
        {"a line ends at a NUL byte", std::string("a.dll\0junk\r\nb.dll", 18), {"a.dll", "b.dll"}},
        {"8-bit text as it stands", "\xF1\xEB\xEE\xE2\xE0\xF0\xFC.dic \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\r\n",
         {"\xF1\xEB\xEE\xE2\xE0\xF0\xFC.dic \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.what;
}

TEST(KitLines, AListLongerThanTheFormatsLimitIsReadWhole) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += "file" + std::to_string(i) + ".dat\r\n";
    std::vector<std::string> lines = Lines(bytes);
    // Stops the test here on a wrong count, since back() on an empty vector is undefined.
    ASSERT_EQ(lines.size(), 300u);
    EXPECT_EQ(lines.back(), "file299.dat");
}

// The two functions work as a chain. The first cuts the line at its first blank but keeps a
// folder, which the kit needs to find the file; the second takes that result and keeps what
// follows the last backslash. So "ER\general.dic" is read from ER and is named general.dic on the
// device.
TEST(KitLines, ListLinesNameFiles) {
    struct Case {
        const char* line;
        const char* fileName;
        const char* deviceName;
    } cases[] = {
        {"corneret.exe", "corneret.exe", "corneret.exe"},
        {"general.dic 1.0 the rest is ignored", "general.dic", "general.dic"},
        {"ER\\general.dic", "ER\\general.dic", "general.dic"},
        {"", "", ""},
        {" ", "", ""},
    };
    for (const Case& c : cases) {
        CStringA name = ListLineFileName(c.line);
        EXPECT_STREQ(name.GetString(), c.fileName) << c.line;
        EXPECT_STREQ(ListDeviceFileName(name).GetString(), c.deviceName) << c.line;
    }
}

TEST(ComponentTable, NamesItsFilesAndFoldersByTheDirectionLetters) {
    struct Case {
        int component;
        const char* list;
        const char* registry;
        const char* folder;
    } cases[] = {
        {kComponentMain, "install.ini", "install.reg", "\\Program Files\\VERDO Mobile"},
        {kComponentXY, "installer.ini", "installer.reg", "\\Program Files\\VERDO Mobile\\er"},
        {kComponentYX, "installre.ini", "installre.reg", "\\Program Files\\VERDO Mobile\\re"},
        {kComponentExtraXY, "installerextra.ini", "installerextra.reg", "\\Program Files\\VERDO Mobile\\er"},
        {kComponentExtraYX, "installreextra.ini", "installreextra.reg", "\\Program Files\\VERDO Mobile\\re"},
        {kComponentHelp, "installHelp.ini", "installHelp.reg", "\\Windows"},
    };
    // The pair goes in as it stands for the XY components and swapped for the YX ones: "install" +
    // "er" + ".ini" gives installer.ini, and "re" gives installre.ini. The main and help names
    // take no letters.
    const char xy[4] = {'e', 'r', 0, 0};
    ComponentTable table;
    // Fills the folders of the entries, so it must come before the loop that reads them. The help
    // entry gets \Windows whatever the program folder is.
    table.SetDefaultFolders("\\Program Files\\VERDO Mobile", xy);
    for (const Case& c : cases) {
        EXPECT_STREQ(ComponentListFileName(c.component, xy).GetString(), c.list);
        EXPECT_STREQ(ComponentRegistryFileName(c.component, xy).GetString(), c.registry);
        EXPECT_STREQ(table.entries[c.component].folder.GetString(), c.folder);
    }
    // The flag decides for the extra dictionaries; help is offered even without it.
    EXPECT_FALSE(ComponentOffered(kComponentExtraXY, FALSE));
    EXPECT_TRUE(ComponentOffered(kComponentExtraYX, TRUE));
    EXPECT_TRUE(ComponentOffered(kComponentHelp, FALSE));
}

// The first four commas separate and the fifth field takes the rest, so "one, two, three" stays
// whole. One character after each separating comma is dropped without a look at what it is, which
// is why "HKCU,Software" gives "oftware". Without a fourth comma the line is refused, but a fourth
// comma with nothing after it gives empty data.
TEST(RegistryLines, SplitIntoFiveFields) {
    struct Case {
        const char* line;
        bool names;
        const char *root, *subKey, *value, *flags, *data;
    } cases[] = {
        {"HKCU, Software\\K, Path, 0x00000000, %InstallDir%", true, "HKCU", "Software\\K", "Path", "0x00000000",
         "%InstallDir%"},
        {"HKLM, A, v, 0x00000002, one, two, three", true, "HKLM", "A", "v", "0x00000002", "one, two, three"},
        {"HKCU, A\\B, , 0x00000000, default value", true, "HKCU", "A\\B", "", "0x00000000", "default value"},
        {"HKCU,Software, v, 0x00010003, 5", true, "HKCU", "oftware", "v", "0x00010003", "5"},
        {"HKCU, A, v, 0x00000000, ", true, "HKCU", "A", "v", "0x00000000", ""},
        {"HKCU, A, v, 0x00000000", false},
        {"", false},
    };
    for (const Case& c : cases) {
        RegistryLine f;
        ASSERT_EQ(SplitRegistryLine(c.line, f), c.names) << c.line;
        // A refused line has null expected fields, so its result is all there is to compare.
        if (!c.names) continue;
        EXPECT_STREQ(f.root.GetString(), c.root) << c.line;
        EXPECT_STREQ(f.subKey.GetString(), c.subKey) << c.line;
        EXPECT_STREQ(f.value.GetString(), c.value) << c.line;
        EXPECT_STREQ(f.flags.GetString(), c.flags) << c.line;
        EXPECT_STREQ(f.data.GetString(), c.data) << c.line;
    }
}

// Root names match in any letter case, and an unknown or empty one gives null, which
// SetDeviceRegValue takes as nothing to write.
TEST(RegistryLines, ChooseRootTypeAndData) {
    EXPECT_EQ(RegistryRootFromText("hkcu"), HKEY_CURRENT_USER);
    EXPECT_EQ(RegistryRootFromText("HKLM"), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(RegistryRootFromText("HkCr"), HKEY_CLASSES_ROOT);
    EXPECT_EQ(RegistryRootFromText("HKU"), nullptr);
    EXPECT_EQ(RegistryRootFromText(""), nullptr);

    struct {
        const char* flags;
        const char* type;
    } types[] = {{"0x00000000", "1"}, {"0x00000002", "1"}, {"0x00010003", "4"}, {"0x00010001", "0x00010001"},
                 {"3 binary", "3 binary"}};
    // Known flags become the short type numbers that SetDeviceRegValue accepts: "0x00010003" turns
    // into "4", a DWORD. Other text passes through unchanged.
    for (const auto& t : types) EXPECT_STREQ(RegistryTypeText(t.flags).GetString(), t.type) << t.flags;

    struct {
        const char* data;
        const char* expected;
    } data[] = {
        {"%InstallDir%\\corneret.exe", "\\Program Files\\VERDO Mobile\\corneret.exe"},
        {"%InstallDir%;%InstallDir%", "\\Program Files\\VERDO Mobile;%InstallDir%"},
        {"a, b, c  \t ", "a, b, c"},
        {"  lead", "  lead"},
        {"", ""},
    };
    // Only the first %InstallDir% is replaced, so the second one in "%InstallDir%;%InstallDir%"
    // stays as text. Blanks and tabs are trimmed at the end and kept at the start.
    for (const auto& d : data)
        EXPECT_STREQ(RegistryLineData(d.data, "\\Program Files\\VERDO Mobile").GetString(), d.expected) << d.data;
}

// A kit folder of the test, with the component files it is given.
class KitFolder {
public:
    // The temporary path ends with a backslash and so does path_, so names can be appended
    // directly. The process id keeps parallel runs apart, but the tests of one run share the
    // folder, so one KitFolder must be gone before the next is made.
    KitFolder() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_.Format("%skit-%lu\\", temp, GetCurrentProcessId());
        CreateDirectoryA(path_, nullptr);
    }
    // RemoveDirectory takes only empty folders, so the files go first, then the subfolders with
    // the latest first, and the kit folder last.
    ~KitFolder() {
        for (const CStringA& f : files_) DeleteFileA(path_ + f);
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) RemoveDirectoryA(path_ + *it);
        RemoveDirectoryA(path_);
    }
    // Must be called before a Write into the folder, as CreateFile makes no missing folders.
    void Folder(const char* name) {
        CreateDirectoryA(path_ + name, nullptr);
        folders_.push_back(name);
    }
    void Write(const char* name, const std::string& bytes) {
        HANDLE file = CreateFileA(path_ + name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        files_.push_back(name);
    }
    const CStringA& Path() const { return path_; }

private:
    CStringA path_;
    std::vector<CStringA> files_, folders_;
};

// The main list comes to 1000 + 234 = 1234: the blank entry, the note and the missing file add
// nothing, and "lib.dll 1.0" is cut to lib.dll.
TEST(ComponentSizes, CountTheListedFilesThatExist) {
    KitFolder kit;
    kit.Folder("ER");
    kit.Write("main.exe", std::string(1000, 'x'));
    kit.Write("lib.dll", std::string(234, 'x'));
    kit.Write("ER\\general.dic", std::string(5000, 'x'));
    kit.Write("pverdo.htm", std::string(77, 'x'));
    kit.Write("install.ini", "main.exe\r\n\r\n ; a note\r\nlib.dll 1.0\r\nmissing.dll\r\n");
    kit.Write("installER.ini", "ER\\general.dic");
    kit.Write("installRE.ini", "");
    kit.Write("installERextra.ini", "main.exe\r\n");  // listed again: counted again
    kit.Write("installHelp.ini", "pverdo.htm\r\n");
    // no list for the RE extra dictionaries

    ComponentTable table;
    // Set before the reading, so that a size reset by a missing list would show.
    table.entries[kComponentExtraYX].size = 42;
    ReadComponentSizes(table, kit.Path(), "ER", nullptr, TRUE);
    EXPECT_EQ(table.entries[kComponentMain].size, 1234);
    EXPECT_EQ(table.entries[kComponentXY].size, 5000);
    EXPECT_EQ(table.entries[kComponentYX].size, 0);
    EXPECT_EQ(table.entries[kComponentExtraXY].size, 1000);
    EXPECT_EQ(table.entries[kComponentExtraYX].size, 42) << "a missing list leaves the size as it was";
    EXPECT_EQ(table.entries[kComponentHelp].size, 77);
    // Without the extras the sum is 6311; with them 1000 + 42 are added, 7353. The 42 counts
    // although its list was never read.
    EXPECT_EQ(TotalComponentSize(table, FALSE), 1234 + 5000 + 77);
    EXPECT_EQ(TotalComponentSize(table, TRUE), 1234 + 5000 + 77 + 1000 + 42);
}

TEST(ComponentSizes, AListWithBareLineFeedsCountsEveryFile) {
    KitFolder kit;
    kit.Write("a.dll", std::string(10, 'x'));
    kit.Write("b.dll", std::string(20, 'x'));
    kit.Write("install.ini", "a.dll\nb.dll\n");
    ComponentTable table;
    ReadComponentSizes(table, kit.Path(), "ER", nullptr, TRUE);
    // 10 + 20: both names were found, so neither kept a line feed or ran into the other.
    EXPECT_EQ(table.entries[kComponentMain].size, 30);
}

}  // namespace
