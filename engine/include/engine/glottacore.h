// glottacore.dll: the conversions between UTF-16, the 8-bit code and the engine code (the codes
// are described with their tables in the engine's glotta library). Callers load the library at
// run time and look the functions up by these names; the typedefs give their types.
//
// `language` is a language code (TLANG_*, interfaces.h). Counts are in characters (= bytes);
// source and target may be the same buffer. Each function returns the number of characters
// written (the Z forms without the NUL, which they also write).
#pragma once

extern "C" {
typedef int (*PFN_WideToByte)(const wchar_t* text, char* buffer, int count);
typedef int (*PFN_ByteToEngine)(unsigned language, const char* source, char* target, int count);
typedef int (*PFN_EngineToByte)(unsigned language, const char* source, char* target, int count);
typedef int (*PFN_EngineToByteZ)(unsigned language, const char* source, char* target);
typedef int (*PFN_ByteToWide)(unsigned language, const char* text, wchar_t* buffer, int count);
typedef int (*PFN_ByteToWideZ)(unsigned language, const char* text, wchar_t* buffer);
}
