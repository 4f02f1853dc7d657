/*
 * Turns the repository's UTF-8 lists into the records that the data tool writes out. ReadText
 * decodes a file and drops its carriage returns, ReadTable cuts that text into rows and
 * tab-separated fields, and ReadProducts and ReadSubjects check the field counts before building
 * their records. A reader that returns false may leave its output partly filled, so callers must
 * discard it.
 */
#include "sources.h"

#include <componentkit/com.h>
#include <engine/directions.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sources {
namespace {

// Keeps empty fields: "a,,b" gives three parts, and an empty string gives one empty part, so the
// result has at least one element.
std::vector<std::wstring> Split(const std::wstring& s, wchar_t sep) {
    std::vector<std::wstring> parts(1);
    for (wchar_t c : s) {
        if (c == sep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// Only \n is an escape; any other backslash is copied as it stands.
std::wstring Unescape(const std::wstring& s) {
    std::wstring out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\\' && i + 1 < s.size() && s[i + 1] == L'n') out += L'\n', ++i;
        else out += s[i];
    }
    return out;
}

}  // namespace

std::vector<Direction> Directions() {
    std::vector<Direction> list;
    for (const engine::ShippedDirection& d : engine::kShippedDirections) list.push_back({d.prefix, d.DirId(), d.name});
    return list;
}

DWORD DirIdOfPrefix(const std::wstring& prefix) {
    const engine::ShippedDirection* d = engine::FindShippedDirection(prefix.c_str());
    return d ? d->DirId() : 0;
}

bool ReadText(const std::wstring& path, std::wstring* text) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return false;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string s = bytes.str();
    // The byte-order mark is removed before decoding, or it would stick to the first field and
    // hide a leading '#'.
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    text->clear();
    for (wchar_t c : componentkit::Utf8ToWide(s))
        if (c != L'\r') *text += c;
    return true;
}

bool ReadTable(const std::wstring& path, std::vector<std::vector<std::wstring>>* rows) {
    std::wstring text;
    if (!ReadText(path, &text)) return false;
    rows->clear();
    for (const std::wstring& line : Split(text, L'\n'))
        if (!line.empty() && line[0] != L'#') rows->push_back(Split(line, L'\t'));
    return true;
}

bool ReadProducts(const std::wstring& path, std::vector<Product>* products) {
    std::vector<std::vector<std::wstring>> rows;
    if (!ReadTable(path, &rows)) return false;
    products->clear();
    for (const auto& row : rows) {
        // Exactly four fields are required, so a stray tab rejects the whole list.
        if (row.size() != 4) return false;
        products->push_back({row[0], row[1], Unescape(row[2]), Split(row[3], L',')});
    }
    return true;
}

bool ReadSubjects(const std::wstring& path, std::vector<Subject>* subjects) {
    std::vector<std::vector<std::wstring>> rows;
    if (!ReadTable(path, &rows)) return false;
    subjects->clear();
    for (const auto& row : rows) {
        // Fields after the second are ignored.
        if (row.size() < 2 || row[0].empty()) return false;
        subjects->push_back({row[0], row[1]});
    }
    return true;
}

// Trailing line feeds collapse into one: an account "A\n\n" under the name "N" gives "N\nA\n".
std::wstring InfoText(const Direction& direction, const std::wstring& about) {
    std::wstring text = direction.name + L'\n' + about;
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text + L'\n';
}

}  // namespace sources
