/*
 * Turns calls between desktop and device into length-prefixed frames on a socket and back, and
 * supplies what the two sides need to prove they share a secret. Writer fills a body that
 * SendFrame sends; ReceiveFrame yields a body that a Reader walks in the same field order, since
 * nothing on the wire marks a field's type. ReadPairing supplies the secret, which Proof mixes
 * with both sides' random bytes and SameProof compares. StartSockets has to succeed before a
 * socket is used.
 */
#include "wire.h"

#include <bcrypt.h>

#include <cstring>
#include <cwchar>

namespace synclink {

Writer& Writer::U32(uint32_t value) {
    // Low byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) body_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

Writer& Writer::U64(uint64_t value) {
    U32(static_cast<uint32_t>(value));
    return U32(static_cast<uint32_t>(value >> 32));
}

Writer& Writer::Text(const wchar_t* text) {
    // The marker stands where a count would, so a null text stays distinct from an empty one,
    // whose count is 0.
    if (!text) return U32(0xFFFFFFFF);
    size_t n = wcslen(text);
    U32(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        body_.push_back(static_cast<uint8_t>(text[i]));
        body_.push_back(static_cast<uint8_t>(text[i] >> 8));
    }
    return *this;
}

Writer& Writer::Block(const void* data, uint32_t size) {
    U32(size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size) body_.insert(body_.end(), bytes, bytes + size);
    return *this;
}

bool Reader::Take(size_t n) {
    // Since at_ never passes size_, the subtraction cannot wrap, whereas at_ + n could for a huge
    // n. With 10 bytes and at_ at 8, asking for 4 fails because 4 > 2.
    if (!ok_ || n > size_ - at_) {
        ok_ = false;
        return false;
    }
    return true;
}

uint32_t Reader::U32() {
    if (!Take(4)) return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(data_[at_ + i]) << (8 * i);
    at_ += 4;
    return value;
}

uint64_t Reader::U64() {
    // Checking all 8 bytes first keeps a truncated number from yielding its low half as if it were
    // whole.
    if (!Take(8)) return 0;
    uint64_t low = U32();
    uint64_t high = U32();
    return low | (high << 32);
}

std::wstring Reader::Text(bool* present) {
    uint32_t n = U32();
    if (present) *present = ok_ && n != 0xFFFFFFFF;
    // A missing text leaves the reader good. A failed count read gives 0 instead, and the Take
    // below then refuses it because ok_ is already false.
    if (n == 0xFFFFFFFF) return std::wstring();
    if (!Take(static_cast<size_t>(n) * 2)) return std::wstring();
    std::wstring text(n, L'\0');
    for (uint32_t i = 0; i < n; ++i)
        text[i] = static_cast<wchar_t>(data_[at_ + 2 * i] | (data_[at_ + 2 * i + 1] << 8));
    at_ += static_cast<size_t>(n) * 2;
    // A NUL inside a text would cut it short on the other side without saying so.
    if (text.find(L'\0') != std::wstring::npos) {
        ok_ = false;
        return std::wstring();
    }
    return text;
}

const uint8_t* Reader::Block(uint32_t* size) {
    uint32_t n = U32();
    *size = 0;
    // Null means failure; an empty block gives a non-null position with size 0 when the frame has
    // data. The pointer is good as long as the frame's buffer is neither freed nor resized.
    if (!Take(n)) return nullptr;
    const uint8_t* block = data_ + at_;
    at_ += n;
    *size = n;
    return block;
}

namespace {

bool SendAll(SOCKET s, const uint8_t* data, size_t size) {
    while (size > 0) {
        // send takes an int length, so larger sizes go in pieces of at most 1 GiB. It may also
        // accept less than asked, hence the loop.
        int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
        int sent = send(s, reinterpret_cast<const char*>(data), chunk, 0);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(SOCKET s, uint8_t* data, size_t size) {
    while (size > 0) {
        int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
        int got = recv(s, reinterpret_cast<char*>(data), chunk, 0);
        // Zero means the peer closed; bytes already received stay in the buffer, but the read
        // counts as failed.
        if (got <= 0) return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool SendFrame(SOCKET s, const std::vector<uint8_t>& body) {
    uint32_t size = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> frame(4 + body.size());
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(size >> (8 * i));
    if (!body.empty()) memcpy(frame.data() + 4, body.data(), body.size());
    return SendAll(s, frame.data(), frame.size());
}

bool ReceiveFrame(SOCKET s, std::vector<uint8_t>& body, uint32_t limit) {
    uint8_t header[4];
    if (!ReceiveAll(s, header, 4)) return false;
    uint32_t size = header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24);
    // Tested before the resize, so a peer's claimed size cannot force a huge allocation. The body
    // stays unread in the stream, so the next read would take its bytes for a header; the
    // connection cannot go on.
    if (size > limit) return false;
    body.resize(size);
    return size == 0 || ReceiveAll(s, body.data(), size);
}

bool ReadPairing(const wchar_t* path, Pairing& pairing) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char text[512] = {};
    DWORD read = 0;
    // One byte is held back so the zeroed buffer stays terminated for strtok. A failed read leaves
    // no lines, and the final check then returns false.
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    pairing = Pairing();
    for (char* line = strtok(text, "\r\n"); line; line = strtok(nullptr, "\r\n")) {
        if (strncmp(line, "port=", 5) == 0) {
            long port = strtol(line + 5, nullptr, 10);
            // An out-of-range or non-numeric port leaves the field at 0, which the final check
            // refuses.
            if (port > 0 && port < 65536) pairing.port = static_cast<unsigned short>(port);
        } else if (strncmp(line, "secret=", 7) == 0) {
            const char* hex = line + 7;
            size_t n = strlen(hex);
            if (n % 2) return false;
            for (size_t i = 0; i < n; i += 2) {
                char pair[3] = {hex[i], hex[i + 1], 0};
                char* end = nullptr;
                unsigned long byte = strtoul(pair, &end, 16);
                // strtoul stops at the first character that is not a hex digit: "4f" gives 79,
                // while "4g" leaves end at the g and the whole file is refused.
                if (*end) return false;
                pairing.secret.push_back(static_cast<uint8_t>(byte));
            }
        }
    }
    // Sixteen bytes means at least 32 hex digits.
    return pairing.port != 0 && pairing.secret.size() >= 16;
}

std::wstring PairingPath() {
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"SUITE_LINK_PAIRING", path, MAX_PATH);
    // The call returns 0 for an unset variable and the needed size, at least MAX_PATH, for a value
    // that does not fit; both fall back to the fixed path.
    if (n > 0 && n < MAX_PATH) return path;
    return L"C:\\windows\\synclink.pair";
}

std::vector<uint8_t> Proof(const std::vector<uint8_t>& secret, const char* label, const uint8_t* challenge,
                           const uint8_t* nonce) {
    std::vector<uint8_t> proof(kProofSize, 0);
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // The chain stops at the first failure, and handles not yet opened remain null for the cleanup
    // below. The label is hashed without its terminator, and both peers must feed the parts in
    // this same order.
    bool done = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                            BCRYPT_ALG_HANDLE_HMAC_FLAG) == 0 &&
                BCryptCreateHash(algorithm, &hash, nullptr, 0, const_cast<PUCHAR>(secret.data()),
                                 static_cast<ULONG>(secret.size()), 0) == 0 &&
                BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(label)),
                               static_cast<ULONG>(strlen(label)), 0) == 0 &&
                BCryptHashData(hash, const_cast<PUCHAR>(challenge), kNonceSize, 0) == 0 &&
                BCryptHashData(hash, const_cast<PUCHAR>(nonce), kNonceSize, 0) == 0 &&
                BCryptFinishHash(hash, proof.data(), kProofSize, 0) == 0;
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!done) proof.clear();  // matches no proof
    return proof;
}

bool SameProof(const uint8_t* a, const uint8_t* b, size_t n) {
    uint8_t difference = 0;
    // Differences are gathered with no early exit, so the time taken does not tell where the first
    // mismatch lies.
    for (size_t i = 0; i < n; ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}

bool RandomBytes(uint8_t* data, size_t size) {
    return BCryptGenRandom(nullptr, data, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

bool StartSockets() {
    // The static's initialiser runs once even with concurrent callers, and a failure is remembered
    // rather than retried.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace synclink
