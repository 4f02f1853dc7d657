// The handheld word processor's binary document ("{\pwi" files: .pwi, .psw), read into a plain
// model and given to the rich-edit control as Rich Text; and written, for making test documents.
//
// Layout (little-endian numbers):
//   magic         5 bytes  "{\pwi"
//   preamble     19 bytes  fixed
//   font count    UINT16
//   reserved     10 bytes
//   fonts         font count x 80 bytes: the face name in UTF-16, zero-padded to 32 characters
//                 (64 bytes), then 16 bytes of font attributes
//   descriptor  186 bytes  document settings (page, view), not needed for the text
//   paragraphs    UINT16 x 3: the paragraph count, twice repeated
//   reserved      8 zero bytes
//   index         paragraph count x 8 bytes: UINT16 kind (1 = text), UINT16 alignment
//                 (0 left, 1 centre, 2 right), UINT32 size of the paragraph's record
//   reserved      2 zero bytes
//   records       one per paragraph: UINT16 segment count, UINT16 reserved, then each segment:
//                 UINT16 font, UINT16 attributes (kBold, kItalic, kUnderline), UINT32 character
//                 count, the characters in UTF-16
//   trailer       4 bytes "}" 0 0 0
// The header up to the paragraph index follows what is publicly known of the format; the records
// and trailer are read as described here, and anything that does not fit is a damaged document.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pocketword {

enum Attribute : unsigned { kBold = 1, kItalic = 2, kUnderline = 4 };
enum Alignment : unsigned { kLeft = 0, kCentre = 1, kRight = 2 };

struct Segment {
    std::wstring text;
    unsigned font = 0;        // index into Document::fonts
    unsigned attributes = 0;  // Attribute bits
};

struct Paragraph {
    std::vector<Segment> segments;
    unsigned alignment = kLeft;
};

struct Document {
    std::vector<std::wstring> fonts;
    std::vector<Paragraph> paragraphs;
};

// TRUE when the bytes begin as such a document does.
bool LooksLikeDocument(const unsigned char* bytes, size_t size);

// The document in `bytes`; false when it is not one or is damaged (nothing is guessed).
bool Read(const unsigned char* bytes, size_t size, Document& document);

// The bytes of `document` (its fonts' names are cut to 31 characters).
std::vector<unsigned char> Write(const Document& document);

// The document as Rich Text: its fonts, paragraphs, alignment, bold, italic and underline.
std::string ToRichText(const Document& document);

}  // namespace pocketword
