// uninstall.exe in the device, installed as \Windows\VerdoUninstall.exe and started as the
// desktop installer and the device's Remove Programs start it, with the plug-in service and the
// tray translator running. The install folder setting points at a sandbox holding the suite's
// files by name (and stand-ins of the extensions), so nothing of the test device is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "common/paths.h"
#include "corneret/tray.h"
#include "device/shell.h"
#include "sandbox.h"
#include "testsupport/device_profile.h"
#include "uninstall/uninstaller.h"

namespace {

using namespace uninstalltest;
using uiauto::DeviceProcess;
using uiauto::Narrow;

const std::wstring kRoot = L"\\Temp\\uninstall-device";
const std::wstring kInstall = kRoot + L"\\VERDO Mobile";
const std::wstring kDirections = L"Software\\Korvalen\\Pocket VERDO\\Directions\\";
constexpr int kTree = 1005;

// Polls FindWindowW, which finds a window whether or not it is visible, for up to 15 seconds; null
// for the class matches windows of any class. Returns null when the time runs out, so the result
// needs a check. Subtracting the tick counts as unsigned numbers stays right when the counter
// wraps.
HWND WaitForHidden(const wchar_t* className, const wchar_t* title) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(20))
        if (HWND w = FindWindowW(className, title)) return w;
    return nullptr;
}

// Yields 0 when the window no longer exists, because the call then leaves id as it was; Running
// reports such an id as not running.
DWORD ProcessOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

bool Running(DWORD processId) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process) return false;
    // A process handle is signalled once the process has ended, so a wait of zero milliseconds
    // that times out means it still runs.
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

bool WaitGone(DWORD processId) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(50))
        if (!Running(processId)) return true;
    return false;
}

// The dialog of a run without a switch, once it shows.
HWND WaitForRemovalDialog(const DeviceProcess& program) {
    return program.WaitForWindow({program.Id(), L"", L"Удаление программы", kTree});
}

// The uninstaller's message box (captioned with the program's title), read as it stands; the
// removal dialog is a dialog of the program as well.
uiauto::DialogSnapshot WaitForBox(const DeviceProcess& program, DWORD timeoutMs = 30000) {
    // #32770 is the system's class for dialogs, so the caption is what tells the message box from
    // the removal dialog. A time-out gives an empty snapshot, whose text then fails the caller's
    // comparison.
    HWND box = program.WaitForWindow({program.Id(), L"#32770", L"VERDO Mobile"}, timeoutMs);
    return box ? uiauto::ReadDialog(box) : uiauto::DialogSnapshot{};
}

