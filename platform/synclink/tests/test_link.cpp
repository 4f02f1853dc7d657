// The remote API between the desktop and the device, through the real link: this program runs in
// the desktop, every call is carried out by the device's agent in the device.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <synclink/rapi.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <shlobj.h>
#include <vector>

#include "link_test.h"

namespace {

// Each test gets its own link, opened before it and ended after it. The tests therefore make
// remote calls at once, and those about connecting use a plain TEST instead.
class Link : public testing::Test {
protected:
    // A fatal failure here makes the framework skip the test's body, so no test runs without a
    // link.
    void SetUp() override { ASSERT_EQ(CeRapiInit(), S_OK); }
    void TearDown() override {
        // The folder is removed through the link, so this has to come before CeRapiUninit.
        if (!scratch_.empty()) linktest::RemoveDeviceTree(scratch_);
        CeRapiUninit();
    }

    // A folder of the device for this test alone, removed with what it holds.
    std::wstring Scratch() {
        // Made on first use, so tests that need no files leave no trace. The name depends only on
        // the process, so tests in one run share it one after another and rely on TearDown to
        // remove it.
        if (scratch_.empty()) {
            scratch_ = L"\\Temp\\link_" + std::to_wstring(GetCurrentProcessId());
            EXPECT_TRUE(CeCreateDirectory(scratch_.c_str(), nullptr));
        }
        return scratch_;
    }
    // Writes `data` to a new device file in chunks of `chunk` bytes.
    static bool WriteDeviceFile(const std::wstring& path, const std::vector<char>& data, DWORD chunk) {
        HANDLE file = CeCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        bool ok = true;
        // The last chunk is whatever remains: 204800 bytes in chunks of 65535 make three full
        // writes and one of 8195.
        for (size_t done = 0; ok && done < data.size(); done += chunk) {
            DWORD n = static_cast<DWORD>(std::min<size_t>(chunk, data.size() - done)), written = 0;
            // A write that succeeds but takes fewer bytes counts as a failure, because the loop
            // moves on by a whole chunk.
            ok = CeWriteFile(file, data.data() + done, n, &written, nullptr) && written == n;
        }
        // The close comes first in the expression, so the handle is given back even when a write
        // has failed.
        return CeCloseHandle(file) && ok;
    }
    static std::vector<char> ReadDesktopFile(const std::wstring& path) {
        // A file that cannot be opened gives an empty vector, not an error.
        std::ifstream in(path.c_str(), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    // The device's HKEY_CURRENT_USER key for this test alone.
    static std::wstring TestKey() { return L"Software\\SuiteTest\\Link" + std::to_wstring(GetCurrentProcessId()); }

private:
    std::wstring scratch_;
};

TEST_F(Link, TellsTheDevicesVersionProcessorAndScreen) {
    // The record's first member is its own size, which the call checks; `small` below differs only
    // in that number.
    CEOSVERSIONINFO version = {sizeof version};
    ASSERT_TRUE(CeGetVersionEx(&version));
    EXPECT_EQ(version.dwMajorVersion, 5u);  // the test device's profile: 5.0
    EXPECT_EQ(version.dwMinorVersion, 0u);
    EXPECT_EQ(version.dwPlatformId, 3u) << "Windows CE";
    CEOSVERSIONINFO small = {sizeof small - 4};
    EXPECT_FALSE(CeGetVersionEx(&small)) << "a record of the wrong size";

    SYSTEM_INFO system = {};
    CeGetSystemInfo(&system);
    EXPECT_EQ(system.dwProcessorType, 2577u);
    EXPECT_EQ(CeGetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(CeGetSystemMetrics(SM_CYSCREEN), 320);

    // What the profile says the device is, the device answers.
    HKEY profile = nullptr;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", 0, KEY_ALL_ACCESS, &profile), 0);
    DWORD xscale = 10003, store = 123456;
    ASSERT_EQ(CeRegSetValueEx(profile, L"ProcessorType", 0, REG_DWORD, reinterpret_cast<BYTE*>(&xscale), 4), 0);
    ASSERT_EQ(CeRegSetValueEx(profile, L"FreeStore", 0, REG_DWORD, reinterpret_cast<BYTE*>(&store), 4), 0);
    // The 20 bytes are nine letters and the terminator, two bytes each.
    ASSERT_EQ(CeRegSetValueEx(profile, L"Orientation", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"landscape"), 20), 0);
    // The answers are all collected before the values are deleted, and checked only after that. A
    // failed check then cannot leave the profile changed for later tests.
    CeGetSystemInfo(&system);
    STORE_INFORMATION storeInfo = {};
    BOOL storeOk = CeGetStoreInformation(&storeInfo);
    int width = CeGetSystemMetrics(SM_CXSCREEN), height = CeGetSystemMetrics(SM_CYSCREEN);
    CeRegDeleteValue(profile, L"ProcessorType");
    CeRegDeleteValue(profile, L"FreeStore");
    CeRegDeleteValue(profile, L"Orientation");
    CeRegCloseKey(profile);
    EXPECT_EQ(system.dwProcessorType, 10003u);
    EXPECT_TRUE(storeOk);
    EXPECT_EQ(storeInfo.dwFreeSize, 123456u);
    // The default screen is 240 by 320; "landscape" swaps the two sides.
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
}

TEST_F(Link, NamesTheDevicesFolders) {
    struct Case {
        int csidl;
        const wchar_t* path;
    } cases[] = {
        {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
        {CSIDL_STARTUP, L"\\Windows\\StartUp"},
        {CSIDL_PROGRAM_FILES, L"\\Program Files"},
        {CSIDL_PERSONAL, L"\\My Documents"},
        {CSIDL_WINDOWS, L"\\Windows"},
    };
    for (const Case& c : cases) {
        wchar_t path[MAX_PATH] = {};
        // The result is the length without the terminator, so "\Windows" gives 8.
        EXPECT_EQ(CeGetSpecialFolderPath(c.csidl, MAX_PATH, path), wcslen(c.path));
        EXPECT_STREQ(path, c.path);
    }
    wchar_t path[MAX_PATH] = L"kept";
    EXPECT_EQ(CeGetSpecialFolderPath(CSIDL_COMMON_ADMINTOOLS, MAX_PATH, path), 0u) << "no such folder on the device";
    // The path for CSIDL_PROGRAMS has 28 characters and needs 29 with its terminator, so 5 cannot
    // hold it. The call returns 0 and leaves the reason in the last error.
    EXPECT_EQ(CeGetSpecialFolderPath(CSIDL_PROGRAMS, 5, path), 0u) << "a buffer too small";
    EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Six characters, counting both backslashes but not the terminator.
    EXPECT_EQ(CeGetTempPath(MAX_PATH, path), 6u);
    EXPECT_STREQ(path, L"\\Temp\\");
    ULARGE_INTEGER available = {}, total = {}, free = {};
    EXPECT_TRUE(CeGetDiskFreeSpaceEx(L"\\Temp", &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
}

TEST_F(Link, WritesReadsAndDeletesRegistryValues) {
    const std::wstring key = TestKey();
    HKEY opened = nullptr;
    DWORD disposition = 0;
    // One call makes the whole chain of keys. The key is opened again below without the leading
    // backslash, which shows that both spellings name the same key.
    ASSERT_EQ(CeRegCreateKeyEx(HKEY_CURRENT_USER, (L"\\" + key + L"\\Sub\\Deeper").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                               nullptr, &opened, &disposition), 0) << "a path with the device's leading backslash";
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    CeRegCloseKey(opened);
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &opened), 0);

    // The Cyrillic letters are written as escapes, so the test does not depend on the encoding of
    // the source. They show that the text crosses the link as full 16-bit units.
    const wchar_t text[] = L"\\Program Files\\VERDO \x041C\x043E\x0431\x0430\x0439\x043B";
    const DWORD number = 7;
    const BYTE bytes[] = {0, 1, 2, 0xFF};
    struct Case {
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {L"InstlDir", REG_SZ, text, sizeof text},
        {L"Sign", REG_DWORD, &number, 4},
        {L"Raw", REG_BINARY, bytes, 4},
        {L"Empty", REG_SZ, L"", 2},
        {nullptr, REG_SZ, L"default", 16},
    };
    // Each value goes through the same steps: write, ask the size, read, read into too small a
    // buffer, delete. A null name stands for the key's default value, whose 16 bytes are "default"
    // with its terminator.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : L"(default)");
        ASSERT_EQ(CeRegSetValueEx(opened, c.name, 0, c.type, static_cast<const BYTE*>(c.data), c.size), 0);
        DWORD type = 0, size = 0;
        // With no buffer the call succeeds and only reports the size.
        EXPECT_EQ(CeRegQueryValueEx(opened, c.name, nullptr, &type, nullptr, &size), 0) << "the size alone";
        EXPECT_EQ(size, c.size);
        BYTE read[256] = {};
        size = sizeof read;
        ASSERT_EQ(CeRegQueryValueEx(opened, c.name, nullptr, &type, read, &size), 0);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(size, c.size);
        EXPECT_EQ(memcmp(read, c.data, c.size), 0);
        if (c.size > 1) {
            // One byte too few must give ERROR_MORE_DATA, and `size` must come back as the full
            // size so that a caller can allocate and try again.
            size = c.size - 1;
            EXPECT_EQ(CeRegQueryValueEx(opened, c.name, nullptr, &type, read, &size), ERROR_MORE_DATA);
            EXPECT_EQ(size, c.size) << "the size it needs";
        }
        EXPECT_EQ(CeRegDeleteValue(opened, c.name), 0);
        EXPECT_EQ(CeRegQueryValueEx(opened, c.name, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    }
    EXPECT_EQ(CeRegDeleteValue(opened, L"NoSuchValue"), ERROR_FILE_NOT_FOUND);
    CeRegCloseKey(opened);
    // `opened` still holds the old value, so this sends a handle the device has already closed. It
    // must be refused, not closed twice.
    EXPECT_EQ(CeRegCloseKey(opened), ERROR_INVALID_HANDLE) << "closed already";

    // Deleting a key deletes its subkeys, as the device does.
    EXPECT_EQ(CeRegDeleteKey(HKEY_CURRENT_USER, (L"\\" + key).c_str()), 0);
    EXPECT_EQ(CeRegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
}

TEST_F(Link, CopiesAFileInChunksAndTheDeviceHoldsItByteForByte) {
    // (Plain letters: the test machine's Wine has no Unix locale for Cyrillic file names.)
    const std::wstring folder = Scratch() + L"\\Program Files\\VERDO Mobile";
    // A chain of folders, one at a time; the device refuses a folder whose parent is missing.
    EXPECT_FALSE(CeCreateDirectory(folder.c_str(), nullptr));
    // Two levels are missing at this point, so the error names the path, not the last folder. The
    // same call succeeds once the parent has been made.
    EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    ASSERT_TRUE(CeCreateDirectory((Scratch() + L"\\Program Files").c_str(), nullptr));
    ASSERT_TRUE(CeCreateDirectory(folder.c_str(), nullptr));
    EXPECT_FALSE(CeCreateDirectory(folder.c_str(), nullptr));
    EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(CeGetFileAttributes(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    std::vector<char> data(200 * 1024);
    // The pattern repeats every 2048 bytes, and 65535 is not a multiple of that. A chunk that is
    // lost, repeated or misplaced therefore changes the content and not just the length.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) >> 3);
    const std::wstring file = folder + L"\\dict.dat";
    ASSERT_TRUE(WriteDeviceFile(file, data, 65535));
    EXPECT_EQ(linktest::ReadDeviceFile(file), data);
    DWORD attributes = CeGetFileAttributes(file.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);

    // A write larger than one frame of the link arrives whole too.
    std::vector<char> large(3 * 1024 * 1024 + 17);
    // 251 is prime and does not divide a power of two, so pieces of such a size cannot change
    // places unnoticed.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i % 251);
    // The chunk is the whole size, 3145745 bytes, so this is a single CeWriteFile call that the
    // link has to split up itself.
    ASSERT_TRUE(WriteDeviceFile(folder + L"\\large.dat", large, static_cast<DWORD>(large.size())));
    EXPECT_EQ(linktest::ReadDeviceFile(folder + L"\\large.dat"), large);

    // The folder's listing.
    DWORD count = 0;
    LPCE_FIND_DATA entries = nullptr;
    ASSERT_TRUE(CeFindAllFiles((folder + L"\\*").c_str(), FAF_ATTRIBUTES | FAF_NAME | FAF_SIZE_LOW, &count, &entries));
    // Fatal, because the first two entries are indexed right below. A count of two also means that
    // the listing has no "." or ".." entries.
    ASSERT_EQ(count, 2u);
    std::vector<std::wstring> names = {entries[0].cFileName, entries[1].cFileName};
    // Sorted because the listing promises no order; for the same reason the loop below finds
    // dict.dat by its name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"dict.dat", L"large.dat"}));
    for (DWORD i = 0; i < count; ++i)
        if (wcscmp(entries[i].cFileName, L"dict.dat") == 0) {
            EXPECT_EQ(entries[i].nFileSizeLow, data.size());
        }
    // The call allocated the entries, and they are the caller's to free with this function.
    CeRapiFreeBuffer(entries);

    // A folder that holds files stays; deleting them lets it go.
    EXPECT_FALSE(CeRemoveDirectory(folder.c_str()));
    EXPECT_TRUE(CeDeleteFile(file.c_str()));
    EXPECT_TRUE(CeDeleteFile((folder + L"\\large.dat").c_str()));
    EXPECT_EQ(CeGetFileAttributes(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(CeRemoveDirectory(folder.c_str()));
    EXPECT_EQ(CeGetFileAttributes(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Link, ReportsTheDevicesErrorCodes) {
    const std::wstring file = Scratch() + L"\\a.txt";
    ASSERT_TRUE(WriteDeviceFile(file, {'a'}, 1));
    // Opened with share mode 0 and kept open through the table, so that the "file in use" case
    // meets a sharing violation.
    HANDLE held = CeCreateFile(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        DWORD error;
    } cases[] = {
        {"a missing file", [&] { return CeDeleteFile((Scratch() + L"\\none.txt").c_str()); }, ERROR_FILE_NOT_FOUND},
        {"a missing folder", [&] { return CeDeleteFile((Scratch() + L"\\none\\a.txt").c_str()); }, ERROR_PATH_NOT_FOUND},
        {"a file in use",
         [&] {
             HANDLE h = CeCreateFile(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             return h != INVALID_HANDLE_VALUE;
         },
         ERROR_SHARING_VIOLATION},
        {"a new file that exists",
         [&] {
             HANDLE h = CeCreateFile((Scratch() + L"\\b.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
             // The first open makes the file. It is closed before the second try, so that the
             // error can only come from the file's existence and not from sharing.
             if (h != INVALID_HANDLE_VALUE) CeCloseHandle(h);
             h = CeCreateFile((Scratch() + L"\\b.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
             return h != INVALID_HANDLE_VALUE;
         },
         ERROR_FILE_EXISTS},
        {"a folder that exists", [&] { return CeCreateDirectory(Scratch().c_str(), nullptr); }, ERROR_ALREADY_EXISTS},
        {"a path with a drive letter", [] { return CeDeleteFile(L"C:\\windows\\win.ini"); }, ERROR_BAD_PATHNAME},
        {"a path to another machine", [] { return CeCreateDirectory(L"\\\\server\\share\\x", nullptr); }, ERROR_BAD_PATHNAME},
        {"a handle the device never gave", [] { return CeCloseHandle(reinterpret_cast<HANDLE>(0x4321)); }, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        // The last error is read right after the call, before another remote call can replace it.
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(CeGetLastError(), c.error) << c.what;
    }
    // Closed before the test ends, so that TearDown can delete the file and its folder.
    CeCloseHandle(held);
    EXPECT_EQ(CeGetFileAttributes(L"Z:\\etc\\passwd"), INVALID_FILE_ATTRIBUTES) << "the desktop's files stay out of reach";
    EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
}

TEST_F(Link, ShowsStorageCardsInTheRoot) {
    const std::wstring card = L"Link Card " + std::to_wstring(GetCurrentProcessId());
    const std::wstring plain = L"Link Folder " + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CeCreateDirectory((L"\\" + card).c_str(), nullptr));
    // An ordinary folder beside the card, made in the same way. Only the profile tells them apart,
    // so it shows that the card attribute is not given to every folder in the root.
    ASSERT_TRUE(CeCreateDirectory((L"\\" + plain).c_str(), nullptr));
    HKEY profile = nullptr;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", 0, KEY_ALL_ACCESS, &profile), 0);
    // The list is separated by semicolons, and the card under test is its second name, so it is
    // found only if the whole list is split.
    std::wstring cards = L"SD Card;" + card;
    CeRegSetValueEx(profile, L"StorageCards", 0, REG_SZ, reinterpret_cast<const BYTE*>(cards.c_str()),
                    static_cast<DWORD>((cards.size() + 1) * 2));

    DWORD cardAttributes = CeGetFileAttributes((L"\\" + card).c_str());
    // A trailing backslash must not keep the name from matching the list.
    DWORD cardAttributesSlash = CeGetFileAttributes((L"\\" + card + L"\\").c_str());
    DWORD count = 0;
    LPCE_FIND_DATA entries = nullptr;
    BOOL listed = CeFindAllFiles(L"\\*", FAF_ATTRIBUTES | FAF_NAME, &count, &entries);
    DWORD listedCard = 0, listedPlain = 0;
    // `listed` guards the loop, so the entries are not read after a failed call. A name that is
    // not found leaves its attributes at 0, which fails the checks below.
    for (DWORD i = 0; listed && i < count; ++i) {
        if (card == entries[i].cFileName) listedCard = entries[i].dwFileAttributes;
        if (plain == entries[i].cFileName) listedPlain = entries[i].dwFileAttributes;
    }
    CeRapiFreeBuffer(entries);
    // The profile and the root are put back before the checks, so that a failed one leaves neither
    // the value nor the folders behind.
    CeRegDeleteValue(profile, L"StorageCards");
    CeRegCloseKey(profile);
    CeRemoveDirectory((L"\\" + card).c_str());
    CeRemoveDirectory((L"\\" + plain).c_str());

    EXPECT_EQ(cardAttributes, kStorageCardAttributes);
    EXPECT_EQ(cardAttributesSlash, kStorageCardAttributes);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listedCard, kStorageCardAttributes);
    EXPECT_EQ(listedPlain, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY)) << "a plain folder is no card";
}

TEST_F(Link, RunsADeviceProgram) {
    // The program is copied onto the device first, as the installer does with its own.
    const std::wstring program = Scratch() + L"\\linkprobe.exe";
    ASSERT_TRUE(WriteDeviceFile(program, ReadDesktopFile(linktest::BesideTestProgram(L"linkprobe.exe")), 65535));
    const std::wstring key = TestKey();
    // The tick count makes the value differ between runs, so a value left by an earlier run is not
    // taken for this one. Neither the key nor the token holds a space, so each reaches the program
    // as one argument.
    const std::wstring token = L"ran-" + std::to_wstring(GetTickCount());
    PROCESS_INFORMATION info = {};
    // The command line holds the arguments alone; the program's path is a separate parameter. The
    // probe still finds the key in argv[1] and the token in argv[2].
    ASSERT_TRUE(CeCreateProcess(program.c_str(), (key + L" " + token).c_str(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, nullptr, &info));
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(info.hProcess, nullptr) << "the device's handles stay on the device";

    // Its effect: the value it writes in the device's registry.
    HKEY opened = nullptr;
    wchar_t value[64] = {};
    // The program runs on its own after the call returns, so its value is polled for: 200 tries
    // with 50 ms between them, about 10 seconds at most.
    for (int i = 0; i < 200 && !*value; ++i) {
        // The open may fail while the program has not yet made the key. That only means another
        // try.
        if (CeRegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) == 0) {
            // Leaves out the last 2 of the 128 bytes. The array starts zeroed, so the text stays
            // terminated whatever is read into it.
            DWORD size = sizeof value - 2;
            CeRegQueryValueEx(opened, L"Probe", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
            CeRegCloseKey(opened);
        }
        if (!*value) Sleep(50);
    }
    EXPECT_EQ(token, value);
    CeRegDeleteKey(HKEY_CURRENT_USER, key.c_str());

    EXPECT_FALSE(CeCreateProcess((Scratch() + L"\\none.exe").c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, nullptr, nullptr));
    EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Link, CallsAnExportOfADeviceLibrary) {
    const std::wstring library = Scratch() + L"\\linkcall.dll";
    // The library is built beside this test on the desktop and must be on the device before its
    // exports can be called.
    ASSERT_TRUE(WriteDeviceFile(library, ReadDesktopFile(linktest::BesideTestProgram(L"linkcall.dll")), 65535));
    struct Case {
        const wchar_t* function;
        std::vector<BYTE> input;
        HRESULT result;
        std::vector<BYTE> output;
    } cases[] = {
        {L"Reverse", {1, 2, 3, 4, 5}, S_OK, {5, 4, 3, 2, 1}},
        {L"Reverse", {}, S_OK, {}},
        {L"Refuse", {9}, E_ACCESSDENIED, {}},
        {L"NoSuchExport", {}, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        std::vector<BYTE> input = c.input;
        // Starts at a value no case expects, so a call that returns no output has to set it to 0
        // itself.
        DWORD outputSize = 99;
        BYTE* output = nullptr;
        HRESULT result = CeRapiInvoke(library.c_str(), c.function, static_cast<DWORD>(input.size()),
                                      input.empty() ? nullptr : input.data(), &outputSize, &output, nullptr, 0);
        EXPECT_EQ(result, c.result);
        // With a null output both pointers are null and the range is empty, so cases without
        // output compare equal to {}.
        EXPECT_EQ(std::vector<BYTE>(output, output + (output ? outputSize : 0)), c.output);
        if (output) {
            // The output block belongs to the caller and is freed with LocalFree.
            LocalFree(output);
        } else {
            EXPECT_EQ(outputSize, 0u);
        }
    }
    DWORD outputSize = 0;
    BYTE* output = nullptr;
    EXPECT_EQ(CeRapiInvoke((Scratch() + L"\\none.dll").c_str(), L"Reverse", 0, nullptr, &outputSize, &output, nullptr, 0),
              HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    IRAPIStream* stream = nullptr;
    // Passing a place for a stream asks for the streamed form of the call, which is refused even
    // though the library and the export exist.
    EXPECT_EQ(CeRapiInvoke(library.c_str(), L"Reverse", 0, nullptr, &outputSize, &output, &stream, 0), E_NOTIMPL);
    // The device let go of the library after each call: it can be deleted.
    EXPECT_TRUE(CeDeleteFile(library.c_str()));
}

// The number before "#" counts the characters after it: "\Windows\a.exe" has 14. A target with
// spaces gets quotes, which count too, so a path of 42 characters gives 44. A target already in
// quotes is left as it is.
TEST_F(Link, WritesTheDevicesShortcutFiles) {
    struct Case {
        const wchar_t* target;
        const char* text;
    } cases[] = {
        {L"\"\\Windows\\corneret.exe\"", "23#\"\\Windows\\corneret.exe\""},
        {L"\\Windows\\a.exe", "14#\\Windows\\a.exe"},
        {L"\\Program Files\\VERDO Mobile\\phraseline.exe", "44#\"\\Program Files\\VERDO Mobile\\phraseline.exe\""},
    };
    for (const Case& c : cases) {
        // Each case uses the same name, so the second and third also show that a shortcut replaces
        // the one before it completely.
        std::wstring shortcut = Scratch() + L"\\x.lnk";
        ASSERT_TRUE(CeSHCreateShortcut(shortcut.data(), const_cast<LPWSTR>(c.target)));
        std::vector<char> text = linktest::ReadDeviceFile(shortcut);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text);
    }
}

// The link without a device, with another device, and when it is ended.
TEST(LinkConnection, FailsWithoutTheRightPairingAndTheAgentServesOn) {
    linktest::ScopedPairingFile missing("");
    {
        // Names a path beside an existing file where there is none. The braces end the variable's
        // life before the next case sets it again.
        linktest::ScopedVariable pairing(L"SUITE_LINK_PAIRING", missing.Path() + L".none");
        EXPECT_EQ(CeRapiInit(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    }
    // The right port, another secret.
    char text[512];
    {
        std::ifstream in("C:\\windows\\synclink.pair", std::ios::binary);
        std::string pairing((std::istreambuf_iterator<char>(in)), {});
        // The 7 is the length of "secret=", so this is the position of the first digit.
        size_t secret = pairing.find("secret=") + 7;
        // Changes one digit and keeps the length: a '0' becomes '1', anything else becomes '0'.
        // The file still reads well and only the proof fails.
        pairing[secret] = pairing[secret] == '0' ? '1' : '0';
        // Copied out because the string ends with this block, while the text is needed after it.
        snprintf(text, sizeof text, "%s", pairing.c_str());
    }
    linktest::ScopedPairingFile wrong(text);
    {
        linktest::ScopedVariable pairing(L"SUITE_LINK_PAIRING", wrong.Path());
        EXPECT_EQ(CeRapiInit(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
        // A failed init must leave no half-open link behind: the next call fails at once with an
        // error of its own.
        EXPECT_FALSE(CeDeleteFile(L"\\Temp\\x")) << "no link, no call";
        EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_NOT_CONNECTED));
    }
    // Nothing listens at the port.
    linktest::ScopedPairingFile deaf("port=1\r\nsecret=00112233445566778899aabbccddeeff\r\n");
    {
        linktest::ScopedVariable pairing(L"SUITE_LINK_PAIRING", deaf.Path());
        // Checks only that it fails, not with which code.
        EXPECT_TRUE(FAILED(CeRapiInit()));
    }
    // The real pairing still connects, and ending the link ends the calls.
    ASSERT_EQ(CeRapiInit(), S_OK);
    // The second init is refused and must not disturb the link already open; the calls after it
    // still work.
    EXPECT_EQ(CeRapiInit(), HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED));
    EXPECT_EQ(CeRapiGetError(), S_OK);
    wchar_t path[MAX_PATH];
    EXPECT_GT(CeGetTempPath(MAX_PATH, path), 0u);
    EXPECT_EQ(CeRapiUninit(), S_OK);
    EXPECT_EQ(CeGetTempPath(MAX_PATH, path), 0u);
    // The link has already ended, so there is nothing for a second uninit to end.
    EXPECT_EQ(CeRapiUninit(), E_FAIL);
}

TEST(LinkConnection, ASilentPeerKeepsTheInitEventUnsignalledUntilUninit) {
    // A listener of our own that accepts and never speaks.
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in `address` is still 0, so the system picks a free one; getsockname below reads
    // back which, for the pairing file.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections from the backlog without a call to accept. The client
    // therefore connects and then waits for a greeting that never comes.
    ASSERT_EQ(listen(listener, 1), 0);
    int length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    char text[128];
    snprintf(text, sizeof text, "port=%u\r\nsecret=00112233445566778899aabbccddeeff\r\n", ntohs(address.sin_port));
    linktest::ScopedPairingFile silent(text);
    linktest::ScopedVariable pairing(L"SUITE_LINK_PAIRING", silent.Path());

    RAPIINIT init = {sizeof init};
    // S_OK means only that connecting has begun; the outcome is told by the event, so this returns
    // although the peer is silent.
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    ASSERT_NE(init.heRapiInit, nullptr);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 1000), static_cast<DWORD>(WAIT_TIMEOUT));
    DWORD before = GetTickCount();
    // Called while the connection attempt is still waiting, which it has to break off.
    EXPECT_EQ(CeRapiUninit(), S_OK);
    // The subtraction is unsigned, so it stays right even if the tick count wraps to 0 in between.
    EXPECT_LT(GetTickCount() - before, 2000u) << "ending the link does not wait for the peer";
    closesocket(listener);

    // Off by one in the size member alone, which must be refused before any connection is begun.
    RAPIINIT wrongSize = {sizeof wrongSize - 1};
    EXPECT_EQ(CeRapiInitEx(&wrongSize), E_INVALIDARG);
}

}  // namespace
