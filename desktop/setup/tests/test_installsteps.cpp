// The installation run's steps against a device of the tests' own over the link: the file phase,
// the handshake with the device's uninstaller and the final device steps.
#include "setup_device_test.h"

#include <testsupport/modal_responder.h>

#include <thread>

namespace {

using namespace setuptest;

// A device shortcut file's text: the target's length, "#", the target.
std::string Shortcut(const std::string& target) { return std::to_string(target.size()) + "#" + target; }

// The fixture gives the component table fixed folders under device_, so the steps are called
// directly with no scan of the device before them. Both table_ and run_ are fresh for each test,
// as googletest builds a new fixture object every time.
class InstallStepsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        table_.entries[kComponentMain].folder = (device_ + "\\main").c_str();
        // This folder lies inside the main one and already ends in ER. A file listed as
        // "ER\one.dic" is therefore expected at main\ER\one.dic, not at main\ER\ER\one.dic.
        table_.entries[kComponentXY].folder = (device_ + "\\main\\ER").c_str();
        table_.entries[kComponentHelp].folder = "\\Windows";
    }
    void TearDown() override {
        // Takes the running key and the result key with it, since both lie below this one. A
        // running key left behind would keep a later wait from ending.
        CeRegDeleteKey(HKEY_CURRENT_USER, L"Software\\UnInstall");
        KitTest::TearDown();
    }
    std::string Main() const { return device_ + "\\main"; }

    ComponentTable table_;
    // Records what a step reports and also steers it through cancelled and onStatus. The records
    // add up over calls, so a test that needs a clean record after an earlier call makes a second
    // RecordingRun.
    RecordingRun run_;
};

// Each row pins one placing rule. devprep.dll of the main component is matched in any letter case
// and goes to \Windows\AppMgr for major version 4 but to \Windows for 5, while the same name in
// the XY component keeps its name and folder.
TEST_F(InstallStepsTest, PutsEachListedFileWhereTheDeviceKeepsIt) {
    struct Case {
        int component;
        const char* listed;
        const char* version;
        const char* folder;  // "" the component's folder
        const char* name;
    } cases[] = {
        {kComponentMain, "devprep.dll", "4.20", "\\Windows\\AppMgr", "VERDO Mobile.dll"},
        {kComponentMain, "DevPrep.DLL", "5.1", "\\Windows", "VERDO Mobile.dll"},
        {kComponentXY, "devprep.dll", "5.0", "", "devprep.dll"},
        {kComponentMain, "verdo.unl", "5.0", "\\Windows", "VERDO Mobile 7.0.unload"},
        {kComponentMain, "uninstall.exe", "5.0", "\\Windows", "VerdoUninstall.exe"},
        {kComponentXY, "Corneret.exe", "5.0", "\\Windows", "Corneret.exe"},
        {kComponentMain, "pverdoservice.exe", "5.0", "\\Windows", "pverdoservice.exe"},
        {kComponentXY, "ER\\general.dic", "5.0", "", "general.dic"},
    };
    for (const Case& c : cases) {
        CStringA folder, name;
        // Only the first character counts, so "4.20" gives 4. A row with a two-digit major version
        // would be read wrongly.
        DWORD major = c.version[0] - '0';
        DeviceTargetOfListedFile(c.component, c.listed, "\\F", major, folder, name);
        // "\F" stands in for the component's folder. A row with an empty folder expects it back
        // unchanged, which shows that no special place was chosen.
        EXPECT_EQ(std::string(folder), *c.folder ? c.folder : "\\F") << c.listed << " " << c.version;
        EXPECT_EQ(std::string(name), c.name) << c.listed;
    }
}

