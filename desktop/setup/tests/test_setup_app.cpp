// The installer's program before its wizard: "setup.ini" read by its rules, the program's folder
// and string-table language, and setup.exe started as a user starts it (a missing or damaged
// setup.ini, a second start while an installer window is open).
#include <gtest/gtest.h>
#include <testsupport/modal_responder.h>
#include <uiauto/ui_driver.h>

#include <string>

#include "InstallerApp.h"

namespace {

std::string TempFolder() {
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

TEST(SetupIni, IsReadByItsRules) {
    struct Case {
        const char* content;
        BOOL read;
        char x, y;
        int extraDicts;
    };
    const Case cases[] = {
        {"[Info]\r\nPrefixX=E\r\nPrefixY=R\r\nExtraDicts=1\r\n", TRUE, 'E', 'R', 1},
        {"[Info]\r\nPrefixX=en\r\nPrefixY=ru\r\n", TRUE, 'e', 'r', 0},            // first characters; no extras
        {"[Info]\r\nPrefixX=G\r\nPrefixY=R\r\nExtraDicts=x1\r\n", TRUE, 'G', 'R', 0},  // not a number
        {"[Info]\r\nPrefixX=F\r\nPrefixY=R\r\nExtraDicts=12ab\r\n", TRUE, 'F', 'R', 12},
        {"[Info]\r\nPrefixX=\r\nPrefixY=R\r\n", FALSE, 0, 0, 0},
        {"[Info]\r\nPrefixX=E\r\n", FALSE, 0, 0, 0},
        {"[Other]\r\nPrefixX=E\r\nPrefixY=R\r\n", FALSE, 0, 0, 0},
        {"", FALSE, 0, 0, 0},
    };
    const std::string path = TempFolder() + "setup_ini_rules.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteFile(path, c.content);
        CInstallerApp app;
        app.m_strIniPath = path.c_str();
        memset(g_chPrefix, 0, sizeof g_chPrefix);
        g_bExtraDicts = -1;
        EXPECT_EQ(app.ReadSetupIni(), c.read);
        if (!c.read) continue;
        EXPECT_EQ(g_chPrefix[0], c.x);
        EXPECT_EQ(g_chPrefix[1], c.y);
        EXPECT_EQ(g_chPrefix[2], 0);
        EXPECT_EQ(g_bExtraDicts, c.extraDicts);
        EXPECT_EQ(GetDirectionXY(), CString(std::string{c.x, c.y}.c_str()));
        EXPECT_EQ(GetDirectionYX(), CString(std::string{c.y, c.x}.c_str()));
    }
    DeleteFileA(path.c_str());
}

TEST(SetupProgram, KnowsItsFolderAndTheLanguageOfItsStrings) {
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    folder.resize(folder.rfind('\\'));
    EXPECT_EQ(std::string(GetSetupFolder().GetString()), folder);
    EXPECT_EQ(GetResourceLanguage(), 1049);  // Russian: the wizard's buttons move by 75 pixels
}

// setup.exe in a folder of its own, with the setup.ini given (none for nullptr).
class SetupFolder {
public:
    explicit SetupFolder(const char* setupIni) {
        m_folder = TempFolder() + "setup_program_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_folder.c_str(), nullptr);
        std::wstring built = uiauto::TestProgramFolder() + L"\\..\\bin\\desktop\\setup.exe";
        CopyFileW(built.c_str(), std::wstring(m_folder.begin(), m_folder.end()).append(L"\\setup.exe").c_str(), FALSE);
        if (setupIni) WriteFile(m_folder + "\\setup.ini", setupIni);
    }
    ~SetupFolder() {
        DeleteFileA((m_folder + "\\setup.ini").c_str());
        DeleteFileA((m_folder + "\\setup.exe").c_str());
        RemoveDirectoryA(m_folder.c_str());
    }
    // Starts setup.exe; the process handle.
    HANDLE Start() const {
        std::string line = "\"" + m_folder + "\\setup.exe\"";
        STARTUPINFOA startup{sizeof startup};
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, m_folder.c_str(), &startup, &process))
            return nullptr;
        CloseHandle(process.hThread);
        return process.hProcess;
    }

private:
    std::string m_folder;
};

// What the user sees when setup.ini is missing or damaged: one box, and the program ends.
TEST(SetupProgram, EndsWithABoxWhenSetupIniIsMissingOrDamaged) {
    struct Case {
        const char* setupIni;
        const wchar_t* text;
    };
    const Case cases[] = {
        {nullptr, L"Файл setup.ini не найден. Установка отменена."},
        {"[Info]\r\nPrefixX=E\r\n", L"Файл setup.ini поврежден. Установка отменена."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetupFolder folder(c.setupIni);
        HANDLE process = folder.Start();
        ASSERT_NE(process, nullptr);
        HWND box = uiauto::WaitForWindow({GetProcessId(process), L"#32770", L"setup"});
        ASSERT_NE(box, nullptr);
        uiauto::DialogSnapshot seen = uiauto::ReadDialog(box);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.icon, uiauto::BoxIcon::Exclamation);
        uiauto::Click(box, IDOK);
        EXPECT_EQ(WaitForSingleObject(process, 15000), WAIT_OBJECT_0);
        CloseHandle(process);
    }
}

// Any window with the wizard's title stands for a running installer: it is brought back, and the
// new program ends without showing anything.
TEST(SetupProgram, ASecondStartBringsBackTheFirst) {
    HWND first = CreateWindowExW(0, L"STATIC", L"Установка VERDO Mobile", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(IsWindowVisible(first));
    SetupFolder folder("[Info]\r\nPrefixX=E\r\nPrefixY=R\r\n");
    HANDLE process = folder.Start();
    ASSERT_NE(process, nullptr);
    // Our window is served while the other program shows it (for as long as a loaded machine
    // takes to start it).
    DWORD waited = WAIT_TIMEOUT;
    for (int i = 0; i < 1200 && waited == WAIT_TIMEOUT; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        waited = WaitForSingleObject(process, 50);
    }
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_TRUE(IsWindowVisible(first));
    CloseHandle(process);
    DestroyWindow(first);
}

}  // namespace
