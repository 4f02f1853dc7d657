// The translation directions the suite ships, listed once: the gateway takes each direction's
// engine class from here, the component data tool writes the device's direction registry data
// from it, the build makes one engine library per line (engine/components/CMakeLists.txt reads
// the lines that start with `{L"`), and the tests walk it.
#pragma once
#include <windows.h>

#include "interfaces.h"

namespace engine {

struct ShippedDirection {
    const wchar_t* prefix;  // source letter, target letter; names the engine library and its folder
    unsigned source;
    unsigned target;
    const CLSID* engineClass;
    const wchar_t* name;    // the name the user sees
    constexpr DWORD DirId() const { return MakeDirID(source, target); }
};

inline constexpr ShippedDirection kShippedDirections[] = {
    {L"ER", TLANG_ENGLISH, TLANG_RUSSIAN, &CLSID_EngineER, L"Англо-русский"},
    {L"RE", TLANG_RUSSIAN, TLANG_ENGLISH, &CLSID_EngineRE, L"Русско-английский"},
    {L"GR", TLANG_GERMAN, TLANG_RUSSIAN, &CLSID_EngineGR, L"Немецко-русский"},
    {L"RG", TLANG_RUSSIAN, TLANG_GERMAN, &CLSID_EngineRG, L"Русско-немецкий"},
    {L"FR", TLANG_FRENCH, TLANG_RUSSIAN, &CLSID_EngineFR, L"Французско-русский"},
    {L"RF", TLANG_RUSSIAN, TLANG_FRENCH, &CLSID_EngineRF, L"Русско-французский"},
};

// The shipped direction with this Prefix, compared without regard to case; null for any other.
inline const ShippedDirection* FindShippedDirection(const wchar_t* prefix) {
    if (!prefix) return nullptr;
    for (const ShippedDirection& d : kShippedDirections)
        if (CompareStringOrdinal(prefix, -1, d.prefix, -1, TRUE) == CSTR_EQUAL) return &d;
    return nullptr;
}

}  // namespace engine
