/*
 * Converts text between UTF-16 and an 8-bit code, and between that code and the engine's own
 * arrangement of it, one character to one byte. A single set of lookup tables, built on first use
 * and read-only afterwards, serves all the conversions. The string functions pass each character
 * through the single-character ones: towards the engine the exchange comes last, and on the way
 * back it comes first. Lengths therefore stay the same, and a character that has no byte becomes a
 * question mark.
 */
#include "glotta/code.h"

#include <array>

namespace glotta {
namespace {

// The upper half of the 8-bit code (see code.h); 0 marks an unused byte.
constexpr std::array<wchar_t, 128> kUpperHalf = {
    // 0x80
    L'\u00C0', L'\u00C2', L'\u201A', L'\u00C6', L'\u201E', L'\u2026', L'\u00C7', L'\u00C9',
    L'\u20AC', L'\u00C8', L'\u00CA', L'\u00CB', L'\u00CE', L'\u00CF', L'\u00D4', L'\u0152',
    // 0x90
    L'\u00D9', L'\u2018', L'\u2019', L'\u201C', L'\u201D', L'\u2022', L'\u2013', L'\u2014',
    0,         L'\u2122', L'\u00DB', L'\u00DC', L'\u0178', L'\u00C4', L'\u00D6', L'\u00E0',
    // 0xA0
    L'\u00A0', L'\u00E2', L'\u00E6', L'\u00E7', L'\u00E9', L'\u00E8', L'\u00EA', L'\u00A7',
    L'\u0401', L'\u00A9', L'\u00EB', L'\u00AB', L'\u00EE', L'\u00EF', L'\u00AE', L'\u00F4',
    // 0xB0
    L'\u00B0', L'\u0153', L'\u00F9', L'\u00FB', L'\u00FC', L'\u00FF', L'\u00E4', L'\u00B7',
    L'\u0451', L'\u2116', L'\u00F6', L'\u00BB', L'\u00DF', L'\u00A3', L'\u2039', L'\u203A',
    // 0xC0..0xFF: А..я, filled in below
};

struct Tables {
    std::array<wchar_t, 256> toWide{};
    std::array<unsigned char, 65536> toByte{};
    std::array<unsigned char, 256> exchange{};

    Tables() {
        for (int b = 0; b < 0x80; ++b) toWide[b] = wchar_t(b);
        for (int b = 0x80; b < 0xC0; ++b) toWide[b] = kUpperHalf[b - 0x80];
        // The 64 letters follow Unicode order, so 0xC0 gives U+0410 and 0xFF gives U+044F.
        for (int b = 0xC0; b < 0x100; ++b) toWide[b] = wchar_t(0x0410 + (b - 0xC0));
        toByte.fill('?');
        // toByte inverts toWide, so toWide must be complete by now. Unused bytes hold 0 and are
        // skipped; otherwise they would overwrite the entry for U+0000, which belongs to byte 0.
        for (int b = 0; b < 256; ++b)
            if (b == 0 || toWide[b] != 0) toByte[toWide[b]] = static_cast<unsigned char>(b);
        for (int b = 0; b < 256; ++b) exchange[b] = static_cast<unsigned char>(b);
        Exchange(0xC1, 0x85);  // ellipsis
        Exchange(0xFC, 0xB9);  // numero sign
        Exchange(0x18, 0xBD);  // pound sign
    }
    // Swaps two bytes in both directions, which makes the table its own inverse as long as no byte
    // is in two pairs: 0x85 becomes 0xC1 and 0xC1 becomes 0x85. That is why ByteToEngine and
    // EngineToByte can read the same table.
    void Exchange(unsigned char engine, unsigned char byte) {
        exchange[engine] = byte;
        exchange[byte] = engine;
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

}  // namespace

wchar_t ByteToWide(unsigned char byte) {
    wchar_t ch = T().toWide[byte];
    // A 0 from any byte but 0 marks an unused one, such as 0x98, and reads as a question mark.
    return ch != 0 || byte == 0 ? ch : L'?';
}
unsigned char WideToByte(wchar_t ch) { return T().toByte[static_cast<unsigned short>(ch)]; }
unsigned char ByteToEngine(unsigned char byte) { return T().exchange[byte]; }
unsigned char EngineToByte(unsigned char byte) { return T().exchange[byte]; }

std::string WideToEngine(std::wstring_view text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = char(ByteToEngine(WideToByte(text[i])));
    return out;
}
std::wstring EngineToWide(std::string_view text) {
    std::wstring out(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = ByteToWide(EngineToByte(static_cast<unsigned char>(text[i])));
    return out;
}
std::string WideToBytes(std::wstring_view text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = char(WideToByte(text[i]));
    return out;
}
std::wstring BytesToWide(std::string_view text) {
    std::wstring out(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = ByteToWide(static_cast<unsigned char>(text[i]));
    return out;
}

}  // namespace glotta
