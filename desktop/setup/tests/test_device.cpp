// The installer's device operations through the real link: this program is an 8-bit desktop
// program, as the installer is, and the device's agent carries the operations out.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <setup/device.h>
#include <setup/widestring.h>
#include <synclink/rapi.h>
#include <testsupport/modal_responder.h>

#include "link_test.h"

#include <shlobj.h>

#include <functional>
#include <thread>

namespace {

constexpr int kRussian = 2;  // TLANG_RUSSIAN

// Wide text to the device's and desktop's 8-bit code page (1251).
std::string Ansi(const wchar_t* text) {
    CWideString wide(text);
    return wide.GetNarrow();
}

// Gives each test a live link, and a registry key and folder on the device that carry the process
// id, so that runs do not meet. Neither is created here: the tests make them by writing. Device
// profile values lie outside both, so a test that sets one must remove it itself.
class DeviceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ConnectDevice());
        key_ = "Software\\SuiteTest\\Setup" + std::to_string(GetCurrentProcessId());
        folder_ = "\\Temp\\setup_" + std::to_string(GetCurrentProcessId());
    }
    // The link is closed last, because both removals go through it.
    void TearDown() override {
        DeleteDeviceRegKey("HKCU", key_.c_str());
        linktest::RemoveDeviceTree(CWideString(folder_.c_str()).GetString());
        CeRapiUninit();
    }
    static std::vector<char> ReadDeviceFile(const std::string& path) {
        return linktest::ReadDeviceFile(CWideString(path.c_str()).GetString());
    }
    // Returns the full path of a new file in the temporary folder; the caller deletes it. Empty
    // data still leaves a file, of length zero.
    static std::string DesktopFile(const std::string& name, const std::vector<char>& data) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        std::string path = std::string(folder) + name;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (!data.empty()) WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
        CloseHandle(file);
        return path;
    }
    // Sets (or with nullptr removes) a text value of the device profile.
    static void SetProfile(const wchar_t* name, const wchar_t* value) {
        HKEY profile = nullptr;
        ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", 0, KEY_ALL_ACCESS, &profile), 0);
        // The size is in bytes and includes the terminator: two bytes for each character plus two.
        // Removing the value brings the device's default back.
        if (value)
            CeRegSetValueEx(profile, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>((wcslen(value) + 1) * 2));
        else
            CeRegDeleteValue(profile, name);
        CeRegCloseKey(profile);
    }
    std::string key_, folder_;
};

