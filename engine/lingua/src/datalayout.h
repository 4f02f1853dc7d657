// The layout of the engine's data files, for their writer and their reader (see datafile.h).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace lingua::layout {

inline constexpr char kMagic[4] = {'L', 'N', 'G', 'D'};
inline constexpr uint32_t kVersion = 2;  // 2: the checksum is CRC-32C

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

inline size_t TableBytes(uint32_t count, uint32_t keyChars, uint32_t valueChars) {
    size_t bytes = 8 * (size_t(count) + 1) + 2 * (size_t(keyChars) + valueChars);
    return (bytes + 3) & ~size_t(3);
}

// "what path (error N)" for a failed file operation.
inline std::wstring Win32Error(const wchar_t* what, const std::wstring& path) {
    return std::wstring(what) + L" " + path + L" (error " + std::to_wstring(GetLastError()) + L")";
}

}  // namespace lingua::layout
