// The engine's 8-bit codes, shared by glottacore.dll (which hands them to the gateway) and the
// components that speak them (the direction engines, the dictionary database, the catalogues).
//
// Two codes, one character each byte:
//
// * The 8-bit code ("byte" texts): what UTF-16 text becomes without knowing its language. It is
//   code page 1251 for ASCII, the Russian alphabet (А..я at 0xC0..0xFF, Ё 0xA8, ё 0xB8) and the
//   common punctuation ("…" 0x85, "№" 0xB9, quotes, dashes, « », NBSP, §, ©, ®, °, ·, €, ™), so
//   Russian 8-bit text is plain 1251 text. The positions 1251 gives to the Ukrainian, Belarusian
//   and Serbian letters and to rarely used signs hold instead the French and German letters and
//   the pound sign, so that Cyrillic and Western European letters never share a byte:
//
//     0x80 À  0x81 Â  0x83 Æ  0x86 Ç  0x87 É  0x89 È  0x8A Ê  0x8B Ë  0x8C Î  0x8D Ï
//     0x8E Ô  0x8F Œ  0x90 Ù  0x9A Û  0x9B Ü  0x9C Ÿ  0x9D Ä  0x9E Ö
//     0x9F à  0xA1 â  0xA2 æ  0xA3 ç  0xA4 é  0xA5 è  0xA6 ê  0xAA ë  0xAC î  0xAD ï
//     0xAF ô  0xB1 œ  0xB2 ù  0xB3 û  0xB4 ü  0xB5 ÿ  0xB6 ä  0xBA ö  0xBC ß
//     0xBD £  0xBE ‹  0xBF ›          (0x98 is unused, as in 1251)
//
//   A character outside the code becomes '?'.
//
// * The engine code: the 8-bit code with three pairs of bytes exchanged, so that the bytes the
//   gateway writes itself mean what it means by them: 0xC1 is the ellipsis (Б moves to 0x85),
//   0xFC the numero sign (ь moves to 0xB9), 0x18 the pound sign (the control byte 0x18 moves to
//   0xBD). The exchange is its own inverse, so one table converts both ways.
//
// Since the 8-bit code already keeps the scripts apart, the same tables serve every language;
// the language arguments of glottacore's functions are accepted for callers that know it.
#pragma once
#include <string>
#include <string_view>

namespace glotta {

wchar_t ByteToWide(unsigned char byte);
unsigned char WideToByte(wchar_t ch);
// Engine code <-> 8-bit code (the same exchange both ways).
unsigned char ByteToEngine(unsigned char byte);
unsigned char EngineToByte(unsigned char byte);

// Whole texts: UTF-16 <-> engine code.
std::string WideToEngine(std::wstring_view text);
std::wstring EngineToWide(std::string_view text);
// Whole texts: UTF-16 <-> 8-bit code.
std::string WideToBytes(std::wstring_view text);
std::wstring BytesToWide(std::string_view text);

}  // namespace glotta