// Ticks the component shown `row` rows below the main files by tapping its check box, as a user
// does with the stylus; true when the tree then shows it ticked. The rows are the main files'
// children, so each check box is one indent in from the main files' own.
bool TapCheckBox(HWND dialog, int row) {
    HWND tree = GetDlgItem(dialog, kTree);
    auto ask = [&](UINT message, WPARAM w, LPARAM l) { return SendMessageW(tree, message, w, l); };
    // The root is the main files' item and its first child is row 1, so the loop steps row - 1
    // times: none for the help in row 1, once for the direction in row 2. Running out of siblings
    // leaves item null and the tap fails.
    auto item = reinterpret_cast<HTREEITEM>(ask(TVM_GETNEXTITEM, TVGN_CHILD, ask(TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    for (int i = 1; i < row && item; ++i) item = reinterpret_cast<HTREEITEM>(ask(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    if (!item) return false;
    int height = static_cast<int>(ask(TVM_GETITEMHEIGHT, 0, 0)), indent = static_cast<int>(ask(TVM_GETINDENT, 0, 0));
    LPARAM point = MAKELPARAM(2 * indent + 4, row * height + height / 2);
    // Posted, not sent: a tree view can wait for the button's release while it handles the press,
    // and a sent press would hold this thread before it could deliver the release.
    PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(tree, WM_LBUTTONUP, 0, point);
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(50)) {
        // This message carries just a handle and a mask, with no pointer that would have to be
        // valid in the program's process. The check box is a state image kept in bits 12 to 15:
        // 0x1000 is unticked and 0x2000 ticked, and 0x2000 >> 12 gives 2.
        UINT state = static_cast<UINT>(ask(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK));
        if ((state >> 12) == 2) return true;
    }
    return false;
}

// Gives each test an installed uninstaller, a sandbox with the suite's files and keys, and helpers
// that start the programs it has to close. The tests start uninstall.exe as a separate process and
// judge it by its windows, its exit code, the extension log, and the files and keys it leaves.
class UninstallerInTheDevice : public testing::Test {
protected:
    void SetUp() override {
        // Read before SetInstallDir overwrites the setting: the uninstaller is copied from this
        // folder and StartBackground starts the real programs from it. The backslash is taken off
        // so that joined paths have one separator.
        realInstall = std::wstring(StripBackslash(GetInstallPath()).GetString());
        RemoveTree(kRoot);
        // Where the installation puts it.
        ASSERT_TRUE(CopyFileW((realInstall + L"\\uninstall.exe").c_str(), kUninstallerPath, FALSE));
        SetInstallDir(kInstall);
        // The suite's files in the install folder (the list's names), the extensions' stand-ins,
        // and the directions' files where an empty "Path" puts them.
        for (const wchar_t* name : {L"lingate.dll", L"setstore.dll", L"notelift.dll", L"browsix.dll", L"docverter.exe",
                                    L"tunedesk.exe", L"phraseline.exe", L"tovrin.dll", L"tovrin.dat", L"vrdopro.dll",
                                    L"vrdopro.dat", L"glottacore.dll", L"Vrdoldb.dll"})
            Plant(kInstall + L"\\" + name);
        // Real libraries, where the names above are merely planted: /add:Reg and /del:Reg have to
        // load these three and call their functions, and those calls are what log shows.
        CopyFixture(L"shellpick.dll", kInstall + L"\\shellpick.dll");
        CopyFixture(L"pagepick.dll", kInstall + L"\\pagepick.dll");
        CopyFixture(L"VerdoOutlook5.dll", kInstall + L"\\VerdoOutlook5.dll");
        for (const std::wstring prefix : {L"ER", L"RE"}) {
            ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, kDirections + prefix)) << "the device's directions";
            for (const wchar_t* name : {L"NOVTA32.DLL", L"general.dic", L"russian.morph", L"subjects.txt"})
                Plant(kInstall + L"\\" + prefix + L"\\" + (name[0] == L'N' ? prefix + name : std::wstring(name)));
            SetText(HKEY_CURRENT_USER, kDirections + prefix, L"Path", L"");
        }
        // The help's folder: the question asked for the help component names \Windows because of
        // this value.
        SetText(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\RegInfo", L"Path", L"\\Windows");
        Plant(L"\\Windows\\pverdo.htm");
        Plant(L"\\Windows\\corneret.exe");
        Plant(L"\\Windows\\VERDO Mobile.dll");
        MakeKey(HKEY_LOCAL_MACHINE, L"Software\\Apps\\VERDO Mobile 7.0");
        wchar_t programs[MAX_PATH] = {};
        DevGetSpecialFolderPath(nullptr, programs, CSIDL_PROGRAMS, TRUE);
        DevCreateShortcut((std::wstring(programs) + L"\\VERDO Mobile.lnk").c_str(), L"\\Windows\\corneret.exe");
    }
    void TearDown() override {
        for (const wchar_t* f : {L"\\Windows\\pverdo.htm", L"\\Windows\\corneret.exe", L"\\Windows\\VERDO Mobile.dll",
                                 L"\\Windows\\VERDO Mobile.tmp", L"\\Windows\\Start Menu\\Programs\\VERDO Mobile.lnk",
                                 L"\\Windows\\uninstall-foreign.txt", L"\\My Documents\\uninstall-letter.txt"})
            DeleteFileW(f);
        // An image that still runs cannot be deleted, so the copy is retried for up to 50 * 100
        // ms, five seconds, while an ending uninstaller lets go of it. A file that is not there
        // ends the loop at once.
        for (int i = 0; i < 50 && !DeleteFileW(kUninstallerPath) && GetLastError() != ERROR_FILE_NOT_FOUND; ++i) Sleep(100);
        RemoveTree(kRoot);
    }

    // The tray translator and the plug-in service as the device runs them, from the suite's real
    // install folder (started before the setting points at the sandbox would make no difference
    // to them: they find their folder at start).
    struct Background {
        HWND tray = nullptr, service = nullptr;
        std::unique_ptr<DeviceProcess> corneret, pverdoservice;
    };
    Background StartBackground() {
        Background b;
        if (!FindDeviceTray()) shellTray = std::make_unique<DeviceProcess>(kTrayProgramPath);
        SetInstallDir(realInstall);
        b.corneret = std::make_unique<DeviceProcess>(realInstall + L"\\corneret.exe", L"/nomsg");
        b.pverdoservice = std::make_unique<DeviceProcess>(realInstall + L"\\pverdoservice.exe");
        b.tray = WaitForHidden(kTrayTranslatorClass, kTrayTranslatorTitle);
        b.service = WaitForHidden(nullptr, L"PVERDOSERVICE");
        // Set back only after both windows have been waited for, so that neither program is still
        // looking for its folder; an uninstaller started from now on works on the sandbox.
        SetInstallDir(kInstall);
        return b;
    }
    // A dialog of the suite's that carries the same title as the tray translator's window.
    std::unique_ptr<DeviceProcess> StartSettingsDialogStandIn() {
        std::wstring path = kRoot + L"\\dialog\\settings.exe";
        CopyFixture(L"stand_in_program.exe", path);
        auto p = std::make_unique<DeviceProcess>(path, L"\"title=VERDO Mobile\"");
        uiauto::WindowQuery q;
        q.processId = p->Id();
        EXPECT_NE(p->WaitForWindow(q), nullptr);
        return p;
    }
    std::unique_ptr<DeviceProcess> StartStandIn(const std::wstring& image, const std::wstring& arguments = L"") {
        std::wstring path = kRoot + L"\\programs\\" + std::to_wstring(++standIns) + L"\\" + image;
        CopyFixture(L"stand_in_program.exe", path);
        auto p = std::make_unique<DeviceProcess>(path, arguments);
        uiauto::WindowQuery q;
        q.processId = p->Id();
        EXPECT_NE(p->WaitForWindow(q), nullptr);
        return p;
    }

    std::wstring realInstall;
    int standIns = 0;
    std::unique_ptr<DeviceProcess> shellTray;
    // These members are built before SetUp and destroyed after TearDown, in reverse order, so what
    // they keep is taken before anything is planted and given back after the sweep.
    KeptUninstallKeys keys;
    KeptFiles deviceFiles{DeviceSuiteFiles()};
    testsupport::ScopedDeviceProfile profile;
    ExtensionLog log{L"C:\\Temp\\uninstall-device-calls.log"};
};

TEST_F(UninstallerInTheDevice, TheRunningKeyLastsAsLongAsTheRunAndStpAnswers) {
    {
        DeviceProcess dialog(kUninstallerPath);
        HWND window = WaitForRemovalDialog(dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kUninstallRunningKey)) << "made first thing";
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallResultKey));
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(dialog.WaitForExit(), 0u);
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallRunningKey)) << "deleted last";
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSuiteRegistryKey)) << "closing the dialog removes nothing";
    }
    DeviceProcess stp(kUninstallerPath, L"-STP");
    EXPECT_EQ(stp.WaitForExit(), 0u);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kUninstallResultKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallRunningKey));
}

