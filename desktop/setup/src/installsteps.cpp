/*
 * Carries out a setup run on a connected Windows CE device over RAPI: it copies or deletes the
 * files of changed components, applies or removes their registry lines, makes shortcuts and drives
 * the uninstaller on the device. RunInstallation fixes the order; its steps report an
 * InstallStepResult, and the first one that is not Completed ends the run through EndOf. The run
 * and the device's uninstaller talk through registry keys under HKEY_CURRENT_USER: one exists
 * while the uninstaller works, another holds its consent, and a third marks a run in progress. A
 * run stopped halfway leaves that mark behind, which is what WasPreviousRunInterrupted looks for.
 */
#include "setup/installsteps.h"

#include <synclink/rapi.h>

#include <shlobj.h>

#include <vector>

#include "setup/device.h"
#include "setup/regfile.h"
#include "setup/run_strings.h"
#include "setup/timelog.h"
#include "setup/widestring.h"

namespace {

constexpr const char* kProductKey = "Software\\Apps\\VERDO Mobile 7.0";
constexpr const wchar_t kUninstaller[] = L"\\Windows\\VerdoUninstall.exe";
constexpr const wchar_t kRunningKey[] = L"\\Software\\UnInstall\\UnInstall_Runned";
constexpr const wchar_t kHandshakeKey[] = L"Software\\UnInstall";
// The mark of a run that has begun to change the device; it lives under the handshake key, which
// only a run's normal end (or a refused start, before anything changed) deletes.
constexpr const wchar_t kRunMarkKey[] = L"Software\\UnInstall\\Setup_Running";
constexpr const char* kSetupLibraryName = "VERDO Mobile.dll";
constexpr DWORD kPollPauseMs = 500;

// The product marker: the suite's install folder while the suite is on the device.
BOOL ReadProductMarker(CStringA& folder) {
    return ReadDeviceRegValue(HKEY_LOCAL_MACHINE, kProductKey, "InstlDir", "1", folder);
}

// CeRapiGetError tells of failures in the connection itself, while CeGetLastError holds the error
// of the function run on the device. A missing file or key therefore does not count as a broken
// link.
bool LinkBroken() { return FAILED(CeRapiGetError()); }

// Any answer other than S_OK selects the fallback path, so callers get a usable folder even when
// the device does not know the special folder.
CWideString DeviceFolderOr(int csidl, const wchar_t* fallback) {
    wchar_t folder[MAX_PATH + 1] = {};
    if (GetDeviceSpecialFolder(csidl, folder, MAX_PATH, 0) != S_OK) return CWideString(fallback);
    return CWideString(folder);
}

// Works on copies because the RAPI call takes writable buffers. The outcome is not passed on: a
// shortcut that cannot be made does not stop the run.
void MakeShortcut(const CWideString& path, const CWideString& target) {
    CWideString shortcut = path, text = target;
    CeSHCreateShortcut(shortcut.GetBuffer(shortcut.GetLength()), text.GetBuffer(text.GetLength()));
}

// A shortcut's target is a command line, so the quotes keep a path with blanks in one piece.
// Arguments go after the closing quote, as with the tray program's /nomsg.
CWideString Quoted(const CWideString& text) { return CWideString(L"\"") + text + L"\""; }

// False means that the attributes could not be read, which covers a missing file and a failed call
// alike.
bool DeviceHasFile(const CStringA& path) {
    return CeGetFileAttributes(CWideString(path.GetString())) != INVALID_FILE_ATTRIBUTES;
}

// Lines of a component's list: FALSE (and the message shown) when the list cannot be read.
BOOL OpenComponentList(InstallRunView& run, const char* listPath, std::vector<CStringA>& lines) {
    if (!ReadKitFileForRun(run, listPath, lines)) return FALSE;
    // The range counts blank lines too. The loops set the position to index + 1, so a list of 40
    // lines ends at 40 if its last line names a file.
    run.SetProgressRange(static_cast<int>(lines.size()));
    run.ShowStatus(LoadSetupText(IDS_FILE_OPERATIONS));
    return TRUE;
}

}  // namespace

