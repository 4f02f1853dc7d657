// The uninstaller's parts in this process: its switches, the extensions' self-registration, the
// windows and processes it closes and ends, and the removal lists against a sandbox install
// folder on the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/shell.h"
#include "pagepick/pagepick.h"
#include "shellpick/shellpick.h"
#include "programs.h"
#include "removal.h"
#include "sandbox.h"
#include "setup_info.h"
#include "testsupport/device_profile.h"
#include "uninstall/uninstaller.h"

namespace {

using namespace uninstalltest;
using uiauto::DeviceProcess;
using Calls = std::vector<std::string>;

const std::wstring kRoot = L"\\Temp\\uninstall-test";
const std::wstring kInstall = kRoot + L"\\VERDO Mobile";

class Uninstaller : public testing::Test {
protected:
    void SetUp() override {
        RemoveTree(kRoot);
        SetInstallDir(kInstall);
        CreateDirectoryW(Full(kRoot).c_str(), nullptr);
        CreateDirectoryW(Full(kInstall).c_str(), nullptr);
    }
    void TearDown() override { RemoveTree(kRoot); }

    // The stand-in extensions in the install folder; the mail extension as asked.
    enum class Mail { Missing, WithoutExports, Present };
    // WithoutExports puts a library without the registration functions under the mail extension's
    // name, so loading it works and finding the function does not; with Missing there is no file.
    // Passing false for pagepick leaves a required extension out.
    void PlaceExtensions(Mail mail, bool pagepick = true) {
        CopyFixture(L"shellpick.dll", kInstall + L"\\shellpick.dll");
        if (pagepick) CopyFixture(L"pagepick.dll", kInstall + L"\\pagepick.dll");
        if (mail == Mail::Present) CopyFixture(L"VerdoOutlook5.dll", kInstall + L"\\VerdoOutlook5.dll");
        if (mail == Mail::WithoutExports) CopyFixture(L"bare.dll", kInstall + L"\\VerdoOutlook5.dll");
    }

    KeptUninstallKeys keys;
    testsupport::ScopedDeviceProfile profile;
    ExtensionLog log{L"C:\\Temp\\uninstall-test-calls.log"};
};

// The log lines expected for a whole pass, in calling order: for DllRegisterServer with mail they
// are shellpick.dll, pagepick.dll and VerdoOutlook5.dll, each followed by a space and the
// function's name.
Calls Registered(const char* exportName, bool mail) {
    Calls calls = {std::string("shellpick.dll ") + exportName, std::string("pagepick.dll ") + exportName};
    if (mail) calls.push_back(std::string("VerdoOutlook5.dll ") + exportName);
    return calls;
}

// ---- the command line ----

TEST_F(Uninstaller, EachSwitchDoesItsJobAsItIsRead) {
    PlaceExtensions(Mail::Present);
    profile.SetVersion(L"5.0");
    struct Case {
        const wchar_t* param;
        BOOL isSwitch;
        BOOL handled, removeAll;
        bool resultKey;
        Calls calls;
    };
    // A switch that does its whole job leaves handled TRUE; all instead sets removeAll and leaves
    // handled FALSE, so the run goes on. For add, three letters are compared before the colon and
    // the whole word after it: addition:Reg registers, add:Regs does not. Case does not count.
    const Case cases[] = {
        {L"stp", TRUE, TRUE, FALSE, true, {}},
        {L"STP", TRUE, TRUE, FALSE, true, {}},         // "-STP": the minus is taken off before
        {L"stpmore", TRUE, TRUE, FALSE, true, {}},     // only three letters are compared
        {L"stp", FALSE, FALSE, FALSE, false, {}},      // not a switch
        {L"all", TRUE, FALSE, TRUE, false, {}},
        {L"ALL", TRUE, FALSE, TRUE, false, {}},
        {L"allmore", TRUE, FALSE, FALSE, false, {}},   // the whole switch is compared
        {L"add:Reg", TRUE, TRUE, FALSE, false, Registered("DllRegisterServer", true)},
        {L"ADD:reg", TRUE, TRUE, FALSE, false, Registered("DllRegisterServer", true)},
        {L"addition:Reg", TRUE, TRUE, FALSE, false, Registered("DllRegisterServer", true)},
        {L"add:Regs", TRUE, FALSE, FALSE, false, {}},
        {L"add", TRUE, FALSE, FALSE, false, {}},
        {L"del:Reg", TRUE, TRUE, FALSE, false, Registered("DllUnregisterServer", true)},
        {L"regx", TRUE, FALSE, FALSE, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(uiauto::Narrow(c.param) + (c.isSwitch ? " (switch)" : " (plain)"));
        // Without this the result key made by an earlier stp case would still be there for the
        // cases that expect none, and earlier calls would still be in the log.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\UnInstall");
        log.Clear();
        BOOL removeAll = FALSE;
        CCmdLine line(removeAll);
        line.ParseParam(c.param, c.isSwitch, TRUE);
        EXPECT_EQ(line.m_bHandled, c.handled);
        EXPECT_EQ(removeAll, c.removeAll);
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, kUninstallResultKey), c.resultKey);
        EXPECT_EQ(log.Calls(), c.calls);
    }
}

