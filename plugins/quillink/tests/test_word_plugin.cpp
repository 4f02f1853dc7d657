// The word-processor plug-in attached by the running service to the word-processor imitation,
// both programs of the device, driven as a user drives them: below 5.0 from the plug-in's button
// on the formatting bar (the commands run in the service), from 5.0 from the word processor's own
// menu (the commands run in the word processor). Translations are the device's English-Russian
// direction.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/engine_client.h"
#include "device/shell.h"
#include "drive.h"
#include "helptest/help_page.h"
#include "hosts/word.h"
#include "testsupport/device_profile.h"
#include "testsupport/scratch_folder.h"
#include "testsupport/wait_until.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

using namespace hosts::word;
using uiauto::Narrow;

namespace {

using testsupport::WaitUntil;

// How long the word processor and the plug-in in it are given to answer.
constexpr DWORD kAnswerMs = 15000;

constexpr wchar_t kInstallFolder[] = L"C:\\Program Files\\VERDO Mobile";
constexpr wchar_t kSectionKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\quillink";
constexpr int kResultTextFrame = 6005;  // the result window's text, an ink view in this frame
constexpr int kResultClose = 8;

constexpr char kDocument[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 The house is \\b big\\b0 .\\par "
    "The weather is \\i good\\i0  today.\\par }";

void SetSetting(const wchar_t* key, const wchar_t* value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kSectionKey, key, REG_SZ, value,
                    static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

std::string FileBytes(const CString& path) {
    std::ifstream file(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class WordPlugin : public testing::Test {
protected:
    void SetUp() override {
        saved_ = engine_.ReadSetting(L"pverdo", L"direction");
        int english = docverterdrive::FindDirection(engine_, L"ER");
        ASSERT_GE(english, 0);
        engine_.SetCurrentDirection(english);
        SetSetting(L"enabled", L"1");
        SetSetting(L"newfile", L"0");
    }
    void TearDown() override {
        Stop();
        SetEnvironmentVariableW(L"SUITE_FILE_DIALOG_ANSWER", nullptr);
        SetSetting(L"newfile", L"0");
        engine_.WriteSetting(L"pverdo", L"direction", saved_);
    }

    // The service and the word processor with `document` open, at system `version`; the save
    // dialog, when it comes, is answered with `answer`. Returns once the plug-in is attached.
    void Start(const wchar_t* version, const char* document, const CString& answer = CString()) {
        profile_.SetVersion(version);
        from50_ = std::wstring(version) >= L"5";
        SetEnvironmentVariableW(L"SUITE_FILE_DIALOG_ANSWER", answer.IsEmpty() ? nullptr : answer.GetString());
        CString path = scratch_.Write(L"document.rtf", document);
        service_ = std::make_unique<uiauto::DeviceProcess>(std::wstring(kInstallFolder) + L"\\pverdoservice.exe");
        word_ = std::make_unique<uiauto::DeviceProcess>(L"pword.exe", L"\"" + std::wstring(path.GetString()) + L"\"");
        main_ = word_->WaitForWindow({word_->Id(), from50_ ? kMainClassFrom50 : kMainClassBelow50,
                                      from50_ ? kMainTitleFrom50 : kMainTitleBelow50});
        ASSERT_NE(main_, nullptr);
        document_ = GetDlgItem(main_, from50_ ? kDocumentIdFrom50 : kDocumentIdBelow50);
        ASSERT_NE(document_, nullptr);
        auto attached = [&] { return from50_ ? GetPropW(main_, L"PluginPreviousProc") != nullptr : Button() != nullptr; };
        ASSERT_TRUE(WaitUntil(attached, kAnswerMs)) << "attached";
    }
    void Stop() {
        if (service_) {
            if (HWND window = FindWindowW(nullptr, L"PVERDOSERVICE")) PostMessageW(window, WM_CLOSE, 0, 0);
            service_->WaitForExit(5000);
        }
        service_.reset();
        word_.reset();
    }
    // Below 5.0: the plug-in's button on the formatting bar.
    HWND Button() const {
        HWND bar = GetDlgItem(main_, kFormatBarId420);
        if (!bar) bar = GetDlgItem(main_, kFormatBarId);
        for (HWND child = bar ? GetWindow(bar, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
            DWORD process = 0;
            GetWindowThreadProcessId(child, &process);
            if (process == service_->Id()) return child;
        }
        return nullptr;
    }
    // The process the plug-in's commands run in.
    const uiauto::DeviceProcess& CommandProcess() const { return from50_ ? *word_ : *service_; }
    // Opens the plug-in's commands as the user does and chooses one.
    void Choose(UINT command) {
        if (from50_) PostMessageW(SHFindMenuBar(main_), WM_COMMAND, kBarFile, 0);
        else PostMessageW(Button(), WM_LBUTTONUP, 0, 0);
        HWND popup = uiauto::WaitForPopupMenu(CommandProcess().Id());
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, command));
    }
    std::wstring DocumentText() const { return uiauto::WindowText(document_); }
    std::wstring Translation(const std::wstring& text) {
        CString result;
        EXPECT_TRUE(engine_.TranslateTextCurrent(CString(text.c_str()), result, 0));
        return result.GetString();
    }
    // The box the command shows: its text, then closed.
    // The box the command shows (after the wait window, also a dialog of that process): its
    // text, then closed.
    std::wstring BoxText() {
        HWND hwnd = uiauto::WaitForWindow({CommandProcess().Id(), L"#32770", L"VERDO Mobile"}, 120000);
        if (!hwnd) return L"(no box)";
        uiauto::DialogSnapshot box = uiauto::ReadDialog(hwnd);
        uiauto::PressButton(box.hwnd, IDOK);
        WaitUntil([&] { return !IsWindow(hwnd); }, kAnswerMs);
        return box.text;
    }

    testsupport::ScopedDeviceProfile profile_;
    testsupport::ScratchFolder scratch_{L"quillink"};
    CEngineClient engine_;
    CString saved_;
    bool from50_ = false;
    std::unique_ptr<uiauto::DeviceProcess> service_, word_;
    HWND main_ = nullptr, document_ = nullptr;
};

const wchar_t* const kVersions[] = {L"4.20", L"5.0"};

using Items = std::vector<std::pair<UINT, std::wstring>>;

Items Listed(HWND popup) {
    std::vector<uiauto::MenuItem> items;
    EXPECT_TRUE(popup && uiauto::ReadPopupMenu(popup, items));
    Items listed;
    for (const auto& item : items) listed.emplace_back(item.id, item.text);
    return listed;
}

void CancelAndWait(HWND popup) {
    uiauto::CancelPopupMenu(popup);
    WaitUntil([&] { return !IsWindowVisible(popup); }, kAnswerMs);
}

// Below 5.0 the button's menu; from 5.0 the word processor's file menu, the one it announces,
// gets the items once, at its end; the edit menu gets none.
TEST_F(WordPlugin, TheCommandsAreOfferedWhereTheWordProcessorLetsThem) {
    const Items pluginItems = {{154, L"Перевести"},          {155, L"Перевести всё"}, {159, L"Перевести в новый файл"},
                               {0, L""},                     {156, L"Настройка перевода"}, {0, L""},
                               {160, L"Справка"},            {158, L"О программе"}};
    for (const wchar_t* version : {L"4.20", L"4.21"}) {
        SCOPED_TRACE(Narrow(version));
        Start(version, kDocument);
        HWND button = Button(), bar = GetParent(button);
        EXPECT_EQ(GetDlgCtrlID(bar), std::wstring(version) == L"4.20" ? kFormatBarId420 : kFormatBarId);
        RECT b, r;
        GetWindowRect(button, &b);
        GetWindowRect(bar, &r);
        EXPECT_EQ(b.right - b.left, 16);
        EXPECT_EQ(b.left - r.left, r.right - 16 - 20) << "the bar's right edge, taken as a place in the bar";
        EXPECT_EQ(b.top - r.top, (r.bottom - r.top) / 2 - 8);
        PostMessageW(button, WM_LBUTTONUP, 0, 0);
        HWND popup = uiauto::WaitForPopupMenu(service_->Id());
        EXPECT_EQ(Listed(popup), pluginItems);
        CancelAndWait(popup);
        Stop();
    }

    Start(L"5.0", kDocument);
    PostMessageW(SHFindMenuBar(main_), WM_COMMAND, kBarEdit, 0);
    HWND popup = uiauto::WaitForPopupMenu(word_->Id());
    Items edit = Listed(popup);
    CancelAndWait(popup);
    EXPECT_EQ(edit.size(), 7u) << "the edit menu is the word processor's own";
    Items file;
    for (int time = 0; time < 2; ++time) {
        PostMessageW(SHFindMenuBar(main_), WM_COMMAND, kBarFile, 0);
        popup = uiauto::WaitForPopupMenu(word_->Id());
        file = Listed(popup);
        CancelAndWait(popup);
    }
    Items expected = {{kCommandNew, L"Создать"}, {kCommandOpen, L"Открыть..."}, {kCommandSave, L"Сохранить"},
                      {kCommandSaveAs, L"Сохранить как..."}, {0, L""}, {kCommandClose, L"Закрыть"},
                      {0, L""}, {154, L"Перевести"}, {155, L"Перевести всё"}, {159, L"Перевести в новый файл"},
                      {156, L"Настройка перевода"}, {160, L"Справка"}, {158, L"О программе"}, {0, L""}};
    EXPECT_EQ(file, expected) << "added once, though the menu opened twice";
}

// The help opens at the word processor's topic, or a box says it is not installed.
TEST_F(WordPlugin, HelpAtItsTopic) {
    helptest::HelpPage page;  // before the programs start: the viewers they start record how
    Start(L"5.0", kDocument);
    Choose(160);
    EXPECT_EQ(BoxText(), L"Справка не установлена.");
    page.Write("<html><body><a name=\"tr_word\">Word</a></body></html>");
    Choose(160);
    EXPECT_EQ(page.WaitForViewers(1, 1), std::vector<std::string>{"file:\\windows\\pverdo.htm#tr_word"});
}

TEST_F(WordPlugin, TheSelectionIsTranslatedIntoTheResultWindow) {
    for (const wchar_t* version : kVersions) {
        SCOPED_TRACE(Narrow(version));
        Start(version, kDocument);
        SendMessageW(document_, EM_SETSEL, 0, 0);
        Choose(154);
        EXPECT_EQ(BoxText(), L"Выделите фрагмент текста для перевода.");

        SendMessageW(document_, EM_SETSEL, 0, 17);  // "The house is big."
        Choose(154);
        HWND result = CommandProcess().WaitForWindow({CommandProcess().Id(), L"", L"Перевод", kResultTextFrame}, 120000);
        ASSERT_NE(result, nullptr);
        std::wstring shown = uiauto::WindowText(FindWindowExW(GetDlgItem(result, kResultTextFrame), nullptr, L"InkX", nullptr));
        EXPECT_EQ(Narrow(shown), Narrow(Translation(L"The house is big.")));
        EXPECT_NE(shown.find(L"Дом"), std::wstring::npos) << Narrow(shown);
        uiauto::PressButton(result, kResultClose);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(result); }, kAnswerMs));
        EXPECT_EQ(DocumentText(), L"The house is big.\r\nThe weather is good today.") << "the document is as it was";
        Stop();
    }
}

TEST_F(WordPlugin, TheWholeDocumentIsTranslatedInPlace) {
    for (const wchar_t* version : kVersions) {
        SCOPED_TRACE(Narrow(version));
        Start(version, kDocument);
        std::wstring expected = Translation(L"The house is big.\r\nThe weather is good today.");
        Choose(155);
        EXPECT_TRUE(WaitUntil([&] { return DocumentText() == expected; }, 120000))
            << Narrow(DocumentText()) << " / " << Narrow(expected);
        Stop();
    }
}

// From 5.0 an incomplete hyperlink field is text: the rest of the document is translated too.
TEST_F(WordPlugin, AnIncompleteHyperlinkFieldLeavesTheRestOfTheDocument) {
    Start(L"5.0", "{\\rtf1\\ansi See HYPERLINK \"http://a.example/ for the house.\\par The weather is good.\\par }");
    std::wstring text = DocumentText();
    ASSERT_EQ(Narrow(text), "See HYPERLINK \"http://a.example/ for the house.\r\nThe weather is good.");
    std::wstring expected = Translation(text);
    Choose(155);
    EXPECT_TRUE(WaitUntil([&] { return DocumentText() == expected; }, 120000)) << Narrow(DocumentText());
    EXPECT_NE(DocumentText().find(L"огод"), std::wstring::npos) << "the last paragraph is still there, translated: "
                                                                << Narrow(DocumentText());
}

TEST_F(WordPlugin, TheWholeDocumentIsTranslatedIntoANewFile) {
    const struct {
        const wchar_t* version;
        UINT command;
        const wchar_t* name;
        bool plain;
    } cases[] = {
        {L"4.20", 159, L"new.rtf", false},
        {L"5.0", 159, L"new.txt", true},
        {L"5.0", 155, L"newfile.rtf", false},  // "newfile" on
    };
    const std::wstring source = L"The house is big.\r\nThe weather is good today.";
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        SetSetting(L"newfile", c.command == 155 ? L"1" : L"0");
        CString path = scratch_.Path(c.name);
        Start(c.version, kDocument, path);
        std::wstring expected = Translation(source);
        Choose(c.command);
        EXPECT_EQ(BoxText(), L"Файл успешно сохранён.");
        EXPECT_EQ(DocumentText(), source) << "the document is as it was";
        std::string bytes = FileBytes(path);
        if (c.plain) {
            EXPECT_EQ(bytes, "\xFF\xFE" + std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));
        } else {
            EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
            EXPECT_NE(bytes.find("\\par"), std::string::npos) << "paragraphs kept";
        }
        Stop();
    }
}

