// Text helpers the engine and its data converter share: UTF-8 <-> UTF-16, case, lookup keys.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lingua {

std::wstring FromUtf8(std::string_view text);
std::string ToUtf8(std::wstring_view text);

bool IsLetter(wchar_t c);
bool IsCyrillic(wchar_t c);
bool IsUpper(wchar_t c);
wchar_t ToLower(wchar_t c);
wchar_t ToUpper(wchar_t c);
std::wstring Lower(std::wstring_view text);

// The form every lookup key takes: lower case, stress marks dropped, ё folded to е, the
// typographic hyphen and apostrophe made plain.
std::wstring FoldKey(std::wstring_view text);
// The length of FoldKey(text), without making it.
size_t FoldedLength(std::wstring_view text);
// Cleans a dictionary text the same way, keeping case and ё.
std::wstring CleanText(std::wstring_view text);

// The pieces of a split text. The first few are held inline: the engine splits records and fields
// of every table value it reads, and most have only a handful of them.
class Pieces {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::wstring_view& operator[](size_t i) const { return data()[i]; }
    const std::wstring_view& front() const { return data()[0]; }
    const std::wstring_view& back() const { return data()[size_ - 1]; }
    const std::wstring_view* begin() const { return data(); }
    const std::wstring_view* end() const { return data() + size_; }
    void push_back(std::wstring_view piece);

private:
    static constexpr size_t kInline = 12;
    const std::wstring_view* data() const { return size_ <= kInline ? inline_.pieces : more_.data(); }
    // Left unset until written: a split of two fields does not clear twelve.
    union Inline {
        Inline() {}
        std::wstring_view pieces[kInline];
    } inline_;
    std::vector<std::wstring_view> more_;  // every piece, once there are more than fit inline
    size_t size_ = 0;
};

// Splits on one separator character; empty fields are kept.
Pieces Split(std::wstring_view text, wchar_t separator);
std::wstring_view Trim(std::wstring_view text);

// Whether dotted tags ("n.f.nn.sg.gen") hold one tag.
bool HasTag(std::wstring_view tags, std::wstring_view tag);
// The dotted tags without one tag ("n.pl.gen" without "pl": "n.gen").
std::wstring WithoutTag(std::wstring_view tags, std::wstring_view tag);

// Field and record separators inside the values of compiled tables.
constexpr wchar_t kField = L'\x1f';
constexpr wchar_t kRecord = L'\x1e';

}  // namespace lingua
