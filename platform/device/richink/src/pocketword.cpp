/*
 * Turns a document's bytes into the model and back, and the model into Rich Text. Reading runs
 * through a bounds-checked Cursor, so short or damaged input shows up as a spoiled cursor or a
 * failed check and ends in false with an empty model. The index gives each paragraph's size, and
 * ReadParagraph parses each record with a cursor of its own, which must come out exactly at the
 * record's end. Write lays out the same fields in the same order.
 */
#include "richink/pocketword.h"

#include <cstdint>
#include <cstring>

namespace pocketword {
namespace {

constexpr char kMagic[] = "{\\pwi";
constexpr size_t kMagicSize = 5;
constexpr size_t kPreambleSize = 19;
constexpr size_t kReservedAfterFontCount = 10;
constexpr size_t kFontRecordSize = 80;
constexpr size_t kFontNameChars = 32;
constexpr size_t kDescriptorSize = 186;
constexpr size_t kReservedAfterCounts = 8;
constexpr size_t kIndexEntrySize = 8;
constexpr size_t kReservedAfterIndex = 2;
constexpr size_t kSegmentHeaderSize = 8;
constexpr unsigned char kTrailer[] = {'}', 0, 0, 0};
constexpr unsigned kTextParagraph = 1;

// Reads little-endian numbers; any read past the end spoils the cursor for good.
class Cursor {
public:
    Cursor(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}
    bool Ok() const { return ok_; }
    size_t Left() const { return ok_ ? size_ - at_ : 0; }
    // at_ never passes size_, so size_ - at_ cannot wrap, while at_ + count could for a huge
    // count. A spoiled cursor gives null even for a count that would fit, which lets callers read
    // several fields and test once.
    const unsigned char* Take(size_t count) {
        if (!ok_ || count > size_ - at_) {
            ok_ = false;
            return nullptr;
        }
        const unsigned char* p = bytes_ + at_;
        at_ += count;
        return p;
    }
    unsigned U16() {
        const unsigned char* p = Take(2);
        return p ? p[0] | p[1] << 8 : 0;
    }
    uint32_t U32() {
        const unsigned char* p = Take(4);
        return p ? p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24 : 0;
    }
    bool Zeros(size_t count) {
        const unsigned char* p = Take(count);
        for (size_t i = 0; p && i < count; ++i)
            if (p[i]) ok_ = false;
        return ok_;
    }

private:
    const unsigned char* bytes_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

std::wstring Utf16(const unsigned char* p, size_t chars) {
    std::wstring text(chars, L'\0');
    for (size_t i = 0; i < chars; ++i) text[i] = static_cast<wchar_t>(p[2 * i] | p[2 * i + 1] << 8);
    return text;
}

bool ReadFont(const unsigned char* record, std::wstring& name) {
    name = Utf16(record, kFontNameChars);
    size_t end = name.find(L'\0');
    if (end == std::wstring::npos || end == 0) return false;  // a face name is named and ends
    name.resize(end);
    return true;
}

bool ReadParagraph(const unsigned char* record, size_t size, size_t fontCount, Paragraph& paragraph) {
    Cursor in(record, size);
    unsigned segments = in.U16();
    in.U16();
    for (unsigned i = 0; i < segments && in.Ok(); ++i) {
        Segment segment;
        segment.font = in.U16();
        segment.attributes = in.U16();
        uint32_t chars = in.U32();
        // Dividing what is left avoids an overflow: chars = 0x80000001 doubled in 32 bits would be
        // 2 and pass. The check also comes before Utf16 allocates, and keeps Take from returning
        // null.
        if (!in.Ok() || segment.font >= fontCount || chars > in.Left() / 2) return false;
        segment.text = Utf16(in.Take(chars * 2), chars);
        paragraph.segments.push_back(std::move(segment));
    }
    return in.Ok() && in.Left() == 0;
}

// Output helpers for the writer.
void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void Put32(std::vector<unsigned char>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
void PutZeros(std::vector<unsigned char>& out, size_t count) { out.insert(out.end(), count, 0); }

// Rich Text for a piece of text: its control characters escaped, everything beyond ASCII as \u.
// In a font name, ';' would end the name (and the rest would become the document's text).
void AppendRtfText(std::string& rtf, const std::wstring& text, bool fontName = false) {
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'{' || c == L'}') {
            rtf += '\\';
            rtf += static_cast<char>(c);
        } else if (c == L';' && fontName) {
            rtf += "\\'3b";
        } else if (c == L'\n' || c == L'\r') {
            rtf += "\\line ";
        } else if (c == L'\t') {
            rtf += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            rtf += static_cast<char>(c);
        } else if (c >= 0x80) {
            rtf += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    }
}

bool ReadDocument(const unsigned char* bytes, size_t size, Document& document);

}  // namespace

bool LooksLikeDocument(const unsigned char* bytes, size_t size) {
    return size >= kMagicSize && memcmp(bytes, kMagic, kMagicSize) == 0;
}

bool Read(const unsigned char* bytes, size_t size, Document& document) {
    // ReadDocument adds to the model as it goes and may fail halfway, so the model is emptied
    // before it and again after a failure.
    document = Document();
    if (ReadDocument(bytes, size, document)) return true;
    document = Document();
    return false;
}

namespace {

bool ReadDocument(const unsigned char* bytes, size_t size, Document& document) {
    if (!LooksLikeDocument(bytes, size)) return false;
    Cursor in(bytes, size);
    in.Take(kMagicSize + kPreambleSize);
    unsigned fontCount = in.U16();
    in.Take(kReservedAfterFontCount);
    // After this check each font's Take succeeds, so ReadFont gets no null. A cursor spoiled above
    // has nothing left and fails here too.
    if (fontCount == 0 || fontCount > in.Left() / kFontRecordSize) return false;
    for (unsigned i = 0; i < fontCount; ++i) {
        std::wstring name;
        if (!ReadFont(in.Take(kFontRecordSize), name)) return false;
        document.fonts.push_back(name);
    }
    in.Take(kDescriptorSize);
    unsigned count = in.U16();
    // The three counts are read in file order, as || runs left to right. If the input ended before
    // them they all read as 0 and agree; Zeros then fails on the spoiled cursor.
    if (in.U16() != count || in.U16() != count || !in.Zeros(kReservedAfterCounts)) return false;
    if (count > in.Left() / kIndexEntrySize) return false;
    struct Entry {
        unsigned alignment;
        uint32_t size;
    };
    std::vector<Entry> index;
    for (unsigned i = 0; i < count; ++i) {
        unsigned kind = in.U16();
        // Braces evaluate their values left to right, so alignment is read before size;
        // parentheses would not promise that order.
        Entry entry{in.U16(), in.U32()};
        if (kind != kTextParagraph || entry.alignment > kRight) return false;
        index.push_back(entry);
    }
    if (!in.Zeros(kReservedAfterIndex)) return false;
    for (const Entry& entry : index) {
        // 4 bytes are the segment count and the reserved field, all that a paragraph without
        // segments takes.
        if (entry.size < 4 || entry.size > in.Left()) return false;
        Paragraph paragraph;
        paragraph.alignment = entry.alignment;
        if (!ReadParagraph(in.Take(entry.size), entry.size, fontCount, paragraph)) return false;
        document.paragraphs.push_back(std::move(paragraph));
    }
    const unsigned char* trailer = in.Take(sizeof kTrailer);
    return trailer && memcmp(trailer, kTrailer, sizeof kTrailer) == 0 && in.Left() == 0;
}

}  // namespace

std::vector<unsigned char> Write(const Document& document) {
    std::vector<unsigned char> out(kMagic, kMagic + kMagicSize);
    PutZeros(out, kPreambleSize);
    Put16(out, static_cast<unsigned>(document.fonts.size()));
    PutZeros(out, kReservedAfterFontCount);
    for (const std::wstring& font : document.fonts) {
        // The last of the 32 characters stays zero, as ReadFont refuses a name without an end: of
        // a 40-character name, characters 0 to 30 are written.
        for (size_t i = 0; i < kFontNameChars; ++i) Put16(out, i < font.size() && i + 1 < kFontNameChars ? font[i] : 0);
        PutZeros(out, kFontRecordSize - 2 * kFontNameChars);
    }
    PutZeros(out, kDescriptorSize);
    for (int i = 0; i < 3; ++i) Put16(out, static_cast<unsigned>(document.paragraphs.size()));
    PutZeros(out, kReservedAfterCounts);
    // The index comes before the records but holds their sizes, so each record is built first and
    // kept until the index is complete. A paragraph with the one segment "Hi" takes 4 + 8 + 4 = 16
    // bytes.
    std::vector<std::vector<unsigned char>> records;
    for (const Paragraph& paragraph : document.paragraphs) {
        std::vector<unsigned char> record;
        Put16(record, static_cast<unsigned>(paragraph.segments.size()));
        Put16(record, 0);
        for (const Segment& segment : paragraph.segments) {
            Put16(record, segment.font);
            Put16(record, segment.attributes);
            Put32(record, static_cast<uint32_t>(segment.text.size()));
            for (wchar_t c : segment.text) Put16(record, c);
        }
        Put16(out, kTextParagraph);
        Put16(out, paragraph.alignment);
        Put32(out, static_cast<uint32_t>(record.size()));
        records.push_back(std::move(record));
    }
    PutZeros(out, kReservedAfterIndex);
    for (const auto& record : records) out.insert(out.end(), record.begin(), record.end());
    out.insert(out.end(), kTrailer, kTrailer + sizeof kTrailer);
    return out;
}

std::string ToRichText(const Document& document) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (size_t i = 0; i < document.fonts.size(); ++i) {
        rtf += "{\\f" + std::to_string(i) + "\\fnil ";
        AppendRtfText(rtf, document.fonts[i], true);
        rtf += ";}";
    }
    rtf += "}\r\n";
    static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr"};
    for (size_t p = 0; p < document.paragraphs.size(); ++p) {
        const Paragraph& paragraph = document.paragraphs[p];
        // \par stands between paragraphs, so three paragraphs give two of them and no empty one
        // follows the last.
        if (p) rtf += "\\par\r\n";
        rtf += "\\pard";
        // A model not made by Read may hold another alignment; it falls back to left rather than
        // index past kAlign.
        rtf += kAlign[paragraph.alignment <= kRight ? paragraph.alignment : kLeft];
        rtf += ' ';
        for (const Segment& segment : paragraph.segments) {
            rtf += "{\\f" + std::to_string(segment.font);
            if (segment.attributes & kBold) rtf += "\\b";
            if (segment.attributes & kItalic) rtf += "\\i";
            if (segment.attributes & kUnderline) rtf += "\\ul";
            rtf += ' ';
            AppendRtfText(rtf, segment.text);
            rtf += '}';
        }
    }
    rtf += "}";
    return rtf;
}

}  // namespace pocketword