TEST_F(Uninstaller, AllAfterStpStillShowsTheDialogButNotTheOtherWayRound) {
    BOOL removeAll = FALSE;
    // The switch read last decides m_bHandled: stp sets it to TRUE and all puts it back to FALSE,
    // while the other way round it ends TRUE.
    CCmdLine stpFirst(removeAll);
    stpFirst.ParseParam(L"stp", TRUE, FALSE);
    stpFirst.ParseParam(L"all", TRUE, TRUE);
    EXPECT_FALSE(stpFirst.m_bHandled);
    EXPECT_TRUE(removeAll);

    CCmdLine allFirst(removeAll);
    allFirst.ParseParam(L"all", TRUE, FALSE);
    allFirst.ParseParam(L"stp", TRUE, TRUE);
    EXPECT_TRUE(allFirst.m_bHandled);
}

// ---- registration with Remove Programs ----

TEST_F(Uninstaller, RegRegistersWithRemovePrograms) {
    const std::wstring key = L"Security\\AppInstall\\VERDO Mobile 7.0";
    // The ampersand and the angle brackets have to be escaped in the XML text but stand as they
    // are in the registry; one folder name checks both. It is given without a closing backslash,
    // and both places must show one.
    SetInstallDir(L"\\Program Files\\R&D <Verdo>");
    for (int run = 0; run < 2; ++run) {  // a second run writes the same again
        RegisterWithRemovePrograms();
        EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, key, L"InstallDir"), L"\\Program Files\\R&D <Verdo>\\");
        EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, key, L"Uninstall"), L"\\Windows\\VERDO Mobile.tmp");
        DWORD role = 0, size = sizeof role;
        RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"Role", RRF_RT_REG_DWORD, nullptr, &role, &size);
        EXPECT_EQ(role, 0x12u);
    }
    // One line with tabs and no line breaks. In InstallDir the ampersand and the angle brackets
    // are written as entities, and the backslash added to the folder stands right before the
    // closing quote, where XML gives it no special meaning.
    const std::wstring expected =
        L"<wap-provisioningdoc>\t<characteristic type=\"Install\">"
        L"\t\t<parm name=\"InstallPhase\" value=\"uninstall\"/>\t\t<parm name=\"SetupDLL\" value=\"1\"/>"
        L"\t\t<parm name=\"SetupPath\" value=\"\\Windows\\VERDO Mobile.dll\"/>"
        L"\t\t<parm name=\"AppName\" value=\"VERDO Mobile 7.0\"/>"
        L"\t\t<parm name=\"InstallDir\" value=\"\\Program Files\\R&amp;D &lt;Verdo&gt;\\\" translation=\"install\"/>"
        L"\t</characteristic></wap-provisioningdoc>";
    HANDLE file = CreateFileW(L"\\Windows\\VERDO Mobile.tmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::wstring text(4096, L'\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
    CloseHandle(file);
    DeleteFileW(L"\\Windows\\VERDO Mobile.tmp");
    // For n characters of UTF-16 the file holds (n + 1) * 2 bytes; a byte-order mark would add two
    // more.
    EXPECT_EQ(read, (expected.size() + 1) * sizeof(wchar_t)) << "the text and its NUL, no byte-order mark";
    text.resize(read / sizeof(wchar_t));
    // The resized text still ends in the NUL that was read, so the expected string needs one as a
    // character of its own for the lengths to agree.
    EXPECT_EQ(text, expected + L'\0');
}