TEST_F(UninstallerInTheDevice, AddRegRegistersAndRestartsTheBackgroundProgramsDelRegUnregisters) {
    // The mail extension takes part from version 5.0, hence the three calls in each list below;
    // comparing the vectors checks the order of the calls as well.
    profile.SetVersion(L"5.0");
    Background b = StartBackground();
    ASSERT_NE(b.tray, nullptr);
    ASSERT_NE(b.service, nullptr);
    auto settings = StartSettingsDialogStandIn();

    DeviceProcess add(kUninstallerPath, L"/add:Reg");
    EXPECT_EQ(add.WaitForExit(30000), 0u);
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"shellpick.dll DllRegisterServer", "pagepick.dll DllRegisterServer",
                                                     "VerdoOutlook5.dll DllRegisterServer"}));
    EXPECT_EQ(b.corneret->WaitForExit(), 0u) << "the tray translator closed";
    EXPECT_NE(b.pverdoservice->WaitForExit(), DWORD(STILL_ACTIVE)) << "the plug-in service closed";
    EXPECT_EQ(settings->WaitForExit(0), DWORD(STILL_ACTIVE)) << "a dialog titled like the tray translator stays";

    log.Clear();
    DeviceProcess del(kUninstallerPath, L"/del:Reg");
    EXPECT_EQ(del.WaitForExit(), 0u);
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"shellpick.dll DllUnregisterServer", "pagepick.dll DllUnregisterServer",
                                                     "VerdoOutlook5.dll DllUnregisterServer"}));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallRunningKey));
}

