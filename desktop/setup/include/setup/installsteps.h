// The installation run: what the installer's worker does to the device, from the state found at
// start-up (the component table's installed flags) to the state chosen in the wizard (its
// selected flags).
//
//   stop handshake   the on-device uninstaller confirms that nothing blocks the run ("/stp")
//   file phase       each changing component's files copied to or deleted from the device
//   registry phase   each changing component's registry file applied or removed
//   final steps      shortcuts and runtime libraries after a fresh installation, the extensions
//                    registered or unregistered, or the whole suite removed by the uninstaller
//   end              the resident programs started again, the handshake key deleted
//
// Every step runs on the worker thread and reports through InstallRunView (the confirm page; a
// recorder in tests). The device is reached through setup/device.h.
#pragma once
#include <windows.h>

#include <classlib/string.h>

#include "setup/components.h"
#include "setup/installrun.h"

// The run as the file phase shows it: a step of the run with a progress bar.
class InstallRunView : public InstallRun {
public:
    virtual void SetProgressRange(int upper) = 0;  // the bar goes from 0 to `upper`
    virtual void SetProgressPos(int position) = 0;
};

// What the run knows before it starts.
struct InstallRunSettings {
    CStringA platformFolder;  // the kit's platform folder, ending with "\"
    CStringA xy;              // the two language letters of the kit's directions
    BOOL extraDicts = FALSE;  // the kit has the extra-dictionary components
    int language = 0;         // TLANG_ code of the installer's 8-bit texts (string 12)
};

// How a run ended; each but Completed and Cancelled is told to the user as such.
enum class InstallRunEnd {
    Completed,
    Refused,      // the device's uninstaller did not confirm "/stp": nothing was changed
    Cancelled,    // the user stopped the run: what was done stays
    DiskFull,     // the device is full: the run stopped in its file phase
    LinkLost,     // the link broke: the run stopped where it was
    NoAnswer,     // the device's uninstaller did not end in time
};

// The language code (TLANG_) of a language letter: "R" Russian, "E" English, "F" French, "G"
// German; 0 for any other.
int LanguageFromLetter(const CStringA& letter);

// ---- file phase ----
// Copies the files `listPath` names from the platform folder to the device: into the component's
// folder, except the programs and setup library that live in "\Windows" (and under other names).
// A device's "tovrin.dat" and "vrdopro.dat" are never replaced. After the help's files, its
// shortcut in "\Windows\Help" is made when its page is on the device.
InstallStepResult InstallComponentFiles(InstallRunView& run, const ComponentTable& table, int component,
                                        const char* listPath, const char* platformFolder);
// Deletes the files `listPath` names from the component's folder ("\Windows" for the tray
// translator and the plug-in service); each folder goes with its last file.
InstallStepResult RemoveComponentFiles(InstallRunView& run, const ComponentTable& table, int component,
                                       const char* listPath);
// Where an installed file goes on the device: its folder and its name there.
void DeviceTargetOfListedFile(int component, const CStringA& fileName, const CStringA& componentFolder,
                              DWORD majorVersion, CStringA& folder, CStringA& name);

// ---- the on-device uninstaller ----
// How long the run waits for one switch of the uninstaller: it may be ending programs that take
// their time to close, so the bound is generous.
inline constexpr DWORD kUninstallerWaitMs = 180000;
// Starts "\Windows\VerdoUninstall.exe" with `switchText`, then waits (WaitForUninstaller). The
// running key is made before the start, so a slow start is waited for; a program that cannot be
// started leaves no key behind.
InstallStepResult RunDeviceUninstaller(const InstallRun& run, const wchar_t* switchText,
                                       DWORD boundMs = kUninstallerWaitMs);
// Waits until the uninstaller's running key is gone, asking twice a second, for at most `boundMs`:
// Completed, Cancelled, LinkLost, or NoAnswer when the key stays.
InstallStepResult WaitForUninstaller(const InstallRun& run, DWORD boundMs = kUninstallerWaitMs);

// ---- final steps ----
// The runtime libraries a fresh installation copies from the kit's platform folder into "\Windows",
// in their order; `shared`: the platform's runtime, which the device's other programs use too.
struct RuntimeLibrary {
    const char* name;
    bool shared;
};
inline constexpr RuntimeLibrary kRuntimeLibraries[] = {
    {"MFC80U.DLL", true}, {"msvcr80.dll", true}, {"glottacore.DLL", false}, {"atl80.DLL", true}, {"shellpick.DLL", false}};
// After a fresh installation of the main files: the four shortcuts and the runtime libraries in
// "\Windows" (a shared runtime library the device already has there is left as it is; the suite's
// own libraries are replaced).
void CreateShortcutsAndRuntime(const ComponentTable& table, const char* platformFolder);
// After a direction was installed: the extensions registered ("/add:Reg"; "/reg" on version 5).
InstallStepResult RegisterExtensions(const InstallRun& run);
// After both directions were removed: the extensions unregistered ("/del:Reg").
InstallStepResult UnregisterExtensions(const InstallRun& run);
// Remove all: the uninstaller unregisters and removes everything, then the uninstaller itself and
// the install folder (when the uninstaller emptied it) go.
InstallStepResult RemoveWholeSuite(InstallRunView& run, const CStringA& installFolder);

// ---- the run ----
// Everything the worker does, in order; the caller closes the wizard afterwards.
InstallRunEnd RunInstallation(InstallRunView& run, const ComponentTable& table, const InstallRunSettings& settings);
// The device keeps a mark of a run that has begun to change it until the run ends; a run that
// finds the mark at start-up knows the previous one was cut short.
BOOL WasPreviousRunInterrupted();
// The text the wizard shows when a run ends this way: string 10 (completion) for Completed, 0 for
// Cancelled (the user knows), else the text that says what happened.
UINT InstallRunEndText(InstallRunEnd end);
