// What the suite puts into a direction's folder ("<install folder>\<Prefix>\"), listed once: the
// direction's engine library, its language data and one dictionary file per subject, named as the
// direction's subjects (their templates) are named. The uninstaller removes a direction by this
// list and leaves anything else in the folder alone.
#pragma once
#include <string>
#include <vector>

namespace engine {

// "<Prefix>NOVTA32.DLL"
inline std::wstring DirectionLibraryName(const std::wstring& prefix) { return prefix + L"NOVTA32.DLL"; }

// The data files every direction may have (a direction without a tagger has no "source.tagger"
// and no "source.classes").
inline const std::vector<std::wstring>& DirectionDataFiles() {
    static const std::vector<std::wstring> files = {L"general.dic",  L"source.morph", L"russian.morph",
                                                    L"source.tagger", L"source.classes", L"subjects.txt", L"about.txt",
                                                    L"LICENCES.txt"};
    return files;
}

}  // namespace engine
