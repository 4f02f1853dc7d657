// The rich-ink control's check of Rich Text before the rich edit underneath reads it.
//
// The rich edit is not safe with hostile documents (over-long names and control words, deep
// groups, malformed tables, huge parameters and binary runs take it over, crash it or exhaust
// the process). So no document reaches it as it came: the check reads it and writes it again in a
// plain form the rich edit is known to read safely, or refuses it as damaged.
//
// What comes through: the text (letters as \'hh in the document's own code pages or as \u),
// paragraphs, line breaks and tabs; the font table (names cut to 31 characters, the characters a
// name cannot hold in Rich Text dropped) and the colour table; character formatting (font, size,
// colours, bold, italic, underline, strike-through, capitals, hidden, super- and subscript) and
// paragraph formatting (alignment, indents, spacing). A table becomes its text: cells separated by
// tabs, each row a paragraph. A field becomes its shown result (a link's text). Everything else
// (pictures, objects, style sheets, document information, headers and footers, notes, every
// ignorable destination) is left out, and any control word the check does not know is dropped.
//
// What is refused as damaged: anything that is not one complete Rich Text group (a missing '}' at
// the end included), a document over kMaxRichTextBytes, a control word over kMaxWordLetters
// letters, a number over kMaxNumberDigits digits or outside 32 bits, groups nested deeper than
// kMaxGroupDepth, and a \bin run longer than what follows it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace richtext {

inline constexpr size_t kMaxWordLetters = 32;
inline constexpr size_t kMaxNumberDigits = 10;
inline constexpr int kMaxGroupDepth = 32;  // the document's own group included
inline constexpr size_t kMaxFontNameChars = 31;
inline constexpr size_t kMaxTableEntries = 1024;  // fonts, and colours

// The document rewritten in the safe form; false (and `safe` empty) when it is refused.
bool MakeSafe(std::string_view document, std::string& safe);

}  // namespace richtext