TEST_F(Uninstaller, WithoutThePathSettingTheInstallFolderIsTheRoot) {
    // Deletes the value itself, not just its text. The folder then comes back as a single
    // backslash and must not get a second one, which the search for a lone backslash between the
    // quotes checks.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"path");
    EXPECT_EQ(CString(GetInstallDir()), CString(L"\\"));
    EXPECT_NE(MakeProvisioningDoc(GetInstallDir()).Find(L"value=\"\\\" translation"), -1);
}

// ---- the extensions' self-registration ----

TEST_F(Uninstaller, RegistersTheExtensionsAndFromVersion5TheMailExtension) {
    struct Case {
        const wchar_t* version;
        Mail mail;
        BOOL result;
        bool mailCalled;
    };
    // Below version 5 the mail extension is neither required nor called, even if its file is
    // there. From 5.0 on, a missing file or a missing function makes the result FALSE, although
    // the other two extensions are still called.
    const Case cases[] = {
        {L"4.20", Mail::Missing, TRUE, false},
        {L"4.20", Mail::Present, TRUE, false},
        {L"5.0", Mail::Missing, FALSE, false},
        {L"5.0", Mail::WithoutExports, FALSE, false},
        {L"5.0", Mail::Present, TRUE, true},
    };
    for (const Case& c : cases) {
        for (bool registering : {true, false}) {
            SCOPED_TRACE(uiauto::Narrow(c.version) + " mail " + std::to_string(int(c.mail)) + (registering ? " register" : " unregister"));
            // Clears the mail library of the case before: the third case, 5.0 with no mail
            // extension, would otherwise find the one placed for the second.
            RemoveTree(kInstall);
            PlaceExtensions(c.mail);
            profile.SetVersion(c.version);
            log.Clear();
            EXPECT_EQ(registering ? RegisterPlugins() : UnregisterPlugins(), c.result);
            EXPECT_EQ(log.Calls(), Registered(registering ? "DllRegisterServer" : "DllUnregisterServer", c.mailCalled));
        }
    }
}

TEST_F(Uninstaller, AMissingExtensionRegistersNothing) {
    // The extension shellpick.dll is in place, yet the log stays empty: both libraries have to be
    // usable before the first function is called, so a missing one leaves nothing half registered.
    PlaceExtensions(Mail::Present, false);
    EXPECT_FALSE(RegisterPlugins());
    EXPECT_FALSE(UnregisterPlugins());
    EXPECT_TRUE(log.Calls().empty());
}

TEST_F(Uninstaller, AnInstallFolderThatIsNoFullPathLoadsNothing) {
    // The libraries are where the full path would lead, so the refusal comes from the form of the
    // setting and not from missing files.
    PlaceExtensions(Mail::Present);
    // "Temp\uninstall-test\VERDO Mobile" would be found from the current folder, C:\.
    SetInstallDir(kInstall.substr(1));
    EXPECT_FALSE(RegisterPlugins());
    EXPECT_TRUE(log.Calls().empty());
}

// ---- windows and processes ----

class TitledWindows {
public:
    // Registering a class a second time fails, which is ignored: the class from the first call
    // serves the later windows. The windows are created without WS_VISIBLE and stay hidden, and
    // this object owns them and destroys them at its end.
    HWND Make(const wchar_t* title, const wchar_t* className = L"UninstallTestWindow") {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = className;
        RegisterClassW(&wc);
        HWND w = CreateWindowW(className, title, WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, wc.hInstance, nullptr);
        windows_.push_back(w);
        return w;
    }
    ~TitledWindows() {
        for (HWND w : windows_) DestroyWindow(w);
    }

private:
    std::vector<HWND> windows_;
};

// The windows in the order the desktop lists them (its own order, not the uninstaller's walk).
std::vector<HWND> DesktopOrder() {
    std::vector<HWND> order;
    // A lambda without captures converts to the callback EnumWindows takes, so the vector travels
    // through the LPARAM. Returning TRUE keeps the walk going; child windows are not listed.
    EnumWindows([](HWND w, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&order));
    return order;
}

