// A component's registry file applied to the device, found again by the installed-state scan, and
// removed, all through the real link. The kit files are written by the test under a key of its own.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <setup/components.h>
#include <setup/device.h>
#include <setup/regfile.h>
#include <setup/widestring.h>
#include <synclink/rapi.h>
#include <testsupport/modal_responder.h>

#include <string>
#include <vector>

namespace {

constexpr int kRussian = 2;  // TLANG_RUSSIAN
// Two letters and closing zeros, so the array also reads as the string "ER". The opposite
// direction swaps them, hence the "RE" names in the scan test.
const char kXY[4] = {'E', 'R', 0, 0};
// The 8-bit texts the installer shows and writes, in the desktop's code page (1251).
const std::string kNameRussian = "\xC0\xED\xE3\xEB\xEE-\xF0\xF3\xF1\xF1\xEA\xE8\xE9";  // "Англо-русский"
const wchar_t kNameWide[] = L"\x0410\x043D\x0433\x043B\x043E-\x0440\x0443\x0441\x0441\x043A\x0438\x0439";

// The run the steps report to: what the status line showed, and a cancel after so many lines.
class RecordingRun : public InstallRun {
public:
    // A negative limit never cancels. Otherwise the answer turns true once that many statuses were
    // shown, and stays true for as long as the same object is used.
    bool IsCancelled() const override { return cancelAfter >= 0 && static_cast<int>(statuses.size()) >= cancelAfter; }
    void ShowStatus(const CStringA& text) override { statuses.emplace_back(text.GetString()); }
    HWND MessageOwner() const override { return nullptr; }
    bool IsLogging() const override { return false; }
    std::vector<std::string> statuses;
    int cancelAfter = -1;  // statuses shown before the cancel request (the "work" line counts)
};

class RegistryFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ConnectDevice());
        // The process id in the key and in the folder name keeps two test programs running at once
        // from touching each other's data.
        key_ = "Software\\SuiteTest\\Kit" + std::to_string(GetCurrentProcessId());
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "regkit" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        // Sets the folders that %InstallDir% stands for: "\Program Files\Kit" for the main files
        // and "\Program Files\Kit\ER" for the XY direction. The help gets "\Windows" whatever
        // folder is passed here.
        table_.SetDefaultFolders("\\Program Files\\Kit", kXY);
    }
    // The device key goes while the link is still open, and the files go before their folder,
    // because RemoveDirectoryA only removes an empty one.
    void TearDown() override {
        DeleteDeviceRegKey("HKCU", key_.c_str());
        for (const std::string& f : files_) DeleteFileA(f.c_str());
        RemoveDirectoryA(folder_.c_str());
        CeRapiUninit();
    }
    // The component's registry file with these lines (each ended by CR LF; "{K}" is the test's key).
    std::string Write(int component, const std::vector<std::string>& lines) {
        std::string text;
        for (std::string line : lines) {
            // Replaces each "{K}" in the line. The loop ends because the key put in contains no
            // "{K}" itself.
            for (size_t at; (at = line.find("{K}")) != std::string::npos;) line.replace(at, 3, key_);
            text += line + "\r\n";
        }
        // The name comes from the installer's own function, so the scan, which is given only the
        // folder, finds the file.
        std::string path = folder_ + ComponentRegistryFileName(component, kXY).GetString();
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        // The file was opened without sharing, so it must be closed before the installer can read
        // it.
        CloseHandle(file);
        files_.push_back(path);
        return path;
    }
    // The device's value as the installer reads it; "<none>" when it cannot be read.
    std::string Text(const std::string& subKey, const char* value) {
        CStringA out;
        if (!ReadDeviceRegValue(HKEY_CURRENT_USER, (key_ + subKey).c_str(), value, "1", out)) return "<none>";
        return out.GetString();
    }
    // Gives 0xDEAD when the key cannot be opened and also when the query fails and leaves the
    // number as it was. A missing value therefore can't pass for a stored 0.
    DWORD Number(const std::string& subKey, const char* value) {
        HKEY key = nullptr;
        DWORD number = 0xDEAD, size = sizeof number;
        if (CeRegOpenKeyEx(HKEY_CURRENT_USER, CWideString((key_ + subKey).c_str()), 0, KEY_READ, &key) != 0) return 0xDEAD;
        CeRegQueryValueEx(key, CWideString(value), nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size);
        CeRegCloseKey(key);
        return number;
    }
    bool KeyExists(const std::string& subKey) {
        HKEY key = nullptr;
        if (CeRegOpenKeyEx(HKEY_CURRENT_USER, CWideString((key_ + subKey).c_str()), 0, KEY_READ, &key) != 0) return false;
        CeRegCloseKey(key);
        return true;
    }
    std::string key_, folder_;
    std::vector<std::string> files_;
    ComponentTable table_;
};