TEST_F(DeviceTest, TellsWhatTheDeviceIs) {
    // The starting values differ from the expected ones, so an output left unset fails the test.
    DWORD major = 9, minor = 9, processor = 0, orientation = 0;
    GetDeviceSystemInfo(&major, &minor, &processor, &orientation);
    EXPECT_EQ(major, 5u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(processor, 2577u);
    EXPECT_EQ(orientation, 1u) << "portrait: the device's screen, not the desktop's";
    SetProfile(L"Orientation", L"landscape");
    GetDeviceSystemInfo(&major, &minor, &processor, &orientation);
    // Removed before the check, so that the later tests find the default orientation again.
    SetProfile(L"Orientation", nullptr);
    EXPECT_EQ(orientation, 2u);

    DWORD freeBytes = 0, second = 0;
    EXPECT_TRUE(GetDeviceStoreFree(&freeBytes, &second));
    EXPECT_GT(freeBytes, 1u);
    EXPECT_EQ(second, 1u);

    wchar_t path[MAX_PATH] = L"x";
    EXPECT_EQ(GetDeviceSpecialFolder(CSIDL_PROGRAM_FILES, path, MAX_PATH, 0), S_OK);
    EXPECT_STREQ(path, L"\\Program Files");
    // The buffer still holds "\Program Files" from the call before, so the empty string below
    // shows that a failure clears it.
    HRESULT missing = GetDeviceSpecialFolder(CSIDL_COMMON_ADMINTOOLS, path, MAX_PATH, 0);
    EXPECT_NE(missing, S_OK) << "a folder the device lacks is a failure, so the caller takes its default";
    EXPECT_STREQ(path, L"");
}

// The profile's StorageCards value, names separated by semicolons, makes the device mark those
// root folders as cards. The fifth folder is left out of it and must not be found.
TEST_F(DeviceTest, FindsUpToThreeStorageCards) {
    const std::wstring suffix = std::to_wstring(GetCurrentProcessId());
    std::vector<std::wstring> cards = {L"Card A" + suffix, L"Card B" + suffix, L"Card C" + suffix, L"Card D" + suffix};
    std::wstring plain = L"Plain " + suffix;
    std::wstring list;
    for (const std::wstring& card : cards) {
        ASSERT_TRUE(CeCreateDirectory((L"\\" + card).c_str(), nullptr));
        list += card + L";";
    }
    ASSERT_TRUE(CeCreateDirectory((L"\\" + plain).c_str(), nullptr));
    SetProfile(L"StorageCards", list.c_str());
    CStringA card1 = "old", card2, card3;
    FindStorageCards(card1, card2, card3);
    // The root lists in the device's order; which three come first is the device's choice.
    DWORD count = 0;
    LPCE_FIND_DATA entries = nullptr;
    std::vector<std::string> expected;
    // Lists the root a second time, independently, to learn the device's order. It has to run
    // while the folders and the profile value are still in place, or the attributes would not
    // match what FindStorageCards saw.
    ASSERT_TRUE(CeFindAllFiles(L"\\*", FAF_ATTRIBUTES | FAF_NAME, &count, &entries));
    for (DWORD i = 0; i < count; ++i)
        if (entries[i].dwFileAttributes == kStorageCardAttributes) expected.push_back(Ansi(entries[i].cFileName));
    // CeFindAllFiles allocated the entries on this side, and RAPI's own call must free them. The
    // names needed later are already copied.
    CeRapiFreeBuffer(entries);
    // The clean-up comes before the assertion, so a failed count leaves no cards behind for other
    // tests.
    SetProfile(L"StorageCards", nullptr);
    for (const std::wstring& card : cards) CeRemoveDirectory((L"\\" + card).c_str());
    CeRemoveDirectory((L"\\" + plain).c_str());

    // Also guards the indexes below. It needs a device with no cards of its own.
    ASSERT_EQ(expected.size(), 4u) << "the four cards, not the plain folder";
    EXPECT_EQ(std::string(card1.GetString()), expected[0]);
    EXPECT_EQ(std::string(card2.GetString()), expected[1]);
    EXPECT_EQ(std::string(card3.GetString()), expected[2]);

    // The three strings still hold the names found above, so this shows that they are emptied and
    // not just left alone.
    FindStorageCards(card1, card2, card3);
    EXPECT_TRUE(card1.IsEmpty() && card2.IsEmpty() && card3.IsEmpty()) << "no cards: all three empty";
}

TEST_F(DeviceTest, KnowsASmartphoneInAnyLetterCase) {
    // The null platform removes the value and so tests the default. "smartphone2" shows that the
    // whole text is compared, not its beginning.
    struct Case {
        const wchar_t* platform;
        BOOL smartphone;
    } cases[] = {{nullptr, FALSE}, {L"PocketPC", FALSE}, {L"Smartphone", TRUE}, {L"SMARTPHONE", TRUE},
                 {L"smartphone2", FALSE}};
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const Case& c : cases) {
        // The platform changes between rounds within one connection, so an answer remembered from
        // an earlier round would fail.
        SetProfile(L"Platform", c.platform);
        EXPECT_EQ(IsSmartphoneDevice(), c.smartphone) << (c.platform ? Ansi(c.platform) : "(default)");
    }
    SetProfile(L"Platform", nullptr);
    CoUninitialize();
}

