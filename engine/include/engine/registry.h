// Where an installation records the suite for the gateway (HKEY_CURRENT_USER): the suite key, its
// install folder and the translation directions below it. The component data tool writes the
// directions, the gateway reads them, and the tests that stand in for an installation write both.
#pragma once

namespace engine {

inline constexpr wchar_t kSuiteKey[] = L"Software\\Korvalen\\Pocket VERDO";
inline constexpr wchar_t kInstallPathValue[] = L"Path";  // string: the install folder
inline constexpr wchar_t kDirectionsKey[] = L"Software\\Korvalen\\Pocket VERDO\\Directions";

}  // namespace engine