int SetupMessageBox(HWND owner, const CStringA& text, const CStringA& caption, UINT type) {
    return MessageBoxA(owner, text.GetString(), caption.GetString(), type);
}

// The comparison is case-sensitive: "R" gives 2, but "r" gives 0, as does any letter not listed.
int LanguageFromLetter(const CStringA& letter) {
    if (letter == "R") return 2;  // TLANG_RUSSIAN
    if (letter == "E") return 1;  // TLANG_ENGLISH
    if (letter == "F") return 8;  // TLANG_FRENCH
    if (letter == "G") return 4;  // TLANG_GERMAN
    return 0;
}

// Starts from the component's folder and the bare file name, then applies at most one exception,
// since no renamed file matches a later test. For the main component, "devprep.dll" becomes
// \Windows\VERDO Mobile.dll on major version 5 and \Windows\AppMgr\VERDO Mobile.dll on version 4.
// The last three names are redirected for whichever component lists them.
void DeviceTargetOfListedFile(int component, const CStringA& fileName, const CStringA& componentFolder,
                              DWORD majorVersion, CStringA& folder, CStringA& name) {
    folder = componentFolder;
    name = ListDeviceFileName(fileName);
    if (component == kComponentMain && name.CompareNoCase("devprep.dll") == 0) {
        folder = majorVersion >= 5 ? "\\Windows" : "\\Windows\\AppMgr";
        name = kSetupLibraryName;
    } else if (component == kComponentMain && name.CompareNoCase("verdo.unl") == 0) {
        folder = "\\Windows";
        name = "VERDO Mobile 7.0.unload";
    }
    if (name.CompareNoCase("corneret.exe") == 0 || name.CompareNoCase("pverdoservice.exe") == 0) {
        folder = "\\Windows";
    } else if (name.CompareNoCase("uninstall.exe") == 0) {
        folder = "\\Windows";
        name = "VerdoUninstall.exe";
    }
}

// An unreadable list counts as Completed, so the run goes on with the next component. Within a
// list, a failed copy ends the step just for a full disk or a lost link; after other errors the
// next file is tried.
InstallStepResult InstallComponentFiles(InstallRunView& run, const ComponentTable& table, int component,
                                        const char* listPath, const char* platformFolder) {
    std::vector<CStringA> lines;
    if (!OpenComponentList(run, listPath, lines)) return InstallStepResult::Completed;
    DWORD major = 0, minor = 0, processor = 0, orientation = 0;
    GetDeviceSystemInfo(&major, &minor, &processor, &orientation);
    const CStringA& componentFolder = table.entries[component].folder;
    for (size_t j = 0; j < lines.size(); ++j) {
        if (run.IsCancelled()) return InstallStepResult::Cancelled;
        CStringA fileName = ListLineFileName(lines[j]);
        if (fileName.IsEmpty()) continue;
        CStringA folder, name;
        DeviceTargetOfListedFile(component, fileName, componentFolder, major, folder, name);
        run.ShowStatus(LoadSetupText(IDS_COPYING_FILE) + folder + "\\" + name);
        run.SetProgressPos(static_cast<int>(j) + 1);
        if ((name.CompareNoCase("tovrin.dat") == 0 || name.CompareNoCase("vrdopro.dat") == 0) &&
            DeviceHasFile(folder + "\\" + name))
            continue;  // the device's data files keep what was registered in them
        DWORD error = 0;
        // The source keeps the subfolder given in the list, while the device name has lost it:
        // "dict\a.dat" is read from platformFolder + "dict\a.dat" and stored as "a.dat".
        // platformFolder must end in a backslash, because the two are simply joined.
        if (!CopyFileToDevice(CStringA(platformFolder) + fileName, folder.GetString(), name.GetString(), &error)) {
            if (error == ERROR_DISK_FULL) return InstallStepResult::DiskFull;
            if (LinkBroken()) return InstallStepResult::LinkLost;
        }
    }
    // Checked on the device because the loop above tolerates failed copies, and the shortcut would
    // otherwise point at nothing.
    if (component == kComponentHelp && DeviceHasFile("\\Windows\\pverdo.htm"))
        MakeShortcut(L"\\Windows\\Help\\VERDO Mobile.lnk", Quoted(L"\\Windows\\pverdo.htm"));
    return InstallStepResult::Completed;
}