TEST_F(DeviceTest, WritesReadsAndDeletesRegistryValues) {
    const char* key = key_.c_str();
    // "Программы" in the installer's 8-bit text.
    const std::string russian = Ansi(L"\x041F\x0440\x043E\x0433\x0440\x0430\x043C\x043C\x044B");
    // The type is given as text, and "1 " with a blank still counts as "1". Number data is decimal
    // text stored with the low byte first: "123" becomes 7B 00 00 00 and "-1" becomes four FF
    // bytes. Raw flags such as "0x00000000" write nothing, so RegistryTypeText must translate them
    // first.
    struct Case {
        const char* value;
        const char* type;
        std::string data;
        DWORD deviceType;  // 0: nothing is written
        std::vector<BYTE> deviceData;
    } cases[] = {
        {"Text", "1", russian, REG_SZ, {}},
        {"Blank", "1 ", "abc", REG_SZ, {'a', 0, 'b', 0, 'c', 0, 0, 0}},
        {"Number", "4", "123", REG_DWORD, {123, 0, 0, 0}},
        {"Negative", "4", "-1", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"Binary", "3", "ignored", REG_BINARY, {}},
        {"Unmapped", "0x00000000", "x", 0, {}},
        {"Zero", "0", "x", 0, {}},
    };
    for (const Case& c : cases) SetDeviceRegValue(HKEY_CURRENT_USER, key, c.value, c.type, c.data.c_str(), kRussian);
    // With no root nothing may be written; the query for NoRoot below looks under the current
    // user's key.
    SetDeviceRegValue(nullptr, key, "NoRoot", "1", "x", kRussian);

    HKEY opened = nullptr;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_CURRENT_USER, CWideString(key), 0, KEY_READ, &opened), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Set anew for each value, because the query replaces the buffer size with the size of
        // what it read.
        DWORD type = 0, size = 256;
        BYTE data[256] = {};
        LONG result = CeRegQueryValueEx(opened, CWideString(c.value), nullptr, &type, data, &size);
        if (!c.deviceType) {
            EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
            continue;
        }
        ASSERT_EQ(result, 0);
        EXPECT_EQ(type, c.deviceType);
        if (c.deviceType == REG_SZ) {
            // Each 8-bit character becomes two bytes, and the terminator adds two more: the nine
            // Russian letters take 20.
            EXPECT_EQ(size, 2 * c.data.size() + 2);
        }
        // An empty list means that the bytes are not compared here. The Russian text is checked
        // below by reading it back.
        if (!c.deviceData.empty()) {
            EXPECT_EQ(std::vector<BYTE>(data, data + size), c.deviceData);
        }
    }
    // Only the result matters, so no buffer is passed.
    EXPECT_EQ(CeRegQueryValueEx(opened, L"NoRoot", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    CeRegCloseKey(opened);

    // Read back as the installer reads: 8-bit text again.
    CStringA out = "unchanged";
    EXPECT_TRUE(ReadDeviceRegValue(HKEY_CURRENT_USER, key, "Text", "1", out));
    EXPECT_EQ(std::string(out.GetString()), russian) << "through the desktop's glottacore and back";
    wchar_t wide[64] = {};
    EXPECT_EQ(ReadDeviceRegString(HKEY_CURRENT_USER, CWideString(key), L"Text", wide, 64), 0);
    EXPECT_STREQ(wide, L"\x041F\x0440\x043E\x0433\x0440\x0430\x043C\x043C\x044B");
    // The length passed to ReadDeviceRegString leaves out the terminator: nine letters fit a
    // length of 9, and the array needs a tenth place.
    wchar_t exact[10];
    EXPECT_EQ(ReadDeviceRegString(HKEY_CURRENT_USER, CWideString(key), L"Text", exact, 9), 0) << "9 characters fit 9";
    EXPECT_STREQ(exact, L"\x041F\x0440\x043E\x0433\x0440\x0430\x043C\x043C\x044B");
    // One character too few is refused as a whole: the error comes back and the buffer keeps its
    // text, with no shortened copy.
    wchar_t small[9] = L"kept";
    EXPECT_EQ(ReadDeviceRegString(HKEY_CURRENT_USER, CWideString(key), L"Text", small, 8), ERROR_MORE_DATA);
    EXPECT_STREQ(small, L"kept");
    EXPECT_EQ(ReadDeviceRegString(HKEY_CURRENT_USER, L"Software\\NoSuchKey", L"Text", wide, 64), ERROR_FILE_NOT_FOUND);

    // The three failures below share this string, so the check after them shows that none of them
    // touched it.
    out = "unchanged";
    EXPECT_FALSE(ReadDeviceRegValue(HKEY_CURRENT_USER, key, "Text", "0", out)) << "type 0 is not read";
    EXPECT_FALSE(ReadDeviceRegValue(HKEY_CURRENT_USER, key, "Missing", "1", out));
    EXPECT_FALSE(ReadDeviceRegValue(HKEY_CURRENT_USER, "Software\\NoSuchKey", "Text", "1", out));
    EXPECT_STREQ(out.GetString(), "unchanged");

    // The longest value it reads: 124 characters.
    std::string longest(124, 'x'), tooLong(125, 'y');
    SetDeviceRegValue(HKEY_CURRENT_USER, key, "Longest", "1", longest.c_str(), kRussian);
    SetDeviceRegValue(HKEY_CURRENT_USER, key, "TooLong", "1", tooLong.c_str(), kRussian);
    EXPECT_TRUE(ReadDeviceRegValue(HKEY_CURRENT_USER, key, "Longest", "1", out));
    EXPECT_EQ(std::string(out.GetString()), longest);
    EXPECT_FALSE(ReadDeviceRegValue(HKEY_CURRENT_USER, key, "TooLong", "1", out));

    // Deletions: the roots are compared case-sensitively.
    DeleteDeviceRegValue("hkcu", key, "Number");
    EXPECT_TRUE(ReadDeviceRegValue(HKEY_CURRENT_USER, key, "Longest", "1", out));
    DWORD size = 0;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_CURRENT_USER, CWideString(key), 0, KEY_READ, &opened), 0);
    // With no data buffer the query just tells whether the value exists, and its size.
    EXPECT_EQ(CeRegQueryValueEx(opened, L"Number", nullptr, nullptr, nullptr, &size), 0) << "\"hkcu\" deletes nothing";
    DeleteDeviceRegValue("HKCU", key, "Number");
    EXPECT_EQ(CeRegQueryValueEx(opened, L"Number", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    CeRegCloseKey(opened);

    // One write makes the key and both levels below it, which gives the key deletion something to
    // go down into.
    SetDeviceRegValue(HKEY_CURRENT_USER, (key_ + "\\Sub\\Deeper").c_str(), "V", "1", "x", kRussian);
    DeleteDeviceRegKey("HKLM", key);  // the wrong root: nothing
    DeleteDeviceRegKey("Other", key);
    EXPECT_TRUE(ReadDeviceRegValue(HKEY_CURRENT_USER, (key_ + "\\Sub\\Deeper").c_str(), "V", "1", out));
    DeleteDeviceRegKey("HKCU", key);
    EXPECT_FALSE(ReadDeviceRegValue(HKEY_CURRENT_USER, (key_ + "\\Sub\\Deeper").c_str(), "V", "1", out));
    EXPECT_FALSE(ReadDeviceRegValue(HKEY_CURRENT_USER, key, "Longest", "1", out)) << "the key went with its subkeys";
}

// Changes the desktop's own SharedRoot value, so the old text is saved first and put back before
// the results are checked.
TEST_F(DeviceTest, WithoutTheDesktopsGlottacoreStringsKeepTheirText) {
    HKEY folders = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvalen\\VRDO6\\Folders", 0, KEY_ALL_ACCESS, &folders), 0);
    char shared[MAX_PATH] = {};
    // After the query this holds the stored length with its terminator. It must stay untouched
    // until the value is written back with it; only then is it used again for the device's data.
    DWORD size = sizeof shared;
    ASSERT_EQ(RegQueryValueExA(folders, "SharedRoot", nullptr, nullptr, reinterpret_cast<BYTE*>(shared), &size), 0);
    const std::string russian = Ansi(L"\x041F\x0430\x043F\x043A\x0430");  // "Папка"
    // A shared folder without the library, and no shared folder at all (nothing is loaded by its
    // bare name then): the desktop's code page converts.
    const char nowhere[] = "C:\\windows\\nowhere\\";
    RegSetValueExA(folders, "SharedRoot", 0, REG_SZ, reinterpret_cast<const BYTE*>(nowhere), sizeof nowhere);
    // The library, once bound, serves later conversions, so a change of SharedRoot takes effect
    // only after this call. It therefore follows each of the three changes.
    ForgetCharsetLibraryForTesting();
    SetDeviceRegValue(HKEY_CURRENT_USER, key_.c_str(), "Text", "1", "abc", kRussian);
    RegDeleteValueA(folders, "SharedRoot");
    ForgetCharsetLibraryForTesting();
    SetDeviceRegValue(HKEY_CURRENT_USER, key_.c_str(), "Folder", "1", russian.c_str(), kRussian);
    RegSetValueExA(folders, "SharedRoot", 0, REG_SZ, reinterpret_cast<const BYTE*>(shared), size);
    RegCloseKey(folders);
    ForgetCharsetLibraryForTesting();

    HKEY opened = nullptr;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_CURRENT_USER, CWideString(key_.c_str()), 0, KEY_READ, &opened), 0);
    BYTE data[64];
    // Filled with a byte other than zero, so the zero bytes expected below must have come from the
    // device.
    memset(data, 0x55, sizeof data);
    DWORD type = 0;
    size = sizeof data;
    EXPECT_EQ(CeRegQueryValueEx(opened, L"Text", nullptr, &type, data, &size), 0);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::vector<BYTE>(data, data + size), (std::vector<BYTE>{'a', 0, 'b', 0, 'c', 0, 0, 0}));
    wchar_t wide[16] = {};
    CeRegCloseKey(opened);
    // 15 characters leave room for the terminator in the array of 16.
    EXPECT_EQ(ReadDeviceRegString(HKEY_CURRENT_USER, CWideString(key_.c_str()), L"Folder", wide, 15), 0);
    EXPECT_STREQ(wide, L"\x041F\x0430\x043F\x043A\x0430");
    // With the desktop's glottacore back, the next conversion binds it.
    SetDeviceRegValue(HKEY_CURRENT_USER, key_.c_str(), "Text", "1", "abc", kRussian);
    CStringA out;
    EXPECT_TRUE(ReadDeviceRegValue(HKEY_CURRENT_USER, key_.c_str(), "Text", "1", out));
    EXPECT_STREQ(out.GetString(), "abc");
}

