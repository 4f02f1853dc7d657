/*
 * Decides whether the connected device can take the suite and where the suite would go.
 * CheckDeviceBeforeWizard opens the link and returns the first reason to refuse.
 * CollectDeviceSysInfo then stores platform, version and processor, from which PlatformSubfolder
 * picks the kit folder for GetInstallFolder and IsSupportedDevice. The certificate functions bring
 * a kit to the device, start its installer there and test for the registry value that marks it as
 * done.
 */
#include "setup/deviceinfo.h"

#include <synclink/rapi.h>

#include <climits>
#include <cwchar>
#include <string>

#include "setup/device.h"
#include "setup/device_strings.h"
#include "setup/run_strings.h"
#include "setup/timelog.h"
#include "setup/widestring.h"

namespace {

constexpr DWORD kProcessorArm = 2577;
constexpr DWORD kProcessorSh3 = 10003;
constexpr DWORD kProcessorMips = 4000;
constexpr int kCsidlProgramFiles = 0x26;
constexpr const char* kSuiteKey = "Software\\Korvalen\\Pocket VERDO";

// The files only an older version of the product leaves in its folder.
BOOL HoldsOlderProductFiles(CWideString folder) {
    // Without a folder the two names would be looked up in the device's root.
    if (folder.IsEmpty()) return FALSE;
    wchar_t last = folder.GetAt(folder.GetLength() - 1);
    if (last != L'\\') folder += L'\\';
    return CeGetFileAttributes(folder + L"wordbank.dll") != INVALID_FILE_ATTRIBUTES ||
           CeGetFileAttributes(folder + L"verdoldb.dll") != INVALID_FILE_ATTRIBUTES;
}

// Empty when the device gives no path. A closing backslash may or may not be there, so both
// callers settle that themselves.
CStringA DeviceTempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    if (!CeGetTempPath(MAX_PATH, temp)) return CStringA();
    CWideString wide(temp);
    return wide.GetNarrow();
}

}  // namespace

DeviceRefusal CheckDeviceBeforeWizard(BOOL log) {
    if (!ConnectDevice()) {
        if (log)
            g_log.Write("InitCeRPC return ERROR %s %s", LoadSetupText(IDS_SETUP_ERROR).GetString(),
                        LoadSetupText(IDS_NO_DEVICE).GetString());
        return DeviceRefusal::NoConnection;
    }
    if (IsSmartphoneDevice()) return DeviceRefusal::Smartphone;
    CEOSVERSIONINFO version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // A device that will not tell its version is refused with a message, not silently.
    if (!CeGetVersionEx(&version)) return DeviceRefusal::VersionUnreadable;
    // Version 4.20 is the lowest accepted: 4.19 is refused, while 5.0 passes on its major number
    // alone.
    if (version.dwMajorVersion < 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion < 20))
        return DeviceRefusal::VersionTooOld;
    if (IsOlderVersionInApplicationKeys()) return DeviceRefusal::OlderProduct;
    if (log) g_log.Write("InitCeRPC return Success");
    return DeviceRefusal::None;
}

void ShowRefusal(HWND owner, DeviceRefusal refusal) {
    struct Box {
        DeviceRefusal refusal;
        UINT text, caption, icon;
    };
    // A refusal without a row here, such as None, shows no box.
    static const Box boxes[] = {
        {DeviceRefusal::NoConnection, IDS_NO_DEVICE, IDS_SETUP_ERROR, MB_ICONSTOP},
        {DeviceRefusal::Smartphone, IDS_UNSUPPORTED_DEVICE, IDS_SETUP_ERROR, MB_ICONSTOP},
        {DeviceRefusal::VersionUnreadable, IDS_UNSUPPORTED_DEVICE, IDS_SETUP_ERROR, MB_ICONSTOP},
        {DeviceRefusal::VersionTooOld, IDS_UNSUPPORTED_DEVICE, IDS_SETUP_ERROR, MB_ICONSTOP},
        {DeviceRefusal::OlderProduct, IDS_OLD_VERSION, IDS_SETUP_TITLE, MB_ICONEXCLAMATION},
        {DeviceRefusal::Unsupported, IDS_UNSUPPORTED_DEVICE, IDS_SETUP_TITLE, MB_ICONSTOP},
    };
    for (const Box& box : boxes)
        if (box.refusal == refusal)
            SetupMessageBox(owner, LoadSetupText(box.text), LoadSetupText(box.caption), MB_OK | box.icon);
}