TEST(UninstallWindows, TheLastWindowOfTheTitleIsFoundAndCaseCounts) {
    TitledWindows windows;
    HWND first = windows.Make(L"Uninstall Test Title");
    HWND second = windows.Make(L"Uninstall Test Title");
    windows.Make(L"uninstall test title");
    std::vector<HWND> order = DesktopOrder();
    // Both titles are equal, so the window that stands later in the desktop's order is expected.
    // That order need not be the order of creation, so it is looked up: if the list has second
    // before first, the answer is first.
    HWND last = std::find(order.begin(), order.end(), first) > std::find(order.begin(), order.end(), second) ? first : second;
    EXPECT_EQ(FindWindowByTitle(L"Uninstall Test Title"), last);
    EXPECT_EQ(FindWindowByTitle(L"UNINSTALL TEST TITLE"), nullptr);
    EXPECT_EQ(FindWindowByTitle(L"Uninstall Test"), nullptr);
}

TEST(UninstallWindows, AClassNamedPicksTheTrayTranslatorAmongDialogsOfTheSameTitle) {
    TitledWindows windows;
    // The three windows share the title and differ in class, so the class name given must narrow
    // the search to the first.
    HWND tray = windows.Make(L"VERDO Mobile", L"CorneretTray");
    windows.Make(L"VERDO Mobile");
    windows.Make(L"VERDO Mobile");
    EXPECT_EQ(FindWindowByTitle(L"VERDO Mobile", L"CorneretTray"), tray);
}

