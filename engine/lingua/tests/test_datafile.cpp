/*
 * Writes small tables with DataWriter, loads them back with DataFile and checks that lookups
 * return what was added, that the checksum is right and that altered files are refused. The damage
 * tests read a good file with ReadBytes, change the bytes in memory, write them out with
 * WriteBytes and expect Load to fail. Tests on the DataFileTest fixture share one path, which is
 * filled afresh before each test and deleted after it; the hash and large-file tests create and
 * delete files of their own.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "datafile.h"
#include "lingua_test_data.h"
#include "text.h"

using namespace lingua;

namespace {

// The second, default-built iterator marks the end of the stream, so the whole file is read. A
// file that can't be opened gives an empty string, not an error.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a Load that follows. Binary mode keeps line-feed bytes from being expanded on Windows,
// and trunc leaves no tail of a longer earlier file behind a shorter one.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

class DataFileTest : public ::testing::Test {
protected:
    // If this assertion fails, the test body is skipped, so no test goes on to load a file that
    // wasn't written. TearDown still runs.
    void SetUp() override {
        DataWriter writer;
        writer.Add("word", L"погода", L"n");
        writer.Add("word", L"go", L"v\x1fидти");
        writer.Add("word", L"go", L"n\x1fход");
        writer.Add("rule", L"closed:the", L"drop");
        std::wstring error;
        ASSERT_TRUE(writer.Write(path_, "TEST", &error)) << ToUtf8(error);
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }
    std::wstring path_ = TempPath(L"table.dat");
};

TEST_F(DataFileTest, FindsKeysAndJoinsRecordsOfOneKey) {
    DataFile file;
    std::wstring error;
    ASSERT_TRUE(file.Load(path_, "TEST", &error)) << ToUtf8(error);
    Table words = file.Get("word");
    // Three records were added under "word" but two of them share the key "go", so the size counts
    // keys, not records.
    EXPECT_EQ(words.Size(), 2u);
    // Inside a record \x1f parts the fields; \x1e parts the records of one key, which keep the
    // order they were added in. A hex escape takes in all hex digits after it, so text beginning
    // with a digit or a to f can't follow it directly in the same literal; n and the Cyrillic
    // letters can. The "?" makes a missing key an ordinary failed comparison.
    EXPECT_EQ(words.Find(L"go").value_or(L"?"), L"v\x1fидти\x1en\x1fход");
    EXPECT_EQ(words.Find(L"погода").value_or(L"?"), L"n");
    // A key must match in full: neither a beginning of "go" nor a longer word that starts with it
    // is found.
    EXPECT_FALSE(words.Find(L"g").has_value());
    EXPECT_FALSE(words.Find(L"gone").has_value());
    EXPECT_EQ(file.Get("rule").Find(L"closed:the").value_or(L"?"), L"drop");
    // Asking for a table the file doesn't have gives an empty table, not a failure.
    EXPECT_EQ(file.Get("none").Size(), 0u);
}

// The published check values of CRC-32C, through the processor's instruction and without it.
TEST(DataFileChecksumTest, IsCrc32cWithAndWithoutTheInstruction) {
    struct Case {
        std::string bytes;
        uint32_t crc;
    };
    const Case cases[] = {
        {"123456789", 0xE3069283u},
        {std::string(32, '\0'), 0x8A9136AAu},
        {std::string(32, '\xFF'), 0x62A8AB43u},
        {"", 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc32c(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size() << " bytes";
        EXPECT_EQ(Crc32cPortable(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size() << " bytes";
    }
    std::string text;
    // The i / 13 term slowly shifts the pattern; i * 7 alone would repeat every 256 bytes.
    for (int i = 0; i < 1000; ++i) text += char(i * 7 + i / 13);
    // Lengths just below, at and above eight, and 999 = 124 * 8 + 7, would show the two versions
    // disagreeing over bytes left after whole groups of eight.
    for (size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(999)})
        EXPECT_EQ(Crc32c(text.data(), n), Crc32cPortable(text.data(), n)) << n;
    // Taken a piece at a time, as a file is read: the CRC of the whole.
    for (size_t cut : {size_t(0), size_t(1), size_t(8), size_t(13), size_t(500), size_t(1000)}) {
        // The CRC of the first part is the starting value for the rest. A cut at 0 starts from the
        // CRC of nothing, which is 0, and a cut at 1000 adds nothing, so the starting value must
        // come back unchanged.
        EXPECT_EQ(Crc32c(text.data() + cut, text.size() - cut, Crc32c(text.data(), cut)), Crc32c(text.data(), text.size())) << cut;
        EXPECT_EQ(Crc32cPortable(text.data() + cut, text.size() - cut, Crc32cPortable(text.data(), cut)),
                  Crc32c(text.data(), text.size())) << cut;
    }
}

// A table of many keys is found through its hash: every key, and no text longer than the longest.
// The sizes: the smallest table that is hashed, and larger ones whose slots are no power of two
// (a probe runs past the last slot to the first).
TEST(DataFileHashTest, FindsEveryKeyOfALargeTableAndNothingLonger) {
    for (int count : {32, 97, 500, 4099}) {
        SCOPED_TRACE(count);
        const std::wstring path = TempPath(L"hashed.dat");
        DataWriter writer;
        std::vector<std::wstring> keys;
        // The number at the end keeps the keys distinct, while i % 7 varies their length: 8 gives
        // "wя8", and 13 gives w, six я and "13", nine characters, the longest when count is 32.
        for (int i = 0; i < count; ++i) keys.push_back(L"w" + std::wstring(size_t(i % 7), L'я') + std::to_wstring(i));
        for (const auto& key : keys) writer.Add("word", key, L"value " + key);
        std::wstring error;
        ASSERT_TRUE(writer.Write(path, "TEST", &error)) << ToUtf8(error);
        {
            // The block destroys the DataFile before DeleteFileW below, since Windows won't delete
            // a file that is still mapped or is open without delete sharing.
            DataFile file;
            ASSERT_TRUE(file.Load(path, "TEST", &error)) << ToUtf8(error);
            Table words = file.Get("word");
            size_t longest = 0;
            for (const auto& key : keys) {
                EXPECT_EQ(words.Find(key).value_or(L"?"), L"value " + key);
                // Every key ends in a digit, so none ends in x. For the longest keys this also
                // asks for a text one character over the limit.
                EXPECT_FALSE(words.Find(key + L"x").has_value()) << ToUtf8(key);
                longest = std::max(longest, key.size());
            }
            EXPECT_EQ(words.LongestKey(), longest);
            EXPECT_FALSE(words.Find(std::wstring(100000, L'w')).has_value());
            EXPECT_FALSE(words.Find(L"").has_value());
        }
        DeleteFileW(path.c_str());
    }
}

TEST_F(DataFileTest, RefusesDamagedOrForeignFiles) {
    const std::string good = ReadBytes(path_);
    struct Case {
        const char* what;
        std::string bytes;
        const char* kind;
    };
    // Each copy differs from the good file in one byte, so a refusal can be put down to that byte
    // alone.
    std::string flipped = good, badMagic = good, newer = good;
    flipped[good.size() - 3] ^= 0x40;
    badMagic[0] = 'X';
    newer[4] = 9;
    const Case cases[] = {
        {"payload changed", flipped, "TEST"},
        {"not our file", badMagic, "TEST"},
        {"another version", newer, "TEST"},
        {"cut short", good.substr(0, good.size() / 2), "TEST"},
        {"header only", good.substr(0, 10), "TEST"},
        {"another kind", good, "DICT"},
    };
    for (const auto& c : cases) {
        // The last case writes the good bytes unchanged and asks for another kind, so only the
        // kind can be the reason for its refusal.
        WriteBytes(path_, c.bytes);
        DataFile file;
        std::wstring error;
        EXPECT_FALSE(file.Load(path_, c.kind, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    DataFile missing;
    std::wstring error;
    // TempPath only builds a name and nothing here creates this file, so Load must report failure
    // for a file that isn't there.
    EXPECT_FALSE(missing.Load(TempPath(L"absent.dat"), "TEST", &error));
}

// A file of many pieces (the check reads it 64 KB at a time): a byte changed in any piece, the
// first, a middle one or the last, is found, and the intact file loads.
TEST(DataFileLargeTest, AChangeInAnyPieceOfALargeFileIsFound) {
    const std::wstring path = TempPath(L"large.dat");
    DataWriter writer;
    for (int i = 0; i < 20000; ++i) writer.Add("word", L"key" + std::to_wstring(i), L"a value of some length " + std::to_wstring(i));
    std::wstring error;
    ASSERT_TRUE(writer.Write(path, "TEST", &error)) << ToUtf8(error);
    const std::string good = ReadBytes(path);
    // Over 196,608 bytes, the middle lies beyond the first 64 KB and the last byte beyond the
    // third, so the offsets below can't all fall into one piece.
    ASSERT_GT(good.size(), 3u * 64 * 1024);
    {
        DataFile file;
        ASSERT_TRUE(file.Load(path, "TEST", &error)) << ToUtf8(error);
        EXPECT_EQ(file.Get("word").Find(L"key12345").value_or(L"?"), L"a value of some length 12345");
    }
    for (size_t at : {size_t(100), size_t(64 * 1024 + 24), good.size() / 2, good.size() - 1}) {
        std::string changed = good;
        // One flipped bit is the smallest possible change, and each round starts again from the
        // good bytes, so changes don't add up.
        changed[at] ^= 0x01;
        WriteBytes(path, changed);
        DataFile file;
        EXPECT_FALSE(file.Load(path, "TEST", &error)) << "byte " << at;
    }
    DeleteFileW(path.c_str());
}

}  // namespace