BOOL IsOlderVersionInApplicationKeys() {
    for (int n = 1; n <= 5; ++n) {
        wchar_t key[64];
        // The loop tries the keys ending in 1.0, 2.0 and so on to 5.0. A key alone does not count:
        // its folder must still hold one of the older files.
        swprintf(key, 64, L"\\Software\\Apps\\Pocket VERDO %d.%d", n, 0);
        HKEY opened = nullptr;
        if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) continue;
        // Opening only showed that the key exists; ReadDeviceRegString opens it again for itself.
        CeRegCloseKey(opened);
        wchar_t folder[MAX_PATH + 1] = {};
        // A key without its folder names no older installation, whichever version it is.
        if (ReadDeviceRegString(HKEY_LOCAL_MACHINE, key, L"InstlDir", folder, MAX_PATH) != ERROR_SUCCESS) continue;
        if (HoldsOlderProductFiles(CWideString(folder))) return TRUE;
    }
    return FALSE;
}

BOOL IsOldProductInstalled() {
    CStringA folder;
    // The "1" only has to be a non-zero type number for the read to go ahead.
    if (!ReadDeviceRegValue(HKEY_CURRENT_USER, kSuiteKey, "Path", "1", folder)) return FALSE;
    return HoldsOlderProductFiles(CWideString(folder.GetString()));
}

BOOL IsDeviceCertificateInstalled() {
    DWORD major = 0, minor = 0, processor = 0, orientation = 0;
    GetDeviceSystemInfo(&major, &minor, &processor, &orientation);
    // Below major version 5 no certificate is asked for, so the device counts as having it.
    if (major < 5) return TRUE;
    HKEY key = nullptr;
    if (CeRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = 0, size = 0;
    // With no data buffer the query succeeds on the value's presence, whatever it holds.
    BOOL present = CeRegQueryValueEx(key, L"Sign", nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    CeRegCloseKey(key);
    return present;
}

// Puts the kit into the device's temp folder and starts wceload on it. `deviceFile` is filled
// before a failure can return, so the caller knows the path to delete. TRUE does not mean that the
// certificate is installed: the user still has to confirm on the device.
BOOL StartCertificateInstall(const char* cabPath, CStringA& deviceFile) {
    CStringA temp = DeviceTempFolder();
    // CopyFileToDevice and the format below add their own backslash, so "\Temp\" is cut to "\Temp"
    // and the file becomes "\Temp\pverdo.cab".
    if (!temp.IsEmpty() && temp[temp.GetLength() - 1] == '\\') temp = temp.Left(temp.GetLength() - 1);
    deviceFile.Format("%s\\pverdo.cab", temp.GetString());
    CWideString wideFile(deviceFile.GetString());
    // Deleting doubles as a test. If the file is gone or was never there, a fresh copy follows; a
    // sharing violation skips both copy and start; with another error the kit already on the
    // device is started.
    DWORD error = CeDeleteFile(wideFile) ? ERROR_SUCCESS : CeGetLastError();
    if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND) {
        // Without the kit on the device, nothing would ever ask its user: the copy has said why.
        if (!CopyFileToDevice(cabPath, temp.GetString(), "pverdo.cab")) return FALSE;
    }
    // A kit still in use is being installed already: the device is asking its user.
    if (error != ERROR_SHARING_VIOLATION) {
        CStringA quoted;
        // The quotes keep a path with blanks together as one argument.
        quoted.Format("\"%s\"", deviceFile.GetString());
        CeCreateProcess(L"\\Windows\\wceload.exe", CWideString(quoted.GetString()), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, nullptr, nullptr);
    }
    return TRUE;
}

void DeleteCertificateKit(const CStringA& deviceFile) { CeDeleteFile(CWideString(deviceFile.GetString())); }

CStringA GetProgramFilesFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    if (GetDeviceSpecialFolder(kCsidlProgramFiles, folder, MAX_PATH, 0) != S_OK) return "\\Program Files";
    CWideString wide(folder);
    return wide.GetNarrow();
}