TEST_F(UninstallerInTheDevice, AddRegWithoutTheMailExtensionSaysSo) {
    profile.SetVersion(L"5.0");
    // At version 5.0 this library is required. The other two are registered before its absence is
    // reported, and the program still ends with 0 after the box is answered.
    DeleteFileW(Full(kInstall + L"\\VerdoOutlook5.dll").c_str());
    DeviceProcess add(kUninstallerPath, L"/add:Reg");
    uiauto::DialogSnapshot box = add.WaitForDialog();
    EXPECT_EQ(box.text, L"Registering Plug-Ins failed");
    EXPECT_TRUE(box.HasButton(IDOK));
    uiauto::PressButton(box.hwnd, IDOK);
    EXPECT_EQ(add.WaitForExit(), 0u);
    EXPECT_EQ(log.Calls().size(), 2u) << "both extensions were registered first";
}

TEST_F(UninstallerInTheDevice, AllRemovesTheSuiteAndLeavesWhatIsNotItsOwn) {
    Background b = StartBackground();
    ASSERT_NE(b.tray, nullptr);
    auto settings = StartSettingsDialogStandIn();
    auto browser = std::make_unique<DeviceProcess>(L"iexplore.exe");
    ASSERT_NE(browser->WaitForWindow({browser->Id(), L"IExplore", L"Internet Explorer"}), nullptr);
    auto writer = StartStandIn(L"pword.exe", L"refuse");  // a document it will not give up
    auto translator = StartStandIn(L"docverter.exe");
    Plant(kInstall + L"\\my notes.txt");
    Plant(L"\\My Documents\\uninstall-letter.txt");
    Plant(L"\\Windows\\uninstall-foreign.txt");
    MakeKey(HKEY_CURRENT_USER, L"Software\\Korvalen\\Other Product");

    DeviceProcess all(kUninstallerPath, L"/all");
    // The box comes after the programs have been asked to close and given time, hence the longer
    // wait. It names those that stayed, so pword.exe is in it and the browser is not.
    uiauto::DialogSnapshot box = WaitForBox(all, 60000);
    EXPECT_NE(box.text.find(L"pword.exe"), std::wstring::npos) << Narrow(box.Describe());
    EXPECT_EQ(box.text.find(L"iexplore.exe"), std::wstring::npos) << "the browser closed when asked";
    uiauto::PressButton(box.hwnd, IDOK);
    EXPECT_EQ(all.WaitForExit(), 0u);

    // Its programs ended or closed, the hosts asked, the one that refused still running.
    EXPECT_TRUE(WaitGone(ProcessOf(b.tray)));
    EXPECT_NE(b.pverdoservice->WaitForExit(), DWORD(STILL_ACTIVE));
    EXPECT_NE(translator->WaitForExit(), DWORD(STILL_ACTIVE));
    EXPECT_EQ(browser->WaitForExit(), 0u);
    EXPECT_EQ(writer->WaitForExit(0), DWORD(STILL_ACTIVE));
    EXPECT_EQ(settings->WaitForExit(0), DWORD(STILL_ACTIVE));

    // The suite's files, shortcuts and keys are gone.
    for (const wchar_t* name : {L"lingate.dll", L"docverter.exe", L"shellpick.dll", L"tovrin.dat", L"ER\\general.dic",
                                L"ER\\ERNOVTA32.DLL", L"RE\\subjects.txt"})
        EXPECT_FALSE(Exists(kInstall + L"\\" + name)) << Narrow(name);
    // The folder held nothing but names from the direction's list, so it is empty afterwards; the
    // install folder itself stays, because my notes.txt is in it.
    EXPECT_FALSE(Exists(kInstall + L"\\ER")) << "an emptied direction folder goes";
    for (const wchar_t* f : {L"\\Windows\\pverdo.htm", L"\\Windows\\corneret.exe", L"\\Windows\\VERDO Mobile.dll",
                             L"\\Windows\\Start Menu\\Programs\\VERDO Mobile.lnk"})
        EXPECT_FALSE(Exists(f)) << Narrow(f);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSuiteRegistryKey));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Apps\\VERDO Mobile 7.0"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallRunningKey));
    // What is not the suite's stays.
    EXPECT_TRUE(Exists(kInstall + L"\\my notes.txt"));
    EXPECT_TRUE(Exists(L"\\My Documents\\uninstall-letter.txt"));
    EXPECT_TRUE(Exists(L"\\Windows\\uninstall-foreign.txt"));
    EXPECT_TRUE(Exists(L"\\Windows\\peghelp.exe"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Korvalen\\Other Product"));
    // It refuses to close, and its running image would keep the sandbox tree from being removed.
    writer->Kill();
}

TEST_F(UninstallerInTheDevice, AnInstallFolderOrDirectionPathAtASystemFolderRemovesOnlyTheSuitesNames) {
    Plant(L"\\My Documents\\uninstall-letter.txt");
    Plant(L"\\My Documents\\general.dic");  // a file of the user's that has a direction file's name
    Plant(L"\\Windows\\uninstall-foreign.txt");
    // ER's files would be in \My Documents, which is not below the install folder \Windows, so
    // nothing there may go, not even general.dic. RE keeps its empty Path and so belongs to a
    // folder RE under \Windows.
    SetText(HKEY_CURRENT_USER, kDirections + L"ER", L"Path", L"\\My Documents");
    SetInstallDir(L"\\Windows");

    DeviceProcess all(kUninstallerPath, L"/all");
    // The test starts no host program, so no box has to be answered and the uninstaller must end
    // by itself.
    EXPECT_EQ(all.WaitForExit(60000), 0u);

    EXPECT_TRUE(Exists(L"\\My Documents\\uninstall-letter.txt"));
    EXPECT_TRUE(Exists(L"\\My Documents\\general.dic")) << "outside the install folder: not the direction's";
    EXPECT_TRUE(Exists(L"\\Windows\\uninstall-foreign.txt"));
    for (const wchar_t* f : {L"\\Windows\\peghelp.exe", L"\\Windows\\shelltray.exe", L"\\Windows\\htmlview.dll",
                             L"\\Windows\\coredll.dll", L"\\Windows\\notepad.exe"})
        EXPECT_TRUE(Exists(f)) << Narrow(f);
    EXPECT_FALSE(Exists(L"\\Windows\\corneret.exe")) << "the suite's own names go";
    DeleteFileW(L"\\My Documents\\general.dic");
}

// The user ticks one direction and presses "Удалить"; the question names its folder.
TEST_F(UninstallerInTheDevice, TheDialogRemovesTheCheckedDirectionOnly) {
    DeviceProcess dialog(kUninstallerPath);
    HWND window = WaitForRemovalDialog(dialog);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(TapCheckBox(window, 2));  // under the main files: the help, then English-Russian
    uiauto::Click(window, IDOK);

    uiauto::DialogSnapshot question = WaitForBox(dialog);
    EXPECT_EQ(question.text, L"Все файлы в указанных папках будут удалены:\n" + kInstall + L"\\ER\\\n" +
                                 L"Хотите продолжить удаление?");
    EXPECT_TRUE(question.HasButton(IDYES) && question.HasButton(IDNO));
    uiauto::PressButton(question.hwnd, IDYES);
    EXPECT_EQ(dialog.WaitForExit(30000), 0u);

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kDirections + L"ER"));
    EXPECT_FALSE(Exists(kInstall + L"\\ER\\general.dic"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kDirections + L"RE"));
    EXPECT_TRUE(Exists(kInstall + L"\\RE\\general.dic"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSuiteRegistryKey));
    EXPECT_TRUE(Exists(kInstall + L"\\lingate.dll"));
    EXPECT_TRUE(Exists(L"\\Windows\\pverdo.htm")) << "the help was not ticked";
}

TEST_F(UninstallerInTheDevice, AnsweringNoRemovesNothing) {
    DeviceProcess dialog(kUninstallerPath);
    HWND window = WaitForRemovalDialog(dialog);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(TapCheckBox(window, 1));  // the help
    uiauto::Click(window, IDOK);
    uiauto::DialogSnapshot question = WaitForBox(dialog);
    // The help's folder is shown as its Path value has it, without a closing backslash, so the
    // newline follows directly.
    EXPECT_NE(question.text.find(L"\\Windows\n"), std::wstring::npos) << Narrow(question.text);
    uiauto::PressButton(question.hwnd, IDNO);
    EXPECT_EQ(dialog.WaitForExit(), 0u);
    EXPECT_TRUE(Exists(L"\\Windows\\pverdo.htm"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\RegInfo"));
}

}  // namespace
