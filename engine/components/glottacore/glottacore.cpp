// glottacore.dll: the exported face of the engine's 8-bit codes.
#include <engine/glottacore.h>

#include <engine/interfaces.h>
#include <glotta/code.h>

namespace {
// Converts exactly count elements, going on past any NUL, and adds no terminator. The result is
// the number written, or 0 when there is nothing to do.
template <class From, class To, class Convert>
int Each(const From* source, To* target, int count, Convert convert) {
    if (!source || !target || count <= 0) return 0;
    for (int i = 0; i < count; ++i) target[i] = convert(source[i]);
    return count;
}
// Converts up to the terminator and writes one of its own, so target needs room for one element
// more than the returned length: "abc" returns 3 and fills 4.
template <class To, class Convert>
int UpToNul(const char* source, To* target, Convert convert) {
    if (!source || !target) return 0;
    int n = 0;
    for (; source[n] != '\0'; ++n) target[n] = convert(source[n]);
    target[n] = 0;
    return n;
}
unsigned char U(char c) { return static_cast<unsigned char>(c); }
}  // namespace

extern "C" {

__declspec(dllexport) int WideToByte(const wchar_t* text, char* buffer, int count) {
    return Each(text, buffer, count, [](wchar_t c) { return char(glotta::WideToByte(c)); });
}
__declspec(dllexport) int ByteToEngine(unsigned, const char* source, char* target, int count) {
    return Each(source, target, count, [](char c) { return char(glotta::ByteToEngine(U(c))); });
}
__declspec(dllexport) int EngineToByte(unsigned, const char* source, char* target, int count) {
    return Each(source, target, count, [](char c) { return char(glotta::EngineToByte(U(c))); });
}
// The exchange maps only byte 0 to 0, so the converted text cannot end earlier than the source
// did.
__declspec(dllexport) int EngineToByteZ(unsigned, const char* source, char* target) {
    return UpToNul(source, target, [](char c) { return char(glotta::EngineToByte(U(c))); });
}
__declspec(dllexport) int ByteToWide(unsigned, const char* text, wchar_t* buffer, int count) {
    return Each(text, buffer, count, [](char c) { return glotta::ByteToWide(U(c)); });
}
__declspec(dllexport) int ByteToWideZ(unsigned, const char* text, wchar_t* buffer) {
    return UpToNul(text, buffer, [](char c) { return glotta::ByteToWide(U(c)); });
}

// Unlike the other exports, this one reads the text in a Windows code page chosen by language and
// not through the glotta tables.
__declspec(dllexport) int StrAnsiToUnicodeBuff(unsigned language, const char* text, wchar_t* buffer, int count) {
    if (!text || !buffer || count <= 0) return 0;
    UINT codePage = language == engine::TLANG_RUSSIAN ? 1251 : 1252;
    int n = 0;
    while (n < count && text[n] != '\0') ++n;
    // Both code pages are single-byte, so n bytes need n wide characters. No terminator is
    // written, and an empty text returns 0 without a call, because MultiByteToWideChar treats a
    // zero length as an error.
    return n ? MultiByteToWideChar(codePage, 0, text, n, buffer, n) : 0;
}

}