// RunInstallation never sends the main component here: deselecting it while it is installed means
// removing the whole suite, which skips this path. The main component's renames are therefore not
// repeated; just the two programs that live in \Windows are redirected.
InstallStepResult RemoveComponentFiles(InstallRunView& run, const ComponentTable& table, int component,
                                       const char* listPath) {
    std::vector<CStringA> lines;
    if (!OpenComponentList(run, listPath, lines)) return InstallStepResult::Completed;
    for (size_t j = 0; j < lines.size(); ++j) {
        if (run.IsCancelled()) return InstallStepResult::Cancelled;
        CStringA fileName = ListLineFileName(lines[j]);
        if (fileName.IsEmpty()) continue;
        CStringA name = ListDeviceFileName(fileName);
        CStringA folder = table.entries[component].folder;
        if (name.CompareNoCase("corneret.exe") == 0 || name.CompareNoCase("pverdoservice.exe") == 0)
            folder = "\\Windows";
        run.ShowStatus(LoadSetupText(IDS_DELETING_FILE) + folder + "\\" + name);
        run.SetProgressPos(static_cast<int>(j) + 1);
        DeleteDeviceFile(folder.GetString(), name.GetString());
        // The link is tested after each deletion because the result of the deletion itself is not
        // looked at. A file that is already gone does not stop the step.
        if (LinkBroken()) return InstallStepResult::LinkLost;
    }
    return InstallStepResult::Completed;
}

// Polls until the running key is gone. A key that cannot be opened means the uninstaller has
// ended, unless the link is broken, so that test has to come first or a lost connection would pass
// for success. The key is looked at before cancel and time limit, so a finished uninstaller yields
// Completed even if the user has just cancelled.
InstallStepResult WaitForUninstaller(const InstallRun& run, DWORD boundMs) {
    DWORD start = GetTickCount();
    for (;;) {
        HKEY key = nullptr;
        LONG opened = CeRegOpenKeyEx(HKEY_CURRENT_USER, kRunningKey, 0, KEY_READ, &key);
        if (opened == ERROR_SUCCESS) CeRegCloseKey(key);
        else if (LinkBroken()) return InstallStepResult::LinkLost;
        else return InstallStepResult::Completed;
        if (run.IsCancelled()) return InstallStepResult::Cancelled;
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to
        // 0x00000100 gives 0x200, that is 512 ms. The limit can be overrun by about one poll
        // pause.
        if (GetTickCount() - start >= boundMs) return InstallStepResult::NoAnswer;
        Sleep(kPollPauseMs);
    }
}

// Completed means that the running key is gone, not that the switch did its work: a program that
// failed to start gives the same result. That is why RunInstallation looks for a separate consent
// key after /stp.
InstallStepResult RunDeviceUninstaller(const InstallRun& run, const wchar_t* switchText, DWORD boundMs) {
    if (run.IsLogging()) g_log.Write("Uninstaller: %s", CWideString(switchText).GetNarrow());
    // The uninstaller holds its running key while it works and deletes it when it ends. Made here
    // first, the key cannot be found missing merely because a busy device has not started the
    // program within the pause below (the run then went on as if the switch had been carried out).
    HKEY running = nullptr;
    if (CeRegCreateKeyEx(HKEY_CURRENT_USER, kRunningKey, 0, nullptr, 0, 0, nullptr, &running, nullptr) == ERROR_SUCCESS)
        CeRegCloseKey(running);
    if (!CeCreateProcess(kUninstaller, switchText, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr)) {
        // Nothing runs that would delete the key: the wait ends as it would have without it.
        CeRegDeleteKey(HKEY_CURRENT_USER, kRunningKey);
        if (run.IsLogging()) g_log.Write("Uninstaller did not start");
    }
    // This pause is not part of boundMs, and a cancel is noticed only after it.
    Sleep(2000);
    return WaitForUninstaller(run, boundMs);
}

