/*
 * Applies a component's registry file to the device, or takes its entries away again. Both
 * operations read the kit file into lines, split each line and skip those that are malformed or
 * have an unknown root. Removal deletes values first and whole keys only where the component's
 * rules allow it and no other component's file names the key or one below it.
 */
#include "setup/regfile.h"

#include "setup/device.h"
#include "setup/device_strings.h"
#include "setup/texts.h"
#include "setup/timelog.h"

#include <synclink/rapi.h>

#include <cstring>

namespace {

// Opens a component's registry file for one of the two operations: its lines, or false after the
// missing-file message (and its log line).
bool OpenRegistryFile(InstallRun& run, const char* path, std::vector<CStringA>& lines) {
    if (!ReadKitFileForRun(run, path, lines)) return false;
    run.ShowStatus(LoadSetupText(IDS_REGISTRY_WORK));
    return true;
}

// The root text as the device's delete operations know it: "HKCU", "HKLM" or "HKCR".
CStringA CanonicalRoot(const CStringA& root) {
    CStringA upper = root;
    return upper.MakeUpper();
}

// `key` is `other` or lies above it.
bool KeyCovers(const CStringA& key, const CStringA& other) {
    // Compares whole path parts: "Soft\App" covers "Soft\App" and "Soft\App\X", but not
    // "Soft\AppX", because a backslash must follow the common part.
    if (other.GetLength() < key.GetLength()) return false;
    if (other.Left(key.GetLength()).CompareNoCase(key) != 0) return false;
    return other.GetLength() == key.GetLength() || other[key.GetLength()] == '\\';
}

// The keys (root and subkey) the other components' registry files in `folder` name.
std::vector<RegistryLine> OtherComponentsKeys(const CStringA& folder, int component, const char* xy) {
    // Reads the files of all other components, installed or not, so a key may be kept for one the
    // device does not have. Files that cannot be read are passed over without a message.
    std::vector<RegistryLine> keys;
    for (int c = 0; c < kComponentCount; ++c) {
        if (c == component) continue;
        std::vector<CStringA> lines;
        if (!ReadKitFileLines(folder + ComponentRegistryFileName(c, xy), lines)) continue;
        for (const CStringA& line : lines) {
            RegistryLine fields;
            if (SplitRegistryLine(line, fields)) keys.push_back(fields);
        }
    }
    return keys;
}

// The main and help components lose just their values. A direction also gives up its keys, unless
// its extra dictionary is offered and stays selected, since that one may still need them.
bool DeletesKeys(int component, const ComponentTable& table, BOOL extraDicts) {
    switch (component) {
    case kComponentXY: return !(extraDicts && table.entries[kComponentExtraXY].selected);
    case kComponentYX: return !(extraDicts && table.entries[kComponentExtraYX].selected);
    case kComponentExtraXY:
    case kComponentExtraYX: return true;
    default: return false;
    }
}

}  // namespace

// Completed does not prove that each value was written: the result of setting one is not checked
// here. A missing file also ends as Completed, after its message.
InstallStepResult ApplyRegistryFile(InstallRun& run, const ComponentTable& table, int component, const char* path,
                                    int language) {
    std::vector<CStringA> lines;
    if (!OpenRegistryFile(run, path, lines)) return InstallStepResult::Completed;
    for (const CStringA& line : lines) {
        if (run.IsCancelled()) return InstallStepResult::Cancelled;
        run.ShowStatus(LoadSetupText(IDS_REGISTRY_SET) + line);
        RegistryLine fields;
        if (!SplitRegistryLine(line, fields)) continue;
        HKEY root = RegistryRootFromText(fields.root);
        if (!root) continue;
        SetDeviceRegValue(root, fields.subKey, fields.value, RegistryTypeText(fields.flags),
                          RegistryLineData(fields.data, table.entries[component].folder), language);
        // Logs the device's last error whether or not the call succeeded.
        if (run.IsLogging()) g_log.Write("SetRegKey: %s 0x%x", fields.subKey.GetString(), CeGetLastError());
    }
    return InstallStepResult::Completed;
}

InstallStepResult RemoveRegistryFile(InstallRun& run, const ComponentTable& table, int component, const char* path,
                                     const char* xy, BOOL extraDicts) {
    std::vector<CStringA> lines;
    if (!OpenRegistryFile(run, path, lines)) return InstallStepResult::Completed;
    const bool deleteKeys = DeletesKeys(component, table, extraDicts);
    std::vector<RegistryLine> shared;
    if (deleteKeys) {
        CStringA folder(path);
        // The + 1 keeps the closing backslash, because file names are appended directly to the
        // folder.
        shared = OtherComponentsKeys(folder.Left(folder.ReverseFind('\\') + 1), component, xy);
    }
    for (const CStringA& line : lines) {
        if (run.IsCancelled()) return InstallStepResult::Cancelled;
        run.ShowStatus(LoadSetupText(IDS_REGISTRY_DELETE) + line);
        RegistryLine fields;
        if (!SplitRegistryLine(line, fields) || !RegistryRootFromText(fields.root)) continue;
        CStringA root = CanonicalRoot(fields.root);
        // The value goes even when its key is shared; sharing protects the key alone.
        DeleteDeviceRegValue(root, fields.subKey, fields.value);
        if (!deleteKeys) continue;
        bool isShared = false;
        // Asks whether this key lies at or above another component's key, as deleting it would
        // take the keys below it along. A shared key further up does not protect this one.
        for (const RegistryLine& other : shared)
            if (CanonicalRoot(other.root) == root && KeyCovers(fields.subKey, other.subKey)) isShared = true;
        if (!isShared) DeleteDeviceRegKey(root, fields.subKey);
    }
    return InstallStepResult::Completed;
}
