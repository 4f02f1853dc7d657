#include "setup/components.h"

#include "setup/device.h"
#include "setup/regfile.h"
#include "setup/texts.h"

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

void ReadComponentSizes(ComponentTable& table, const char* platformFolder, const char* xy, HWND owner, BOOL silent) {
    for (int c = 0; c < kComponentCount; ++c) {
        CStringA listPath = CStringA(platformFolder) + ComponentListFileName(c, xy);
        std::vector<CStringA> lines;
        if (!ReadKitFileLines(listPath, lines)) {
            if (!silent) ShowFileNotFound(owner, listPath);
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
        if (lines.empty() || !SplitRegistryLine(lines[0], fields)) continue;
        HKEY root = RegistryRootFromText(fields.root);
        if (!root) continue;
        CStringA value;
        table.installed[c] = ReadDeviceRegValue(root, fields.subKey, fields.value, RegistryTypeText(fields.flags), value);
        if (table.installed[c] && c <= kComponentYX) table.entries[c].folder = value;
    }
    table.CopyExtraFolders();
}
