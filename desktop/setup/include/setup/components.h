// The installer's component table and the kit files that describe each component.
//
// Six components, always in this order: the main files, the XY and YX direction components, the
// extra dictionaries of the two directions (present in a kit whose "setup.ini" says "ExtraDicts"),
// and the help. XY is the pair of language letters of "setup.ini" (g_chPrefix), YX the same
// letters the other way round.
//
// Each component has two files in the platform folder of the kit: a list file naming its files
// ("install" + stem + ".ini") and a registry file naming the device values it writes
// ("install" + stem + ".reg", line format in setup/regfile.h). Both are 8-bit text read by the
// same line rules (SplitKitLines).
//
// The table is owned by the component page; the selection pages write folders and selected
// flags, the installed-state scan writes installed flags (and the folders of installed components
// 0 to 2), and the installation worker only reads it.
#pragma once
#include <windows.h>

#include <classlib/string.h>

#include <vector>

class InstallRun;

enum Component {
    kComponentMain = 0,
    kComponentXY = 1,
    kComponentYX = 2,
    kComponentExtraXY = 3,
    kComponentExtraYX = 4,
    kComponentHelp = 5,
    kComponentCount = 6
};

// One component of the table.
struct ComponentEntry {
    CStringA folder;        // the device folder its files go to (or are removed from)
    bool selected = false;  // the component is wanted after this run
    int size = 0;           // bytes of its files in the kit
};

struct ComponentTable {
    ComponentEntry entries[kComponentCount];
    int installed[kComponentCount] = {};  // nonzero: the component is on the device

    // Folders from an install folder: 0 = it, 1 and 3 = it\XY, 2 and 4 = it\YX, 5 = "\Windows".
    void SetDefaultFolders(const CStringA& installFolder, const char* xy);
    // The extra dictionaries always live in their direction's folder: 3 = 1, 4 = 2.
    void CopyExtraFolders();
    bool AnyInstalled() const;
};

// The two-letter direction code of a component's direction: XY for 1 and 3, YX for 2 and 4 (built
// letter by letter from `xy`), empty for 0 and 5.
CStringA ComponentDirectionCode(int component, const char* xy);
// The component's name as the wizard shows it (the component tree, the confirm page's summary):
// strings 14 to 17 of the installer's string table, a direction's with its two letters.
CStringA ComponentLabel(int component, const char* xy);
// Whether the component exists in this kit: 3 and 4 only with extra dictionaries.
bool ComponentOffered(int component, BOOL extraDicts);
// The file names (no folder): "install.ini", "installXY.ini", "installYX.ini", "installXYextra.ini",
// "installYXextra.ini", "installHelp.ini"; the registry files the same with ".reg".
CStringA ComponentListFileName(int component, const char* xy);
CStringA ComponentRegistryFileName(int component, const char* xy);

// ---- the line rules of the kit's files ----
// Lines of a list or registry file held in `bytes` (no character conversion). A line ends at a
// line feed; a carriage return just before it is dropped (and only then, so a file written with
// bare line feeds keeps every character). The first line always counts; a later line that begins
// with a blank is skipped; the text after the last line feed is a line unless it is empty. A line
// holding NUL bytes ends at the first.
std::vector<CStringA> SplitKitLines(const char* bytes, size_t length);
// The whole file read and split; FALSE (and `lines` emptied) when it cannot be opened or read.
BOOL ReadKitFileLines(const char* path, std::vector<CStringA>& lines);
// The same for a step of the installation run: a file that cannot be read shows "Файл не найден:"
// with its path (owned by the run's window); with the run's log, "ERROR open file: " or
// "CORRECT open file: " and the path.
BOOL ReadKitFileForRun(InstallRun& run, const char* path, std::vector<CStringA>& lines);

// The file a list line names, relative to the platform folder: the line up to its first blank;
// empty when the line names no file (empty, or beginning with a blank).
CStringA ListLineFileName(const CStringA& line);
// The name the file has on the device, in the component's folder: the listed name after its last
// backslash. A kit keeps files of the same name apart in subfolders of the platform folder (every
// direction has its "general.dic"), and the device has them in the directions' own folders.
CStringA ListDeviceFileName(const CStringA& fileName);

// ---- sizes ----
// Sets each component's size from its list file in `platformFolder` (ending with "\"): the bytes of
// the files the list names that can be opened. Unless `silent`, each list or listed file that
// cannot be opened shows "Файл не найден:" with its path (owner `owner`); a missing list leaves the
// size as it was. All six components are read, whether or not the kit offers 3 and 4.
void ReadComponentSizes(ComponentTable& table, const char* platformFolder, const char* xy, HWND owner, BOOL silent);
// What a full installation needs: sizes 0 + 1 + 2 + 5, plus 3 and 4 with extra dictionaries.
int TotalComponentSize(const ComponentTable& table, BOOL extraDicts);

// ---- what is on the device ----
// Fills the installed flags from the first line of each component's registry file: a component is
// installed when the device has the value that line names. An installed component 0, 1 or 2 gets
// the value as its folder; afterwards folders 3 and 4 follow 1 and 2. A registry file that cannot
// be opened shows "Файл не найден:" with its path (owner `owner`, or the foreground window) and
// counts as not installed; a value the link cannot read counts as not installed, silently.
void ScanInstalledComponents(ComponentTable& table, const char* platformFolder, const char* xy, HWND owner);
