/*
 * Takes the suite off the device by deleting registry keys and files one by one, under names that
 * come from fixed lists, the engine and the registry. ReadInstalledDirections, ReadPathValue and
 * DirectionFolder yield the values that RemoveDirectionComponent takes, and IsInsideFolder decides
 * there whether the folder may be touched. Paths are partly joined by plain concatenation, so the
 * install folder has to arrive with its closing backslash. EndRunningPrograms belongs before the
 * deletions, because Windows does not delete the file of a running program. A deletion that fails
 * is not reported.
 */
#include "removal.h"

#include <shlobj.h>


#include "common/paths.h"
#include "common/registry.h"
#include "corneret/tray.h"
#include "device/registry.h"
#include "device/setup_library.h"
#include "device/shell.h"
#include "engine/direction_folder.h"
#include "engine/direction_order.h"
#include "pagepick/pagepick.h"
#include "shellpick/shellpick.h"
#include "programs.h"
#include "setup_info.h"

namespace {

// The files of the full removal: a name that begins with "\" is a full path, any other lies in
// the install folder. "\Windows\glottacore.dll" is not among them: other products of the maker
// use that library.
const wchar_t* const kSuiteFiles[] = {
    L"tovrin.dll", L"tovrin.dat", L"vrdopro.dll", L"vrdopro.dat",
    L"atl80.dll", L"morvex.dll", L"mfc80u.dll", L"Vrdoldb.dll", L"msvcr80.dll", L"setstore.dll",
    L"pagepick.dll", L"shellpick.dll", L"glottacore.dll", L"notelift.dll", L"browsix.dll", L"postlet.dll",
    L"VerdoOutlook5.dll", L"quillink.dll", L"lingate.dll", L"phraseline.exe", L"tunedesk.exe",
    L"PVerdoQuintar.exe", L"pverdoabout.exe", L"docverter.exe",
    L"\\Windows\\corneret.exe", L"\\Windows\\VERDO Mobile.dll", L"\\Windows\\VERDO Mobile.tmp",
    L"\\Windows\\shellpick.DLL", L"\\Windows\\pverdoservice.exe",
    L"\\Windows\\AppMgr\\VERDO Mobile.dll", L"\\Windows\\VERDO Mobile 7.0.unload",
};

const wchar_t* const kHelpFiles[] = {
    L"\\Windows\\Help\\VERDO Mobile.lnk", L"\\Windows\\pverdo.htm", L"\\Windows\\info.bmp",
    L"\\Windows\\plus.bmp", L"\\Windows\\verdo.bmp",
};

// `folder` is a CSIDL number, resolved on the device at the time of deletion, so the table holds
// no fixed shell paths.
struct Shortcut {
    int folder;
    const wchar_t* name;
};
const Shortcut kOldShortcuts[] = {
    {CSIDL_PROGRAMS, L"Zenglot Pocket.lnk"}, {CSIDL_PROGRAMS, L"Zenglot Launcher.lnk"},
    {CSIDL_STARTUP, L"Zenglot Launcher.lnk"},
};
const Shortcut kSuiteShortcuts[] = {
    {CSIDL_PROGRAMS, L"VERDO Mobile.lnk"}, {CSIDL_PROGRAMS, L"VERDO Mobile Dialog.lnk"},
    {CSIDL_STARTUP, L"VERDO Mobile.lnk"}, {CSIDL_STARTUP, L"VERDO Mobile Service.lnk"},
};

void DeleteShortcuts(const Shortcut* shortcuts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // A folder the shell cannot resolve is skipped, since the shortcut's bare name would not
        // say where it lies.
        wchar_t folder[MAX_PATH] = {};
        if (DevGetSpecialFolderPath(nullptr, folder, shortcuts[i].folder, FALSE))
            DeleteFileW(CombinePath(folder, shortcuts[i].name));
    }
}

// The absolute form of a path, or an empty string as the sign of failure. GetFullPathNameW returns
// 0 on an error and the needed size when 520 characters are too few, so both are tested before
// `full` is used.
CString FullPath(const CString& path) {
    wchar_t full[MAX_PATH * 2] = {};
    DWORD length = GetFullPathNameW(path, static_cast<DWORD>(std::size(full)), full, nullptr);
    if (length == 0 || length >= std::size(full)) return CString();
    CString result(full);
    result.Replace(L'/', L'\\');
    return result;
}

