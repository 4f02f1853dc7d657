// kitreg: the registry data of the installer's kit as the test device imports it (REGEDIT4), so that
// a device set up by the build holds exactly what the installer writes.
//
//   kitreg PLATFORM_FOLDER OUT.reg CODES_FILE
//
// Reads, from the kit's platform folder, the main files' registry file, for each direction code of
// CODES_FILE (two letters each, separated by blanks) its component's and its extra dictionaries'
// files, and the help's, by the installer's own line
// rules. "%InstallDir%" becomes the component's folder below the install folder, which is written
// as "<InstallFolder>" for the device tool to fill in.
#include <setup/components.h>
#include <setup/regfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kInstallFolderMark[] = "<InstallFolder>";

std::string RootName(HKEY root) {
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    return "HKEY_CLASSES_ROOT";
}

std::string Quoted(const CStringA& text) {
    std::string out = "\"";
    for (const char* p = text.GetString(); *p; ++p) {
        if (*p == '\\' || *p == '"') out += '\\';
        out += *p;
    }
    return out + "\"";
}

// Appends the file's values; false when the file cannot be read.
bool Convert(const CStringA& path, const CStringA& folder, std::string& out) {
    std::vector<CStringA> lines;
    if (!ReadKitFileLines(path, lines)) return false;
    std::string lastKey;
    for (const CStringA& line : lines) {
        RegistryLine fields;
        if (!SplitRegistryLine(line, fields)) continue;
        HKEY root = RegistryRootFromText(fields.root);
        if (!root) continue;
        CStringA type = RegistryTypeText(fields.flags);
        CStringA data = RegistryLineData(fields.data, folder);
        std::string value;
        if (type == "1") {
            value = Quoted(data);
        } else if (type == "4") {
            char hex[16];
            snprintf(hex, sizeof hex, "dword:%08lx", static_cast<unsigned long>(strtol(data.GetString(), nullptr, 10)));
            value = hex;
        } else {
            unsigned long number = strtoul(type.GetString(), nullptr, 10);  // an empty value of that type
            if (number == 0) continue;
            value = "hex(" + std::to_string(number) + "):";
        }
        std::string key = "[" + RootName(root) + "\\" + fields.subKey.GetString() + "]";
        if (key != lastKey) out += "\r\n" + key + "\r\n";
        lastKey = key;
        out += (fields.value.IsEmpty() ? std::string("@") : Quoted(fields.value)) + "=" + value + "\r\n";
    }
    return true;
}

int Fail(const std::string& what) {
    fprintf(stderr, "kitreg: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: kitreg PLATFORM_FOLDER OUT.reg CODES_FILE");
    std::vector<CStringA> codeLines;
    if (!ReadKitFileLines(argv[3], codeLines) || codeLines.empty()) return Fail("no direction codes");
    std::vector<CStringA> codes;
    for (CStringA rest = codeLines[0]; !rest.Trim().IsEmpty();) {
        int blank = rest.Find(' ');
        codes.push_back(blank < 0 ? rest : rest.Left(blank));
        rest = blank < 0 ? CStringA() : rest.Mid(blank);
    }
    CStringA platform = argv[1];
    if (platform.Right(1) != "\\") platform += "\\";
    std::string out = "REGEDIT4\r\n";
    ComponentTable table;
    table.SetDefaultFolders(kInstallFolderMark, "XY");
    if (!Convert(platform + ComponentRegistryFileName(kComponentMain, ""), table.entries[kComponentMain].folder, out) ||
        !Convert(platform + ComponentRegistryFileName(kComponentHelp, ""), table.entries[kComponentHelp].folder, out))
        return Fail("the kit has no registry file of its main files or of its help");
    for (const CStringA& code : codes) {
        if (code.GetLength() != 2) return Fail(std::string("not a direction code: ") + code.GetString());
        table.SetDefaultFolders(kInstallFolderMark, code);
        for (int component : {kComponentXY, kComponentExtraXY}) {
            CStringA path = platform + ComponentRegistryFileName(component, code);
            if (!Convert(path, table.entries[component].folder, out) && component == kComponentXY)
                return Fail(std::string("no registry file ") + path.GetString());
        }
    }
    FILE* file = fopen(argv[2], "wb");
    if (!file) return Fail(std::string("cannot write ") + argv[2]);
    bool written = fwrite(out.data(), 1, out.size(), file) == out.size();
    if (fclose(file) != 0 || !written) return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