TEST(UninstallWindows, ChildWindowsAreWalkedToo) {
    TitledWindows windows;
    HWND parent = windows.Make(L"parent");
    // A walk over top-level windows alone would miss this one. It is not kept in the list of
    // windows, since destroying its parent destroys it too.
    HWND child = CreateWindowW(L"STATIC", L"Uninstall Child Title", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(FindWindowByTitle(L"Uninstall Child Title"), child);
}

class UninstallPrograms : public testing::Test {
protected:
    void SetUp() override { RemoveTree(kRoot); }
    void TearDown() override { RemoveTree(kRoot); }
    // A stand-in program under `image`, started with `arguments`.
    std::unique_ptr<DeviceProcess> Run(const std::wstring& image, const std::wstring& arguments) {
        // The number keeps two copies of the same image name apart, as in \1\docverter.exe and
        // \2\docverter.exe, so both can run at once.
        std::wstring path = kRoot + L"\\" + std::to_wstring(++copies_) + L"\\" + image;
        CopyFixture(L"stand_in_program.exe", path);
        auto process = std::make_unique<DeviceProcess>(path, arguments);
        EXPECT_TRUE(process->Started());
        uiauto::WindowQuery query;
        query.processId = process->Id();
        EXPECT_NE(process->WaitForWindow(query), nullptr);
        return process;
    }
    int copies_ = 0;
};

TEST_F(UninstallPrograms, CloseWindowByTitleClosesOnlyWhatAnswersAndNeverWaitsForEver) {
    auto closing = Run(L"closing.exe", L"title=UninstallCloses");
    auto refusing = Run(L"refusing.exe", L"title=UninstallRefuses refuse");
    auto hanging = Run(L"hanging.exe", L"title=UninstallHangs hang");

    EXPECT_TRUE(CloseWindowByTitle(L"UninstallCloses"));
    EXPECT_EQ(closing->WaitForExit(0), 0u);
    EXPECT_FALSE(CloseWindowByTitle(L"UninstallRefuses"));
    EXPECT_EQ(refusing->WaitForExit(0), DWORD(STILL_ACTIVE));
    // This program does not answer when it is asked to close. The call must come back with FALSE
    // after its own time-out, or a removal would stand still here.
    EXPECT_FALSE(CloseWindowByTitle(L"UninstallHangs")) << "the uninstaller goes on after its time-out";
    EXPECT_TRUE(CloseWindowByTitle(L"No Such Window Title")) << "nothing to close";
}

TEST_F(UninstallPrograms, EveryProcessOfTheImageAndEveryHolderOfTheModuleIsEnded) {
    auto first = Run(L"docverter.exe", L"");
    auto second = Run(L"docverter.exe", L"");
    auto other = Run(L"tunedesk.exe", L"");
    std::wstring holderLibrary = Full(kRoot) + L"\\held\\quillink.dll";
    CopyFixture(L"bare.dll", holderLibrary);
    auto holder = Run(L"host.exe", L"load=" + holderLibrary);

    KillProcessByName(L"docverter.exe");
    EXPECT_NE(first->WaitForExit(0), DWORD(STILL_ACTIVE));
    EXPECT_NE(second->WaitForExit(0), DWORD(STILL_ACTIVE)) << "a second instance is ended too";
    EXPECT_EQ(other->WaitForExit(0), DWORD(STILL_ACTIVE));

    // No process has this image name. The host ends because the library is among its loaded
    // modules, and tunedesk.exe, which was not told to load it, goes on.
    KillProcessByName(L"quillink.dll");
    EXPECT_NE(holder->WaitForExit(0), DWORD(STILL_ACTIVE)) << "ended through its modules";
    EXPECT_EQ(other->WaitForExit(0), DWORD(STILL_ACTIVE));
}

TEST_F(UninstallPrograms, HostsAreAskedToCloseAndTheOnesThatStaySaySo) {
    auto browser = Run(L"iexplore.exe", L"");
    auto writer = Run(L"pword.exe", L"refuse");
    auto unrelated = Run(L"notes.exe", L"");

    // Two of the three are host programs. The returned list has the image names of those that
    // stayed within the given time; notes.exe runs on too but is not a host, so it is not listed.
    std::vector<std::wstring> stayed = AskProgramsToClose(HostPrograms(), 3000);
    EXPECT_EQ(stayed, std::vector<std::wstring>{L"pword.exe"});
    EXPECT_EQ(browser->WaitForExit(0), 0u) << "closed as a user closes it";
    EXPECT_EQ(writer->WaitForExit(0), DWORD(STILL_ACTIVE)) << "never ended by force";
    EXPECT_EQ(unrelated->WaitForExit(0), DWORD(STILL_ACTIVE));
}

// ---- the removal lists ----

TEST(UninstallFolders, InsideTheInstallFolderMeansStrictlyBelowIt) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        BOOL inside;
    };
    // The path is resolved before it is compared: three steps up from VERDO Mobile\ER lead to the
    // root, so the seventh case is \Windows. Case, the direction of slashes and a closing
    // backslash make no difference. The match has to end at a separator, or VERDO Mobile2 would
    // pass for VERDO Mobile.
    const Case cases[] = {
        {L"\\Program Files\\VERDO Mobile\\ER", L"\\Program Files\\VERDO Mobile\\", TRUE},
        {L"\\Program Files\\VERDO Mobile\\ER\\", L"\\Program Files\\VERDO Mobile", TRUE},
        {L"\\program files\\verdo mobile\\er\\", L"\\Program Files\\VERDO Mobile\\", TRUE},
        {L"\\Program Files\\VERDO Mobile\\", L"\\Program Files\\VERDO Mobile\\", FALSE},
        {L"\\Program Files\\VERDO Mobile", L"\\Program Files\\VERDO Mobile\\", FALSE},
        {L"\\Program Files\\VERDO Mobile2\\ER", L"\\Program Files\\VERDO Mobile", FALSE},
        {L"\\Program Files\\VERDO Mobile\\ER\\..\\..\\..\\Windows", L"\\Program Files\\VERDO Mobile\\", FALSE},
        {L"\\Program Files/VERDO Mobile/ER", L"\\Program Files\\VERDO Mobile\\", TRUE},
        {L"\\Windows", L"\\Program Files\\VERDO Mobile\\", FALSE},
        {L"\\My Documents", L"\\", TRUE},  // the root holds every folder: only the lists keep it safe
        {L"", L"\\Program Files\\VERDO Mobile\\", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.path, c.folder), c.inside) << uiauto::Narrow(c.path) << " in " << uiauto::Narrow(c.folder);
}

TEST(UninstallFolders, ADirectionWithoutAPathHasItsFilesUnderItsPrefix) {
    EXPECT_EQ(DirectionFolder(L"", L"\\Program Files\\VERDO Mobile\\", L"ER"), CString(L"\\Program Files\\VERDO Mobile\\ER\\"));
    EXPECT_EQ(DirectionFolder(L"\\Storage Card\\ER", L"\\Program Files\\VERDO Mobile\\", L"ER"), CString(L"\\Storage Card\\ER\\"));
    EXPECT_EQ(DirectionFolder(L"\\Storage Card\\ER\\", L"\\x\\", L"ER"), CString(L"\\Storage Card\\ER\\"));
}

