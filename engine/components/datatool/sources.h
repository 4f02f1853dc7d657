// The sources of the components' data: the shipped directions (<engine/directions.h>), the
// product list kept in the repository, and what the language engine's data build writes beside each direction's data
// ("subjects.txt": template name TAB Russian subject name; "about.txt": sources and licences).
// All are UTF-8 text; '#' starts a comment line.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace sources {

struct Direction {
    std::wstring prefix;
    DWORD dirId = 0;
    std::wstring name;
};
struct Product {
    std::wstring name;
    std::wstring publisher;
    std::wstring publisherText;
    std::vector<std::wstring> prefixes;
};
struct Subject {
    std::wstring templateName;
    std::wstring name;
};

// The shipped directions, in the order of <engine/directions.h>.
std::vector<Direction> Directions();
// The DirID of a shipped direction's Prefix (0 for any other).
DWORD DirIdOfPrefix(const std::wstring& prefix);

// A UTF-8 text file, line ends made LF; false when it cannot be read.
bool ReadText(const std::wstring& path, std::wstring* text);
// Each non-empty, non-comment line of a text file split at tabs.
bool ReadTable(const std::wstring& path, std::vector<std::vector<std::wstring>>* rows);

bool ReadProducts(const std::wstring& path, std::vector<Product>* products);
bool ReadSubjects(const std::wstring& path, std::vector<Subject>* subjects);

// The information text of a direction: its name on the first line, then the data's account of
// its sources and licences. Lines end in LF.
std::wstring InfoText(const Direction& direction, const std::wstring& about);

// The general subject every direction lists first (no dictionary).
inline constexpr wchar_t kGeneralSubjectKey[] = L"General";
inline constexpr wchar_t kGeneralSubjectName[] = L"Общая лексика";

}  // namespace sources
