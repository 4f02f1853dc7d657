// The file explorer imitation with shellpick registered, driven as a user drives it: a document
// chosen in the folder's list, its menu opened, "Перевести" chosen; the file translator comes up
// with that document and translates it with the real gateway and English-Russian engine.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "drive.h"
#include "extensiontest/installed_extension.h"
#include "hosts/fexplore.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"

using namespace hosts::fexplore;

namespace {

constexpr wchar_t kClassServerKey[] = L"CLSID\\{B709DB05-E11C-4533-9DFA-24C93E6DB7D3}\\InprocServer32";
constexpr int kTranslate = 1002, kSourceName = 201, kExit = 1000;

using Items = extensiontest::MenuItems;

class FileExplorer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(extensiontest::RegisterInstalled(L"shellpick.dll"));
        folder_ = L"C:\\Temp\\fexplore-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        savedDirection_ = engine_.ReadSetting(L"pverdo", L"direction");
        int english = docverterdrive::FindDirection(engine_, L"ER");
        ASSERT_GE(english, 0);
        engine_.SetCurrentDirection(english);
    }
    void TearDown() override {
        engine_.WriteSetting(L"pverdo", L"direction", savedDirection_);
        for (const std::wstring& name : written_) DeleteFileW((folder_ + name).c_str());
        RemoveDirectoryW(folder_.c_str());
        // Left registered by its full path, as an installation leaves it.
        extensiontest::RegisterInstalled(L"shellpick.dll");
    }
    void Write(const std::wstring& name, const std::string& bytes) {
        std::ofstream((folder_ + name).c_str(), std::ios::binary) << bytes;
        written_.push_back(name);
    }
    // The explorer on the folder, its window and its file list.
    HWND Start(std::unique_ptr<uiauto::DeviceProcess>& explorer) {
        explorer = std::make_unique<uiauto::DeviceProcess>(L"fexplore.exe", L"\"" + folder_.substr(2) + L"\"");
        return explorer->WaitForWindow({explorer->Id(), kMainClass, kMainTitle, kFileListId});
    }
    // Chooses the file in the list and opens its menu with the menu key; the open menu.
    static HWND OpenMenu(HWND main, DWORD processId, const std::wstring& name) {
        std::vector<std::wstring> entries = uiauto::ReadEntries(main, kFileListId);
        auto entry = std::find(entries.begin(), entries.end(), name);
        if (entry == entries.end()) return nullptr;
        uiauto::Choose(main, kFileListId, static_cast<int>(entry - entries.begin()));
        Sleep(100);
        PostMessageW(GetDlgItem(main, kFileListId), WM_CONTEXTMENU,
                     reinterpret_cast<WPARAM>(GetDlgItem(main, kFileListId)), MAKELPARAM(-1, -1));
        return uiauto::WaitForPopupMenu(processId);
    }

    std::wstring folder_;
    std::vector<std::wstring> written_;
    CEngineClient engine_;
    CString savedDirection_;
};

TEST_F(FileExplorer, TranslatesATextFileFromItsMenu) {
    Write(L"My letter.txt", "The house is big.\r\nThe book is on the table.\r\n");
    std::unique_ptr<uiauto::DeviceProcess> explorer;
    HWND main = Start(explorer);
    ASSERT_NE(main, nullptr);
    HWND popup = OpenMenu(main, explorer->Id(), L"My letter.txt");
    ASSERT_NE(popup, nullptr);
    Items items = extensiontest::ReadOpenMenu(popup);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].second, L"Перевести");
    EXPECT_EQ(items[0].first, kFirstExtensionId);
    EXPECT_EQ(items[1], (std::pair<UINT, std::wstring>{0, L""}));
    EXPECT_EQ(items[2], (std::pair<UINT, std::wstring>{kCommandCopy, L"Копировать"}));
    ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, items[0].first));

    // The file translator, with the document as its source.
    HWND dialog = uiauto::WaitForWindow({0, L"#32770", L"VERDO Mobile", kTranslate}, 30000);
    ASSERT_NE(dialog, nullptr);
    DWORD translatorId = 0;
    GetWindowThreadProcessId(dialog, &translatorId);
    EXPECT_EQ(uiauto::ReadControl(dialog, kSourceName), L"My letter");  // the document's title
    uiauto::Click(dialog, kTranslate);
    HWND box = nullptr;
    for (int i = 0; i < 2400 && !box; ++i, Sleep(50))
        box = uiauto::FindTopWindow({translatorId, L"#32770", L"VERDO Mobile", 0xFFFF});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(uiauto::ReadDialog(box).text, L"Файл успешно переведён!");
    uiauto::PressButton(box, IDOK);
    for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
    uiauto::Click(dialog, kExit);
    written_.push_back(L"Trans-My letter.txt");
    std::ifstream translated((folder_ + L"Trans-My letter.txt").c_str(), std::ios::binary);
    EXPECT_TRUE(translated.good());

    // The explorer let the extension go: nothing of it runs any more.
    bool unloaded = false;
    for (int i = 0; i < 60 && !unloaded; ++i, Sleep(100)) unloaded = !explorer->HasModule(L"shellpick.dll");
    EXPECT_TRUE(unloaded);
}

TEST_F(FileExplorer, OffersTheItemOnlyForTheFileTranslatorsDocumentTypes) {
    Write(L"page.htm", "<p>x</p>");
    Write(L"note.rtf", "{\\rtf1 x}");
    std::unique_ptr<uiauto::DeviceProcess> explorer;
    HWND main = Start(explorer);
    ASSERT_NE(main, nullptr);
    const Items onlyCopy = {{kCommandCopy, L"Копировать"}};
    HWND popup = OpenMenu(main, explorer->Id(), L"page.htm");
    EXPECT_EQ(extensiontest::ReadOpenMenu(popup), onlyCopy);
    uiauto::CancelPopupMenu(popup);
    Sleep(300);
    popup = OpenMenu(main, explorer->Id(), L"note.rtf");
    Items items = extensiontest::ReadOpenMenu(popup);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].second, L"Перевести");
    uiauto::CancelPopupMenu(popup);
    Sleep(300);

    // Registered under a bare file name, the library is the one of \Windows.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassServerKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"shellpick.dll"), sizeof L"shellpick.dll");
    RegCloseKey(key);
    popup = OpenMenu(main, explorer->Id(), L"note.rtf");
    items = extensiontest::ReadOpenMenu(popup);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].second, L"Перевести");
    uiauto::CancelPopupMenu(popup);
}

}  // namespace
