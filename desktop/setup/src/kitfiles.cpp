/*
 * Maps components to their kit file names and device folders, and takes the kit's list and
 * registry files apart. ReadKitFileLines loads a whole file and leaves the cutting to
 * SplitKitLines. A list line then yields a source name and, from that, a device name; a registry
 * line is split into five fields, whose root, type and data have their own converters.
 */
#include "setup/components.h"

#include "setup/regfile.h"

#include <cstring>

namespace {

// The stem between "install" and the extension.
CStringA FileStem(int component, const char* xy) {
    switch (component) {
    case kComponentMain: return "";
    case kComponentXY:
    case kComponentYX: return ComponentDirectionCode(component, xy);
    case kComponentExtraXY:
    case kComponentExtraYX: return ComponentDirectionCode(component, xy) + "extra";
    case kComponentHelp: return "Help";
    default: return "";
    }
}

}  // namespace

// With installFolder "\Verdo" and xy "ER", the first direction goes to \Verdo\ER and the reverse
// one to \Verdo\RE. An extra dictionary shares the folder of its direction.
void ComponentTable::SetDefaultFolders(const CStringA& installFolder, const char* xy) {
    entries[kComponentMain].folder = installFolder;
    for (int c : {kComponentXY, kComponentYX, kComponentExtraXY, kComponentExtraYX})
        entries[c].folder = installFolder + "\\" + ComponentDirectionCode(c, xy);
    entries[kComponentHelp].folder = "\\Windows";
}

// Has to be called again after a direction's folder changes, or the extra dictionary keeps the old
// one.
void ComponentTable::CopyExtraFolders() {
    entries[kComponentExtraXY].folder = entries[kComponentXY].folder;
    entries[kComponentExtraYX].folder = entries[kComponentYX].folder;
}

bool ComponentTable::AnyInstalled() const {
    for (int flag : installed)
        if (flag) return true;
    return false;
}

// xy must hold at least two characters. Components without a direction give an empty code.
CStringA ComponentDirectionCode(int component, const char* xy) {
    CStringA code;
    if (component == kComponentXY || component == kComponentExtraXY) {
        code += xy[0];
        code += xy[1];
    } else if (component == kComponentYX || component == kComponentExtraYX) {
        code += xy[1];
        code += xy[0];
    }
    return code;
}

bool ComponentOffered(int component, BOOL extraDicts) {
    if (component == kComponentExtraXY || component == kComponentExtraYX) return extraDicts != 0;
    return component >= 0 && component < kComponentCount;
}

// With xy "ER" the names are install.ini for the main component, installER.ini, installRE.ini,
// installERextra.ini, installREextra.ini and installHelp.ini.
CStringA ComponentListFileName(int component, const char* xy) { return "install" + FileStem(component, xy) + ".ini"; }

CStringA ComponentRegistryFileName(int component, const char* xy) {
    return "install" + FileStem(component, xy) + ".reg";
}

// Cuts at line feeds and drops one carriage return before each. Text after the last line feed
// counts as a line, but a file ending in a line feed gets no empty line added.
std::vector<CStringA> SplitKitLines(const char* bytes, size_t length) {
    std::vector<CStringA> lines;
    size_t start = 0;
    auto add = [&](size_t end) {  // the line [start, end)
        CStringA line(bytes + start, static_cast<int>(end - start));
        int nul = line.Find('\0');
        if (nul >= 0) line = line.Left(nul);
        // A line that starts with a blank is left out unless it is the first one kept; empty lines
        // stay.
        if (lines.empty() || line.IsEmpty() || line[0] != ' ') lines.push_back(line);
    };
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] != '\n') continue;
        // The test i > start keeps an empty line from looking at a byte before its own start.
        size_t end = i > start && bytes[i - 1] == '\r' ? i - 1 : i;
        add(end);
        start = i + 1;
    }
    if (start < length) add(length);
    return lines;
}

BOOL ReadKitFileLines(const char* path, std::vector<CStringA>& lines) {
    lines.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    std::vector<char> bytes(size);
    DWORD read = 0;
    // An empty file is a success with no lines. A short read, or a size that does not fit in 32
    // bits, is a failure and leaves lines empty.
    BOOL ok = high == 0 && size != INVALID_FILE_SIZE &&
              (size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size));
    CloseHandle(file);
    if (!ok) return FALSE;
    lines = SplitKitLines(bytes.data(), bytes.size());
    return TRUE;
}

// The name ends at the first blank, so "a.dat 120" gives "a.dat", and file names with blanks
// cannot be listed.
CStringA ListLineFileName(const CStringA& line) {
    int blank = line.Find(' ');
    return blank < 0 ? line : line.Left(blank);
}

CStringA ListDeviceFileName(const CStringA& fileName) {
    int slash = fileName.ReverseFind('\\');
    return slash < 0 ? fileName : fileName.Mid(slash + 1);
}

// Just the first four commas separate fields, so the data may contain commas: "HKLM, Soft, Name,
// 0x00000000, a,b" gives the data "a,b". Each separator must be two characters long, since the one
// after the comma is skipped unseen. On false, some fields may already be filled.
bool SplitRegistryLine(const CStringA& line, RegistryLine& fields) {
    CStringA* parts[] = {&fields.root, &fields.subKey, &fields.value, &fields.flags};
    int start = 0;
    for (CStringA* part : parts) {
        int comma = line.Find(',', start);
        if (comma < 0) return false;
        *part = line.Mid(start, comma - start);
        start = comma + 2;  // the comma and the character after it
    }
    fields.data = line.Mid(start);
    return true;
}

HKEY RegistryRootFromText(const CStringA& root) {
    if (root.CompareNoCase("HKLM") == 0) return HKEY_LOCAL_MACHINE;
    if (root.CompareNoCase("HKCU") == 0) return HKEY_CURRENT_USER;
    if (root.CompareNoCase("HKCR") == 0) return HKEY_CLASSES_ROOT;
    return nullptr;
}

// Flags not listed here are passed on unchanged.
CStringA RegistryTypeText(const CStringA& flags) {
    if (flags == "0x00000000" || flags == "0x00000002") return "1";
    if (flags == "0x00010003") return "4";
    return flags;
}

// Trims trailing white space and replaces the first placeholder only: "%InstallDir%\a.dll" with
// folder "\Windows" becomes "\Windows\a.dll".
CStringA RegistryLineData(const CStringA& data, const CStringA& folder) {
    CStringA result = data;
    result.TrimRight();
    int at = result.Find("%InstallDir%");
    if (at >= 0) result = result.Left(at) + folder + result.Mid(at + static_cast<int>(strlen("%InstallDir%")));
    return result;
}
