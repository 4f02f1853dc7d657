#include "datafile.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "text.h"

namespace lingua {
namespace {

constexpr char kMagic[4] = {'L', 'N', 'G', 'D'};
constexpr uint32_t kVersion = 1;

struct Header {
    char magic[4];
    uint32_t version;
    uint32_t tableCount;
    uint32_t payloadBytes;
    uint32_t checksum;
    char kind[4];
};

struct DirectoryEntry {
    char name[8];
    uint32_t count;
    uint32_t keyChars;
    uint32_t valueChars;
    uint32_t offset;
};

size_t TableBytes(uint32_t count, uint32_t keyChars, uint32_t valueChars) {
    size_t bytes = 8 * (size_t(count) + 1) + 2 * (size_t(keyChars) + valueChars);
    return (bytes + 3) & ~size_t(3);
}

std::wstring Win32Error(const wchar_t* what, const std::wstring& path) {
    return std::wstring(what) + L" " + path + L" (error " + std::to_wstring(GetLastError()) + L")";
}

}  // namespace

uint32_t Crc32(const void* data, size_t bytes) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    auto p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Table::LowerBound(std::wstring_view key) const {
    uint32_t lo = 0, hi = count_;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (Key(mid) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::optional<std::wstring_view> Table::Find(std::wstring_view key) const {
    uint32_t i = LowerBound(key);
    if (i < count_ && Key(i) == key) return Value(i);
    return std::nullopt;
}

bool DataFile::Load(const std::wstring& path, std::string_view kind, std::wstring* error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error) *error = Win32Error(L"cannot open", path);
        return false;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    data_.assign((size_t(size.QuadPart) + 3) / 4, 0);
    DWORD read = 0;
    bool ok = size.QuadPart < 0x7FFFFFFF &&
              ReadFile(file, data_.data(), DWORD(size.QuadPart), &read, nullptr) && read == size.QuadPart;
    CloseHandle(file);
    auto fail = [&](const wchar_t* why) {
        if (error) *error = path + L": " + why;
        data_.clear();
        tables_.clear();
        return false;
    };
    if (!ok) return fail(L"cannot read");
    const char* base = reinterpret_cast<const char*>(data_.data());
    size_t bytes = size_t(size.QuadPart);
    if (bytes < sizeof(Header)) return fail(L"too short");
    Header header;
    std::memcpy(&header, base, sizeof header);
    if (std::memcmp(header.magic, kMagic, 4) != 0) return fail(L"not an engine data file");
    if (header.version != kVersion) return fail(L"data of another version");
    if (kind.size() != 4 || std::memcmp(header.kind, kind.data(), 4) != 0) return fail(L"data of another kind");
    size_t directoryBytes = sizeof(DirectoryEntry) * size_t(header.tableCount);
    if (header.payloadBytes != bytes - sizeof(Header) || directoryBytes > header.payloadBytes)
        return fail(L"truncated");
    if (Crc32(base + sizeof(Header), header.payloadBytes) != header.checksum) return fail(L"checksum mismatch");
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
        tables_[std::string(e.name, strnlen(e.name, 8))] =
            Table(offsets, offsets + e.count + 1, chars, chars + e.keyChars, e.count);
    }
    return true;
}

Table DataFile::Get(std::string_view name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? Table() : it->second;
}

void DataWriter::Add(std::string_view table, std::wstring_view key, std::wstring_view value) {
    auto& records = tables_[std::string(table)];
    auto [it, added] = records.try_emplace(std::wstring(key), value);
    if (!added) {
        it->second += kRecord;
        it->second += value;
    }
}

bool DataWriter::Write(const std::wstring& path, std::string_view kind, std::wstring* error) const {
    std::vector<char> payload(sizeof(DirectoryEntry) * tables_.size(), 0);
    size_t t = 0;
    for (const auto& [name, records] : tables_) {
        DirectoryEntry e{};
        std::memcpy(e.name, name.data(), std::min<size_t>(8, name.size()));
        e.count = uint32_t(records.size());
        e.offset = uint32_t(payload.size());
        std::vector<uint32_t> keyOffsets{0}, valueOffsets{0};
        std::wstring keys, values;
        for (const auto& [key, value] : records) {
            keys += key;
            values += value;
            keyOffsets.push_back(uint32_t(keys.size()));
            valueOffsets.push_back(uint32_t(values.size()));
        }
        e.keyChars = uint32_t(keys.size());
        e.valueChars = uint32_t(values.size());
        auto append = [&](const void* p, size_t n) {
            payload.insert(payload.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
        };
        append(keyOffsets.data(), keyOffsets.size() * 4);
        append(valueOffsets.data(), valueOffsets.size() * 4);
        append(keys.data(), keys.size() * 2);
        append(values.data(), values.size() * 2);
        payload.resize((payload.size() + 3) & ~size_t(3), 0);
        std::memcpy(payload.data() + t * sizeof(DirectoryEntry), &e, sizeof e);
        ++t;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, 4);
    header.version = kVersion;
    header.tableCount = uint32_t(tables_.size());
    header.payloadBytes = uint32_t(payload.size());
    header.checksum = Crc32(payload.data(), payload.size());
    std::memcpy(header.kind, kind.data(), std::min<size_t>(4, kind.size()));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error) *error = Win32Error(L"cannot create", path);
        return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(file, &header, sizeof header, &written, nullptr) &&
              WriteFile(file, payload.data(), DWORD(payload.size()), &written, nullptr) && written == payload.size();
    CloseHandle(file);
    if (!ok && error) *error = Win32Error(L"cannot write", path);
    return ok;
}

}  // namespace lingua