TEST_F(Uninstaller, APathValueIsReadUpTo124Characters) {
    const std::wstring key = L"Software\\Korvalen\\Pocket VERDO\\UninstallTestPath";
    CString path;
    EXPECT_FALSE(ReadPathValue(key.c_str(), path)) << "no key";
    MakeKey(HKEY_CURRENT_USER, key);
    EXPECT_FALSE(ReadPathValue(key.c_str(), path)) << "no value";
    struct Case {
        std::wstring value;
        BOOL read;
    };
    // The empty value is a successful read, not a missing one. With its closing NUL the longest
    // accepted value is 125 characters, or 250 bytes; one more makes the read fail.
    const Case cases[] = {{L"", TRUE}, {L"\\Error Reports", TRUE}, {std::wstring(124, L'x'), TRUE}, {std::wstring(125, L'x'), FALSE}};
    for (const Case& c : cases) {
        SetText(HKEY_CURRENT_USER, key, L"Path", c.value);
        // Refilled each time so that a read that reports success without writing the text, above
        // all for the empty value, is noticed.
        path = L"unchanged";
        EXPECT_EQ(ReadPathValue(key.c_str(), path), c.read) << c.value.size();
        if (c.read) {
            EXPECT_EQ(std::wstring(path.GetString()), c.value);
        }
    }
}

TEST_F(Uninstaller, DirectionsAreListedInDirIdOrderUpToTheFirstLongName) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO\\Directions");
    const std::wstring directions = L"Software\\Korvalen\\Pocket VERDO\\Directions\\";
    // Taken as whole numbers, 0x00010002 is less than 0x00020001 and RE would come first. The
    // expected order, ER before RE, is that of the low halves, 1 and 2.
    SetNumber(HKEY_CURRENT_USER, directions + L"RE", L"DirID", 0x00010002);
    SetNumber(HKEY_CURRENT_USER, directions + L"ER", L"DirID", 0x00020001);
    SetNumber(HKEY_CURRENT_USER, directions + L"AB", L"DirID", 0);  // no DirID: not listed
    std::vector<InstalledDirection> listed = ReadInstalledDirections();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].keyName, CString(L"ER"));
    EXPECT_EQ(listed[1].keyName, CString(L"RE"));

    // The keys are walked by name: AB, ER, EXT, RE. The walk stops at EXT, so RE is not reached
    // although its own name is short enough, and ER, read before, stays.
    SetNumber(HKEY_CURRENT_USER, directions + L"EXT", L"DirID", 0x00030002);  // listed between ER and RE
    listed = ReadInstalledDirections();
    ASSERT_EQ(listed.size(), 1u) << "the enumeration ends at the three-letter name";
    EXPECT_EQ(listed[0].keyName, CString(L"ER"));
}

// A direction's folder as the suite installs it, with a subject, and a file of the user's.
void PlantDirection(const std::wstring& folder, const std::wstring& key) {
    for (const wchar_t* name : {L"ERNOVTA32.DLL", L"general.dic", L"source.morph", L"russian.morph", L"source.tagger",
                                L"source.classes", L"subjects.txt", L"about.txt", L"LICENCES.txt", L"ER_MIL"})
        Plant(folder + L"\\" + name);
    Plant(folder + L"\\my words.txt");
    // The file ER_MIL belongs to a subject and is also named in the key under Templates, while
    // General has just a default value and no file.
    SetText(HKEY_CURRENT_USER, key + L"\\Templates\\ER_MIL", L"0", L"ER_MIL");
    SetText(HKEY_CURRENT_USER, key + L"\\Templates\\General", nullptr, L"General");
}

TEST_F(Uninstaller, ADirectionIsRemovedByItsListAndTheUsersFileStays) {
    const std::wstring key = L"Software\\Korvalen\\Pocket VERDO\\Directions\\ER";
    const std::wstring folder = kInstall + L"\\ER";
    PlantDirection(folder, key);
    // In this first pass the user's file keeps the folder in being. For the second, planting puts
    // that file back too, so it is deleted once more before the removal, and the emptied folder
    // goes.
    RemoveDirectionComponent(key.c_str(), (folder + L"\\").c_str(), L"ER", (kInstall + L"\\").c_str());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key));
    for (const wchar_t* name : {L"ERNOVTA32.DLL", L"general.dic", L"subjects.txt", L"ER_MIL", L"LICENCES.txt"})
        EXPECT_FALSE(Exists(folder + L"\\" + name)) << uiauto::Narrow(name);
    EXPECT_TRUE(Exists(folder + L"\\my words.txt"));

    DeleteFileW((folder + L"\\my words.txt").c_str());
    PlantDirection(folder, key);
    DeleteFileW((folder + L"\\my words.txt").c_str());
    RemoveDirectionComponent(key.c_str(), (folder + L"\\").c_str(), L"ER", (kInstall + L"\\").c_str());
    EXPECT_FALSE(Exists(folder)) << "an emptied folder goes";
}

