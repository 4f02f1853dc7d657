// The reading side of the data files: mapping, checking and looking keys up. Only the engine links
// it, so tuning look-ups does not redo the data build.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "datafile.h"
#include "datalayout.h"

namespace lingua {

uint32_t HashText(std::wstring_view text) {
    uint32_t h = 2166136261u;
    for (wchar_t c : text) h = (h ^ uint32_t(c)) * 16777619u;
    return h ^ (h >> 15);
}

// The hash is mixed first: its top bits are also a table slot's check bits and must not pick the
// place.
size_t FirstSlot(uint32_t hash, size_t slots) { return size_t((uint64_t(hash * 0x9E3779B1u) * slots) >> 32); }

size_t SlotsFor(size_t keys) { return keys * 3 / 2 + 1; }

namespace {

using namespace layout;

// Keys compared as UTF-16 code units, the order the writer sorted them in.
int CompareKeys(std::wstring_view a, std::wstring_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A table this small is searched as fast as it is hashed.
constexpr uint32_t kHashedFrom = 32;
// Slot layout: the key's index + 1 in the low bits (0: empty), the top bits of its hash above.
constexpr int kIndexBits = 24;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

}  // namespace

struct TableIndex {
    std::atomic<bool> ready{false};
    std::mutex building;
    std::vector<uint32_t> slots;  // open addressing, at most two thirds full
    size_t longestKey = 0;
};

namespace {

const std::vector<uint32_t>& Slots(const Table& table, TableIndex& index) {
    if (index.ready.load(std::memory_order_acquire)) return index.slots;
    std::lock_guard<std::mutex> lock(index.building);
    if (!index.ready.load(std::memory_order_relaxed)) {
        const size_t size = SlotsFor(table.Size());
        index.slots.assign(size, 0);
        for (uint32_t i = 0; i < table.Size(); ++i) {
            index.longestKey = std::max(index.longestKey, table.Key(i).size());
            uint32_t h = HashText(table.Key(i));
            size_t slot = FirstSlot(h, size);
            while (index.slots[slot]) slot = slot + 1 == size ? 0 : slot + 1;
            index.slots[slot] = (h & ~kIndexMask) | (i + 1);
        }
        index.ready.store(true, std::memory_order_release);
    }
    return index.slots;
}

}  // namespace

uint32_t Table::LowerBound(std::wstring_view key) const {
    uint32_t lo = 0, hi = count_;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (CompareKeys(Key(mid), key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::pair<uint32_t, uint32_t> Table::PrefixRange(std::wstring_view prefix) const {
    uint32_t first = LowerBound(prefix);
    uint32_t lo = first, hi = count_;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (Key(mid).starts_with(prefix))
            lo = mid + 1;
        else
            hi = mid;
    }
    return {first, lo};
}

bool Table::Hashed() const { return count_ >= kHashedFrom && index_ && count_ <= kIndexMask; }

size_t Table::LongestKey() const {
    if (Hashed()) {
        Slots(*this, *index_);
        return index_->longestKey;
    }
    size_t longest = 0;
    for (uint32_t i = 0; i < count_; ++i) longest = std::max(longest, Key(i).size());
    return longest;
}

std::optional<std::wstring_view> Table::Find(std::wstring_view key) const {
    if (!Hashed()) {
        uint32_t i = LowerBound(key);
        if (i < count_ && Key(i) == key) return Value(i);
        return std::nullopt;
    }
    const auto& slots = Slots(*this, *index_);
    if (key.size() > index_->longestKey) return std::nullopt;  // a long text is not hashed in vain
    uint32_t h = HashText(key);
    const size_t size = slots.size();
    for (size_t slot = FirstSlot(h, size); slots[slot]; slot = slot + 1 == size ? 0 : slot + 1) {
        uint32_t s = slots[slot];
        if ((s & ~kIndexMask) != (h & ~kIndexMask)) continue;
        uint32_t i = (s & kIndexMask) - 1;
        if (Key(i) == key) return Value(i);
    }
    return std::nullopt;
}

DataFile::DataFile() = default;
DataFile::~DataFile() { Close(); }

void DataFile::Close() {
    if (view_) UnmapViewOfFile(view_);
    view_ = nullptr;
    bytes_ = 0;
    tables_.clear();
    indexes_.clear();
}

// The checksum is taken by reading the file a piece at a time, not through the view: a page of the
// view becomes the process's memory only when a look-up touches it, and most of a direction's
// data (the forms and senses of words a text never has) is never touched.
bool DataFile::Load(const std::wstring& path, std::string_view kind, std::wstring* error) {
    Close();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error) *error = Win32Error(L"cannot open", path);
        return false;
    }
    auto fail = [&](const wchar_t* why) {
        if (error) *error = path + L": " + why;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        Close();
        return false;
    };
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart >= 0x7FFFFFFF) return fail(L"cannot read");
    bytes_ = size_t(size.QuadPart);
    if (bytes_ < sizeof(Header)) return fail(L"too short");
    Header header;
    DWORD read = 0;
    if (!ReadFile(file, &header, sizeof header, &read, nullptr) || read != sizeof header) return fail(L"cannot read");
    if (std::memcmp(header.magic, kMagic, 4) != 0) return fail(L"not an engine data file");
    if (header.version != kVersion) return fail(L"data of another version");
    if (kind.size() != 4 || std::memcmp(header.kind, kind.data(), 4) != 0) return fail(L"data of another kind");
    size_t directoryBytes = sizeof(DirectoryEntry) * size_t(header.tableCount);
    if (header.payloadBytes != bytes_ - sizeof(Header) || directoryBytes > header.payloadBytes)
        return fail(L"truncated");
    {
        std::vector<char> piece(64 * 1024);
        uint32_t crc = 0;
        for (size_t left = header.payloadBytes; left > 0;) {
            DWORD want = DWORD(std::min(left, piece.size()));
            if (!ReadFile(file, piece.data(), want, &read, nullptr) || read != want) return fail(L"cannot read");
            crc = Crc32c(piece.data(), want, crc);
            left -= want;
        }
        if (crc != header.checksum) return fail(L"checksum mismatch");
    }
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    view_ = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    // The view keeps the file mapped after both handles are closed.
    if (mapping) CloseHandle(mapping);
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!view_) return fail(L"cannot read");
    const char* base = static_cast<const char*>(view_);
    const char* payload = base + sizeof(Header);
    for (uint32_t t = 0; t < header.tableCount; ++t) {
        DirectoryEntry e;
        std::memcpy(&e, payload + t * sizeof(DirectoryEntry), sizeof e);
        if (e.offset % 4 != 0 || size_t(e.offset) + TableBytes(e.count, e.keyChars, e.valueChars) > header.payloadBytes)
            return fail(L"damaged table directory");
        auto offsets = reinterpret_cast<const uint32_t*>(payload + e.offset);
        auto chars = reinterpret_cast<const wchar_t*>(offsets + 2 * (size_t(e.count) + 1));
        if (offsets[e.count] != e.keyChars || offsets[2 * e.count + 1] != e.valueChars)
            return fail(L"damaged table");
        indexes_.push_back(std::make_unique<TableIndex>());
        tables_[std::string(e.name, strnlen(e.name, 8))] =
            Table(offsets, offsets + e.count + 1, chars, chars + e.keyChars, e.count, indexes_.back().get());
    }
    return true;
}

Table DataFile::Get(std::string_view name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? Table() : it->second;
}


}  // namespace lingua
