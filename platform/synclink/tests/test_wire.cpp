/*
 * Checks how numbers, text and byte blocks are packed into a message body and unpacked again, then
 * how a pairing file is read and a proof computed. A Writer fills the body through chained calls,
 * and a Reader over the same bytes has to ask for the items in the order they were written. The
 * malformed bodies are spelled out byte by byte, so they test the Reader without a Writer. Pairing
 * files go through a real file in the temporary folder.
 */
#include <gtest/gtest.h>

#include "wire.h"

namespace {

using synclink::Reader;
using synclink::Writer;

TEST(Wire, ReadsBackWhatWasWritten) {
    const uint8_t bytes[] = {1, 2, 3};
    Writer w;
    w.U32(0xA1B2C3D4).U64(0x0102030405060708ull).Text(L"\\\x041F\x0430\x043F\x043A\x0430").Text(nullptr).Text(L"");
    w.Block(bytes, 3).Block(nullptr, 0);
    Reader r(w.Body().data(), w.Body().size());
    EXPECT_EQ(r.U32(), 0xA1B2C3D4u);
    EXPECT_EQ(r.U64(), 0x0102030405060708ull);
    // Null text and empty text both come back as L"", so this flag is the only thing that tells
    // them apart.
    bool present = false;
    EXPECT_EQ(r.Text(&present), L"\\\x041F\x0430\x043F\x043A\x0430");
    EXPECT_TRUE(present);
    EXPECT_EQ(r.Text(&present), L"");
    EXPECT_FALSE(present) << "no text";
    EXPECT_EQ(r.Text(&present), L"");
    EXPECT_TRUE(present) << "an empty text";
    uint32_t size = 0;
    const uint8_t* block = r.Block(&size);
    // Stops the test on a wrong size, because the memcmp below reads three bytes from the block.
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(memcmp(block, bytes, 3), 0);
    r.Block(&size);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(r.AtEnd());
}

// Every way a body can lie about its contents spoils the reader instead of reading past its end.
TEST(Wire, ABodyThatRunsShortSpoilsTheReader) {
    // Counts stand first, low byte first: {5, 0, 0, 0} announces five 16-bit units, ten bytes,
    // where only two follow. {0, 0, 0, 0x80} announces 2^31 units, whose byte size, 2^32, would
    // wrap to 0 in 32-bit arithmetic.
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        int reads;  // 0: U32, 1: U64, 2: Text, 3: Block
    } cases[] = {
        {"no number", {}, 0},
        {"three bytes of a number", {1, 2, 3}, 0},
        {"half a 64-bit number", {1, 2, 3, 4}, 1},
        {"a text longer than the body", {5, 0, 0, 0, 'a', 0}, 2},
        {"a text of 2^31 units", {0, 0, 0, 0x80}, 2},
        {"a text with an odd byte", {1, 0, 0, 0, 'a'}, 2},
        {"a text holding a NUL", {2, 0, 0, 0, 'a', 0, 0, 0}, 2},
        {"a block longer than the body", {9, 0, 0, 0, 1, 2}, 3},
        {"a block of 4 GiB", {0xFF, 0xFF, 0xFF, 0xFE}, 3},
    };
    for (const Case& c : cases) {
        Reader r(c.body.data(), c.body.size());
        uint32_t size = 0;
        switch (c.reads) {
        case 0: EXPECT_EQ(r.U32(), 0u); break;
        case 1: EXPECT_EQ(r.U64(), 0u); break;
        case 2: EXPECT_EQ(r.Text(), L""); break;
        case 3: EXPECT_EQ(r.Block(&size), nullptr); break;
        }
        EXPECT_FALSE(r.Ok()) << c.what;
        EXPECT_FALSE(r.AtEnd()) << c.what;
        // The failure has to stick: for {1, 2, 3, 4} the failed U64 leaves enough bytes for a U32,
        // yet the result must be 0.
        EXPECT_EQ(r.U32(), 0u) << c.what << ": a spoilt reader reads nothing more";
    }
    // Bytes left over are not the end either.
    uint8_t extra[] = {1, 0, 0, 0, 9};
    // U32 takes four of the five bytes, so Ok and AtEnd answer different questions: nothing
    // failed, but one byte is unread.
    Reader r(extra, sizeof extra);
    r.U32();
    EXPECT_TRUE(r.Ok());
    EXPECT_FALSE(r.AtEnd());
}

// Line order is free, and both CRLF and LF are accepted, as are secrets of 32 or 64 hex digits.
// Port 70000 must be refused, not cut to 16 bits, which would give 4464.
TEST(Wire, PairingFilesAreReadStrictly) {
    struct Case {
        const char* text;
        bool valid;
        unsigned short port;
    } cases[] = {
        {"port=40123\r\nsecret=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\r\n", true, 40123},
        {"secret=00112233445566778899aabbccddeeff\nport=1\n", true, 1},
        {"port=40123\r\n", false, 0},
        {"port=0\r\nsecret=00112233445566778899aabbccddeeff\r\n", false, 0},
        {"port=70000\r\nsecret=00112233445566778899aabbccddeeff\r\n", false, 0},
        {"port=40123\r\nsecret=0011\r\n", false, 0},                                   // too short a secret
        {"port=40123\r\nsecret=00112233445566778899aabbccddeefg\r\n", false, 0},       // not hex
        {"port=40123\r\nsecret=00112233445566778899aabbccddeef\r\n", false, 0},        // odd count
        {"", false, 0},
    };
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"wire_pairing_" + std::to_wstring(GetCurrentProcessId());
    for (const Case& c : cases) {
        // CREATE_ALWAYS empties the file left by the previous case. The handle shares nothing, so
        // it must be closed before ReadPairing opens the path.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, c.text, static_cast<DWORD>(strlen(c.text)), &written, nullptr);
        CloseHandle(file);
        synclink::Pairing pairing;
        EXPECT_EQ(synclink::ReadPairing(path.c_str(), pairing), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(pairing.port, c.port);
        }
    }
    // Deleted before the last check, which needs the path to be missing.
    DeleteFileW(path.c_str());
    synclink::Pairing pairing;
    EXPECT_FALSE(synclink::ReadPairing(path.c_str(), pairing)) << "a missing file";
}

TEST(Wire, ProofsDependOnSecretLabelAndBothNonces) {
    std::vector<uint8_t> secret(32, 7), other(32, 8);
    uint8_t challenge[32] = {1}, nonce[32] = {2}, otherNonce[32] = {3};
    std::vector<uint8_t> proof = synclink::Proof(secret, "desktop", challenge, nonce);
    ASSERT_EQ(proof.size(), synclink::kProofSize);
    // Equal inputs must give equal proofs, or two sides could not compare theirs.
    EXPECT_EQ(synclink::Proof(secret, "desktop", challenge, nonce), proof);
    EXPECT_NE(synclink::Proof(other, "desktop", challenge, nonce), proof);
    EXPECT_NE(synclink::Proof(secret, "device", challenge, nonce), proof);
    // Swapping the two nonces must change the proof, so their order counts as well as their
    // contents.
    EXPECT_NE(synclink::Proof(secret, "desktop", nonce, challenge), proof);
    EXPECT_NE(synclink::Proof(secret, "desktop", challenge, otherNonce), proof);
}

}  // namespace
