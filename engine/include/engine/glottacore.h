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
// The desktop's conversion: `count` bytes of 8-bit text (fewer when a NUL comes first) in the
// Windows code page of `language` (1251 for Russian, 1252 for English, German and French) to
// UTF-16, one unit for each byte; no terminator is written.
typedef int (*PFN_StrAnsiToUnicodeBuff)(unsigned language, const char* text, wchar_t* buffer, int count);
}

#ifdef __cplusplus
#include <windows.h>

// The six conversions of a loaded glottacore.dll, looked up by name.
struct GlottacoreFunctions {
    PFN_WideToByte wideToByte = nullptr;
    PFN_ByteToEngine byteToEngine = nullptr;
    PFN_EngineToByte engineToByte = nullptr;
    PFN_EngineToByteZ engineToByteZ = nullptr;
    PFN_ByteToWide byteToWide = nullptr;
    PFN_ByteToWideZ byteToWideZ = nullptr;

    // Looks the six up in `library`; false when one of them is missing.
    bool Bind(HMODULE library) {
        wideToByte = Find<PFN_WideToByte>(library, "WideToByte");
        byteToEngine = Find<PFN_ByteToEngine>(library, "ByteToEngine");
        engineToByte = Find<PFN_EngineToByte>(library, "EngineToByte");
        engineToByteZ = Find<PFN_EngineToByteZ>(library, "EngineToByteZ");
        byteToWide = Find<PFN_ByteToWide>(library, "ByteToWide");
        byteToWideZ = Find<PFN_ByteToWideZ>(library, "ByteToWideZ");
        return wideToByte && byteToEngine && engineToByte && engineToByteZ && byteToWide && byteToWideZ;
    }

private:
    template <typename F>
    static F Find(HMODULE library, const char* name) {
        return library ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
    }
};
#endif
