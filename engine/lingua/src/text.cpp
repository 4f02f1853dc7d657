/*
 * Converts between UTF-8 and UTF-16, folds words into look-up keys and takes apart separated lists
 * and dotted tag strings. Case is mapped by arithmetic on code points, so results do not depend on
 * the locale. FoldKey chains CleanText and ToLower, and FoldedLength predicts the length of its
 * result. No state is shared between calls.
 */
#include "text.h"

#include <windows.h>

namespace lingua {

// The first call only measures, the second fills a string of exactly that size. Empty text returns
// early because the API treats a zero length as an error.
std::wstring FromUtf8(std::string_view text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool IsCyrillic(wchar_t c) { return c >= 0x400 && c <= 0x4FF; }

bool IsLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           IsCyrillic(c);
}

// True only where ToLower changes the character, so digits, signs and letters it does not map are
// not upper case.
bool IsUpper(wchar_t c) { return ToLower(c) != c; }

wchar_t ToLower(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return wchar_t(c + 32);
    if (c < 0x80) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return wchar_t(c + 32);
    if (c >= 0x410 && c <= 0x42F) return wchar_t(c + 32);
    // This Cyrillic row lies 80 below its small letters, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return wchar_t(c + 80);
    if (c >= 0x100 && c <= 0x17F && (c % 2) == 0 && c != 0x130 && c != 0x138) return wchar_t(c + 1);
    if (c == 0x178) return 0xFF;
    return c;
}

wchar_t ToUpper(wchar_t c) {
    if (c >= L'a' && c <= L'z') return wchar_t(c - 32);
    if (c < 0x80) return c;
    // The range stops at 0xFE because 0xFF less 32 would give 0xDF, a different letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return wchar_t(c - 32);
    if (c >= 0x430 && c <= 0x44F) return wchar_t(c - 32);
    if (c >= 0x450 && c <= 0x45F) return wchar_t(c - 80);
    if (c >= 0x101 && c <= 0x17F && (c % 2) == 1 && c != 0x131 && c != 0x149) return wchar_t(c - 1);
    return c;
}

std::wstring Lower(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out) c = ToLower(c);
    return out;
}

std::wstring CleanText(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == 0x301) continue;
        if (c == 0x2010 || c == 0x2011) c = L'-';
        if (c == 0x2019) c = L'\'';
        out += c;
    }
    return out;
}

// Must drop just what CleanText drops; its other replacements, like FoldKey's, are one character
// for one. This gives the key's length without building the key.
size_t FoldedLength(std::wstring_view text) {
    size_t n = text.size();
    for (wchar_t c : text) n -= c == 0x301;
    return n;
}

std::wstring FoldKey(std::wstring_view text) {
    std::wstring out = CleanText(text);
    for (auto& c : out) {
        c = ToLower(c);
        // Comes after ToLower, so the capital is folded too.
        if (c == L'ё') c = L'е';
    }
    return out;
}

void Pieces::push_back(std::wstring_view piece) {
    if (size_ < kInline) {
        inline_.pieces[size_++] = piece;
        return;
    }
    // On the first overflow the inline pieces are copied over, so more_ then holds the whole list
    // in order.
    if (size_ == kInline) more_.assign(inline_.pieces, inline_.pieces + kInline);
    more_.push_back(piece);
    ++size_;
}

// Empty pieces are kept and there is at least one: "a..b" split at dots gives three, empty text
// one. The pieces are views into the text, which must outlive them.
Pieces Split(std::wstring_view text, wchar_t separator) {
    Pieces parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    parts.push_back(text.substr(start));
    return parts;
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t' || text.front() == L'\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r')) text.remove_suffix(1);
    return text;
}

// Matches whole tags only: in "3sg.sg", "sg" is refused at 1, after a "3", and accepted at 4.
bool HasTag(std::wstring_view tags, std::wstring_view tag) {
    size_t pos = 0;
    while ((pos = tags.find(tag, pos)) != std::wstring_view::npos) {
        bool startOk = pos == 0 || tags[pos - 1] == L'.';
        size_t end = pos + tag.size();
        if (startOk && (end == tags.size() || tags[end] == L'.')) return true;
        pos = end;
    }
    return false;
}

// Removes every occurrence and drops empty tags: "v..past.pp" without "past" is "v.pp".
std::wstring WithoutTag(std::wstring_view tags, std::wstring_view tag) {
    std::wstring kept;
    for (auto t : Split(tags, L'.'))
        if (t != tag && !t.empty()) kept += (kept.empty() ? L"" : L".") + std::wstring(t);
    return kept;
}

}  // namespace lingua