TEST_F(WordPlugin, AFileThatCannotBeWrittenIsReportedAndACancelledDialogChangesNothing) {
    SetSetting(L"newfile", L"1");
    Start(L"5.0", kDocument, scratch_.Path(L"no-such-folder\\x.rtf"));
    Choose(159);
    EXPECT_EQ(BoxText(), L"Ошибка записи файла!");
    Stop();

    Start(L"4.20", kDocument, L"cancel");
    Choose(155);
    Sleep(2000);
    EXPECT_EQ(uiauto::FindTopWindow({CommandProcess().Id(), L"#32770"}), nullptr) << "no message";
    EXPECT_EQ(DocumentText(), L"The house is big.\r\nThe weather is good today.");
}

TEST_F(WordPlugin, TheNewFileSwitchAndADocumentOfWhiteSpace) {
    Start(L"5.0", "{\\rtf1\\ansi    \\par  \\par }");
    // Only white space: nothing to translate, nothing said.
    Choose(155);
    Sleep(2000);
    EXPECT_EQ(uiauto::FindTopWindow({word_->Id(), L"#32770"}), nullptr);
    // 157 has no item: the word processor's menu command switches "newfile" both ways.
    for (const wchar_t* expected : {L"1", L"0"}) {
        PostMessageW(main_, WM_COMMAND, 157, 0);
        EXPECT_TRUE(
            WaitUntil([&] { return engine_.ReadSetting(L"quillink", L"newfile") == expected; }, kAnswerMs));
    }
}

}  // namespace