TEST_F(Uninstaller, ADirectionFolderOutsideTheInstallFolderIsNotTouched) {
    const std::wstring key = L"Software\\Korvalen\\Pocket VERDO\\Directions\\ER";
    // A folder beside the install folder, the install folder itself, which is not strictly below
    // itself, and one above it. For each the key is removed and the files stay.
    for (const std::wstring& folder : {kRoot + L"\\My Documents", kInstall, std::wstring(L"\\Temp")}) {
        SCOPED_TRACE(uiauto::Narrow(folder));
        // For \Temp the files go into a folder of the sandbox instead, so that none are strewn in
        // the shared folder; the removal is still given \Temp itself.
        std::wstring planted = folder == L"\\Temp" ? kRoot + L"\\outside" : folder;
        PlantDirection(planted, key);
        RemoveDirectionComponent(key.c_str(), (folder + L"\\").c_str(), L"ER", (kInstall + L"\\").c_str());
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key)) << "the key goes all the same";
        EXPECT_TRUE(Exists(planted + L"\\general.dic"));
        EXPECT_TRUE(Exists(planted + L"\\my words.txt"));
    }
}

class UninstallFullRemoval : public Uninstaller {
protected:
    const std::vector<std::wstring> windowsFiles = {L"\\Windows\\corneret.exe", L"\\Windows\\pverdoservice.exe",
                                                    L"\\Windows\\shellpick.DLL", L"\\Windows\\VERDO Mobile.dll",
                                                    L"\\Windows\\AppMgr\\VERDO Mobile.dll",
                                                    L"\\Windows\\VERDO Mobile 7.0.unload"};
    KeptFiles deviceFiles{DeviceSuiteFiles()};
    const std::vector<std::wstring> classKeys = {std::wstring(L"CLSID\\") + shellpick::kClassIdText,
                                                 std::wstring(L"CLSID\\") + pagepick::kClassIdText};
    // Members are initialised in the order they are declared, so classKeys has to stand above
    // these two.
    KeptKey shellpickClass{HKEY_CLASSES_ROOT, classKeys[0]}, pagepickClass{HKEY_CLASSES_ROOT, classKeys[1]};
    // Runs before the members are destroyed, so the files that deviceFiles puts back are not
    // deleted again. The base version has to be called here, since this override replaces it.
    void TearDown() override {
        for (const std::wstring& f : windowsFiles) DeleteFileW(f.c_str());
        for (const wchar_t* f : {L"\\Windows\\glottacore.dll", L"\\Windows\\uninstall-test-own.txt"}) DeleteFileW(f);
        Uninstaller::TearDown();
    }
};