TEST_F(RegistryFileTest, AppliesEveryLineAsItsFlagsSay) {
    // A line holds root, key, value name, flags and data. Only the first four commas separate, so
    // the data "one, two, three" stays whole, and an empty name means the key's default value.
    std::string path = Write(kComponentXY, {
        "HKCU, {K}\\Directions\\ER, Path, 0x00000000, %InstallDir%",
        "HKCU, {K}\\Directions\\ER, DirID, 0x00010003, 131073",
        "HKCU, {K}\\Directions\\ER, Letters, 0x00010003, abc",
        "hkcu, {K}\\Directions\\ER, Name, 0x00000002, " + kNameRussian + "  ",
        "HKCU, {K}\\Directions\\ER\\Templates\\General, , 0x00000000, one, two, three",
        "HKCU, {K}\\Directions\\ER, Files, 0x00000000, %InstallDir%\\a.dll;%InstallDir%\\b.dll",
        "HKCU,{K}\\Lost, v, 0x00000000, first character of the key lost",
        "HKXX, {K}\\Other, v, 0x00000000, an unknown root",
        "",
    });
    RecordingRun run;
    // Lines that cannot be applied, such as the one with an unknown root, do not stop the run or
    // change its result.
    EXPECT_EQ(ApplyRegistryFile(run, table_, kComponentXY, path.c_str(), kRussian), InstallStepResult::Completed);

    EXPECT_EQ(Text("\\Directions\\ER", "Path"), "\\Program Files\\Kit\\ER");
    EXPECT_EQ(Number("\\Directions\\ER", "DirID"), 131073u);
    // Text that is no number is stored as 0; a skipped line would show as 0xDEAD here.
    EXPECT_EQ(Number("\\Directions\\ER", "Letters"), 0u);
    EXPECT_EQ(Text("\\Directions\\ER", "Name"), kNameRussian) << "lower-case root applied, blanks trimmed";
    wchar_t wide[64] = {};
    // Reads the wide text directly, because Text() converts back to 8 bits and could hide a wrong
    // conversion by undoing it.
    EXPECT_EQ(ReadDeviceRegString(HKEY_CURRENT_USER, CWideString((key_ + "\\Directions\\ER").c_str()), L"Name", wide, 63), 0);
    EXPECT_STREQ(wide, kNameWide) << "converted for the language";
    EXPECT_EQ(Text("\\Directions\\ER\\Templates\\General", ""), "one, two, three");
    // Only the first %InstallDir% of a line is replaced; the second one reaches the device as
    // written.
    EXPECT_EQ(Text("\\Directions\\ER", "Files"), "\\Program Files\\Kit\\ER\\a.dll;%InstallDir%\\b.dll");
    EXPECT_FALSE(KeyExists("\\Lost"));
    EXPECT_EQ(Text("\\Lost", "v"), "<none>");
    EXPECT_FALSE(KeyExists("\\Other"));

    // The status line: the work, then each line as read.
    ASSERT_EQ(run.statuses.size(), 10u);
    // The ten statuses are the work line and the nine lines of the file, with the empty line and
    // the lines that were not applied among them.
    EXPECT_EQ(run.statuses[0], "\xD0\xE0\xE1\xEE\xF2\xE0 \xF1 \xF0\xE5\xE5\xF1\xF2\xF0\xEE\xEC ...");
    EXPECT_EQ(run.statuses[1], "\xD0\xE5\xE3\xE8\xF1\xF2\xF0\xE0\xF6\xE8\xFF \xEA\xEB\xFE\xF7\xE0: HKCU, " + key_ +
                                   "\\Directions\\ER, Path, 0x00000000, %InstallDir%");
}