// Makes the shortcuts and copies the runtime libraries for a first installation of the main
// component. No result is checked, so a failure here does not end the run; RunInstallation notices
// a lost link afterwards.
void CreateShortcutsAndRuntime(const ComponentTable& table, const char* platformFolder) {
    CWideString tray = Quoted(L"\\Windows\\corneret.exe");
    CWideString service = Quoted(L"\\Windows\\pverdoservice.exe");
    CWideString dialog = Quoted(CWideString(table.entries[kComponentMain].folder.GetString()) + L"\\phraseline.exe");

    CWideString startup = DeviceFolderOr(CSIDL_STARTUP, L"\\Windows\\StartUp");
    MakeShortcut(startup + L"\\VERDO Mobile Service.lnk", service);
    MakeShortcut(startup + L"\\VERDO Mobile.lnk", tray + L" /nomsg");
    CWideString programs = DeviceFolderOr(CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs");
    MakeShortcut(programs + L"\\VERDO Mobile Dialog.lnk", dialog);
    MakeShortcut(programs + L"\\VERDO Mobile.lnk", tray);

    for (const RuntimeLibrary& library : kRuntimeLibraries) {
        // A shared runtime library the device has already may be newer than the kit's: it stays.
        if (library.shared && DeviceHasFile(CStringA("\\Windows\\") + library.name)) continue;
        CopyFileToDevice((CStringA(platformFolder) + library.name).GetString(), "\\Windows", library.name);
    }
}

// Without the product marker there is no suite to register, and the step counts as Completed. The
// second switch follows only a completed first one, and only on major version 5 exactly; version 6
// gets /add:Reg alone.
InstallStepResult RegisterExtensions(const InstallRun& run) {
    CStringA folder;
    if (!ReadProductMarker(folder)) return InstallStepResult::Completed;
    InstallStepResult result = RunDeviceUninstaller(run, L"/add:Reg");
    if (result != InstallStepResult::Completed) return result;
    DWORD major = 0, minor = 0, processor = 0, orientation = 0;
    GetDeviceSystemInfo(&major, &minor, &processor, &orientation);
    if (major == 5) result = RunDeviceUninstaller(run, L"/reg");
    return result;
}

InstallStepResult UnregisterExtensions(const InstallRun& run) {
    CStringA folder;
    if (!ReadProductMarker(folder)) return InstallStepResult::Completed;
    return RunDeviceUninstaller(run, L"/del:Reg");
}

// /all is sent only after /del:Reg has completed, since both are carried out by the same
// uninstaller. The uninstaller's own file can be deleted only after that, which is why it is
// removed from the desktop side.
InstallStepResult RemoveWholeSuite(InstallRunView& run, const CStringA& installFolder) {
    run.ShowStatus(LoadSetupText(IDS_REMOVING_ALL));
    InstallStepResult result = RunDeviceUninstaller(run, L"/del:Reg");
    if (result == InstallStepResult::Completed) result = RunDeviceUninstaller(run, L"/all");
    if (result != InstallStepResult::Completed) return result;
    // The device's own removal may still be unloading the setup library from its manager folder.
    const CWideString appMgrCopy(L"\\Windows\\AppMgr\\VERDO Mobile.dll");
    DWORD start = GetTickCount();
    bool present = CeGetFileAttributes(appMgrCopy) != INVALID_FILE_ATTRIBUTES;
    // Looks every 100 ms for about five seconds at most, and gives up early on a cancel.
    while (present && GetTickCount() - start <= 5000 && !run.IsCancelled()) {
        Sleep(100);
        present = CeGetFileAttributes(appMgrCopy) != INVALID_FILE_ATTRIBUTES;
    }
    // While the library is still there, the uninstaller and the install folder both stay, and the
    // step still reports Completed. CeRemoveDirectory removes just an empty folder, so files left
    // by the user keep it in place.
    if (!present && CeDeleteFile(kUninstaller)) CeRemoveDirectory(CWideString(installFolder.GetString()));
    return InstallStepResult::Completed;
}

namespace {

// Callers pass results other than Completed; the default merely closes the switch.
InstallRunEnd EndOf(InstallStepResult result) {
    switch (result) {
    case InstallStepResult::Cancelled: return InstallRunEnd::Cancelled;
    case InstallStepResult::DiskFull: return InstallRunEnd::DiskFull;
    case InstallStepResult::LinkLost: return InstallRunEnd::LinkLost;
    case InstallStepResult::NoAnswer: return InstallRunEnd::NoAnswer;
    default: return InstallRunEnd::Completed;
    }
}

// Tells whether a component needs work, and which kind. Installed but not selected returns true
// with *install false, a removal; selected but not installed returns true with *install true;
// equal states return false. For a component not offered *install is left untouched, so callers
// set it beforehand.
bool Changes(const ComponentTable& table, int component, BOOL extraDicts, bool* install) {
    if (!ComponentOffered(component, extraDicts)) return false;
    bool installed = table.installed[component] != 0, selected = table.entries[component].selected;
    *install = selected && !installed;
    return installed != selected;
}

// Creating the key also creates a missing handshake key above it. If it cannot be created the run
// goes on, but a later start will not learn that it was interrupted.
void MarkRunStarted() {
    HKEY key = nullptr;
    if (CeRegCreateKeyEx(HKEY_CURRENT_USER, kRunMarkKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS)
        CeRegCloseKey(key);
}

}  // namespace

// FALSE also covers a key that could not be opened for another reason, such as a lost link, so the
// answer means something only while the device is connected.
BOOL WasPreviousRunInterrupted() {
    HKEY key = nullptr;
    if (CeRegOpenKeyEx(HKEY_CURRENT_USER, kRunMarkKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    CeRegCloseKey(key);
    return TRUE;
}

// Works in a fixed order: consent of the installed suite, run mark, files of all components,
// registry files, shortcuts, extensions, whole removal, program start. Steps already done are not
// rolled back when a later one stops the run.
InstallRunEnd RunInstallation(InstallRunView& run, const ComponentTable& table, const InstallRunSettings& settings) {
    const char* xy = settings.xy.GetString();
    const CStringA& kit = settings.platformFolder;
    if (run.IsLogging()) g_log.Start("Copy files");

    // The product on the device: its uninstaller must confirm that nothing blocks the run.
    CStringA installFolder;
    if (ReadProductMarker(installFolder)) {
        InstallStepResult stop = RunDeviceUninstaller(run, L"/stp");
        if (stop != InstallStepResult::Completed) return EndOf(stop);
        HKEY confirmed = nullptr;
        if (CeRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\UnInstall\\UnInstall_Result_YES", 0, KEY_READ, &confirmed) !=
            ERROR_SUCCESS) {
            // A missing consent key means a refusal only if the link still works; the two cases
            // end with different messages.
            if (LinkBroken()) return InstallRunEnd::LinkLost;
            CeRegDeleteKey(HKEY_CURRENT_USER, kHandshakeKey);
            return InstallRunEnd::Refused;
        }
        CeRegCloseKey(confirmed);
    }
    // Each return from here on, except the last, leaves the mark on the device.
    MarkRunStarted();

    // Dropping the main component takes everything else with it, so both component loops are
    // skipped and the device's uninstaller does the work.
    bool removeAll = table.installed[kComponentMain] && !table.entries[kComponentMain].selected;
    bool removal = removeAll;
    int installedDirections = 0, unselectedDirections = 0;
    if (!removeAll) {
        for (int c = 0; c < kComponentCount; ++c) {
            bool install = false;
            if (!Changes(table, c, settings.extraDicts, &install)) continue;
            CStringA list = kit + ComponentListFileName(c, xy);
            InstallStepResult result = install ? InstallComponentFiles(run, table, c, list, kit)
                                               : RemoveComponentFiles(run, table, c, list);
            if (result != InstallStepResult::Completed) return EndOf(result);
        }
        if (run.IsLogging()) {
            g_log.Stop();
            g_log.Start("Registry files");
        }
        for (int c = 0; c < kComponentCount; ++c) {
            if (!ComponentOffered(c, settings.extraDicts)) continue;
            // Counted before the test for changes, so that a direction which was never installed
            // counts as well. Removing one direction while the other was never there gives 2 and
            // unregisters the extensions; with the other one kept the count is 1 and they stay
            // registered.
            if ((c == kComponentXY || c == kComponentYX) && !table.entries[c].selected) ++unselectedDirections;
            bool install = false;
            if (!Changes(table, c, settings.extraDicts, &install)) continue;
            CStringA regFile = kit + ComponentRegistryFileName(c, xy);
            // Asked separately because both registry steps also report Completed for a file they
            // could not read. Such a component must not count as installed or removed below.
            bool readable = GetFileAttributesA(regFile.GetString()) != INVALID_FILE_ATTRIBUTES;
            InstallStepResult result =
                install ? ApplyRegistryFile(run, table, c, regFile, settings.language)
                        : RemoveRegistryFile(run, table, c, regFile, xy, settings.extraDicts);
            if (result != InstallStepResult::Completed) return EndOf(result);
            if (LinkBroken()) return InstallRunEnd::LinkLost;
            if (!install && readable) removal = true;
            if (install && readable && (c == kComponentXY || c == kComponentYX)) ++installedDirections;
        }
    }

    if (run.IsLogging()) {
        g_log.Stop();
        g_log.Start("Create/Delete Shortcut");
    }
    // Read again because the registry step may have changed it since the start: on a first
    // installation it was absent then. A missing marker is not an error in itself, just a lost
    // link is.
    if (!ReadProductMarker(installFolder)) {
        installFolder.Empty();
        if (run.IsLogging()) g_log.Write("CeVerifySetRegKey failed: 0x%x", static_cast<unsigned>(CeGetLastError()));
        if (LinkBroken()) return InstallRunEnd::LinkLost;
    }
    // Only for a main component that is new on the device; adding a dictionary later leaves the
    // shortcuts alone.
    if (!table.installed[kComponentMain] && table.entries[kComponentMain].selected)
        CreateShortcutsAndRuntime(table, kit);
    InstallStepResult result = InstallStepResult::Completed;
    if (installedDirections != 0) result = RegisterExtensions(run);
    if (result == InstallStepResult::Completed && removal) {
        if (removeAll) result = RemoveWholeSuite(run, installFolder);
        else if (unselectedDirections == 2) result = UnregisterExtensions(run);
    }
    if (result != InstallStepResult::Completed) return EndOf(result);
    if (LinkBroken()) return InstallRunEnd::LinkLost;

    if (run.IsLogging()) {
        g_log.Stop();
        g_log.Start("EndInstallation");
        g_log.Stop();
    }
    // Whether the programs start is not checked.
    CeCreateProcess(L"\\Windows\\corneret.exe", L"/nomsg", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                    nullptr);
    CeCreateProcess(L"\\Windows\\pverdoservice.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                    nullptr);
    // Comes last because it takes the run mark below it along: from here on the run counts as
    // properly ended.
    CeRegDeleteKey(HKEY_CURRENT_USER, kHandshakeKey);
    return InstallRunEnd::Completed;
}

// Returns a string id, or 0 for a cancelled run, which has no message of its own.
UINT InstallRunEndText(InstallRunEnd end) {
    switch (end) {
    case InstallRunEnd::Completed: return IDS_SETUP_DONE;
    case InstallRunEnd::Refused: return IDS_RUN_REFUSED;
    case InstallRunEnd::Cancelled: return 0;
    case InstallRunEnd::DiskFull: return IDS_RUN_STOPPED_DISK_FULL;
    case InstallRunEnd::LinkLost: return IDS_RUN_STOPPED_LINK_LOST;
    case InstallRunEnd::NoAnswer: return IDS_UNINSTALLER_NO_ANSWER;
    }
    return 0;
}