TEST_F(UninstallFullRemoval, RemovesTheSuitesFilesShortcutsAndKeysAndNothingElse) {
    // VerdoOutlook5.dll and PVerdoQuintar.exe are not looked up one by one below; that they go
    // shows at the end, when the install folder is found empty and removed.
    for (const wchar_t* name : {L"lingate.dll", L"setstore.dll", L"docverter.exe", L"tovrin.dat", L"glottacore.dll",
                                L"VerdoOutlook5.dll", L"PVerdoQuintar.exe"})
        Plant(kInstall + L"\\" + name);
    Plant(kInstall + L"\\mine.txt");
    for (const std::wstring& f : windowsFiles) Plant(f);
    // The same name as in the install folder, so this checks that the place counts: the copy there
    // goes and this one stays.
    Plant(L"\\Windows\\glottacore.dll");
    Plant(L"\\Windows\\uninstall-test-own.txt");
    const std::wstring programs = L"\\Windows\\Start Menu\\Programs\\", startup = L"\\Windows\\StartUp\\";
    for (const std::wstring& s : {programs + L"VERDO Mobile.lnk", programs + L"VERDO Mobile Dialog.lnk",
                                  startup + L"VERDO Mobile.lnk", startup + L"VERDO Mobile Service.lnk"})
        ASSERT_TRUE(DevCreateShortcut(s.c_str(), L"\\Windows\\corneret.exe"));
    ASSERT_TRUE(DevCreateShortcut((programs + L"Other Product.lnk").c_str(), L"\\Windows\\other.exe"));
    MakeKey(HKEY_CURRENT_USER, L"Software\\Korvalen\\Other Product");
    MakeKey(HKEY_LOCAL_MACHINE, L"Security\\AppInstall\\VERDO Mobile 7.0");
    MakeKey(HKEY_LOCAL_MACHINE, L"Software\\Apps\\VERDO Mobile 7.0");
    // The extensions' classes as their unregistration leaves them, and another program's class.
    for (const std::wstring& key : classKeys) MakeKey(HKEY_CLASSES_ROOT, key);
    const std::wstring otherClass = L"CLSID\\{6F1C0A52-93B4-4E7D-8C2B-5A0D3E9F7B11}";
    KeptKey keptOtherClass{HKEY_CLASSES_ROOT, otherClass};
    MakeKey(HKEY_CLASSES_ROOT, otherClass);

    RunFullRemoval((kInstall + L"\\").c_str());

    for (const wchar_t* name : {L"lingate.dll", L"setstore.dll", L"docverter.exe", L"tovrin.dat", L"glottacore.dll"})
        EXPECT_FALSE(Exists(kInstall + L"\\" + name)) << uiauto::Narrow(name);
    for (const std::wstring& f : windowsFiles) EXPECT_FALSE(Exists(f)) << uiauto::Narrow(f);
    EXPECT_TRUE(Exists(kInstall + L"\\mine.txt")) << "the user's file beside the suite's";
    EXPECT_TRUE(Exists(L"\\Windows\\glottacore.dll")) << "shared with the maker's other products";
    EXPECT_TRUE(Exists(L"\\Windows\\uninstall-test-own.txt"));
    EXPECT_FALSE(Exists(programs + L"VERDO Mobile.lnk"));
    EXPECT_FALSE(Exists(startup + L"VERDO Mobile Service.lnk"));
    EXPECT_TRUE(Exists(programs + L"Other Product.lnk"));
    DeleteFileW((programs + L"Other Product.lnk").c_str());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSuiteKey));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Korvalen\\Other Product"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Security\\AppInstall\\VERDO Mobile 7.0"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Apps\\VERDO Mobile 7.0"));
    for (const std::wstring& key : classKeys) EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << uiauto::Narrow(key);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, otherClass)) << "another program's class";
    RegDeleteKeyW(HKEY_CLASSES_ROOT, otherClass.c_str());

    DeleteFileW(Full(kInstall + L"\\mine.txt").c_str());
    // The second run meets files, shortcuts and keys that are already gone and has to get through
    // them; with mine.txt deleted nothing keeps the folder.
    RunFullRemoval((kInstall + L"\\").c_str());
    EXPECT_FALSE(Exists(kInstall)) << "the emptied install folder goes";
}

TEST_F(UninstallFullRemoval, AnInstallFolderAtWindowsLosesOnlyTheSuitesNames) {
    // Taken before notelift.dll is planted, so the list has just what must survive, apart from the
    // extension left out below.
    std::vector<std::wstring> before;
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(L"\\Windows\\*", &found);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &found)) before.push_back(found.cFileName);
    FindClose(find);
    Plant(L"\\Windows\\notelift.dll");  // a suite name where the folder says the suite is

    RunFullRemoval(L"\\Windows\\");

    EXPECT_FALSE(Exists(L"\\Windows\\notelift.dll"));
    // The test device keeps the suite's file-explorer extension there, as an installation does:
    // it goes too (and is put back after the test).
    EXPECT_FALSE(Exists(L"\\Windows\\shellpick.dll"));
    for (const std::wstring& name : before) {
        if (_wcsicmp(name.c_str(), L"shellpick.dll") != 0) {
            EXPECT_TRUE(Exists(L"\\Windows\\" + name)) << uiauto::Narrow(name);
        }
    }
}

}  // namespace
