/*
 * Packs tables collected in memory into one data file and computes the checksum stored with them.
 * Add keeps records in ordered maps, so Write can emit the keys already sorted, as a binary search
 * needs. Write builds the whole payload before it opens the file, because the header comes first
 * and carries the payload's size and checksum. Crc32c takes the processor's instruction where
 * there is one and the table otherwise, with equal results.
 */
#include "datafile.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "datalayout.h"
#include "text.h"

namespace lingua {

using namespace layout;

namespace {

// Eight bytes a step ("slicing by eight"), where the processor has no instruction for it.
uint32_t Crc32cTable(const unsigned char* p, size_t bytes, uint32_t before) {
    // Built once, at the first call. t[0] advances the CRC by one byte; t[s] gives the effect of a
    // byte with s zero bytes after it, which lets eight bytes be looked up separately and XORed
    // together.
    static const auto tables = [] {
        std::array<std::array<uint32_t, 256>, 8> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0x82F63B78u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
        return t;
    }();
    // A finished CRC is stored inverted, so inverting `before` restores the running state; 0 gives
    // the usual start of all ones.
    uint32_t crc = before ^ 0xFFFFFFFFu;
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // The state is 32 bits wide and so mixes into the first four bytes only. The lowest byte
        // has seven more after it in the step, hence tables[7].
        lo ^= crc;
        crc = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^ tables[4][lo >> 24] ^
              tables[3][hi & 0xFF] ^ tables[2][(hi >> 8) & 0xFF] ^ tables[1][(hi >> 16) & 0xFF] ^ tables[0][hi >> 24];
    }
    for (; bytes > 0; --bytes, ++p) crc = tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

#if defined(__x86_64__)
// The processor's own CRC-32C instruction, eight bytes at a time: a direction's 20 MB in a few
// milliseconds, where the table takes a dozen or more.
__attribute__((target("sse4.2"))) uint32_t Crc32cInstruction(const unsigned char* p, size_t bytes, uint32_t before) {
    uint64_t crc = before ^ 0xFFFFFFFFu;
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        crc = __builtin_ia32_crc32di(crc, v);
    }
    // The instruction leaves the upper 32 bits zero, so nothing is lost here.
    uint32_t c = uint32_t(crc);
    for (; bytes > 0; --bytes, ++p) c = __builtin_ia32_crc32qi(c, *p);
    return c ^ 0xFFFFFFFFu;
}
#endif

}  // namespace

uint32_t Crc32cPortable(const void* data, size_t bytes, uint32_t before) {
    return Crc32cTable(static_cast<const unsigned char*>(data), bytes, before);
}

uint32_t Crc32c(const void* data, size_t bytes, uint32_t before) {
    auto p = static_cast<const unsigned char*>(data);
#if defined(__x86_64__)
    static const bool instruction = __builtin_cpu_supports("sse4.2");
    if (instruction) return Crc32cInstruction(p, bytes, before);
#endif
    return Crc32cTable(p, bytes, before);
}

void DataWriter::Add(std::string_view table, std::wstring_view key, std::wstring_view value) {
    auto& records = tables_[std::string(table)];
    // try_emplace leaves an existing value alone, so a repeated key is extended below: "x" then
    // "y" becomes x, kRecord, y.
    auto [it, added] = records.try_emplace(std::wstring(key), value);
    if (!added) {
        it->second += kRecord;
        it->second += value;
    }
}

bool DataWriter::Write(const std::wstring& path, std::string_view kind, std::wstring* error) const {
    // The directory's space is set aside first, zeroed, so that table offsets already count it;
    // each entry is filled in once its table's sizes are known.
    std::vector<char> payload(sizeof(DirectoryEntry) * tables_.size(), 0);
    size_t t = 0;
    for (const auto& [name, records] : tables_) {
        DirectoryEntry e{};
        // A name of eight characters fills the field with no closing zero; a longer one is cut.
        std::memcpy(e.name, name.data(), std::min<size_t>(8, name.size()));
        e.count = uint32_t(records.size());
        e.offset = uint32_t(payload.size());
        // The leading 0 makes count + 1 offsets, so a text's length is the next offset less its
        // own: keys "a" and "bcd" give 0, 1, 4. Offsets count characters, not bytes.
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
        // Pads to a multiple of four, so the next table's uint32 offsets stay aligned: 10 bytes
        // become 12. TableBytes rounds the same way.
        payload.resize((payload.size() + 3) & ~size_t(3), 0);
        // The entry is copied by position because the appends may have moved the payload's memory.
        std::memcpy(payload.data() + t * sizeof(DirectoryEntry), &e, sizeof e);
        ++t;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, 4);
    header.version = kVersion;
    header.tableCount = uint32_t(tables_.size());
    header.payloadBytes = uint32_t(payload.size());
    // Must follow the last directory entry, since the checksum covers the directory too, though
    // not the header.
    header.checksum = Crc32c(payload.data(), payload.size());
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
