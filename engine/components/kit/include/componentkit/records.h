// The components' data files ("vrdopro.dat", "tovrin.dat"): a list of keyed records of byte
// fields. Layout, little-endian 32-bit numbers:
//   magic, version, record count,
//   per record: key, field count, per field: length, bytes,
//   checksum (FNV-1a over every byte before it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace componentkit {

struct Record {
    uint32_t key = 0;
    std::vector<std::string> fields;
};

constexpr uint32_t kRecordsVersion = 1;
constexpr uint32_t kProductsMagic = 0x4F525056;  // "VPRO"
constexpr uint32_t kDirInfoMagic = 0x4F545256;   // "VRTO"

std::string WriteRecords(uint32_t magic, const std::vector<Record>& records);
// false when the file cannot be read, has another magic or version, or is damaged.
bool ReadRecords(const std::wstring& path, uint32_t magic, std::vector<Record>* records);

// Packs 32-bit numbers into a field and back.
std::string PackNumbers(const std::vector<uint32_t>& numbers);
std::vector<uint32_t> UnpackNumbers(const std::string& field);

}  // namespace componentkit
