/*
 * Reads the kit's lists and registry files on the desktop to learn the components' sizes, labels
 * and installed state. ReadComponentSizes fills the sizes that TotalComponentSize adds up, so it
 * must run first. ScanInstalledComponents takes from each registry file the value to look for on
 * the device. A missing file skips its component and the loops go on.
 */
#include "setup/components.h"

#include "setup/device.h"
#include "setup/installrun.h"
#include "setup/regfile.h"
#include "setup/texts.h"
#include "setup/timelog.h"

namespace {

// The length of a file that can be opened for reading; false when it cannot.
bool FileLength(const char* path, int& length) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    CloseHandle(file);
    length = static_cast<int>(low);
    return true;
}

}  // namespace

// A direction code shorter than two characters returns the text as it is. Otherwise its two
// letters fill the text's format, so such a resource string must take exactly two characters.
CStringA ComponentLabel(int component, const char* xy) {
    // Indexed by component; 1 and 2 share a text, as do 3 and 4.
    static const UINT kLabels[kComponentCount] = {14, 15, 15, 16, 16, 17};
    CStringA text = LoadSetupText(kLabels[component]);
    CStringA code = ComponentDirectionCode(component, xy);
    if (code.GetLength() < 2) return text;
    CStringA label;
    label.Format(text.GetString(), code[0], code[1]);
    return label;
}

BOOL ReadKitFileForRun(InstallRun& run, const char* path, std::vector<CStringA>& lines) {
    if (!ReadKitFileLines(path, lines)) {
        if (run.IsLogging()) g_log.Write("ERROR open file: %s", path);
        ShowFileNotFound(run.MessageOwner(), path);
        return FALSE;
    }
    if (run.IsLogging()) g_log.Write("CORRECT open file: %s", path);
    return TRUE;
}

void ReadComponentSizes(ComponentTable& table, const char* platformFolder, const char* xy, HWND owner, BOOL silent) {
    for (int c = 0; c < kComponentCount; ++c) {
        CStringA listPath = CStringA(platformFolder) + ComponentListFileName(c, xy);
        std::vector<CStringA> lines;
        if (!ReadKitFileLines(listPath, lines)) {
            if (!silent) ShowFileNotFound(owner, listPath);
            // The component keeps whatever size the table held before.
            continue;
        }
        int size = 0;
        for (const CStringA& line : lines) {
            CStringA name = ListLineFileName(line);
            if (name.IsEmpty()) continue;
            CStringA path = CStringA(platformFolder) + name;
            int length = 0;
            if (FileLength(path, length))
                size += length;
            else if (!silent)
                ShowFileNotFound(owner, path);
        }
        // Missing files just add nothing: 100 and 300 bytes with a third file absent give 400.
        table.entries[c].size = size;
    }
}

int TotalComponentSize(const ComponentTable& table, BOOL extraDicts) {
    int total = 0;
    for (int c = 0; c < kComponentCount; ++c)
        if (ComponentOffered(c, extraDicts)) total += table.entries[c].size;
    return total;
}

void ScanInstalledComponents(ComponentTable& table, const char* platformFolder, const char* xy, HWND owner) {
    // Cleared first, so a component whose registry file is missing, empty or malformed counts as
    // not installed.
    for (int& flag : table.installed) flag = 0;
    if (!owner) owner = GetForegroundWindow();
    for (int c = 0; c < kComponentCount; ++c) {
        CStringA path = CStringA(platformFolder) + ComponentRegistryFileName(c, xy);
        std::vector<CStringA> lines;
        if (!ReadKitFileLines(path, lines)) {
            ShowFileNotFound(owner, path);
            continue;
        }
        RegistryLine fields;
        // The first line alone decides: it names the value whose presence means installed.
        if (lines.empty() || !SplitRegistryLine(lines[0], fields)) continue;
        HKEY root = RegistryRootFromText(fields.root);
        if (!root) continue;
        CStringA value;
        table.installed[c] = ReadDeviceRegValue(root, fields.subKey, fields.value, RegistryTypeText(fields.flags), value);
        if (table.installed[c] && c <= kComponentYX) table.entries[c].folder = value;
    }
    table.CopyExtraFolders();
}
