// The synchronisation link's wire: how the desktop's library and the device's agent talk.
//
// A message is a frame: its body's size (32 bits, little-endian), then the body. A request's body
// is the call's number (32 bits) and its arguments; a reply's body is the device's error code
// after the call (32 bits) and the call's results. Numbers are little-endian; a text is its count
// of UTF-16 units (32 bits, 0xFFFFFFFF for none) and the units; a block of bytes is its size (32
// bits) and the bytes. A frame body is at most kMaxFrame bytes; a reader that meets a larger
// frame, or arguments that run past the body's end, drops the connection.
//
// Pairing and proof: the pairing file holds "port=N" and "secret=<64 hex digits>". On a new
// connection the agent sends kGreeting, its version and a fresh 32-byte challenge; the desktop
// answers with Call::kHello, the proof HMAC-SHA256(secret, "desktop" challenge nonce) and its own
// 32-byte nonce; the agent replies with HMAC-SHA256(secret, "device" challenge nonce). Neither
// side sends the secret, and either drops a peer whose proof is wrong.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace synclink {

constexpr uint32_t kMaxFrame = 1u << 20;
constexpr uint32_t kGreeting = 0x4B4E4C53;  // "SLNK"
constexpr uint32_t kVersion = 1;
constexpr size_t kNonceSize = 32;
constexpr size_t kProofSize = 32;
// The most file data one request or reply carries; longer writes and reads go in several.
constexpr uint32_t kMaxChunk = kMaxFrame - 4096;

enum class Call : uint32_t {
    kHello = 1,
    kGetVersion,
    kGetSystemInfo,
    kGetSystemMetrics,
    kGetStoreInformation,
    kGetDiskFreeSpace,
    kGetSpecialFolderPath,
    kGetTempPath,
    kRegOpenKey,
    kRegCreateKey,
    kRegQueryValue,
    kRegSetValue,
    kRegDeleteValue,
    kRegDeleteKey,
    kRegCloseKey,
    kCreateDirectory,
    kRemoveDirectory,
    kCreateFile,
    kWriteFile,
    kReadFile,
    kCloseHandle,
    kDeleteFile,
    kGetFileAttributes,
    kFindAllFiles,
    kCreateProcess,
    kCreateShortcut,
    kInvoke,
    kGetDeviceInfo,
    kLast = kGetDeviceInfo,
};

// Builds a frame body.
class Writer {
public:
    Writer& U32(uint32_t value);
    Writer& U64(uint64_t value);
    Writer& Text(const wchar_t* text);  // nullptr is "no text", distinct from ""
    Writer& Block(const void* data, uint32_t size);
    const std::vector<uint8_t>& Body() const { return body_; }

private:
    std::vector<uint8_t> body_;
};

// Reads a frame body; every read checks the size first. Once a read has run past the end, the
// reader is spoilt and every later read gives zeros: callers check Ok() once, at the end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t U32();
    uint64_t U64();
    // A text; `present` false for "no text".
    std::wstring Text(bool* present = nullptr);
    // A block; its bytes stay in the frame.
    const uint8_t* Block(uint32_t* size);
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && at_ == size_; }

private:
    bool Take(size_t n);
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Whole frames over a connected socket. False when the peer has gone, the frame is larger than
// `limit`, or the socket failed (its time-out included).
bool SendFrame(SOCKET s, const std::vector<uint8_t>& body);
bool ReceiveFrame(SOCKET s, std::vector<uint8_t>& body, uint32_t limit = kMaxFrame);

struct Pairing {
    unsigned short port = 0;
    std::vector<uint8_t> secret;
};
// Reads a pairing file; false when it is missing or not a pairing.
bool ReadPairing(const wchar_t* path, Pairing& pairing);
// "C:\windows\synclink.pair", or the file SUITE_LINK_PAIRING names.
std::wstring PairingPath();

// HMAC-SHA256(secret, label challenge nonce).
std::vector<uint8_t> Proof(const std::vector<uint8_t>& secret, const char* label, const uint8_t* challenge,
                           const uint8_t* nonce);
bool SameProof(const uint8_t* a, const uint8_t* b, size_t n);  // in constant time
bool RandomBytes(uint8_t* data, size_t size);

// Winsock, started once per process.
bool StartSockets();

}  // namespace synclink