TEST_F(InstallStepsTest, CopiesAComponentsFilesAndKeepsTheDevicesDataFiles) {
    // Six lines that cover the cases: plain files, a blank line, a comment line that begins with
    // spaces, and a .unl file that is renamed on its way to \Windows.
    KitFile("install.ini", "a.txt\r\n\r\n  a comment line\r\ntovrin.dat\r\ntovrin.dll\r\nverdo.unl\r\n");
    KitFile("a.txt", "text a");
    KitFile("tovrin.dat", "kit data");
    KitFile("tovrin.dll", "kit library");
    KitFile("verdo.unl", "unload");
    Owns("\\Windows\\VERDO Mobile 7.0.unload");
    // CeCreateDirectory makes one level at a time, so the parent has to come before the main
    // folder.
    CeCreateDirectory(W(device_).c_str(), nullptr);
    CeCreateDirectory(W(Main()).c_str(), nullptr);
    // Both files are on the device beforehand with text that differs from the kit's, so the text
    // found afterwards tells a kept file from a replaced one.
    PutDeviceFile(Main() + "\\tovrin.dat", "registered data");
    PutDeviceFile(Main() + "\\tovrin.dll", "old library");

    EXPECT_EQ(InstallComponentFiles(run_, table_, kComponentMain, (platform_ + "install.ini").c_str(), platform_.c_str()),
              InstallStepResult::Completed);
    EXPECT_EQ(DeviceText(Main() + "\\a.txt"), "text a");
    EXPECT_EQ(DeviceText(Main() + "\\tovrin.dat"), "registered data") << "the device's data file stays";
    EXPECT_EQ(DeviceText(Main() + "\\tovrin.dll"), "kit library");
    EXPECT_EQ(DeviceText("\\Windows\\VERDO Mobile 7.0.unload"), "unload");

    EXPECT_EQ(run_.ranges, std::vector<int>{5}) << "the comment line is no line; the blank line is";
    // Positions count the blank line but are not reported for it: a.txt is 1, the blank line takes
    // 2, and the three remaining files are 3, 4 and 5. The kept tovrin.dat still gets its position
    // and its status line.
    EXPECT_EQ(run_.positions, (std::vector<int>{1, 3, 4, 5}));
    std::vector<std::string> expected = {Ansi(L"Операции с файлами ..."),
                                         Ansi(L"Копирование файла: ") + Main() + "\\a.txt",
                                         Ansi(L"Копирование файла: ") + Main() + "\\tovrin.dat",
                                         Ansi(L"Копирование файла: ") + Main() + "\\tovrin.dll",
                                         Ansi(L"Копирование файла: ") + "\\Windows\\VERDO Mobile 7.0.unload"};
    EXPECT_EQ(run_.statuses, expected);

    // Removal takes the files away, and the folder with the last of them.
    RecordingRun removal;
    // One name is listed with its folder and one without. Both have to resolve to the same device
    // folder, or a file would stay behind and the folder with it.
    KitFile("installER.ini", "ER\\one.dic\r\ntwo.dic\r\n");
    CeCreateDirectory(W(Main() + "\\ER").c_str(), nullptr);
    PutDeviceFile(Main() + "\\ER\\one.dic", "1");
    PutDeviceFile(Main() + "\\ER\\two.dic", "2");
    EXPECT_EQ(RemoveComponentFiles(removal, table_, kComponentXY, (platform_ + "installER.ini").c_str()),
              InstallStepResult::Completed);
    EXPECT_FALSE(DeviceHas(Main() + "\\ER"));
    EXPECT_EQ(removal.statuses.back(), Ansi(L"Удаление файла: ") + Main() + "\\ER\\two.dic");
}

TEST_F(InstallStepsTest, AMissingListOrFileIsToldAndTheRunGoesOn) {
    KitFile("install.ini", "missing.txt\r\nb.txt\r\n");
    KitFile("b.txt", "b");
    testsupport::ModalResponder responder;
    // One answer is queued for each call below: the first meets a missing list, the second a
    // missing file. Both calls still return Completed, so the result alone does not tell that
    // something was missing.
    responder.Press(IDOK);
    responder.Press(IDOK);
    EXPECT_EQ(InstallComponentFiles(run_, table_, kComponentMain, (platform_ + "none.ini").c_str(), platform_.c_str()),
              InstallStepResult::Completed);
    EXPECT_EQ(InstallComponentFiles(run_, table_, kComponentMain, (platform_ + "install.ini").c_str(), platform_.c_str()),
              InstallStepResult::Completed);
    ASSERT_EQ(responder.Seen().size(), 2u);
    EXPECT_EQ(responder.Seen()[0].text, L"Файл не найден:" + W(platform_ + "none.ini"));
    EXPECT_EQ(responder.Seen()[1].text, L"Файл не найден:" + W(platform_ + "missing.txt"));
    EXPECT_EQ(responder.Seen()[1].caption, L"Ошибка при установке VERDO Mobile");
    EXPECT_EQ(DeviceText(Main() + "\\b.txt"), "b");
}