TEST(DeviceCopy, WritesFullChunksThenTheRest) {
    // The copy ends with the first chunk shorter than 65535 bytes, even an empty one. So 131071 =
    // 65535 + 65535 + 1 ends with 1, while 131070 fills two chunks exactly and needs a third of 0.
    // An empty file is a single chunk of 0.
    struct Case {
        DWORD length;
        std::vector<DWORD> chunks;
    } cases[] = {
        {0, {0}}, {1, {1}}, {65534, {65534}}, {65535, {65535, 0}}, {65536, {65535, 1}},
        {131071, {65535, 65535, 1}}, {131070, {65535, 65535, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceCopyChunks(c.length), c.chunks) << c.length;
}

TEST_F(DeviceTest, CopiesFilesIntoFoldersItMakes) {
    // Two levels below the nearest folder that exists.
    // (Plain letters: the test machine's Wine has no Unix locale for Cyrillic file names.)
    const std::string folder = folder_ + "\\Folder\\Deeper";
    // The lengths cover an empty file, an exact chunk, two chunks and one byte, and 204800 = 3 *
    // 65535 + 8195. Only the first round has to make the folders; the later ones find them and
    // write over the file.
    for (DWORD length : {0u, 65535u, 131071u, 200u * 1024u}) {
        SCOPED_TRACE(length);
        std::vector<char> data(length);
        // The first term repeats every 256 bytes; the second shifts each such block by one, so
        // byte 0 is 0 and byte 256 is 1. A chunk lost, repeated or put in the wrong place would
        // change the comparison.
        for (DWORD i = 0; i < length; ++i) data[i] = static_cast<char>(i * 31 + (i >> 8));
        std::string source = DesktopFile("copy_" + std::to_string(length) + ".bin", data);
        // A marker: a successful copy must leave the caller's value alone.
        DWORD error = 77;
        ASSERT_TRUE(CopyFileToDevice(source.c_str(), folder.c_str(), "file.bin", &error));
        EXPECT_EQ(error, 77u) << "no error to report";
        EXPECT_EQ(ReadDeviceFile(folder + "\\file.bin"), data);
        DeleteFileA(source.c_str());
    }
    // Into a folder that exists already, with a slash at its end.
    std::string source = DesktopFile("copy_small.bin", {'o', 'k'});
    // The error pointer is optional, and the slash already at the folder's end must still lead to
    // the same path.
    ASSERT_TRUE(CopyFileToDevice(source.c_str(), (folder_ + "\\").c_str(), "small.bin"));
    EXPECT_EQ(ReadDeviceFile(folder_ + "\\small.bin"), (std::vector<char>{'o', 'k'}));
    DeleteFileA(source.c_str());
    EXPECT_FALSE(CopyFileToDevice("", folder.c_str(), "x.bin")) << "no source";
}

TEST_F(DeviceTest, TellsTheUserWhatTheCopyCouldNotDo) {
    testsupport::ModalResponder responder;
    // A desktop file that is not there.
    responder.Press(IDOK);
    EXPECT_FALSE(CopyFileToDevice("C:\\nowhere\\pverdo.cab", folder_.c_str(), "pverdo.cab"));
    // A device file that cannot be made: its name is a folder's.
    std::string source = DesktopFile("copy_refused.bin", {'x'});
    // Made by hand, since no copy has succeeded yet that would have created it. The folder "taken"
    // then blocks a file of the same name.
    ASSERT_TRUE(CeCreateDirectory(CWideString(folder_.c_str()), nullptr));
    ASSERT_TRUE(CeCreateDirectory(CWideString((folder_ + "\\taken").c_str()), nullptr));
    responder.Press(IDOK);
    DWORD error = 0;
    EXPECT_FALSE(CopyFileToDevice(source.c_str(), folder_.c_str(), "taken", &error));
    // The device's own error reaches the caller as well as the user.
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    DeleteFileA(source.c_str());
    // A folder the device cannot make: no message, just the failure.
    source = DesktopFile("copy_nofolder.bin", {'x'});
    EXPECT_FALSE(CopyFileToDevice(source.c_str(), "C:\\outside", "x.bin"));
    DeleteFileA(source.c_str());

    // Waits until both boxes are recorded before the list is read. The exact count then shows that
    // the third failure brought no box.
    ASSERT_TRUE(responder.WaitSeen(2));
    std::vector<uiauto::DialogSnapshot> seen = responder.Seen();
    ASSERT_EQ(seen.size(), 2u);
    // The boxes are in the order of the failures. The first text ends with the desktop path; the
    // second names no file.
    EXPECT_EQ(seen[0].text, L"\x0424\x0430\x0439\x043B \x043D\x0435 \x043D\x0430\x0439\x0434\x0435\x043D:C:\\nowhere\\pverdo.cab");
    EXPECT_EQ(seen[0].caption, L"\x041E\x0448\x0438\x0431\x043A\x0430 \x043F\x0440\x0438 \x0443\x0441\x0442\x0430\x043D\x043E\x0432\x043A\x0435 VERDO Mobile");
    EXPECT_EQ(seen[0].icon, uiauto::BoxIcon::Error);
    EXPECT_EQ(seen[1].text, L"\x041D\x0435\x0432\x043E\x0437\x043C\x043E\x0436\x043D\x043E \x0441\x043E\x0437\x0434\x0430\x0442\x044C "
                            L"\x0444\x0430\x0439\x043B \x043D\x0430 \x043C\x043E\x0431\x0438\x043B\x044C\x043D\x043E\x043C "
                            L"\x0443\x0441\x0442\x0440\x043E\x0439\x0441\x0442\x0432\x0435.");
}

TEST_F(DeviceTest, DeletesFilesAndTheFolderWithTheLast) {
    std::string source = DesktopFile("delete_me.bin", {'x'});
    const std::string folder = folder_ + "\\Component";
    // The first copy also makes the folder, which the deletions below are to take away.
    ASSERT_TRUE(CopyFileToDevice(source.c_str(), folder.c_str(), "a.dll"));
    ASSERT_TRUE(CopyFileToDevice(source.c_str(), folder.c_str(), "b.dll"));
    DeleteFileA(source.c_str());
    CWideString wideFolder(folder.c_str());

    DeleteDeviceFile(folder.c_str(), "a.dll");
    EXPECT_NE(CeGetFileAttributes(wideFolder), INVALID_FILE_ATTRIBUTES) << "b.dll keeps the folder";
    DeleteDeviceFile(folder.c_str(), "b.dll");
    EXPECT_EQ(CeGetFileAttributes(wideFolder), INVALID_FILE_ATTRIBUTES) << "the last file takes the folder with it";

    // With an empty folder or an empty name there is nothing to delete, and no responder is ready
    // yet to close a message.
    DeleteDeviceFile("", "a.dll");
    DeleteDeviceFile(folder.c_str(), "");

    testsupport::ModalResponder responder;
    responder.Press(IDOK);
    // The file was never there, so the deletion fails, and the message must end with its full
    // device path.
    DeleteDeviceFile(folder_.c_str(), "none.dll");
    ASSERT_TRUE(responder.WaitSeen(1));
    EXPECT_EQ(responder.Seen()[0].text, L"\x041D\x0435\x0432\x043E\x0437\x043C\x043E\x0436\x043D\x043E \x0443\x0434\x0430\x043B\x0438\x0442\x044C "
                                        L"\x0444\x0430\x0439\x043B: " + std::wstring(CWideString(folder_.c_str()).GetString()) + L"\\none.dll");
}

// Connecting, with a device that answers, one that does not, and a user who cancels.
class ConnectTest : public testing::Test {
protected:
    void TearDown() override { CeRapiUninit(); }
};

TEST_F(ConnectTest, ConnectsToThePairedDevice) {
    // A manual-reset event that is not set: a user who has not cancelled.
    HANDLE cancel = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(ConnectDeviceWithCancel(cancel), S_OK);
    wchar_t path[MAX_PATH];
    EXPECT_GT(CeGetTempPath(MAX_PATH, path), 0u) << "the link is up";
    CloseHandle(cancel);
}

TEST_F(ConnectTest, ACancelledConnectionIsEnded) {
    // The event is already set when the call begins, so the cancellation does not depend on
    // timing.
    HANDLE cancel = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(ConnectDeviceWithCancel(cancel), static_cast<HRESULT>(0x800704C7));
    wchar_t path[MAX_PATH];
    // The temporary path serves as a probe of the link: a length of 0 means that the call did not
    // reach a device.
    EXPECT_EQ(CeGetTempPath(MAX_PATH, path), 0u) << "no link";
    CloseHandle(cancel);
}

// A pairing whose port has a listener that never speaks: the device does not answer.
class SilentDevice {
public:
    SilentDevice() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 here, so the system picks a free one; getsockname below reads it
        // back for the pairing file.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Listening is enough: the system completes incoming connections by itself. As nothing
        // accepts or answers, the other side gets connected and then waits.
        listen(listener_, 1);
        int length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        path_ = std::string(folder) + "silent_" + std::to_string(GetCurrentProcessId()) + ".pair";
        char text[128];
        snprintf(text, sizeof text, "port=%u\r\nsecret=00112233445566778899aabbccddeeff\r\n", ntohs(address.sin_port));
        HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
        CloseHandle(file);
        // Set last, when the port is known and the file is complete, so that a connection made
        // from now on reads this pairing.
        SetEnvironmentVariableA("SUITE_LINK_PAIRING", path_.c_str());
    }
    ~SilentDevice() {
        // A null value removes the variable, so the tests that follow use the usual pairing again.
        SetEnvironmentVariableA("SUITE_LINK_PAIRING", nullptr);
        DeleteFileA(path_.c_str());
        closesocket(listener_);
    }

private:
    SOCKET listener_;
    std::string path_;
};

TEST_F(ConnectTest, ADeviceThatDoesNotAnswerTimesOutAfterASecond) {
    SilentDevice silent;
    DWORD before = GetTickCount();
    EXPECT_FALSE(ConnectDevice());
    DWORD elapsed = GetTickCount() - before;
    // Slightly under a second, because GetTickCount moves in steps of several milliseconds. The
    // upper bound is wide, to allow for a slow machine.
    EXPECT_GE(elapsed, 990u);
    EXPECT_LT(elapsed, 5000u);

    HANDLE cancel = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The event stays unset, so the failure must be the plain one and not the code for a cancelled
    // connection.
    EXPECT_EQ(ConnectDeviceWithCancel(cancel), E_FAIL);
    CloseHandle(cancel);
}

// A message sent from another thread is handled only when the window's own thread looks for
// messages. A wait on the connection alone would leave the sender stuck until it ended.
TEST_F(ConnectTest, MessagesSentToTheWaitingThreadAreDelivered) {
    SilentDevice silent;
    // A window of this thread that another thread sends to while the connection is awaited.
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    DWORD_PTR answer = 0;
    LRESULT sent = 0;
    DWORD sentAfter = 0;
    DWORD start = GetTickCount();
    std::thread sender([&] {
        // Gives this thread time to enter the connection wait before the message is sent.
        Sleep(200);
        // The time limit keeps the join below from hanging if the message is never handled; the
        // result is then 0.
        sent = SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("delivered"), SMTO_BLOCK, 3000, &answer);
        sentAfter = GetTickCount() - start;
    });
    HANDLE cancel = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(ConnectDeviceWithCancel(cancel), E_FAIL);
    // The sender writes this function's variables through references, so they may be read only
    // after the join. The window must also live until then.
    sender.join();
    CloseHandle(cancel);
    EXPECT_NE(sent, 0);
    // The connection wait lasts about a second, so a reply sooner than this can only have come
    // from inside it.
    EXPECT_LT(sentAfter, 900u) << "answered during the wait, not after it";
    char text[32] = {};
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "delivered");
    DestroyWindow(window);
}

TEST_F(ConnectTest, WaitWithMessagesReturnsTheHandleOrTheTimeOut) {
    HANDLE set = CreateEventA(nullptr, TRUE, TRUE, nullptr), unset = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The set event is second, so the result must carry its index and not just report success.
    HANDLE first[2] = {unset, set};
    EXPECT_EQ(WaitWithMessages(2, first, 1000, 1), WAIT_OBJECT_0 + 1);
    HANDLE none[1] = {unset};
    EXPECT_EQ(WaitWithMessages(1, none, 50, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Queued messages keep being dispatched until the time is up.
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    DWORD before = GetTickCount();
    DWORD result = WaitWithMessages(1, none, 100, 0);
    // With one handle, index 1 stands for a message and not for an event. Either result may end
    // the wait, depending on what is noticed last as the time runs out.
    EXPECT_TRUE(result == WAIT_TIMEOUT || result == WAIT_OBJECT_0 + 1) << result;
    EXPECT_GE(GetTickCount() - before, 95u);
    MSG msg;
    // Looks without removing. The posted message belongs to no window, so only the wait itself
    // could have taken it.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE)) << "taken from the queue";
    CloseHandle(set);
    CloseHandle(unset);
}

}  // namespace