// The subject dictionaries the direction's key names: each subject's templates.
std::vector<CString> SubjectFiles(const CString& key) {
    std::vector<CString> files;
    CRegistry templates;
    if (!templates.Open(HKEY_CURRENT_USER, key + L"\\Templates", FALSE)) return files;
    CString subject;
    for (templates.ResetSubKeyEnum(); templates.EnumSubKey(subject);) {
        CRegistry entry;
        if (!entry.Open(HKEY_CURRENT_USER, key + L"\\Templates\\" + subject, FALSE)) continue;
        // The file names are stored as values "0", "1", "2" and so on, and the first missing or
        // empty one ends the subject: with "0", "1" and "3" stored, two files are found.
        for (int i = 0;; ++i) {
            wchar_t name[16];
            wsprintfW(name, L"%d", i);
            CString file = entry.ReadString(name, L"");
            if (file.IsEmpty()) break;
            files.push_back(file);
        }
    }
    return files;
}

}  // namespace

BOOL ReadPathValue(LPCWSTR key, CString& path) {
    CRegistry registry;
    if (!registry.OpenWithAccess(HKEY_CURRENT_USER, key, KEY_READ, FALSE)) return FALSE;
    // 250 bytes: 124 characters and the terminating NUL (one more stays zero, so a value stored
    // without its NUL still ends).
    wchar_t buffer[126] = {};
    DWORD type = 0, size = 250;
    // A value over 250 bytes fails with ERROR_MORE_DATA, so no cut-off path gets through. `path`
    // is assigned only on success, and the variables in a REG_EXPAND_SZ value are not expanded.
    if (RegQueryValueExW(registry.GetKeyHandle(), L"Path", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return FALSE;
    path = buffer;
    return TRUE;
}

std::vector<InstalledDirection> ReadInstalledDirections() {
    std::vector<InstalledDirection> directions;
    HKEY key = nullptr;
    if (DevRegOpenKeyExW(HKEY_CURRENT_USER, kDirectionsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return directions;
    // The loop must only read: deleting a subkey here would shift the indexes, and the next key
    // would be passed over.
    for (DWORD index = 0;; ++index) {
        wchar_t name[3] = {};
        DWORD length = 3;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        CRegistry direction;
        if (!direction.OpenWithAccess(HKEY_CURRENT_USER, CString(kDirectionsKey) + L"\\" + name, KEY_READ, FALSE)) continue;
        InstalledDirection d;
        d.keyName = name;
        d.dirId = direction.ReadDWORD(L"DirID", DWORD(0));
        // The default covers a missing "Prefix"; the test after it covers one that is stored but
        // empty.
        d.prefix = direction.ReadString(L"Prefix", name);
        if (d.prefix.IsEmpty()) d.prefix = name;
        if (d.dirId == 0) continue;
        // Each direction is inserted at its place among those already read, so the list is in
        // order after every step and needs no sorting at the end.
        size_t place = engine::DirIdInsertPos(
            directions.size(), [&](size_t i) { return directions[i].dirId; }, d.dirId);
        directions.insert(directions.begin() + static_cast<std::ptrdiff_t>(place), d);
    }
    RegCloseKey(key);
    return directions;
}

// `installDir` must end with a backslash, as the prefix is simply appended: "\Apps\V\" and "ER"
// give "\Apps\V\ER\".
CString DirectionFolder(const CString& path, const CString& installDir, const CString& prefix) {
    CString folder = path.IsEmpty() ? installDir + prefix : path;
    AddBackslash(folder);
    return folder;
}

// Both paths are made absolute before they are compared, and one that cannot be resolved counts as
// outside. The backslash closing `outer` keeps siblings apart: for the folder "\Apps\V",
// "\Apps\V\ER" is inside, "\Apps\V2" is not, and "\Apps\V\..\W" becomes "\Apps\W" and fails too.
// The folder itself loses its closing backslash, is then shorter than `outer`, and is refused.
BOOL IsInsideFolder(const CString& path, const CString& folder) {
    CString inner = FullPath(path), outer = FullPath(folder);
    if (inner.IsEmpty() || outer.IsEmpty()) return FALSE;
    AddBackslash(outer);
    inner = StripBackslash(inner);
    return inner.GetLength() > outer.GetLength() && inner.Left(outer.GetLength()).CompareNoCase(outer) == 0;
}

void RemoveMainFilesComponent() { DeleteShortcuts(kOldShortcuts, std::size(kOldShortcuts)); }

void RemoveHelpComponent() {
    CRegistry help;
    if (help.Open(HKEY_CURRENT_USER, kHelpKey, FALSE)) {
        // "Path" goes first by itself: should the key outlast its deletion below, ReadPathValue
        // still finds no help path in it.
        help.DeleteValue(L"Path");
        help.Close();
    }
    DevRegDeleteKeyW(HKEY_CURRENT_USER, kHelpKey);
    for (const wchar_t* file : kHelpFiles) DeleteFileW(file);
}

void RemoveDirectionComponent(const CString& key, const CString& folder, const CString& prefix,
                              const CString& installDir) {
    // The subjects' file names are stored below the key, so they have to be read before it is
    // deleted.
    std::vector<CString> files = SubjectFiles(key);
    DevRegDeleteKeyW(HKEY_CURRENT_USER, key);
    // A folder named by the registry is trusted only inside the install folder.
    if (!IsInsideFolder(folder, installDir)) return;
    files.push_back(engine::DirectionLibraryName(prefix.GetString()).c_str());
    for (const std::wstring& name : engine::DirectionDataFiles()) files.push_back(name.c_str());
    // The names out of the registry may hold anything, so one with a separator or a colon is
    // passed over: "..\notes.txt" would otherwise lead out of the folder checked above.
    for (const CString& name : files)
        if (name.FindOneOf(L"\\/:") < 0 && name != L"." && name != L"..") DeleteFileW(CombinePath(folder, name));
    // RemoveDirectoryW fails on a folder that is not empty, which is what keeps the user's own
    // files.
    RemoveDirectoryW(StripBackslash(folder));
}

void RunFullRemoval(const CString& installDir) {
    // Without an install folder the names could not be made into full paths, so files and
    // shortcuts are left alone; the registry keys below are removed in either case.
    if (!installDir.IsEmpty()) {
        for (const wchar_t* name : kSuiteFiles) DeleteFileW(name[0] == L'\\' ? CString(name) : installDir + name);
        DeleteShortcuts(kSuiteShortcuts, std::size(kSuiteShortcuts));
        // Cuts off the closing backslash that the concatenation above relied on.
        RemoveDirectoryW(installDir.Left(installDir.GetLength() - 1));
    }
    DevRegDeleteKeyW(HKEY_LOCAL_MACHINE, CString(kAppInstallKey) + kProductName);
    // The suite's own key only: the maker's other products keep theirs.
    DevRegDeleteKeyW(HKEY_CURRENT_USER, kSuiteKey);
    DevRegDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey);
    // The extensions' classes are the suite's own: their unregistration keeps the class keys, the
    // full removal takes them.
    for (const wchar_t* classId : {shellpick::kClassIdText, pagepick::kClassIdText})
        DevRegDeleteKeyW(HKEY_CLASSES_ROOT, CString(L"CLSID\\") + classId);
}

const std::vector<std::wstring>& SuitePrograms() {
    static const std::vector<std::wstring> programs = {L"pverdoabout.exe", L"docverter.exe", L"tunedesk.exe",
                                                       L"PVerdoQuintar.exe", L"phraseline.exe"};
    return programs;
}

const std::vector<std::wstring>& HostPrograms() {
    static const std::vector<std::wstring> programs = {L"tmail.exe", L"fexplore.exe", L"iexplore.exe", L"pword.exe"};
    return programs;
}

std::vector<std::wstring> EndRunningPrograms(DWORD hostTimeoutMs) {
    for (const std::wstring& program : SuitePrograms()) KillProcessByName(program.c_str());
    // Hosts that stay open do not stop the sequence: the two windows below are closed regardless,
    // and the caller decides what to do about the names returned.
    std::vector<std::wstring> stayed = AskProgramsToClose(HostPrograms(), hostTimeoutMs);
    CloseWindowByTitle(L"PVERDOSERVICE");
    CloseWindowByTitle(kTrayTranslatorTitle, kTrayTranslatorClass);
    return stayed;
}