TEST_F(InstallStepsTest, StopsBeforeTheNextFileWhenCancelledOrCutOff) {
    KitFile("install.ini", "a.txt\r\nb.txt\r\n");
    KitFile("a.txt", "a");
    KitFile("b.txt", "b");
    // The status for a file comes before its copy. Cancelling at that moment shows that the flag
    // is looked at between files: a.txt is completed and b.txt is never begun.
    run_.onStatus = [&](const std::string& status) {
        if (status.find("a.txt") != std::string::npos) run_.cancelled = true;
    };
    EXPECT_EQ(InstallComponentFiles(run_, table_, kComponentMain, (platform_ + "install.ini").c_str(), platform_.c_str()),
              InstallStepResult::Cancelled);
    EXPECT_TRUE(DeviceHas(Main() + "\\a.txt")) << "the file being copied is finished";
    EXPECT_FALSE(DeviceHas(Main() + "\\b.txt"));

    // The link breaks while the second file is on its way.
    RecordingRun cut;
    // Clears away the first run's a.txt, so that the one found after reconnecting can only come
    // from the second run.
    linktest::RemoveDeviceTree(W(Main()));
    cut.onStatus = [&](const std::string& status) {
        if (status.find("b.txt") != std::string::npos) CeRapiUninit();
    };
    EXPECT_EQ(InstallComponentFiles(cut, table_, kComponentMain, (platform_ + "install.ini").c_str(), platform_.c_str()),
              InstallStepResult::LinkLost);
    // The callback closed the link, and the device can't be asked about files until it is open
    // again.
    ASSERT_TRUE(ConnectDevice());
    EXPECT_TRUE(DeviceHas(Main() + "\\a.txt"));
}

TEST_F(InstallStepsTest, HelpGetsItsShortcutOnlyWithItsPage) {
    KitFile("installHelp.ini", "pverdo.htm\r\n");
    Owns("\\Windows\\Help\\VERDO Mobile.lnk");
    Owns("\\Windows\\pverdo.htm");
    testsupport::ModalResponder responder;
    // A single answer is enough, because only the first run lacks the page; the second finds it in
    // the kit.
    responder.Press(IDOK);
    InstallComponentFiles(run_, table_, kComponentHelp, (platform_ + "installHelp.ini").c_str(), platform_.c_str());
    EXPECT_FALSE(DeviceHas("\\Windows\\Help\\VERDO Mobile.lnk")) << "the page could not be copied";
    KitFile("pverdo.htm", "<html></html>");
    InstallComponentFiles(run_, table_, kComponentHelp, (platform_ + "installHelp.ini").c_str(), platform_.c_str());
    // The quotes belong to the target and count in its length: \Windows\pverdo.htm has 19
    // characters, so the file reads 21# followed by the quoted path.
    EXPECT_EQ(DeviceText("\\Windows\\Help\\VERDO Mobile.lnk"), Shortcut("\"\\Windows\\pverdo.htm\""));
}

