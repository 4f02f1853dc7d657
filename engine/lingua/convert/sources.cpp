/*
 * Turns dictionaries, gettext catalogues and rule tables into the records and listings the
 * converter works on. Dictd index lines select byte ranges of a body file, and each range becomes
 * one entry text for a parser that knows that dictionary's layout and fills a SourceEntry with
 * headword, senses and labels. References between entries can be resolved only when the whole list
 * has been parsed, because the target may come later. The German forms listing likewise needs all
 * entry texts at once, since it links forms to lemmas in both directions. Readers report failure
 * by a false or empty result, and the rule reader adds a message with path and line.
 */
#include "sources.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <optional>

#include "../src/text.h"

namespace lingua::convert {
namespace {

// Any letter that is not Cyrillic counts, so digits, punctuation and the kDroppedEnglish mark do
// not make a text Latin. The parsers rely on this to tell an English example from a purely Russian
// segment.
bool HasLatin(std::wstring_view s) {
    return std::any_of(s.begin(), s.end(), [](wchar_t c) { return IsLetter(c) && !IsCyrillic(c); });
}
bool HasCyrillic(std::wstring_view s) { return std::any_of(s.begin(), s.end(), IsCyrillic); }

// What stands where an English aside was dropped ("to ask for (trouble)"): an example with it
// is not known word for word.
constexpr wchar_t kDroppedEnglish = 0x2026;

// Removes bracketed asides: (…), […], {…}, nested or not. With `markEnglish`, an aside in round
// brackets with Latin letters leaves kDroppedEnglish behind (square ones hold the pronunciation,
// curly ones a reference).
std::wstring DropAsides(std::wstring_view s, bool markEnglish = false) {
    // One depth counter serves the three kinds of bracket, so "(a [b] c)" is dropped as one aside
    // and a closing bracket of another kind closes it too. A stray closing bracket is swallowed
    // and leaves the depth at 0; an opening one without its partner drops the rest of the text.
    std::wstring out;
    int depth = 0;
    bool latin = false, round = false;
    for (wchar_t c : s) {
        if (c == L'(' || c == L'[' || c == L'{') {
            // The flags are reset only when an outermost bracket opens, so a Latin letter anywhere
            // inside a nested aside counts for the whole of it, and the outermost bracket alone
            // decides whether it is a round one.
            if (depth++ == 0) latin = false, round = c == L'(';
        } else if (c == L')' || c == L']' || c == L'}') {
            depth = std::max(0, depth - 1);
            if (depth == 0 && latin && round && markEnglish) out += kDroppedEnglish;
        } else if (depth == 0) {
            out += c;
        } else if (IsLetter(c) && !IsCyrillic(c)) {
            latin = true;
        }
    }
    return out;
}

std::vector<std::wstring> Words(std::wstring_view s) {
    // Runs of spaces give empty pieces, which are skipped. Every word returned therefore has at
    // least one character, and the callers depend on that when they look at words[i][0] or back()
    // without a test.
    std::vector<std::wstring> words;
    for (auto w : Split(s, L' '))
        if (!Trim(w).empty()) words.emplace_back(Trim(w));
    return words;
}

std::wstring Join(const std::vector<std::wstring>& words, size_t from, size_t to) {
    // The range is half open, words[from] up to but not including words[to], and an empty range
    // gives an empty string. The caller must keep `to` within the size of the list.
    std::wstring out;
    for (size_t i = from; i < to; ++i) {
        if (!out.empty()) out += L' ';
        out += words[i];
    }
    return out;
}

std::wstring CleanTranslation(std::wstring_view s) {
    // The order matters: the dictionary's notes go first, while their own full stops still let
    // them match, and only then the closing punctuation. So "город и т.п." becomes "город". The
    // result can be empty, which callers have to test before they store it.
    std::wstring t(Trim(CleanText(s)));
    t.erase(std::remove(t.begin(), t.end(), kDroppedEnglish), t.end());
    // Notes of the dictionary about the translation, not part of it: "как сущ." (used as a
    // noun) before it, "и т.п." (and the like) after it.
    for (const wchar_t* note : {L"как сущ.", L"как сущ"})
        if (t.starts_with(note)) t = std::wstring(Trim(t.substr(wcslen(note))));
    for (const wchar_t* note : {L" и т.п.", L" и т.п", L" и т. п.", L" и т. п", L" и пр."})
        if (t.size() > wcslen(note) && t.ends_with(note)) t = std::wstring(Trim(t.substr(0, t.size() - wcslen(note))));
    while (!t.empty() && (t.back() == L'.' || t.back() == L'!' || t.back() == L'?' || t.back() == L':')) t.pop_back();
    return std::wstring(Trim(t));
}

const std::map<std::wstring, std::wstring>& MuellerParts() {
    // The keys are the marks exactly as they stand as words in an entry, with underscore and full
    // stop, so a mark spelt otherwise is not found and ends up as an ordinary label. Predicative
    // words are filed as adverbs. The map is built once, on first use.
    static const std::map<std::wstring, std::wstring> parts = {
        {L"_n.", L"n"},       {L"_v.", L"v"},       {L"_a.", L"adj"},    {L"_adv.", L"adv"},
        {L"_pron.", L"pron"}, {L"_prep.", L"prep"}, {L"_cj.", L"conj"},  {L"_int.", L"intj"},
        {L"_num.", L"num"},   {L"_part.", L"part"}, {L"_predic.", L"adv"}};
    return parts;
}

// A noun's sense may list adjectives that share the last item's noun ("большой, старинный
// город"): each lone adjective takes that noun, so the adjective never stands for the noun.
bool LooksLikeRussianAdjective(const std::wstring& word) {
    // Every ending here has two letters, and the comparison below counts on that by looking at the
    // last two characters only. A word of fewer than four letters or a text with a space is
    // refused, so an item that already has its noun is left as it is.
    static const wchar_t* const endings[] = {L"ый", L"ий", L"ой", L"ая", L"яя", L"ое", L"ее", L"ые", L"ие"};
    if (word.size() < 4 || word.find(L' ') != std::wstring::npos) return false;
    for (const wchar_t* e : endings)
        if (word.compare(word.size() - 2, 2, e) == 0) return true;
    return false;
}

void ShareHeadNoun(std::vector<std::wstring>& items) {
    if (items.size() < 2) return;
    // For "большой, старинный город" the last item opens with an adjective and ends in "город", so
    // the lone "большой" becomes "большой город". Nothing changes when the last item is a single
    // word, does not open with an adjective, or ends in a word that itself looks like one. The
    // noun is copied out before the items are altered.
    const std::wstring& last = items.back();
    size_t space = last.rfind(L' ');
    if (space == std::wstring::npos || !LooksLikeRussianAdjective(last.substr(0, last.find(L' ')))) return;
    std::wstring noun = last.substr(space + 1);
    if (LooksLikeRussianAdjective(noun)) return;
    for (size_t k = 0; k + 1 < items.size(); ++k)
        if (LooksLikeRussianAdjective(items[k])) items[k] += L" " + noun;
}

// A sense that describes the word's grammar instead of translating it ("вспомогательный глагол;
// служит для образования ...") gives no translation.
bool DescribesGrammar(const std::wstring& item) {
    // Some of these are cut-off stems, so that a search inside the item meets the inflected forms
    // too ("наклонени" finds "наклонение" and "наклонения"). An item of one word is let through
    // before the search, because "глагол" alone is a proper translation of "verb".
    static const wchar_t* const words[] = {L"глагол", L"служит", L"употребляется", L"наклонени", L"выражающ", L"обозначает",
                                           L"образования", L"местоимение", L"артикль"};
    if (item.find(L' ') == std::wstring::npos) return false;
    for (const wchar_t* w : words)
        if (item.find(w) != std::wstring::npos) return true;
    return false;
}

bool IsSenseMark(const std::wstring& t) {
    // Besides the homonym marks this accepts one or two digits closed by a bracket or full stop:
    // "1.", "12)". A longer number such as "100." stays part of the text, and so does a lone ")"
    // or a number without its closing sign.
    if (t == L"_I" || t == L"_II" || t == L"_III" || t == L"_IV" || t == L"_V") return true;
    if (t.size() < 2 || t.size() > 3) return false;
    wchar_t last = t.back();
    if (last != L')' && last != L'.') return false;
    return std::all_of(t.begin(), t.end() - 1, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

bool IsSubMark(const std::wstring& t) { return t.size() == 2 && IsCyrillic(t[0]) && t[1] == L')'; }

// A preposition that after a verb mostly says where, not a particle of the verb ("works in a
// factory", "lives at home"): a verb with it heads no phrase of its own ("work in": проникать).
bool IsPlacePreposition(std::wstring_view word) {
    // Matching is exact and in lower case. The caller has already checked that the word holds only
    // the letters a to z, so no folding is needed here.
    static const wchar_t* const words[] = {L"in", L"into", L"at", L"to", L"from", L"under", L"by", L"with", L"near", L"of"};
    return std::any_of(std::begin(words), std::end(words), [&](const wchar_t* w) { return word == w; });
}

// An English example followed by its Russian rendering: "good weather хорошая погода".
void MinePhrase(std::wstring_view segment, std::vector<std::wstring> labels, std::vector<PhrasePair>* out) {
    // The segment is cut at its first word with Cyrillic: in "good weather хорошая погода" split
    // becomes 2, which leaves two English words and the rendering after them. `labels` is taken by
    // value because the phrase's own labels are added to a copy and must not reach the sense it
    // came from.
    auto words = Words(segment);
    size_t split = 0;
    while (split < words.size() && !HasCyrillic(words[split])) ++split;
    // Labels between the example and its rendering ("old man _разг. старик") are the phrase's.
    while (split < words.size() && words[split][0] == L'_') {
        // Erasing the label leaves `split` pointing at the word that followed it, so several
        // labels in a row are collected without moving the index, and the rendering then starts at
        // words[split].
        std::wstring label = words[split].substr(1);
        if (!label.empty() && label.back() == L'.') label.pop_back();
        labels.push_back(label);
        words.erase(words.begin() + std::ptrdiff_t(split));
    }
    // Two to four English words make a phrase. One word is no phrase, five or more are more likely
    // a sentence, and a segment that ran to its end without Cyrillic has no rendering. The lower
    // bound also makes the look at words[1] below valid.
    if (split < 2 || split > 4 || split == words.size()) return;
    for (size_t i = 0; i < split; ++i) {
        const auto& w = words[i];
        // These are searched inside the word, so "smb.'s" is caught as well. A placeholder, a
        // label, a reference or a choice between words would never be met literally in a text, so
        // the whole example is given up rather than shortened.
        if (w.find(L"smb") != std::wstring::npos || w.find(L"smth") != std::wstring::npos || w.find(L"one's") != std::wstring::npos ||
            w.find(L'_') != std::wstring::npos || w.find(L'=') != std::wstring::npos || w.find(L'/') != std::wstring::npos ||
            // "to ask for (trouble)": a word in brackets may or may not belong to the phrase, so
            // its words are not known for sure.
            w.find(kDroppedEnglish) != std::wstring::npos)
            return;
    }
    // "to go home": the infinitive's "to" is not part of the phrase; "to the letter" keeps its preposition.
    size_t from = (Lower(words[0]) == L"to" && Lower(words[1]) != L"the" && Lower(words[1]) != L"a") ? 1 : 0;
    // "to go" passes the count above with two words but keeps only "go" here, which is a plain
    // word and not a phrase.
    if (split - from < 2) return;
    std::wstring source = FoldKey(Join(words, from, split));
    std::wstring target = Join(words, split, words.size());
    // Only the first rendering is kept: what follows a comma is an alternative, not a
    // continuation. A label left in the middle or a Latin letter in the remaining text rejects the
    // pair below.
    size_t cut = target.find_first_of(L",(");
    if (cut != std::wstring::npos) target.resize(cut);
    target = CleanTranslation(target);
    if (target.find(L'_') != std::wstring::npos) return;
    while (!source.empty() && !IsLetter(source.back())) source.pop_back();
    if (source.empty() || target.empty() || HasLatin(target)) return;
    out->push_back({source, target, labels});
}

}  // namespace

namespace {

bool ReadBytes(const std::wstring& path, std::string* bytes) {
    // Succeeds only when the whole file arrives in one read. ReadFile takes a 32-bit count, so
    // with a file of 4 GiB or more the number read cannot equal the size and the result is false.
    // After a failed read `bytes` may already have been resized, so its content means nothing.
    HANDLE file = CreateFileW(HostPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes->assign(size_t(size.QuadPart), '\0');
    DWORD read = 0;
    bool ok = ReadFile(file, bytes->data(), DWORD(bytes->size()), &read, nullptr) && read == bytes->size();
    CloseHandle(file);
    return ok;
}

}  // namespace

bool ReadText(const std::wstring& path, std::wstring* text) {
    // The caller's text is assigned only after a complete read and keeps its former value when the
    // function returns false.
    std::string bytes;
    if (!ReadBytes(path, &bytes)) return false;
    *text = FromUtf8(bytes);
    return true;
}

bool ReadMessageCatalog(const std::wstring& path, std::vector<std::pair<std::wstring, std::wstring>>* messages) {
    // Reads gettext's compiled catalogue (.mo). The 20 bytes demanded here are the five 32-bit
    // words of the header that are used or skipped below. The list is cleared only once the header
    // is accepted, and a string that lies outside the file ends the reading with false, so after a
    // failure the list may hold its old content or part of the new.
    std::string bytes;
    if (!ReadBytes(path, &bytes) || bytes.size() < 20) return false;
    // The header: magic, revision, count, then the offsets of the originals' and the
    // translations' tables of (length, offset) pairs; the magic says the byte order.
    auto word = [&](size_t at, bool swap) -> uint32_t {
        // A word that would reach past the end reads as 0 instead of touching memory outside the
        // buffer. The header is covered by the size test above, so this matters for the tables,
        // whose position comes from the file.
        if (at + 4 > bytes.size()) return 0;
        // The bytes are put together as little-endian whatever the machine is. The casts to
        // uint8_t are needed because a plain char may be signed, and a byte above 0x7f would
        // otherwise fill the upper bits with ones.
        uint32_t v = uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
                     uint32_t(uint8_t(bytes[at + 3])) << 24;
        return swap ? (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24) : v;
    };
    // A file that starts with the bytes de 12 04 95 reads as 0x950412de and needs no swapping. One
    // written in the other order starts 95 04 12 de, reads as 0xde120495, and is accepted only if
    // reversing it gives the magic.
    bool swap = word(0, false) != 0x950412de;
    if (swap && word(0, true) != 0x950412de) return false;
    uint32_t count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
    auto text = [&](uint32_t table, uint32_t i, std::string* out) {
        // A table entry takes 8 bytes, the length first and the offset 4 bytes later: entry 2 has
        // its length at table + 16 and its offset at table + 20.
        uint32_t length = word(table + 8 * size_t(i), swap), offset = word(table + 8 * size_t(i) + 4, swap);
        if (size_t(offset) + length > bytes.size()) return false;
        // The length from the table decides where the string ends, not a zero byte, because
        // gettext puts zero bytes between the plural forms of one message.
        out->assign(bytes, offset, length);
        return true;
    };
    messages->clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string original, translation;
        if (!text(originals, i, &original) || !text(translations, i, &translation)) return false;
        if (original.empty()) continue;  // the catalogue's own header
        messages->emplace_back(FromUtf8(original), FromUtf8(translation));
    }
    return true;
}

bool WriteUtf8(const std::wstring& path, const std::wstring& text) {
    // CREATE_ALWAYS empties an existing file before anything is written, so a failed write leaves
    // a cut or empty file behind and the former content is gone. False covers both a path that
    // cannot be opened and a write that stopped short.
    HANDLE file = CreateFileW(HostPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes = ToUtf8(text);
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::wstring HostPath(const std::wstring& path) {
    // Under Wine the Unix root is drive Z:, so "/data/x" becomes "Z:/data/x" and the Windows file
    // calls reach it. An empty path or one that does not begin with a slash is returned unchanged.
    return (!path.empty() && path[0] == L'/') ? L"Z:" + path : path;
}

namespace {

// Whether a word is made of the marks a dictionary writes for a verb's objects ("etw.", "jdn.",
// "jdn./etw.", "(sich)"; "sth.", "sb./sth.").
bool IsObjectMark(std::wstring_view word, std::initializer_list<std::wstring_view> marks) {
    // The punctuation is dropped and the letters that remain must be made up entirely of marks:
    // "jdn./etw." gives "jdnetw", which is jdn and then etw. Any other sign, such as a digit or a
    // hyphen, makes the word an ordinary one.
    std::wstring letters;
    for (wchar_t c : word)
        if (IsLetter(c)) letters += ToLower(c);
        else if (c != L'.' && c != L'/' && c != L'(' && c != L')' && c != L'\'') return false;
    // Punctuation alone, such as "/", is no object mark.
    if (letters.empty()) return false;
    for (size_t p = 0; p < letters.size();) {
        // The first mark that fits at this position is taken without going back to try another.
        // That is sound as long as no mark in a list is the beginning of another one, and an empty
        // mark would keep the loop from advancing; keep both in mind when a list grows.
        auto mark = std::find_if(marks.begin(), marks.end(), [&](std::wstring_view m) { return letters.compare(p, m.size(), m) == 0; });
        if (mark == marks.end()) return false;
        p += mark->size();
    }
    return true;
}

}  // namespace

std::wstring WithoutObjectMarks(std::wstring_view headword) {
    // Marks are taken off the front only, one word at a time: "jdn./etw. (sich) ansehen" loses two
    // words. A word is tested only if a space follows it, so the last word always stays and the
    // headword "sich" is not emptied.
    std::wstring_view rest = Trim(headword);
    for (size_t space; (space = rest.find(L' ')) != std::wstring_view::npos &&
                       IsObjectMark(rest.substr(0, space), {L"etw", L"jdn", L"jdm", L"jds", L"sich"});)
        rest = Trim(rest.substr(space + 1));
    return std::wstring(rest);
}

std::map<std::wstring, size_t> DictdKeyCounts(const std::wstring& index) {
    // Counts how many index lines lead to each folded one-word headword, with object marks removed
    // first, so "etw. essen" and "essen" add to the same count. Headwords that still hold a space
    // are left out. An unreadable index gives an empty map, which looks the same as an index
    // without entries.
    std::map<std::wstring, size_t> counts;
    std::wstring text;
    if (!ReadText(index, &text)) return counts;
    for (auto line : Split(text, L'\n')) {
        auto key = WithoutObjectMarks(line.substr(0, line.find(L'\t')));
        if (!key.empty() && key.find(L' ') == std::wstring_view::npos) ++counts[FoldKey(key)];
    }
    return counts;
}

std::vector<std::wstring> ReadDictdEntries(const std::wstring& index, const std::wstring& body,
                                           const std::function<bool(std::wstring_view)>& wanted) {
    // An index line holds headword, offset and length between tabs. Entries come back in the order
    // of the index, and a stretch of the body that two lines name comes back twice. An empty
    // `wanted` accepts every headword; otherwise it is asked about the folded one. If either file
    // cannot be opened, the list is empty.
    std::wstring indexText;
    std::string bodyBytes;
    std::vector<std::wstring> entries;
    if (!ReadText(index, &indexText)) return entries;
    {
        HANDLE file = CreateFileW(HostPath(body).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return entries;
        LARGE_INTEGER size{};
        GetFileSizeEx(file, &size);
        bodyBytes.resize(size_t(size.QuadPart));
        DWORD read = 0;
        ReadFile(file, bodyBytes.data(), DWORD(bodyBytes.size()), &read, nullptr);
        CloseHandle(file);
    }
    // Dictd writes numbers in base 64 with the most significant digit first and without padding:
    // "BA" is 1 * 64 + 0 = 64, and "Bk" is 1 * 64 + 36 = 100.
    auto decode = [](std::wstring_view s) {
        static const std::wstring alphabet = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        uint64_t v = 0;
        for (wchar_t c : s) v = v * 64 + alphabet.find(c);
        return size_t(v);
    };
    for (auto line : Split(indexText, L'\n')) {
        auto f = Split(line, L'\t');
        // Lines with fewer than three fields, such as the empty one after the last newline, carry
        // no position. The other two names belong to dictd's entries about the dictionary itself,
        // which hold no words.
        if (f.size() < 3 || f[0].starts_with(L"00database") || f[0].starts_with(L"00-database")) continue;
        if (wanted && !wanted(FoldKey(f[0]))) continue;
        size_t offset = decode(Trim(f[1])), length = decode(Trim(f[2]));
        // A line that points beyond the body is skipped and the others are still read.
        if (offset + length > bodyBytes.size()) continue;
        // Offsets and lengths count bytes, so the piece has to be cut from the raw body first and
        // decoded afterwards.
        entries.push_back(FromUtf8(std::string_view(bodyBytes).substr(offset, length)));
    }
    return entries;
}

SourceEntry ParseMuellerEntry(const std::wstring& text, std::vector<PhrasePair>* phrases) {
    // The first line is the headword and the rest is one run of text, cut first into stretches at
    // the sense marks and then into segments at semicolons. A segment in Russian only gives
    // translations, and one with English in it is mined for a phrase. `phrases` may be null, and
    // then only the senses are collected. An entry without usable translations comes back with no
    // senses but possibly with sameAs set.
    SourceEntry entry;
    entry.bodyChars = text.size();
    size_t eol = text.find(L'\n');
    entry.headword = std::wstring(Trim(CleanText(text.substr(0, eol))));
    if (eol == std::wstring::npos) return entry;
    // Line breaks in the body are only wrapping and fall anywhere, even inside a translation, so
    // they become spaces before the text is split into words.
    std::wstring body = text.substr(eol + 1);
    std::replace(body.begin(), body.end(), L'\n', L' ');
    // "[pronunciation] = connexion": this spelling is the other headword's; "= adherent 1" names
    // its sense, which is not kept apart (the whole entry is shared).
    if (auto plain = Words(DropAsides(body)); plain.size() >= 2 && plain[0] == L"=") {
        // The reference runs until a label, a number or Cyrillic text: from "= acid-resisting _a.
        // кислотоупорный" only "acid-resisting" is taken. FollowReferences looks this name up
        // later.
        size_t end = 1;
        while (end < plain.size() && plain[end][0] != L'_' && !iswdigit(plain[end][0]) && !HasCyrillic(plain[end])) ++end;
        entry.sameAs = Join(plain, 1, end);
        // What follows the reference ("= acid-resisting [...] _a. кислотоупорный") is read as senses.
        if (size_t at = body.find(L"= " + entry.sameAs); at != std::wstring::npos) body.erase(at, 2 + entry.sameAs.size());
    }
    // Senses are the stretches between sense numbers ("1.", "2)") and homonym marks ("_I").
    std::vector<std::wstring> stretches(1);
    // Whatever stands before the first mark goes to the first stretch, often just the part of
    // speech. For "_n. 1. дом 2. семья" the stretches are "_n. ", "дом " and "семья ".
    for (auto& token : Words(body)) {
        if (IsSenseMark(token)) {
            stretches.emplace_back();
            // The homonym mark is put back as a word with an underscore, so that the loop over
            // leading labels below meets it and can forget the previous part of speech.
            if (token[0] == L'_') stretches.back() = L"_homonym ";
            continue;
        }
        if (IsSubMark(token)) {  // "а)", "б)": the text before is complete
            // The semicolon makes each lettered sub-sense a segment of its own, as if the
            // dictionary had separated them that way.
            stretches.back() += L"; ";
            continue;
        }
        stretches.back() += token + L" ";
    }
    // This lives outside the loop because a part of speech named once holds for the numbered
    // senses after it, until another one is named or a new homonym clears it.
    std::wstring pos;
    // Homonyms count from 0. The first mark only sets the flag, so the senses under "_I" have
    // number 0 and those under "_II" number 1, the same as in an entry without any marks for the
    // former.
    size_t homonym = 0;
    bool homonymMarked = false;  // the first homonym's mark opens the entry
    // Where a verb's reflexive particle stood in brackets ("начинать(ся)"), past the dropping of asides.
    constexpr wchar_t kReflexive = 0xE000;
    // The bracketed particle must be replaced by one private character before DropAsides runs,
    // which would otherwise remove it like any other aside and lose the reflexive verb. Both
    // spellings, "(ся)" and "(сь)", become the same character.
    for (auto& stretch : stretches) {
        for (const wchar_t* particle : {L"(ся)", L"(сь)"})
            for (size_t at; (at = stretch.find(particle)) != std::wstring::npos;) stretch.replace(at, 4, 1, kReflexive);
        std::wstring plain = DropAsides(stretch, true);
        auto words = Words(plain);
        SourceSense sense;
        size_t i = 0;
        // Leading marks are sorted three ways: the homonym mark resets the part of speech, a known
        // part of speech replaces it, and anything else becomes a label of this sense without its
        // underscore. In "_v. _разг. болтать" the sense is a verb with the label "разг".
        for (; i < words.size() && words[i][0] == L'_'; ++i) {
            auto part = MuellerParts().find(words[i]);
            if (words[i] == L"_homonym") {
                pos.clear();
                if (homonymMarked) ++homonym;
                homonymMarked = true;
            }
            else if (part != MuellerParts().end()) pos = part->second;
            else sense.labels.push_back(words[i].substr(1, words[i].size() - 1));
        }
        // Grammatical notes in Latin after the marks ("_pron. demonstr.", "pers") are not examples.
        while (i + 1 < words.size() && !HasCyrillic(words[i]) && words[i].size() <= 10 &&
               (words[i].back() == L'.' || words[i] == L"pers" || words[i] == L"poss" || words[i] == L"refl") &&
               HasCyrillic(words[i + 1]))
            ++i;
        for (auto& l : sense.labels)
            if (!l.empty() && l.back() == L'.') l.pop_back();
        sense.pos = pos;
        sense.homonym = homonym;
        std::wstring rest = Join(words, i, words.size());
        // Set at the first example and not cleared within the stretch: Russian text after an
        // example belongs to that example and must not be added to the translations of the
        // headword.
        bool examples = false;
        // A verb with its particle heads senses of its own ("look for а) искать; б) ожидать"):
        // the phrase takes their first translations, unless its first is a paraphrase of several
        // words ("look at": смотреть на, which the verb and its preposition say better).
        std::optional<PhrasePair> phrasal;
        bool paraphrase = false;
        // Stores the open phrase if it received a single-word translation and was not marked as a
        // paraphrase, and closes it in either case. It has to run both when another kind of
        // segment follows and after the last segment, or a phrase at the end of a stretch would be
        // lost.
        auto endPhrasal = [&] {
            if (phrasal && !paraphrase && !phrasal->target.empty() && phrases) phrases->push_back(*phrasal);
            phrasal.reset();
        };
        for (auto segment : Split(rest, L';')) {
            auto plainSegment = Trim(segment);
            if (phrasal) {
                if (plainSegment.empty()) continue;
                // While a phrase is open, purely Russian segments belong to it. For "look for а)
                // искать; б) ожидать" the segments are "look for", "искать", an empty one and
                // "ожидать": the first translation becomes the target and the later one goes to
                // `others`. Of each segment only the part before the first comma is used.
                if (!HasLatin(plainSegment) && plainSegment.find(L'_') == std::wstring_view::npos && plainSegment.find(L'=') == std::wstring_view::npos) {
                    std::wstring first = CleanTranslation(Split(plainSegment, L',')[0]);
                    if (first.empty() || !HasCyrillic(first)) continue;
                    bool single = first.find(L' ') == std::wstring::npos;
                    // Once the first translation was a paraphrase, later single words are passed
                    // over too, because the phrase will not be stored.
                    if (paraphrase) continue;
                    if (phrasal->target.empty()) {
                        if (single) phrasal->target = first;
                        else paraphrase = true;
                    } else if (single) {
                        phrasal->others.push_back(first);
                    }
                    continue;
                }
                // A segment with Latin letters, a label or a reference ends the phrase but is not
                // used up by that: it goes on to the tests below and may open the next phrase or
                // be mined as an example.
                endPhrasal();
            }
            // A phrase is opened by a segment of exactly two words, the headword itself and a word
            // in lower-case English letters. With its translation in the same segment ("look for
            // искать") there are three words, and MinePhrase handles it instead.
            if (auto head = Words(plainSegment); head.size() == 2 && FoldKey(head[0]) == FoldKey(entry.headword) &&
                std::all_of(head[1].begin(), head[1].end(), [](wchar_t c) { return c >= L'a' && c <= L'z'; }) &&
                !IsPlacePreposition(head[1])) {
                phrasal = PhrasePair{FoldKey(Join(head, 0, 2)), L"", sense.labels, {}};
                paraphrase = false;
                examples = true;
                continue;
            }
            if (!examples && !HasLatin(segment) && segment.find(L'=') == std::wstring_view::npos &&
                segment.find(L'_') == std::wstring_view::npos) {
                std::vector<std::wstring> items;
                for (auto item : Split(segment, L',')) items.push_back(CleanTranslation(item));
                // Only nouns share a head: in an adjective's sense a list of lone adjectives is
                // the translation itself.
                if (pos == L"n") ShareHeadNoun(items);
                for (auto& t : items) {
                    // From "начинать(ся)" come the plain "начинать", stored as the translation,
                    // and "начинаться", stored under it in reflexiveOf. Without the marker
                    // character the two strings are equal and no reflexive is recorded.
                    std::wstring reflexive = t;
                    for (size_t at; (at = reflexive.find(kReflexive)) != std::wstring::npos;) reflexive.replace(at, 1, L"ся");
                    std::erase(t, kReflexive);
                    // Fewer than four spaces means at most four words. A longer text explains the
                    // word rather than translating it.
                    if (!t.empty() && HasCyrillic(t) && std::count(t.begin(), t.end(), L' ') < 4 && !DescribesGrammar(t)) {
                        sense.translations.push_back(t);
                        if (reflexive != t) sense.reflexiveOf[t] = reflexive;
                    }
                }
                continue;
            }
            examples = true;
            if (phrases) MinePhrase(segment, sense.labels, phrases);
        }
        endPhrasal();
        // A sense labelled "attr" is dropped with its translations, though the phrases from its
        // examples have already been stored. The comparison works on labels without their final
        // full stop, so the stripping above has to come first.
        if (!sense.translations.empty() && std::find(sense.labels.begin(), sense.labels.end(), L"attr") == sense.labels.end())
            entry.senses.push_back(std::move(sense));
    }
    return entry;
}

size_t FollowReferences(std::vector<SourceEntry>& entries) {
    // The first entry with senses wins for each folded headword. The map is filled before any
    // entry is changed, so a reference is followed one step only: an entry that refers to another
    // mere reference stays without senses.
    std::map<std::wstring, size_t> withSenses;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].senses.empty()) withSenses.emplace(FoldKey(entries[i].headword), i);
    size_t followed = 0;
    for (auto& e : entries) {
        if (!e.senses.empty() || e.sameAs.empty()) continue;
        auto other = withSenses.find(FoldKey(e.sameAs));
        if (other == withSenses.end()) continue;
        e.senses = entries[other->second].senses;
        // The length goes with the senses, since the entry's own text is little more than the
        // reference. The return value counts the entries filled this way.
        e.bodyChars = entries[other->second].bodyChars;
        ++followed;
    }
    return followed;
}

SourceEntry ParseWikdictEntry(const std::wstring& text) {
    // The first line holds the headword, an optional pronunciation after " /" and the tags in
    // angle brackets. After it, each line with Cyrillic is one sense, and a line without is a
    // gloss of the sense before it.
    SourceEntry entry;
    entry.bodyChars = text.size();
    auto lines = Split(text, L'\n');
    std::wstring_view head = lines[0];
    size_t cut = head.find(L" /");
    size_t angle = head.find(L" <");
    // A missing sign gives npos, the largest value, so the smaller of the two is whichever sign
    // comes first, and with neither the whole line is the headword.
    entry.headword = std::wstring(Trim(CleanText(head.substr(0, std::min(cut, angle)))));
    std::wstring pos;
    if (angle != std::wstring_view::npos) {
        auto inside = head.substr(angle + 2);
        inside = inside.substr(0, inside.find(L'>'));
        auto parts = Split(inside, L',');
        // In "<n, fem>" the first part is the part of speech and the second the gender, here "n"
        // and "f". A second part that is none of the three genders leaves the gender empty.
        pos = std::wstring(Trim(parts[0]));
        if (pos == L"pn") pos = L"np";
        if (parts.size() > 1) {
            auto g = Trim(parts[1]);
            entry.gender = g == L"fem" ? L"f" : g == L"masc" ? L"m" : g == L"neut" ? L"nt" : L"";
        }
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        std::wstring line(Trim(CleanText(lines[i])));
        if (line.empty()) continue;
        if (HasCyrillic(line)) {
            size_t p = 0;
            while (p < line.size() && (iswdigit(line[p]) || line[p] == L'.' || line[p] == L' ')) ++p;
            std::wstring_view items = std::wstring_view(line).substr(p);
            // Digits, full stops and spaces are taken off both ends of the line, so "1. дом,
            // здание 2." is read as "дом, здание".
            size_t tail = items.size();
            while (tail > 0 && (iswdigit(items[tail - 1]) || items[tail - 1] == L'.' || items[tail - 1] == L' ')) --tail;
            SourceSense sense;
            sense.pos = pos;
            for (auto item : Split(items.substr(0, tail), L',')) {
                std::wstring t = CleanTranslation(DropAsides(item));
                if (!t.empty() && HasCyrillic(t) && !HasLatin(t)) sense.translations.push_back(t);
            }
            // A line whose items are all rejected adds no sense, so a gloss after it is attached
            // to the last sense that was kept.
            if (!sense.translations.empty()) entry.senses.push_back(std::move(sense));
        } else if (!entry.senses.empty()) {
            // A gloss; "Chemie, Biologie: …" names the domains of the sense above it.
            size_t colon = line.find(L':');
            // A colon beyond the first 40 characters is taken for one inside a sentence, not for
            // the end of a list of domains. Of the list itself only single words are kept, in
            // lower case, so "Chemie, Biologie: ..." gives "chemie" and "biologie".
            if (colon == std::wstring::npos || colon > 40) continue;
            for (auto label : Split(std::wstring_view(line).substr(0, colon), L','))
                if (!Trim(label).empty() && Trim(label).find(L' ') == std::wstring_view::npos)
                    entry.senses.back().labels.emplace_back(Lower(Trim(label)));
        }
    }
    return entry;
}

SourceEntry ParseEnglishGlossEntry(const std::wstring& text) {
    // Works on a dictionary whose translations are English: lines at the left edge are senses, and
    // indented ones count only when they open with a label in square brackets. Object marks are
    // removed on both sides, from the headword here and from English verbs below, so "etw. essen"
    // is stored as "essen".
    SourceEntry entry;
    entry.bodyChars = text.size();
    auto lines = Split(text, L'\n');
    std::wstring_view head = lines[0];
    size_t angle = head.find(L" <");
    entry.headword = WithoutObjectMarks(CleanText(head.substr(0, std::min(head.find(L" /"), angle))));
    std::wstring pos;
    if (angle != std::wstring_view::npos) {
        auto inside = head.substr(angle + 2);
        // The tags may come in any order, as in "<masc, n, sg>", so each part is tried as a part
        // of speech and as a gender. Parts that are neither, such as the number, are ignored.
        for (auto part : Split(inside.substr(0, inside.find(L'>')), L',')) {
            auto t = Trim(part);
            if (t == L"n" || t == L"v" || t == L"adj" || t == L"adv" || t == L"prep" || t == L"conj" || t == L"pron" ||
                t == L"num")
                pos = std::wstring(t);
            else if (t == L"fem" || t == L"masc" || t == L"neut")
                entry.gender = t == L"fem" ? L"f" : t == L"masc" ? L"m" : L"nt";
        }
    }
    if (pos.empty()) return entry;  // a plural or a form of another entry
    for (size_t i = 1; i < lines.size(); ++i) {
        std::wstring_view line = lines[i];
        // A sense of a subject or register opens with its labels, indented (" [comp.] computer
        // file"); other indented lines are examples, notes and references.
        std::vector<std::wstring> labels;
        size_t indent = line.find_first_not_of(L" \t");
        if (indent != std::wstring_view::npos && line[indent] == L'[') {
            while (indent < line.size() && line[indent] == L'[') {
                size_t close = line.find(L']', indent);
                // A bracket that is not closed stops the collection of labels, and DropAsides
                // later drops the text from that bracket on.
                if (close == std::wstring_view::npos) break;
                labels.emplace_back(Trim(line.substr(indent + 1, close - indent - 1)));
                indent = line.find_first_not_of(L" \t", close + 1);
            }
            if (indent == std::wstring_view::npos) continue;
            // Cutting the line at its first word after the labels also removes the indentation,
            // and that is what lets it pass the test below, which rejects the other indented
            // lines. A line with labels and nothing else has been skipped already.
            line = line.substr(indent);
        }
        if (line.empty() || line[0] == L' ' || line[0] == L'\t') continue;
        // The English side's own marks ("<n>", "[Br.]") are asides too.
        std::wstring plain;
        // DropAsides does not know angle brackets, so they are removed here first, with the same
        // counting of depth.
        int depth = 0;
        for (wchar_t c : line) {
            if (c == L'<') ++depth;
            else if (c == L'>') depth = std::max(0, depth - 1);
            else if (depth == 0) plain += c;
        }
        plain = DropAsides(plain);
        size_t p = 0;
        while (p < plain.size() && (iswdigit(plain[p]) || plain[p] == L'.' || plain[p] == L' ')) ++p;
        SourceSense sense;
        sense.pos = pos;
        sense.labels = std::move(labels);
        for (auto item : Split(std::wstring_view(plain).substr(p), L',')) {
            std::wstring t = CleanTranslation(item);
            if (pos == L"v" && t.starts_with(L"to ")) t = t.substr(3);
            // A verb's objects are the English verb's business ("use up sth.": use up).
            if (pos == L"v") {
                // The verb is put together again from the words that are not object marks,
                // wherever they stand: "to use up sth." has lost its "to" and becomes "use up". If
                // nothing remains, the test below drops the item.
                std::wstring verb;
                for (auto word : Split(t, L' '))
                    if (!word.empty() && !IsObjectMark(word, {L"sth", L"sb"})) verb += (verb.empty() ? L"" : L" ") + std::wstring(word);
                t = verb;
            }
            if (!t.empty() && HasLatin(t) && !HasCyrillic(t)) sense.translations.push_back(t);
        }
        if (!sense.translations.empty()) entry.senses.push_back(std::move(sense));
    }
    return entry;
}

namespace {

// Levenshtein distance of two short words.
size_t Distance(std::wstring_view a, std::wstring_view b) {
    // One row of the table is enough: before it is overwritten, row[j] still holds the value for
    // the previous letter of `a`, and `diagonal` keeps the one to its left. Case counts as a
    // difference. "Haus" and "Häuser" are 3 apart: one letter replaced and two added.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

// The German forms the dictionary names, as a listing like a generator's ("lemma<tag><tag>:form"):
// a noun's gender from its headword ("<masc, n, sg>") and its plural, a plural headword ("<pl>")
// its singular's entry refers to; a verb's third person present ("er/sie isst"), past ("ich/er/sie
// aß", "wir/sie aßen") and participle ("gegessen"), from the forms its entry refers to. An entry
// refers to the forms of its synonyms too: of each kind the form nearest the lemma is its own.
std::wstring GermanFormsListing(const std::vector<std::wstring>& texts, size_t* nouns, size_t* verbs) {
    // One dictionary entry reduced to its tags and the words in braces on its "see:" lines. A
    // headword can have several, for instance as noun and as verb, so they are kept in a list
    // under the headword, and the map makes the listing come out sorted.
    struct Entry {
        std::set<std::wstring> tags;
        std::vector<std::wstring> seen;  // the forms and words it refers to
    };
    std::map<std::wstring, std::vector<Entry>> entries;  // by headword as written
    for (const auto& text : texts) {
        auto lines = Split(text, L'\n');
        std::wstring_view head = lines[0];
        size_t angle = head.find(L" <");
        std::wstring headword(Trim(head.substr(0, std::min(head.find(L" /"), angle))));
        if (headword.empty()) continue;
        Entry e;
        if (angle != std::wstring_view::npos) {
            auto inside = head.substr(angle + 2);
            for (auto part : Split(inside.substr(0, inside.find(L'>')), L',')) e.tags.insert(std::wstring(Trim(part)));
        }
        for (auto line : lines) {
            line = Trim(line);
            if (!line.starts_with(L"see:")) continue;
            // A "see:" line can name several words, each in its own braces. A brace without its
            // partner ends the line, and what was found before it is kept.
            for (size_t open = line.find(L'{'); open != std::wstring_view::npos; open = line.find(L'{', open + 1)) {
                size_t close = line.find(L'}', open);
                if (close == std::wstring_view::npos) break;
                e.seen.emplace_back(line.substr(open + 1, close - open - 1));
            }
        }
        entries[headword].push_back(std::move(e));
    }
    // The verb tag is excluded because a verb's plural form can carry "pl" as well and must not be
    // taken for the plural of a noun.
    auto isPlural = [&](const std::wstring& word) {
        auto it = entries.find(word);
        return it != entries.end() && std::any_of(it->second.begin(), it->second.end(), [](const Entry& e) {
                   return e.tags.count(L"pl") && !e.tags.count(L"v");
               });
    };
    // True for one unbroken word of letters. This keeps out headwords of several words and also
    // entries for forms written with their subject, such as "ich/er/sie sang".
    auto single = [](std::wstring_view w) {
        return !w.empty() && std::all_of(w.begin(), w.end(), [](wchar_t c) { return IsLetter(c); });
    };
    // A form's own entry refers to its verb ("ich/er/sie sang": singen): the forms referring to each word.
    std::map<std::wstring, std::vector<std::wstring>> referring;
    // Turns the references round, so that a verb finds the forms whose entries point to it even if
    // its own entry does not name them.
    for (const auto& [headword, list] : entries)
        for (const auto& e : list)
            for (const auto& s : e.seen) {
                referring[s].push_back(headword);
                // A separable verb's finite forms are its base verb's with the particle ("ich/er/sie
                // stand auf": aufstehen, so stand of stehen).
                for (size_t n = 2; n <= 5 && n + 3 < s.size(); ++n) {
                    // With s = "aufstehen" and n = 3 the particle is "auf" and the base "stehen".
                    // The headword "ich/er/sie stand auf" ends in " auf" and has a slash, so
                    // "ich/er/sie stand" is filed under "stehen". The loop tries particles of 2 to
                    // 5 letters and leaves at least 4 for the base.
                    std::wstring particle = s.substr(0, n), base = s.substr(n);
                    if (headword.ends_with(L" " + particle) && headword.find(L'/') != std::wstring::npos)
                        referring[base].push_back(headword.substr(0, headword.size() - n - 1));
                }
            }
    std::wstring listing;
    *nouns = *verbs = 0;
    for (const auto& [headword, list] : entries) {
        if (!single(headword)) continue;
        bool noun = false, verb = false;
        std::wstring gender;
        for (const auto& e : list) {
            if (e.tags.count(L"n") && !e.tags.count(L"pl")) {
                noun = true;
                if (gender.empty()) gender = e.tags.count(L"masc") ? L"m" : e.tags.count(L"fem") ? L"f" : e.tags.count(L"neut") ? L"nt" : L"";
            }
            verb |= e.tags.count(L"v") > 0;
        }
        if (noun && IsUpper(headword[0])) {
            // The nearest plural headword the entries refer to.
            std::wstring plural;
            // The start value is one above the largest distance allowed, because the comparison
            // below is strict. For "Haus" it is max(3, 2) + 1 = 4, so "Häuser" at distance 3 is
            // accepted, and a synonym's plural further away is not.
            size_t best = std::max<size_t>(3, headword.size() / 2) + 1;
            for (const auto& e : list)
                for (const auto& s : e.seen)
                    if (single(s) && s != headword && isPlural(s) && Distance(s, headword) < best) best = Distance(s, headword), plural = s;
            std::wstring tags = L"<n>" + (gender.empty() ? L"" : L"<" + gender + L">");
            // A noun always gets its singular line and a plural line only if one was found:
            // "Haus<n><nt><sg>:Haus" and "Haus<n><nt><pl>:Häuser". The gender tag is left out when
            // no entry names one.
            listing += headword + tags + L"<sg>:" + headword + L"\n";
            if (!plural.empty()) listing += headword + tags + L"<pl>:" + plural + L"\n";
            ++*nouns;
        }
        auto isVerb = [&](const std::wstring& word) {
            auto it = entries.find(word);
            return it != entries.end() &&
                   std::any_of(it->second.begin(), it->second.end(), [](const Entry& e) { return e.tags.count(L"v") > 0; });
        };
        // Only lemmas that look like infinitives go on: lower case, more than three letters,
        // ending in "n". The stem loses "en" or just "n", so "essen" gives "ess" and "sammeln"
        // gives "sammel".
        if (verb && !IsUpper(headword[0]) && headword.size() > 3 && headword.ends_with(L"n")) {
            std::wstring stem = headword.substr(0, headword.size() - (headword.ends_with(L"en") ? 2 : 1));
            // kind -> (subject written before the form, the regular form it is nearest to)
            struct Kind {
                const wchar_t* tags;
                std::wstring subject, like;
            };
            // For "essen" the four models are "esst", "ess", "essen" and "geessen". The order of
            // the rows matters: the past singular has to be handled before the past plural, which
            // decides whether a plural must be derived from it.
            const Kind kinds[] = {{L"<pres><p3><sg>", L"er/sie ", stem + L"t"},
                                  {L"<past><sg>", L"ich/er/sie ", stem},
                                  {L"<past><pl>", L"wir/sie ", headword},
                                  {L"<pp>", L"", L"ge" + headword}};
            bool any = false;
            std::wstring pastSingular;
            for (const auto& k : kinds) {
                std::wstring form;
                // The limit is again one above the largest distance allowed. The present is held
                // to a stricter 2, where the others get 3, unless a third of the model's length is
                // more. "aß" is 3 away from "ess" and is still found.
                size_t best = std::max<size_t>(k.subject == L"er/sie " ? 2 : 3, k.like.size() / 3) + 1;
                std::vector<std::wstring> candidates = referring[headword];
                for (const auto& e : list) candidates.insert(candidates.end(), e.seen.begin(), e.seen.end());
                for (const auto& s : candidates) {
                        // The subject picks the candidates of this kind and is cut off afterwards.
                        // "ich/er/sie aß" does not begin with "er/sie ", so a past form is not
                        // mistaken for a present one. For the participle the subject is empty and
                        // everything passes here, but forms with a subject contain a space and
                        // fail single() below.
                        if (!s.starts_with(k.subject)) continue;
                        std::wstring f = s.substr(k.subject.size());
                        if (!single(f) || f == headword || (k.subject.empty() && f.ends_with(L"end"))) continue;
                        // A participle without "ge" (verstanden, bekommen) is nearest the lemma itself,
                        // and is never the third person's form.
                        size_t d = k.subject.empty() ? std::min(Distance(f, k.like), Distance(f, headword)) : Distance(f, k.like);
                        // A participle must end in "en" or "t", must not be a verb headword
                        // itself, and without "ge" at the front must share its first three letters
                        // with the lemma, as "verstanden" does with "verstehen". This keeps out
                        // the other words an entry refers to.
                        if (k.subject.empty() && (!(f.ends_with(L"en") || f.ends_with(L"t")) || f == stem + L"t" || f == stem + L"et" || isVerb(f) ||
                                                  (!f.starts_with(L"ge") && f.substr(0, 3) != headword.substr(0, 3))))
                            continue;
                        // Ablaut changes a verb's vowel, never its onset (aß: essen, fand: finden).
                        std::wstring_view root = k.subject.empty() && f.starts_with(L"ge") && !headword.starts_with(L"ge") ? std::wstring_view(f).substr(2) : std::wstring_view(f);
                        auto vowel = [](wchar_t c) { return std::wstring_view(L"aeiouäöü").find(ToLower(c)) != std::wstring_view::npos; };
                        // A form at distance 1 or less passes without this test. "gegessen" needs
                        // that: it is 1 away from "geessen", but its root without "ge" begins with
                        // "g" while the lemma begins with a vowel. Otherwise the first letters
                        // must be equal or both be vowels.
                        if (d > 1 && (root.empty() || !(root[0] == headword[0] || (vowel(root[0]) && vowel(headword[0]))))) continue;
                        // Of equally near forms the first one stays, and the candidates whose
                        // entries refer to the verb stand before those its own entry names.
                        if (d < best) best = d, form = f;
                    }
                if (form.empty()) continue;
                listing += headword + L"<vblex>" + k.tags + L":" + form + L"\n";
                // A past plural the dictionary does not name is its singular's with -en (sang: sangen).
                if (std::wstring_view(k.tags) == L"<past><sg>") pastSingular = form;
                // A named plural cancels the derived one. Without it the line after the loop is
                // written from the singular: "sang" gives "sangen", and "machte", which already
                // ends in "e", gives "machten".
                if (std::wstring_view(k.tags) == L"<past><pl>") pastSingular.clear();
                any = true;
            }
            if (!pastSingular.empty())
                listing += headword + L"<vblex><past><pl>:" + pastSingular + (pastSingular.ends_with(L"e") ? L"n" : L"en") + L"\n";
            *verbs += any;
        }
    }
    return listing;
}


// The vocabulary of the rule tables: each kind of line with its fewest fields, and the classes a
// closed-class word may have (the engine's transfer passes know these and no others).
// A line has at least `required` fields; missing trailing ones (an empty feature list) are empty,
// up to `fields`.
struct RuleKind {
    const wchar_t* name;
    size_t required, fields;
};
// The counts include the name of the kind itself, so 3 means the name and two values. The reader
// looks a line's first field up here and refuses an unknown one, so a new kind of rule has to be
// added to this table before a rule file can use it.
static constexpr RuleKind kRuleKinds[] = {
    {L"become", 3, 3},      {L"genderending", 3, 3},  {L"nametitle", 2, 2},  {L"place", 5, 5},
    {L"direction", 4, 4},   {L"directionending", 3, 3}, {L"postposition", 3, 4},
    {L"perfectperson", 2, 2}, {L"participle", 3, 3}, {L"conditional", 3, 3},
    {L"closed", 3, 3},   {L"word", 4, 4},        {L"suffix", 4, 5},      {L"form", 4, 5},
    {L"lemma", 3, 3},    {L"penalty", 2, 2},     {L"subject", 4, 4},     {L"nophrase", 2, 2},
    {L"phrasestart", 2, 2}, {L"plural", 3, 3},   {L"3sg", 3, 3},         {L"analysis", 3, 4},
    {L"generate", 3, 3},    {L"aspect", 5, 5},      {L"prefix", 4, 4},      {L"separable", 2, 2},    {L"inseparable", 2, 2},
    {L"capital", 3, 4},     {L"vowel", 5, 5},       {L"perfect", 3, 3},     {L"target", 4, 4},
    {L"ending", 4, 4},      {L"article", 3, 3},     {L"determiner", 2, 2},  {L"elision", 3, 3},
    {L"governs", 3, 3},     {L"einword", 2, 2},     {L"einending", 3, 3}, {L"derword", 2, 2}, {L"derending", 3, 3}, {L"pluralonly", 2, 2}, {L"strong", 4, 4}, {L"modalverb", 2, 2},   {L"adjective", 3, 3},
    {L"nounending", 3, 3},  {L"contraction", 3, 3}, {L"adjectiveorder", 3, 3}, {L"copula", 3, 3},
    {L"negative", 3, 4},    {L"perfective", 3, 3},  {L"languageadverb", 2, 2}, {L"govern", 5, 5}, {L"pronoun", 4, 4},
    {L"commabefore", 2, 2}, {L"commajoin", 2, 2},   {L"parenthetical", 2, 2}, {L"habitual", 2, 2}, {L"noreflexive", 2, 2},   {L"infinitivemark", 2, 2}, {L"purpose", 3, 3}, {L"singular", 4, 4},
    {L"pluralending", 2, 2}, {L"contracted", 3, 3}, {L"contractedhost", 3, 3}, {L"contractedword", 3, 3}, {L"possessive", 3, 4}, {L"contractedbefore", 3, 3}, {L"contractedpast", 3, 3},
    {L"afterverb", 3, 3}, {L"shortpredicate", 2, 2}, {L"numeraljoin", 3, 3}, {L"partitive", 3, 3}, {L"beforeverb", 2, 2}, {L"inplace", 2, 2}, {L"weather", 4, 4}, {L"joined", 3, 3}, {L"beparticiple", 2, 2}, {L"agent", 2, 2}, {L"instrumentalpredicate", 2, 2}, {L"instrumentalpreposition", 3, 3}, {L"instrumentalobject", 3, 3}, {L"quantity", 2, 2}, {L"nocommabefore", 2, 2}, {L"nocommaafter", 2, 2}, {L"durationpreposition", 2, 2}, {L"durationarticle", 2, 2}, {L"duration", 2, 2}, {L"genitiveplural", 3, 3},
    {L"wordorder", 2, 2},   {L"subordinating", 2, 4},   {L"coordinating", 2, 2},   {L"subjectpronoun", 3, 3},
    {L"adjectiveplace", 2, 2},  {L"prenominal", 2, 2},  {L"determinerform", 5, 7}, {L"adverbplace", 2, 2},
    {L"nounpreposition", 3, 5}, {L"elide", 2, 2},   {L"prepositioncase", 3, 3}, {L"motion", 2, 2}, {L"motionpreposition", 3, 3},
    {L"clitic", 3, 3},          {L"measure", 2, 2}, {L"of", 3, 3},
    {L"recipient", 2, 2},       {L"ago", 3, 3},     {L"imperfective", 3, 3}, {L"comparative", 4, 4}, {L"comparativeform", 3, 3}, {L"than", 3, 3},
    {L"nearfuture", 2, 2},  {L"recentpast", 4, 4},  {L"objectpronoun", 3, 4}, {L"impersonal", 2, 2},
    {L"politeorder", 3, 3}, {L"negativeword", 3, 3}, {L"negativesubject", 3, 3}, {L"timeunit", 2, 2},
    {L"timeofday", 2, 2},   {L"placeon", 2, 2},     {L"passive", 3, 3},     {L"quantityadjective", 3, 3},
    {L"time", 4, 4},        {L"timeword", 3, 3},    {L"timepreposition", 2, 2},
    {L"conditionalverb", 3, 3}, {L"ownpossessive", 3, 3}, {L"wordbyword", 2, 2}, {L"havepreposition", 4, 4}, {L"ownerpronoun", 4, 4}, {L"havetense", 3, 3}, {L"existential", 4, 5}, {L"placepreposition", 3, 3}, {L"quantityword", 3, 3}, {L"passivebe", 3, 3}, {L"infinitiveword", 3, 3}, {L"dativesubject", 4, 4}, {L"impersonalneed", 4, 4}, {L"adverbending", 3, 3}, {L"clocktime", 5, 5}, {L"question", 3, 3}, {L"auxiliary", 2, 2},
    {L"verbpreposition", 3, 3}, {L"dativeverb", 3, 3}, {L"dativestate", 3, 3}, {L"dativeage", 3, 3}, {L"reflexivepassive", 2, 2}, {L"uncountable", 2, 2}, {L"recipientpreposition", 3, 3}, {L"definiteadjective", 2, 2}, {L"calendarname", 3, 3}, {L"priceverb", 2, 2}, {L"questionsubject", 2, 2}, {L"amount", 2, 2},
    {L"adverbialpronoun", 3, 3}, {L"relative", 3, 3}, {L"pluralsubject", 2, 2}, {L"reciprocal", 3, 3}, {L"pastafter", 2, 2}, {L"gerund", 2, 2}, {L"into", 2, 2}, {L"contentnoun", 2, 2},
    {L"sensecue", 5, 5}, {L"superlativeform", 3, 3}, {L"weatherverb", 5, 5}, {L"suggestion", 3, 3}, {L"perfectiveinfinitive", 2, 2},
    {L"particle", 2, 2}, {L"demonstrative", 4, 4}, {L"genitive", 3, 3}, {L"weaknoun", 2, 2},
};
// Compared whole with the third field of "closed" and "capital" lines, so a misspelt class stops
// the reading instead of passing unnoticed into the data.
static constexpr const wchar_t* kClosedClasses[] = {L"drop", L"pron", L"adjlike", L"fixed", L"prep", L"to", L"be", L"will",
                                             L"aux", L"have", L"neg", L"modal", L"must", L"cond", L"there", L"num", L"qnt", L"own"};

bool ReadRules(const std::wstring& path, Rules* rules, std::wstring* error) {
    // Reading stops at the first bad line, and `error` then says where it is. Lines before it have
    // already been added to `rules`, so after a false result the rules are incomplete. Nothing is
    // cleared at the start, so several files can be read into the same object one after another.
    std::wstring text;
    if (!ReadText(path, &text)) {
        *error = L"cannot read " + path;
        return false;
    }
    size_t number = 0;
    for (auto line : Split(text, L'\n')) {
        // Counted before blank lines and "#" comments are skipped, so the number in a message is
        // the one a text editor shows.
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == L'#') continue;
        std::vector<std::wstring> f;
        for (auto x : Split(line, L'\t')) f.emplace_back(Trim(x));
        auto kind = std::find_if(std::begin(kRuleKinds), std::end(kRuleKinds), [&](const RuleKind& k) { return f[0] == k.name; });
        std::wstring where = path + L":" + std::to_wstring(number) + L": ";
        if (kind == std::end(kRuleKinds)) {
            *error = where + L"unknown kind \"" + f[0] + L"\"";
            return false;
        }
        // A "postposition" line needs 3 fields and may have 4: with two it is an error, with three
        // it is filled up with an empty fourth. Code that uses the lines can therefore index every
        // field up to the kind's full count. Extra fields are neither refused nor cut off.
        if (f.size() < kind->required) {
            *error = where + L"\"" + f[0] + L"\" needs " + std::to_wstring(kind->required) + L" fields";
            return false;
        }
        if (f.size() < kind->fields) f.resize(kind->fields);
        if ((f[0] == L"closed" || f[0] == L"capital") && std::find(std::begin(kClosedClasses), std::end(kClosedClasses), f[2]) == std::end(kClosedClasses)) {
            *error = where + L"unknown class \"" + f[2] + L"\"";
            return false;
        }
        // Subjects and penalties are stored apart from the other lines. A second "subject" line
        // with the same key replaces the first, and a repeated penalty changes nothing, while the
        // remaining kinds are kept in file order with their duplicates.
        if (f[0] == L"subject") rules->subjects[f[1]] = {f[2], f[3]};
        else if (f[0] == L"penalty") rules->penalised.insert(f[1]);
        else rules->lines.push_back(std::move(f));
    }
    return true;
}


}  // namespace lingua::convert
