/*
 * Reads a Rich Text document in one pass and writes it again from short lists of known words, so
 * an unknown word is left out rather than passed on. MakeSafe starts a Rewriter, whose loop hands
 * each token to Open, Close, Control or Character; a stack of groups tells them whether text goes
 * to the output, to a table or nowhere. The font and colour tables are gathered first and written
 * when their groups close, so \f and \cf words before that point are dropped. The result is handed
 * over only once the outermost group closes.
 */
#include "richink/richtext_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "richink/richink.h"

namespace richtext {
namespace {

// Where the text of a group goes.
enum class Destination {
    kText,         // the document's text and formatting
    kSkip,         // left out with everything inside it
    kFontTable,    // the font table's own group
    kFontEntry,    // one font of the table, in a group of its own
    kColourTable,  // the colour table
};

struct Group {
    Destination destination;
    int fallback;        // characters after \u that stand in for it (\uc)
    size_t braceAt;      // where its '{' was written; npos when it was not
};

// A font being read or already kept. An index of -1 means no usable \f number was met, and EndFont
// then drops the font; a charset of -1 means no \fcharset is written.
struct Font {
    long index = -1;
    std::string family = "fnil";
    long charset = -1;
    std::string name;  // as written: printable ASCII, other bytes as \'hh
    // Counts characters as read: one \'hh adds 1 here although it takes four bytes in the name.
    size_t nameChars = 0;
    bool nameEnded = false;
};

struct Colour {
    long red = -1, green = -1, blue = -1;  // -1: the default colour
};

// Destinations whose content is not the document's text.
constexpr std::string_view kSkipped[] = {
    "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "footnote", "annotation", "fldinst", "filetbl", "listtable", "listoverridetable",
    "revtbl", "rsidtbl", "shp", "shpinst", "shppict", "nonshppict", "private", "userprops", "xe", "tc", "txe",
    "bkmkstart", "bkmkend", "template", "docvar", "pn", "pntxta", "pntxtb", "themedata", "colorschememapping",
    "latentstyles", "datastore", "xmlnstbl", "generator", "atnid", "atnauthor", "atntime", "atnref", "atndate",
    "atnicn", "objdata", "picprop", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "pgdsctbl",
    "title", "subject", "author", "operator", "keywords", "comment", "doccomm", "company", "category",
    "manager", "hlinkbase", "creatim", "revtim", "printim", "buptim", "mmathPr", "fchars", "lchars"};

// Character and paragraph formatting that is written on as it stands (on/off switches, and
// switches whose parameter is checked below).
constexpr std::string_view kSwitches[] = {"b",     "i",      "ul",    "ulnone",     "uld",  "uldb", "ulw",
                                          "strike", "scaps", "caps",  "v",          "super", "sub", "nosupersub",
                                          "plain", "pard",   "ql",    "qc",         "qr",   "qj"};

// Measures in twips, kept within a page of 22 inches either way.
constexpr std::string_view kMeasures[] = {"li", "ri", "fi", "sb", "sa", "sl"};
// 22 inches of 1440 twips each. Larger values are cut to this, not dropped.
constexpr long kMaxTwips = 31680;

// Single characters written by name.
struct NamedCharacter {
    std::string_view word;
    int code;
};
constexpr NamedCharacter kNamedCharacters[] = {
    {"bullet", 0x2022}, {"emdash", 0x2014},  {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
    {"lquote", 0x2018}, {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}};

// Words that end a line of text: a paragraph, or, for the parts of a table, a tab between cells.
constexpr std::string_view kParagraphBreaks[] = {"par", "page", "sect", "column", "row", "nestrow"};
// Step writes the first entry for a raw tab byte, and Control writes the first paragraph break for
// a '\' before a line end, so "tab" and "par" must stay first in their lists.
constexpr std::string_view kCellBreaks[] = {"tab", "cell", "nestcell"};

constexpr std::string_view kFontFamilies[] = {"fnil",   "froman", "fswiss", "fmodern",
                                              "fscript", "fdecor", "ftech",  "fbidi"};

// The code pages a document may name for its 8-bit text.
constexpr long kCodePages[] = {437, 850, 866, 874, 932, 936, 949, 950, 1250, 1251,
                               1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000};

// Compares whole entries, upper and lower case apart, so \B is not taken for \b.
template <typename List, typename Item>
bool IsIn(const List& list, const Item& item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Returns -1 for anything but a hex digit; callers must test for that before combining two digits.
int HexValue(unsigned char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

long Clamp(long value, long low, long high) { return value < low ? low : value > high ? high : value; }

// Serves for one document only: Run moves the output away and the position is not reset.
class Rewriter {
public:
    explicit Rewriter(std::string_view in) : in_(in) {}

    // Leaves `out` untouched when it returns false.
    bool Run(std::string& out) {
        // The document's first word is \rtf (with its version, or none).
        if (in_.size() > richink::kMaxRichTextBytes || in_.substr(0, 5) != "{\\rtf" ||
            (in_.size() > 5 && IsLetter(static_cast<unsigned char>(in_[5]))))
            return false;
        out_.reserve(in_.size() + in_.size() / 4);
        // Stops at the '}' that closes the first group, so bytes after it are neither checked nor
        // copied.
        while (at_ < in_.size()) {
            if (!Step()) return false;
            if (done_) {
                out = std::move(out_);
                return true;
            }
        }
        return false;  // the document ends inside a group
    }

private:
    // One token of the document.
    bool Step() {
        unsigned char c = static_cast<unsigned char>(in_[at_++]);
        switch (c) {
        case '{': return Open();
        case '}': return Close();
        case '\\': return Control();
        // A bare line end is not text. It leaves pendingFallback_ alone, so a fallback character
        // may follow on the next line.
        case '\r':
        case '\n': return true;
        case '\t': Break(kCellBreaks[0]); return true;
        default: Character(c, false); return true;
        }
    }

    // Needs an open group. That holds because Run accepts only input that starts with '{', so the
    // first token opens a group, and the loop ends as soon as the stack is empty again.
    Group& Top() { return groups_.back(); }
    Destination Where() const { return groups_.back().destination; }

    bool Open() {
        // The size is the depth before this '{', with the outermost group counted, so exactly
        // kMaxGroupDepth groups may be open at once.
        if (groups_.size() >= static_cast<size_t>(kMaxGroupDepth)) return false;
        pendingFallback_ = 0;
        if (groups_.empty()) {
            groups_.push_back({Destination::kText, 1, out_.size()});
            out_ += '{';
            return true;
        }
        Destination parent = Where();
        // A group in the text is text, and a group in the font table is a font. Any other parent
        // gives a skipped group, so {\*\panose 0} inside a font adds nothing to its name.
        Destination inside = parent == Destination::kText        ? Destination::kText
                             : parent == Destination::kFontTable ? Destination::kFontEntry
                                                                 : Destination::kSkip;
        // Keeps a font written straight into the table, without a group of its own, before the new
        // group starts another.
        if (inside == Destination::kFontEntry) EndFont();
        size_t braceAt = std::string::npos;
        if (inside == Destination::kText) {
            braceAt = out_.size();
            out_ += '{';
        }
        groups_.push_back({inside, Top().fallback, braceAt});
        return true;
    }

    bool Close() {
        if (groups_.empty()) return false;
        pendingFallback_ = 0;
        // A copy, because pop_back destroys the entry that Top refers to.
        Group group = Top();
        groups_.pop_back();
        switch (group.destination) {
        case Destination::kFontEntry: EndFont(); break;
        case Destination::kFontTable:
            EndFont();
            WriteFontTable();
            break;
        case Destination::kColourTable: WriteColourTable(); break;
        default: break;
        }
        // A group whose '{' was taken back gets no '}' either, which keeps the written braces in
        // pairs.
        if (group.braceAt != std::string::npos) out_ += '}';
        if (groups_.empty()) done_ = true;
        return true;
    }

    // Leaves the rest of the current group out; a group that has written nothing yet is taken
    // back whole.
    void Skip() {
        Group& group = Top();
        // One byte past braceAt means that nothing but the '{' has been written. So {\pict ff}
        // vanishes, while {\b\pict ff} has already written \b and stays as {\b }.
        if (group.braceAt != std::string::npos && out_.size() == group.braceAt + 1) {
            out_.resize(group.braceAt);
            group.braceAt = std::string::npos;
        }
        group.destination = Destination::kSkip;
    }

    bool Control() {
        if (at_ >= in_.size()) return false;
        unsigned char c = static_cast<unsigned char>(in_[at_]);
        if (IsLetter(c)) return Word();
        ++at_;
        switch (c) {
        case '\'': {
            if (at_ + 2 > in_.size()) return false;
            int high = HexValue(static_cast<unsigned char>(in_[at_])), low = HexValue(static_cast<unsigned char>(in_[at_ + 1]));
            at_ += 2;
            // Both bytes are used up even when they are not hex digits; nothing is written then,
            // and the document is still accepted.
            if (high >= 0 && low >= 0) Character(static_cast<unsigned char>(high * 16 + low), true);
            return true;
        }
        case '*':
            // An ignorable destination: nothing in one is needed for the text.
            Skip();
            return true;
        case '\\':
        case '{':
        // The character comes back as text, and Character puts the backslash in front of it again.
        case '}': Character(c, true); return true;
        case '~': Unicode(0x00A0); return true;
        case '_': Unicode(0x2011); return true;
        case '\r':
        // For a '\' before "\r\n" the '\r' makes the paragraph and Step then ignores the '\n', so
        // one break is written, not two.
        case '\n': Break(kParagraphBreaks[0]); return true;
        default: return true;  // optional hyphens, formula and index marks
        }
    }

    bool Word() {
        size_t start = at_;
        while (at_ < in_.size() && IsLetter(static_cast<unsigned char>(in_[at_]))) ++at_;
        // An overlong word is a reason to refuse the document, unlike an unknown one, which Apply
        // leaves out.
        if (at_ - start > kMaxWordLetters) return false;
        std::string_view word = in_.substr(start, at_ - start);
        // A '-' belongs to the word only before a digit; otherwise it is text.
        bool negative = at_ + 1 < in_.size() && in_[at_] == '-' && IsDigit(static_cast<unsigned char>(in_[at_ + 1]));
        if (negative) ++at_;
        size_t digitsAt = at_;
        while (at_ < in_.size() && IsDigit(static_cast<unsigned char>(in_[at_]))) ++at_;
        size_t digits = at_ - digitsAt;
        if (digits > kMaxNumberDigits) return false;
        bool hasValue = digits > 0;
        // The limit on digits above keeps this sum well inside 64 bits. The check against 32 bits
        // follows, so 4294967296 is refused and the cast to long below loses nothing.
        int64_t value = 0;
        for (size_t i = digitsAt; i < at_; ++i) value = value * 10 + (in_[i] - '0');
        if (negative) value = -value;
        if (value > INT32_MAX || value < INT32_MIN) return false;
        // One space after a word belongs to the word; a second one is text.
        if (at_ < in_.size() && in_[at_] == ' ') ++at_;
        // Handled before the destination is looked at, so that the bytes are stepped over in
        // skipped groups too. They may hold braces and backslashes, which would otherwise be read
        // as tokens.
        if (word == "bin") {
            // Binary data: never shown, never passed on.
            if (!hasValue || value < 0 || static_cast<uint64_t>(value) > in_.size() - at_) return false;
            at_ += static_cast<size_t>(value);
            return true;
        }
        Apply(word, hasValue, static_cast<long>(value));
        return true;
    }

    void Apply(std::string_view word, bool hasValue, long value) {
        if (word == "uc") {
            Top().fallback = static_cast<int>(Clamp(hasValue ? value : 1, 0, 255));
            return;
        }
        if (word == "u") {
            pendingFallback_ = 0;
            // A negative number stands for itself plus 65536: -1 becomes 65535, which Unicode
            // writes as -1 again.
            if (hasValue && value >= -32768 && value <= 65535) Unicode(static_cast<int>(value < 0 ? value + 65536 : value));
            pendingFallback_ = Top().fallback;
            return;
        }
        pendingFallback_ = 0;
        switch (Where()) {
        case Destination::kSkip: return;
        case Destination::kFontTable:
        case Destination::kFontEntry: FontWord(word, hasValue, value); return;
        case Destination::kColourTable: ColourWord(word, hasValue, value); return;
        case Destination::kText: break;
        }
        // The header is written while the output holds nothing but the first '{'. A later \rtf
        // writes nothing, and the document's own version number is not kept.
        if (word == "rtf") {
            // The \u words are written with one fallback character each, and say so.
            if (groups_.size() == 1 && out_.size() == 1) out_ += "\\rtf1\\uc1 ";
            return;
        }
        if (word == "fonttbl" || word == "colortbl") {
            bool seen = word == "fonttbl" ? fontTableSeen_ : colourTableSeen_;
            // Called to take the '{' back, since the tables are written with braces of their own.
            // The first table of a kind then gets its destination below; a second one stays
            // skipped.
            Skip();
            if (!seen) {
                Top().destination = word == "fonttbl" ? Destination::kFontTable : Destination::kColourTable;
                (word == "fonttbl" ? fontTableSeen_ : colourTableSeen_) = true;
            }
            return;
        }
        if (IsIn(kSkipped, word)) {
            Skip();
            return;
        }
        for (const NamedCharacter& named : kNamedCharacters)
            if (word == named.word) return Unicode(named.code);
        if (IsIn(kParagraphBreaks, word) || word == "line") return Break(word == "line" ? "line" : "par");
        if (IsIn(kCellBreaks, word)) return Break("tab");
        if (word == "ansi" || word == "mac" || word == "pc" || word == "pca") return Emit(word);
        // A code page outside the list is dropped, not replaced.
        if (word == "ansicpg") {
            if (hasValue && IsIn(kCodePages, value)) Emit(word, value);
            return;
        }
        // This word normally stands before the font table, so its number can be checked for range
        // but not against the fonts.
        if (word == "deff") {
            if (hasValue && value >= 0 && value <= 32767) Emit(word, value);
            return;
        }
        if (IsIn(kSwitches, word)) {
            if (!hasValue) return Emit(word);
            // Any number but 0 becomes 1: \b5 is written \b1, and \b0 stays \b0.
            return Emit(word, value ? 1 : 0);
        }
        if (IsIn(kMeasures, word)) {
            if (hasValue) Emit(word, Clamp(value, -kMaxTwips, kMaxTwips));
            return;
        }
        if (word == "slmult") return Emit(word, hasValue && value ? 1 : 0);
        if (word == "fs") {
            // Sizes are in half points, so this allows 1 to 1638 points.
            if (hasValue) Emit(word, Clamp(value, 2, 3276));
            return;
        }
        if (word == "f") {
            if (hasValue && HasFont(value)) Emit(word, value);
            return;
        }
        if (word == "cf" || word == "cb" || word == "highlight") {
            // The table {\colortbl;\red255;} holds two colours, 0 and 1, so \cf1 is kept and \cf2
            // dropped.
            if (hasValue && value >= 0 && static_cast<size_t>(value) < colours_.size()) Emit(word, value);
            return;
        }
        // Fields ("field", "fldrslt") keep their result as text; every other word is left out.
    }

    // The closing space ends the word, so that text starting with a letter or digit cannot join
    // it. A reader takes that space as part of the word, so no text is added.
    void Emit(std::string_view word) {
        out_ += '\\';
        out_ += word;
        out_ += ' ';
    }
    void Emit(std::string_view word, long value) {
        out_ += '\\';
        out_ += word;
        out_ += std::to_string(value);
        out_ += ' ';
    }

    void Break(std::string_view word) {
        // Needed here because Step and Control call Break directly, without passing through Apply.
        pendingFallback_ = 0;
        if (Where() == Destination::kText) Emit(word);
    }

    void Unicode(int code) {
        // TakeFallback comes first so that a fallback is used up in skipped groups and tables as
        // well.
        if (TakeFallback() || code == 0 || Where() != Destination::kText) return;
        out_ += "\\u";
        out_ += std::to_string(static_cast<int16_t>(code));
        out_ += '?';
    }

    // True when this character is one that stands in for the \u before it.
    bool TakeFallback() {
        if (pendingFallback_ <= 0) return false;
        --pendingFallback_;
        return true;
    }

    // A character of text: a byte of the document's code page, as it stands or `escaped` (a
    // control symbol or \'hh).
    void Character(unsigned char c, bool escaped) {
        if (TakeFallback()) return;
        switch (Where()) {
        case Destination::kText:
            if (c < 0x20 || c == 0x7F) return;
            // Bytes from 0x80 up leave as \'hh, so the output is plain ASCII whatever the code
            // page.
            if (c >= 0x80) {
                AppendHex(out_, c);
            } else {
                if (c == '\\' || c == '{' || c == '}') out_ += '\\';
                out_ += static_cast<char>(c);
            }
            return;
        case Destination::kFontTable:
        case Destination::kFontEntry: FontCharacter(c, escaped); return;
        case Destination::kColourTable:
            // Only ';' ends a colour. Past the limit colours are dropped, and \cf words that name
            // them are then dropped too.
            if (c == ';') {
                if (colours_.size() < kMaxTableEntries) colours_.push_back(colour_);
                colour_ = Colour();
            }
            return;
        case Destination::kSkip: return;
        }
    }

    static void AppendHex(std::string& out, unsigned char c) {
        static const char kHex[] = "0123456789abcdef";
        out += "\\'";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }

    // ---- the font table ----

    void FontWord(std::string_view word, bool hasValue, long value) {
        if (word == "f") {
            EndFont();
            font_ = Font();
            // A number out of range leaves the index at -1, and EndFont then drops the font.
            if (hasValue && value >= 0 && value <= 32767) font_.index = value;
        } else if (IsIn(kFontFamilies, word)) {
            font_.family = std::string(word);
        } else if (word == "fcharset") {
            if (hasValue && value >= 0 && value <= 255) font_.charset = value;
        } else if (IsIn(kSkipped, word)) {
            // In the table's own group the word is ignored, since skipping there would lose the
            // whole table.
            if (Where() == Destination::kFontEntry) Skip();
        }
    }

    // A name ends at ';' (an escaped one belongs to the name). The characters the rich edit
    // cannot take in a name are dropped, and a long name is cut.
    void FontCharacter(unsigned char c, bool escaped) {
        // In A\'3bB\{C; the \'3b is an escaped ';', so it does not end the name but is dropped
        // below, as is the '{', and the name is ABC.
        if (c == ';' && !escaped) {
            font_.nameEnded = true;
            return;
        }
        if (font_.nameEnded || font_.nameChars >= kMaxFontNameChars) return;
        if (c < 0x20 || c == 0x7F || c == ';' || c == '\\' || c == '{' || c == '}') return;
        if (c == ' ' && font_.name.empty()) return;
        if (c >= 0x80)
            AppendHex(font_.name, c);
        else
            font_.name += static_cast<char>(c);
        ++font_.nameChars;
    }

    void EndFont() {
        // The first font with a given number wins; later ones with the same number are dropped.
        if (font_.index >= 0 && !HasFont(font_.index) && fonts_.size() < kMaxTableEntries) {
            while (!font_.name.empty() && font_.name.back() == ' ') font_.name.pop_back();
            fonts_.push_back(font_);
        }
        // The reset lets this be called again with no font begun, as at the end of a font's group
        // and then of the table: the index is -1 and nothing is added.
        font_ = Font();
    }

    bool HasFont(long index) const {
        for (const Font& font : fonts_)
            if (font.index == index) return true;
        return false;
    }

    void WriteFontTable() {
        std::string table = "{\\fonttbl";
        for (const Font& font : fonts_) {
            table += "{\\f" + std::to_string(font.index) + "\\" + font.family;
            if (font.charset >= 0) table += "\\fcharset" + std::to_string(font.charset);
            // Keeps a name that starts with a digit apart from the number before it.
            table += ' ';
            table += font.name;
            table += ";}";
        }
        table += '}';
        out_ += table;
    }

    // ---- the colour table ----

    void ColourWord(std::string_view word, bool hasValue, long value) {
        // A level without a number counts as 0; \red300 becomes 255 and \blue-5 becomes 0.
        long level = hasValue ? Clamp(value, 0, 255) : 0;
        if (word == "red") colour_.red = level;
        if (word == "green") colour_.green = level;
        if (word == "blue") colour_.blue = level;
    }

    void WriteColourTable() {
        out_ += "{\\colortbl";
        for (const Colour& colour : colours_) {
            // A colour with no level set is written as a bare ';', the default colour. If one
            // level is set, the others are written as 0.
            if (colour.red >= 0 || colour.green >= 0 || colour.blue >= 0)
                out_ += "\\red" + std::to_string(std::max(colour.red, 0L)) + "\\green" +
                        std::to_string(std::max(colour.green, 0L)) + "\\blue" + std::to_string(std::max(colour.blue, 0L));
            out_ += ';';
        }
        out_ += '}';
    }

    // A view of the caller's bytes, which must outlive the run.
    std::string_view in_;
    size_t at_ = 0;
    std::string out_;
    std::vector<Group> groups_;
    bool done_ = false;
    int pendingFallback_ = 0;
    Font font_;
    std::vector<Font> fonts_;
    bool fontTableSeen_ = false;
    Colour colour_;
    std::vector<Colour> colours_;
    bool colourTableSeen_ = false;
};

}  // namespace

bool MakeSafe(std::string_view document, std::string& safe) {
    // Cleared first, so a refused document leaves an empty string. For the same reason `document`
    // must not be a view of `safe`.
    safe.clear();
    return Rewriter(document).Run(safe);
}

}  // namespace richtext