TEST_F(InstallStepsTest, WaitsForTheUninstallerWithinItsBound) {
    // The uninstaller's running key stays: the wait ends at its bound.
    MakeDeviceKey(HKEY_CURRENT_USER, L"\\Software\\UnInstall\\UnInstall_Runned");
    EXPECT_EQ(WaitForUninstaller(run_, 1200), InstallStepResult::NoAnswer);
    // The running key is still there and the bound is now far off, so only the cancel flag can end
    // this wait.
    run_.cancelled = true;
    EXPECT_EQ(WaitForUninstaller(run_, 60000), InstallStepResult::Cancelled);
    run_.cancelled = false;
    // Plays the uninstaller's part by removing the key while the main thread is already waiting.
    // The result must then be Completed, well before the bound.
    std::thread ends([] {
        Sleep(800);
        CeRegDeleteKey(HKEY_CURRENT_USER, L"\\Software\\UnInstall\\UnInstall_Runned");
    });
    EXPECT_EQ(WaitForUninstaller(run_, 60000), InstallStepResult::Completed);
    // A std::thread destroyed while still joinable ends the whole program. The check above is
    // therefore an EXPECT, which lets a failed test reach this join.
    ends.join();

    // An uninstaller that cannot be started leaves no running key to wait for.
    Owns("\\Windows\\VerdoUninstall.exe");
    CeDeleteFile(L"\\Windows\\VerdoUninstall.exe");  // an earlier run's copy, if it was still running at its end
    ASSERT_FALSE(DeviceHas("\\Windows\\VerdoUninstall.exe"));
    // With the same bound a key left in place gave NoAnswer above, so Completed here means that
    // the key was cleared after the failed start.
    EXPECT_EQ(RunDeviceUninstaller(run_, L"/stp", 1200), InstallStepResult::Completed);
    EXPECT_FALSE(DeviceKeyExists(HKEY_CURRENT_USER, L"\\Software\\UnInstall\\UnInstall_Runned"));

    // The real uninstaller confirms "/stp" and takes its running key away when it ends; its key is
    // there from the start, so a device slow to start it is waited for.
    KitFile("uninstall.exe", "");
    // FALSE allows overwriting, which is needed because KitFile has just made an empty file of
    // this name.
    ASSERT_TRUE(CopyFileA(BuiltFile("uninstall.exe").c_str(), (platform_ + "uninstall.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileToDevice((platform_ + "uninstall.exe").c_str(), "\\Windows", "VerdoUninstall.exe"));
    EXPECT_EQ(RunDeviceUninstaller(run_, L"/stp"), InstallStepResult::Completed);
    EXPECT_TRUE(DeviceKeyExists(HKEY_CURRENT_USER, L"Software\\UnInstall\\UnInstall_Result_YES"));
    EXPECT_FALSE(DeviceKeyExists(HKEY_CURRENT_USER, L"\\Software\\UnInstall\\UnInstall_Runned"));
}

TEST_F(InstallStepsTest, MakesTheShortcutsAndLeavesTheDevicesSharedRuntime) {
    const char* libraries[] = {"MFC80U.DLL", "msvcr80.dll", "glottacore.DLL", "atl80.DLL", "shellpick.DLL"};
    // Holds the contents in memory until the last line of the test. Everything in between uses
    // EXPECT, since an ASSERT that failed would return before the device's files are put back.
    std::vector<std::pair<std::string, std::string>> before;  // what the device had, put back after
    for (const char* name : libraries) {
        KitFile(name, std::string("kit ") + name);
        std::string path = std::string("\\Windows\\") + name;
        if (DeviceHas(path)) before.emplace_back(path, DeviceText(path));
        else Owns(path);
    }
    const char* shortcuts[] = {"\\Windows\\StartUp\\VERDO Mobile Service.lnk", "\\Windows\\StartUp\\VERDO Mobile.lnk",
                               "\\Windows\\Start Menu\\Programs\\VERDO Mobile Dialog.lnk",
                               "\\Windows\\Start Menu\\Programs\\VERDO Mobile.lnk"};
    for (const char* shortcut : shortcuts) Owns(shortcut);
    // The check that a shared library stays needs one on the device. Its text is read back
    // afterwards, so the comparison holds for a real library as well as for this placeholder.
    if (!DeviceHas("\\Windows\\atl80.DLL")) PutDeviceFile("\\Windows\\atl80.DLL", "the device's own");
    std::string deviceAtl = DeviceText("\\Windows\\atl80.DLL");

    CreateShortcutsAndRuntime(table_, platform_.c_str());
    EXPECT_EQ(DeviceText(shortcuts[0]), Shortcut("\"\\Windows\\pverdoservice.exe\""));
    // The argument stands outside the quotes but counts in the length: 23 characters for the
    // quoted path and 7 for the space and /nomsg make 30#.
    EXPECT_EQ(DeviceText(shortcuts[1]), Shortcut("\"\\Windows\\corneret.exe\" /nomsg"));
    EXPECT_EQ(DeviceText(shortcuts[2]), Shortcut("\"" + Main() + "\\phraseline.exe\""));
    EXPECT_EQ(DeviceText(shortcuts[3]), Shortcut("\"\\Windows\\corneret.exe\""));
    EXPECT_EQ(DeviceText("\\Windows\\MFC80U.DLL"), "kit MFC80U.DLL");
    // Comparing inside EXPECT_TRUE keeps the libraries' contents out of the failure message, where
    // EXPECT_EQ would print them.
    EXPECT_TRUE(DeviceText("\\Windows\\shellpick.DLL") == "kit shellpick.DLL") << "the suite's own library is replaced";
    EXPECT_TRUE(DeviceText("\\Windows\\atl80.DLL") == deviceAtl) << "a shared runtime library stays";
    for (const auto& [path, content] : before) PutDeviceFile(path, content);
}

TEST_F(InstallStepsTest, RegistersExtensionsOnlyWithTheProductOnTheDevice) {
    // Without the product marker no uninstaller is started (none is on the device to start).
    EXPECT_EQ(RegisterExtensions(run_), InstallStepResult::Completed);
    EXPECT_EQ(UnregisterExtensions(run_), InstallStepResult::Completed);
    // Completed alone proves little, as a run whose uninstaller cannot be started returns it too.
    // The empty record, shared by both calls, shows that neither reported a step.
    EXPECT_TRUE(run_.statuses.empty());
}

}  // namespace