TEST_F(RegistryFileTest, ACancelEndsBeforeTheNextLine) {
    std::string path = Write(kComponentMain, {
        "HKCU, {K}, Path, 0x00000000, %InstallDir%",
        "HKCU, {K}, Second, 0x00000000, x",
    });
    RecordingRun run;
    run.cancelAfter = 2;  // the work line and the first line
    EXPECT_EQ(ApplyRegistryFile(run, table_, kComponentMain, path.c_str(), kRussian), InstallStepResult::Cancelled);
    // A cancel undoes nothing: the first line was written before the request was seen and stays on
    // the device.
    EXPECT_EQ(Text("", "Path"), "\\Program Files\\Kit");
    EXPECT_EQ(Text("", "Second"), "<none>");
    // The same run object already holds two statuses, so the removal finds itself cancelled at
    // once.
    EXPECT_EQ(RemoveRegistryFile(run, table_, kComponentMain, path.c_str(), kXY, FALSE), InstallStepResult::Cancelled);
    EXPECT_EQ(Text("", "Path"), "\\Program Files\\Kit") << "cancelled before the first line";
}

TEST_F(RegistryFileTest, AMissingFileIsReportedAndTheRunGoesOn) {
    testsupport::ModalResponder responder;
    // The boxes are modal and would block the calls below, so one answer for each of the two is
    // queued beforehand.
    responder.Press(IDOK);
    responder.Press(IDOK);
    RecordingRun run;
    std::string path = folder_ + "installHelp.reg";
    EXPECT_EQ(ApplyRegistryFile(run, table_, kComponentHelp, path.c_str(), kRussian), InstallStepResult::Completed);
    EXPECT_EQ(RemoveRegistryFile(run, table_, kComponentHelp, path.c_str(), kXY, FALSE), InstallStepResult::Completed);
    ASSERT_TRUE(responder.WaitSeen(2));
    EXPECT_EQ(responder.Seen()[0].text, L"\x0424\x0430\x0439\x043B \x043D\x0435 \x043D\x0430\x0439\x0434\x0435\x043D:" +
                                            std::wstring(CWideString(path.c_str()).GetString()));
    EXPECT_EQ(responder.Seen()[0].icon, uiauto::BoxIcon::Error);
    // Not even the work line is shown when the file cannot be opened.
    EXPECT_TRUE(run.statuses.empty());
}

TEST_F(RegistryFileTest, RemovalDeletesKeysByComponent) {
    // The main files name the suite key; a direction line that names it too must not take it.
    Write(kComponentMain, {"HKCU, {K}, Path, 0x00000000, %InstallDir%"});
    Write(kComponentHelp, {"HKCU, {K}\\RegInfo, Path, 0x00000000, %InstallDir%"});
    // The last line names a value called "Directions" in the suite key, not the key of the same
    // name below it. Its removal must delete that value and leave the suite key.
    std::string xy = Write(kComponentXY, {
        "HKCU, {K}\\Directions\\ER, Path, 0x00000000, %InstallDir%",
        "hkcu, {K}\\Directions\\ER\\Templates\\General, , 0x00000000, general",
        "HKCU, {K}, Directions, 0x00000000, listed",
    });
    std::string help = folder_ + "installHelp.reg";
    struct Case {
        const char* what;
        int component;
        BOOL extraDicts;
        bool extraSelected;
        bool keysGo;
    } cases[] = {
        {"a direction whose extra dictionaries stay", kComponentXY, TRUE, true, false},
        {"a direction in a kit without extra dictionaries", kComponentXY, FALSE, true, true},
        {"a direction whose extra dictionaries go too", kComponentXY, TRUE, false, true},
    };
    // The direction's keys stay only when the kit has extra dictionaries and they are selected.
    // With extraDicts FALSE the selection doesn't count, so the second case deletes the keys
    // although extraSelected is true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRun run;
        table_.entries[kComponentExtraXY].selected = c.extraSelected;
        ASSERT_EQ(ApplyRegistryFile(run, table_, kComponentXY, xy.c_str(), kRussian), InstallStepResult::Completed);
        ASSERT_EQ(Text("\\Directions\\ER\\Templates\\General", ""), "general");
        EXPECT_EQ(RemoveRegistryFile(run, table_, c.component, xy.c_str(), kXY, c.extraDicts),
                  InstallStepResult::Completed);
        EXPECT_EQ(Text("\\Directions\\ER", "Path"), "<none>");
        EXPECT_EQ(Text("\\Directions\\ER\\Templates\\General", ""), "<none>") << "a lower-case root is removed too";
        EXPECT_EQ(Text("", "Directions"), "<none>");
        // The values are gone in every case; only the keys depend on the extra dictionaries.
        EXPECT_EQ(KeyExists("\\Directions\\ER\\Templates\\General"), !c.keysGo);
        EXPECT_TRUE(KeyExists("")) << "the suite key is the main files' too";
    }

    // The help keeps its key, only the values go.
    RecordingRun run;
    table_.SetDefaultFolders("\\Program Files\\Kit", kXY);
    ASSERT_EQ(ApplyRegistryFile(run, table_, kComponentHelp, help.c_str(), kRussian), InstallStepResult::Completed);
    // %InstallDir% in the help's file gives "\Windows", not the folder of the kit.
    EXPECT_EQ(Text("\\RegInfo", "Path"), "\\Windows");
    EXPECT_EQ(RemoveRegistryFile(run, table_, kComponentHelp, help.c_str(), kXY, FALSE), InstallStepResult::Completed);
    EXPECT_EQ(Text("\\RegInfo", "Path"), "<none>");
    EXPECT_TRUE(KeyExists("\\RegInfo"));
    EXPECT_EQ(run.statuses.back(), "\xD3\xE4\xE0\xEB\xE5\xED\xE8\xE5 \xEA\xEB\xFE\xF7\xE0 \xF0\xE5\xE5\xF1\xF2\xF0\xE0: HKCU, " +
                                       key_ + "\\RegInfo, Path, 0x00000000, %InstallDir%");
}