// The first matching rule wins, so the narrow one stands first: HPC, 3 and ARM give "\HPC\ARM\",
// while HPC with 4 or PPC with 3 fall through to "\Pocket\". The SH3 and MIPS rules ignore the
// platform. Empty means that no kit fits, as for version 6 or for SH3 on version 4.
CStringA PlatformSubfolder(const CStringA& platform, DWORD majorVersion, const CStringA& cpu) {
    if (platform == "HPC" && majorVersion == 3 && cpu == "ARM") return "\\HPC\\ARM\\";
    if ((platform == "HPC" || platform == "PPC") && majorVersion >= 3 && majorVersion <= 5 && cpu == "ARM")
        return "\\Pocket\\";
    if (majorVersion == 3 && cpu == "SH3") return "\\Pocket\\SH3\\";
    if (majorVersion == 3 && cpu == "MIPS") return "\\Pocket\\MIPS\\";
    return CStringA();
}

// QueryDeviceCpu has to come last, because it finds its helper in the kit folder chosen by the
// platform, version and processor set before it.
void CDeviceInformation::CollectDeviceSysInfo() {
    DWORD freeBytes = 0, second = 0;
    GetDeviceStoreFree(&freeBytes, &second);
    // A store larger than the count can hold shows as the largest count, not as a negative one.
    m_nFreeMain = freeBytes > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(freeBytes);

    FindStorageCards(m_strCardName[0], m_strCardName[1], m_strCardName[2]);
    for (int i = 0; i < 3; ++i) {
        m_strCardFolder[i] = m_strCardName[i];
        m_strCardFolder[i].MakeLower();
        // A missing card shows as "..." here, while its entry in m_strCardName stays empty.
        if (m_strCardFolder[i].IsEmpty()) m_strCardFolder[i] = "...";
    }

    m_strPlt = "PPC";
    DWORD major = 0, minor = 0, processor = 0, orientation = 0;
    GetDeviceSystemInfo(&major, &minor, &processor, &orientation);
    m_strCpu = "Unsupported";
    m_dwMajVer = major;
    m_strOsText.Format("%d.%d", static_cast<int>(major), static_cast<int>(minor));
    if (processor == kProcessorArm) m_strCpu = "ARM";
    else if (processor == kProcessorSh3) m_strCpu = "SH3";
    else if (processor == kProcessorMips) m_strCpu = "MIPS";
    // The screen's shape alone decides: 640 by 240 gives orientation 2 and so HPC, 240 by 320
    // stays PPC.
    if (orientation == 2) m_strPlt = "HPC";
    m_strCpuText = m_strCpu;
    m_bInited = TRUE;
    ReadDefaultFolder();
    if (processor == kProcessorArm) QueryDeviceCpu();
}

CStringA CDeviceInformation::ProgramFolder() {
    // Asks the device on first need and keeps the answer for later calls.
    if (m_strProgramFolder.IsEmpty()) m_strProgramFolder = GetProgramFilesFolder();
    return m_strProgramFolder;
}

