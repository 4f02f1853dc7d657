// The engine's compiled data files. A file holds named tables; a table is a sorted list of
// (key, value) texts in UTF-16, found by binary search. Layout, little-endian:
//   header     "LNGD", version, table count, payload bytes, CRC-32C of the payload, kind (4 chars)
//   directory  per table: name (8 chars), record count, key chars, value chars, payload offset
//   tables     key offsets[count+1], value offsets[count+1] (uint32), key chars, value chars
// A value holds records separated by kRecord, each of fields separated by kField.
// The files are mapped, not read into the heap: their pages are the system's file cache, shared by
// every process that loads the same direction.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lingua {

// How a table finds a key: a hash of its keys, made at the first look-up (so loading a file costs
// no more than mapping it) and shared by every copy of the table.
struct TableIndex;

class Table {
public:
    Table() = default;
    Table(const uint32_t* keyOffsets, const uint32_t* valueOffsets, const wchar_t* keys, const wchar_t* values,
          uint32_t count, TableIndex* index)
        : keyOffsets_(keyOffsets), valueOffsets_(valueOffsets), keys_(keys), values_(values), count_(count), index_(index) {}

    uint32_t Size() const { return count_; }
    std::wstring_view Key(uint32_t i) const { return {keys_ + keyOffsets_[i], keyOffsets_[i + 1] - keyOffsets_[i]}; }
    std::wstring_view Value(uint32_t i) const {
        return {values_ + valueOffsets_[i], valueOffsets_[i + 1] - valueOffsets_[i]};
    }
    // Index of the first key not less than `key`.
    uint32_t LowerBound(std::wstring_view key) const;
    // The keys that start with `prefix`: indices [first, second).
    std::pair<uint32_t, uint32_t> PrefixRange(std::wstring_view prefix) const;
    std::optional<std::wstring_view> Find(std::wstring_view key) const;
    // The length of the longest key: a longer text is no key, however long it is.
    size_t LongestKey() const;

private:
    bool Hashed() const;
    const uint32_t* keyOffsets_ = nullptr;
    const uint32_t* valueOffsets_ = nullptr;
    const wchar_t* keys_ = nullptr;
    const wchar_t* values_ = nullptr;
    uint32_t count_ = 0;
    TableIndex* index_ = nullptr;
};

class DataFile {
public:
    DataFile();
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    // Maps the file and checks its header, kind and checksum.
    bool Load(const std::wstring& path, std::string_view kind, std::wstring* error);
    // An empty table when the file has none of that name.
    Table Get(std::string_view name) const;
    size_t Bytes() const { return bytes_; }

private:
    void Close();
    const void* view_ = nullptr;
    size_t bytes_ = 0;
    std::map<std::string, Table, std::less<>> tables_;
    std::vector<std::unique_ptr<TableIndex>> indexes_;
};

// Collects tables and writes them as one data file (used by the converter).
class DataWriter {
public:
    // Adds a record; records of the same key are joined with kRecord in the order added.
    void Add(std::string_view table, std::wstring_view key, std::wstring_view value);
    bool Write(const std::wstring& path, std::string_view kind, std::wstring* error) const;

private:
    std::map<std::string, std::map<std::wstring, std::wstring>> tables_;
};

// The engine's hashes of texts (FNV-1a, its high bits folded down) live in open-addressed slots:
// SlotsFor(n) slots for n keys (two thirds full: a missing key is known missing after five slots
// on average, in one or two cache lines, and the slots take one and a half times the keys, where a
// power of two would take two to four times), a key's probe starting at FirstSlot and going on
// to the next slot, the last followed by the first.
uint32_t HashText(std::wstring_view text);
size_t SlotsFor(size_t keys);
size_t FirstSlot(uint32_t hash, size_t slots);

// CRC-32C (the Castagnoli polynomial, as the x86 instruction computes it) of the bytes. `before`:
// the CRC of the bytes that come first, so that a file can be checked a piece at a time
// (Crc32c(b, nb, Crc32c(a, na)) is the CRC of a followed by b).
uint32_t Crc32c(const void* data, size_t bytes, uint32_t before = 0);
// The same without the processor's instruction (for the tests: both must agree).
uint32_t Crc32cPortable(const void* data, size_t bytes, uint32_t before = 0);

}  // namespace lingua
