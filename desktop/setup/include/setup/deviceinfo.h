// What the installer finds out about the cradled device before its wizard is shown, and whether
// the suite may be installed there at all.
//
// CDeviceInformation holds the device information the component page shows and the installation
// run uses (the component page carries it as a base). The checks are free functions and methods
// that ask the device through setup/device.h; each refusal is one message box (ShowRefusal) after
// which the wizard ends unshown.
#pragma once
#include <windows.h>

#include <classlib/string.h>

// ---- the checks before the wizard ----
enum class DeviceRefusal {
    None,
    NoConnection,       // the device did not answer: string 8
    Smartphone,         // string 42
    VersionUnreadable,  // the device would not tell its version: string 42
    VersionTooOld,      // below 4.20: string 42
    OlderProduct,       // an older version of the product is on the device: string 41
    Unsupported,        // no platform folder for this device: string 42
};

// Connects and looks at the device in the order the installer refuses it: connection, smartphone,
// version (4.20 or later), older product versions in the application keys. Nothing is shown;
// with `log` the outcome goes to the timing log.
DeviceRefusal CheckDeviceBeforeWizard(BOOL log);
// The one message box of a refusal, owned by `owner`, with the texts of the program's string
// table. Nothing for DeviceRefusal::None.
void ShowRefusal(HWND owner, DeviceRefusal refusal);
// An older version of the product: a "Pocket VERDO n.0" application key (n = 1 to 5) whose
// folder holds "wordbank.dll" or "verdoldb.dll". A key without a folder value counts as absent.
BOOL IsOlderVersionInApplicationKeys();
// The same test on the folder of the suite key's "Path" (a previous installation's registry).
BOOL IsOldProductInstalled();

// ---- the security certificate (devices of version 5 and later) ----
// TRUE below version 5; else when the device's suite key carries the value "Sign".
BOOL IsDeviceCertificateInstalled();
// Puts the certificate kit `cabPath` (a desktop file) into the device's temporary folder and
// starts the device's CAB installer on it; the device then asks its user. `deviceFile` receives
// the kit's device path (deleted again by DeleteCertificateKit when the user did not confirm).
// FALSE when the kit could not be placed (the copy has shown its message).
BOOL StartCertificateInstall(const char* cabPath, CStringA& deviceFile);
void DeleteCertificateKit(const CStringA& deviceFile);

// ---- the device's folders ----
// The device's "\Program Files" as it names it (its special folder; the default when it will not).
CStringA GetProgramFilesFolder();

// The platform subfolder of the installer's kit for a device, or "" when the kit has none:
// "\HPC\ARM\", "\Pocket\", "\Pocket\SH3\" or "\Pocket\MIPS\".
CStringA PlatformSubfolder(const CStringA& platform, DWORD majorVersion, const CStringA& cpu);

class CDeviceInformation {
public:
    // Fills everything below from the device (free memory, cards, version, processor, platform,
    // program folder, default install folder).
    void CollectDeviceSysInfo();
    // The default install folder: the device's "\PMail\Attachments" "TopDir" + "\VERDO Mobile",
    // else the program folder + "\VERDO Mobile".
    void ReadDefaultFolder();
    // The device's program folder, asked of the device once.
    CStringA ProgramFolder();
    // Asks the device's setup library for the processor's name: an Intel PXA shows as "XScale\ARM"
    // in the CPU text (m_strCpu stays "ARM").
    void QueryDeviceCpu();
    // The platform folder beside the installer (GetSetupFolder + PlatformSubfolder, ending with
    // a backslash), or "" when the kit has none for this device.
    CStringA GetInstallFolder() const;
    // TRUE when the kit has a platform folder for this device and it exists.
    BOOL IsSupportedDevice() const;

    int m_nFreeMain = 0;             // free bytes of the device's object store
    CStringA m_strCardName[3];       // storage cards as the device names them; "" when absent
    CStringA m_strCardFolder[3];     // the same in lower case; "..." when absent
    CStringA m_strPlt;               // "PPC", or "HPC" for a landscape screen
    CStringA m_strCpu;               // "ARM", "SH3", "MIPS" or "Unsupported"
    DWORD m_dwMajVer = 0;            // the device system's major version
    CStringA m_strOsText;            // "major.minor" as the page shows it
    CStringA m_strCpuText;           // m_strCpu, or "XScale\ARM"
    BOOL m_bInited = FALSE;          // the information was collected
    CStringA m_strDefaultFolder;     // where a full installation goes by default
    CStringA m_strProgramFolder;     // the device's program folder (GetProgramFilesFolder)
    BOOL m_bLog = FALSE;             // the sheet's log switch, copied after the collection
};

// The installer's own folder, without a trailing backslash (the installer's application defines
// it; a test defines its own).
CStringA GetSetupFolder();