void CDeviceInformation::ReadDefaultFolder() {
    HKEY key = nullptr;
    if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"\\PMail\\Attachments", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        m_strDefaultFolder = ProgramFolder() + "\\VERDO Mobile";
        return;
    }
    wchar_t root[261] = {};
    // 520 bytes are 260 characters, which leaves the last of the 261 zeros as terminator.
    DWORD type = 0, size = 520;
    if (CeRegQueryValueEx(key, L"TopDir", nullptr, &type, reinterpret_cast<BYTE*>(root), &size) == ERROR_SUCCESS) {
        CWideString wide(root);
        m_strDefaultFolder = CStringA(wide.GetNarrow()) + "\\VERDO Mobile";
    } else {
        // An unreadable root would send the suite into the device's root folder.
        m_strDefaultFolder = ProgramFolder() + "\\VERDO Mobile";
    }
    CeRegCloseKey(key);
}

// Copies a helper library to the device, runs a function of it there and deletes it again. The
// answer refines m_strCpuText alone; m_strCpu, which selects the kit, stays "ARM". If a step
// fails, the plain text set before remains.
void CDeviceInformation::QueryDeviceCpu() {
    CStringA kit = GetInstallFolder();
    if (kit.IsEmpty()) return;  // no kit for this device: it is refused in a moment anyway
    CStringA temp = DeviceTempFolder();
    if (temp.IsEmpty()) return;
    if (!CopyFileToDevice(kit + "devprep.dll", temp.GetString(), "devprep.dll")) return;
    if (temp[temp.GetLength() - 1] != '\\') temp += "\\";
    CWideString library((temp + "devprep.dll").GetString());
    DWORD size = 0;
    BYTE* reply = nullptr;
    // With no stream passed the call blocks until the device has answered, so `reply` can be read
    // at once. The buffer is the caller's to release with LocalFree.
    HRESULT result = CeRapiInvoke(library, L"GetCPUInfo", 0, nullptr, &size, &reply, nullptr, 0);
    if (SUCCEEDED(result) && reply) {
        // Two strings one after the other: the processor's name, then its core.
        size_t units = size / sizeof(wchar_t);
        const wchar_t* text = reinterpret_cast<const wchar_t*>(reply);
        // Bounded by the reply's size, in case the terminator is missing.
        std::wstring name(text, wcsnlen(text, units));
        std::wstring core;
        // The core begins after the name's terminator: for "ARM" and "PXA255", each terminated,
        // there are 11 units and the core starts at index 4.
        if (name.size() + 1 < units) core.assign(text + name.size() + 1, wcsnlen(text + name.size() + 1, units - name.size() - 1));
        if (name.find(L"PXA") != std::wstring::npos || core.find(L"PXA") != std::wstring::npos)
            m_strCpuText = "XScale\\ARM";
    }
    if (reply) LocalFree(reply);
    CeDeleteFile(library);
}

CStringA CDeviceInformation::GetInstallFolder() const {
    CStringA subfolder = PlatformSubfolder(m_strPlt, m_dwMajVer, m_strCpu);
    if (m_bLog) g_log.Write("CInstallerDlg::GetInstallFolder: %s", subfolder.GetString());
    if (subfolder.IsEmpty()) return CStringA();
    // The subfolder brings a backslash at both ends, so file names can be appended directly.
    return GetSetupFolder() + subfolder;
}

BOOL CDeviceInformation::IsSupportedDevice() const {
    CStringA subfolder = PlatformSubfolder(m_strPlt, m_dwMajVer, m_strCpu);
    CStringA path = GetSetupFolder() + subfolder;
    DWORD attributes = GetFileAttributesA(path.GetString());
    // The subfolder must be named and also exist in the kit. Without the first test an empty
    // subfolder would pass, since the path would then be the setup folder itself.
    BOOL supported = !subfolder.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES &&
                     (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (m_bLog) {
        g_log.Start("CInstallerDlg::IsSupportedDevice()");
        g_log.Write("\t strItemPath:\t%s", path.GetString());
        g_log.Write("\t m_bInited:\t%d", m_bInited);
        g_log.Write("\t m_strPlt:\t%s", m_strPlt.GetString());
        g_log.Write("\t m_dwMajVer:\t%d", static_cast<int>(m_dwMajVer));
        g_log.Stop();
    }
    return supported;
}