TEST_F(RegistryFileTest, TheScanFindsInstalledComponentsByTheirFirstLine) {
    // The device is never given "Other", yet the main files count as installed: the first line
    // alone decides.
    Write(kComponentMain, {"HKCU, {K}, Path, 0x00000000, %InstallDir%", "HKCU, {K}, Other, 0x00000000, x"});
    Write(kComponentXY, {"HKCU, {K}\\Directions\\ER, Path, 0x00000000, %InstallDir%"});
    Write(kComponentYX, {"HKCU, {K}\\Directions\\RE, Path, 0x00000000, %InstallDir%"});
    Write(kComponentHelp, {"HKCU, {K}\\RegInfo, Count, 0x00010003, 3"});
    Write(kComponentExtraXY, {});  // an empty file names nothing
    // no file for the RE extra dictionaries: reported

    // On the device: the main files in a folder of a card, the XY direction, the help.
    SetDeviceRegValue(HKEY_CURRENT_USER, key_.c_str(), "Path", "1", "\\Storage Card\\Kit", kRussian);
    SetDeviceRegValue(HKEY_CURRENT_USER, (key_ + "\\Directions\\ER").c_str(), "Path", "1", "\\Storage Card\\Kit\\ER",
                      kRussian);
    SetDeviceRegValue(HKEY_CURRENT_USER, (key_ + "\\RegInfo").c_str(), "Count", "4", "3", kRussian);

    testsupport::ModalResponder responder;
    // One answer is enough, because the RE extra dictionaries are the only component without a
    // file; the empty XY one brings no box.
    responder.Press(IDOK);
    // The scan has to clear this mark, since the device has no RE key.
    table_.installed[kComponentYX] = 1;  // from an earlier scan
    ScanInstalledComponents(table_, folder_.c_str(), kXY, nullptr);
    ASSERT_TRUE(responder.WaitSeen(1));
    EXPECT_EQ(responder.Seen()[0].text, L"\x0424\x0430\x0439\x043B \x043D\x0435 \x043D\x0430\x0439\x0434\x0435\x043D:" +
                                            std::wstring(CWideString((folder_ + "installREextra.reg").c_str()).GetString()));

    // Indexed by component number, so the order of the components matters here. The three ones are
    // the main files, the XY direction and the help, which were given their values above.
    const int expected[kComponentCount] = {1, 1, 0, 0, 0, 1};
    for (int c = 0; c < kComponentCount; ++c) EXPECT_EQ(table_.installed[c] != 0, expected[c] != 0) << c;
    // The Path found on the device replaces the default folder, so a kit installed on a card is
    // found where it really is.
    EXPECT_STREQ(table_.entries[kComponentMain].folder.GetString(), "\\Storage Card\\Kit");
    EXPECT_STREQ(table_.entries[kComponentXY].folder.GetString(), "\\Storage Card\\Kit\\ER");
    EXPECT_STREQ(table_.entries[kComponentYX].folder.GetString(), "\\Program Files\\Kit\\RE") << "not installed: kept";
    // The extra dictionaries are not installed themselves, but they follow their direction's
    // folder to the card.
    EXPECT_STREQ(table_.entries[kComponentExtraXY].folder.GetString(), "\\Storage Card\\Kit\\ER");
    EXPECT_STREQ(table_.entries[kComponentHelp].folder.GetString(), "\\Windows") << "the help's value is no folder";
}

}  // namespace
