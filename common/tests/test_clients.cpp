// The gateway client, the settings client (loading binding, reporting a missing library) and the
// starters, against an install folder of the test's own.
#include <gtest/gtest.h>

#include "client_fixture.h"
#include "common/engine_client.h"
#include "common/settings_access.h"
#include "common/starters.h"
#include "testsupport/modal_responder.h"

namespace {

using Clients = TemporaryInstall;

// The fixture's folder is new and empty, so there is no lingate.dll to load. The outputs are
// filled beforehand to show that a failed call leaves them as they were.
TEST_F(Clients, WithoutTheGatewayEveryCallGivesItsNeutralResult) {
    CEngineClient engine;
    EXPECT_FALSE(engine.IsLoaded());
    CString result = L"untouched", name = L"x";
    EXPECT_FALSE(engine.TranslateText(0, CString(L"text"), result, TRANSLATE_PLAIN));
    EXPECT_EQ(result, CString(L"untouched"));
    EXPECT_EQ(engine.GetDirCount(), -1);
    EXPECT_EQ(engine.GetThematicCount(0), -1);
    EXPECT_EQ(engine.GetProductCount(), -1);
    EXPECT_EQ(engine.GetDirID(0), 0u);
    EXPECT_EQ(engine.GetDirNameString(0), CString(L""));
    EXPECT_FALSE(engine.GetThematicName(0, 0, name));
    EXPECT_EQ(engine.GetProductName(0), CString(L""));
    EXPECT_EQ(engine.GetDirCopyright(0), CString(L""));
    EXPECT_FALSE(engine.RegisterBreakVar(nullptr));
    EXPECT_EQ(engine.GetLastTransError(), 0u);
    CStringArray names;
    names.Add(L"kept");
    EXPECT_FALSE(engine.GetDirNames(names));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(engine.FindReverseDirection(0), -1);
}

// The fake library is installed under the real one's name and lacks the subject and product
// exports. A subject count of 0 means loaded without the export, against -1 with no library; the
// product count is -1 in both cases.
TEST_F(Clients, AMissingExportGivesOnlyThatCallsNeutralResult) {
    Install(L"fake_gateway.dll", L"lingate.dll");
    CEngineClient engine;
    ASSERT_TRUE(engine.IsLoaded());
    EXPECT_EQ(engine.GetDirCount(), 3);
    EXPECT_EQ(engine.GetThematicCount(0), 0);  // loaded, but no such export
    EXPECT_EQ(engine.GetProductCount(), -1);
    EXPECT_EQ(engine.GetDirNameString(1), CString(L"Немецко-русский"));
    CStringArray names;
    ASSERT_TRUE(engine.GetDirNames(names));
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[2], CString(L"Русско-английский"));
    CString result;
    // 65537 is 0x10001, which the fake cuts to a short and so accepts as direction 1, yet it
    // prints the number in full. A client that shortened the argument itself would give 1 here.
    ASSERT_TRUE(engine.TranslateText(65537, CString(L"abc"), result, TRANSLATE_SEGMENTED));
    EXPECT_EQ(result, CString(L"65537:1:ABC"));  // arguments passed on unchanged
}

// A direction's id holds the source language in the low half and the target in the high. Swapping
// 0x00020001 gives 0x00010002, the id at index 2; swapping 0x00020004 gives 0x00040002, which the
// fake does not list.
TEST_F(Clients, TheReverseDirectionSwapsTheLanguages) {
    Install(L"fake_gateway.dll", L"lingate.dll");
    CEngineClient engine;
    EXPECT_EQ(engine.FindReverseDirection(0), 2);   // English-Russian -> Russian-English
    EXPECT_EQ(engine.FindReverseDirection(2), 0);
    EXPECT_EQ(engine.FindReverseDirection(1), -1);  // no Russian-German installed
}

TEST_F(Clients, AfterUnloadTheCountLoadsTheLibraryAgain) {
    Install(L"fake_gateway.dll", L"lingate.dll");
    CEngineClient engine;
    HMODULE first = engine.m_hModule;
    engine.Unload();
    EXPECT_FALSE(engine.IsLoaded());
    // Asking for an id does not bring the library back; asking for the count on the next line
    // does.
    EXPECT_EQ(engine.GetDirID(0), 0u);
    EXPECT_EQ(engine.GetDirCount(), 3);
    EXPECT_TRUE(engine.IsLoaded());
    // Counting again while loaded must not take a second reference, or the single Unload below
    // would leave the module in the process.
    EXPECT_EQ(engine.GetDirCount(), 3);
    engine.Unload();  // one reference held, so this really unloads
    EXPECT_EQ(GetModuleHandleW((folder + L"\\lingate.dll").c_str()), nullptr);
    (void)first;
}

TEST_F(Clients, CurrentDirectionAndSubjectFromTheSettings) {
    // These operations go through the settings library, so the installed one is copied into the
    // test's folder.
    ASSERT_TRUE(CopyFileW(L"\\Program Files\\VERDO Mobile\\setstore.dll", (folder + L"\\setstore.dll").c_str(), FALSE));
    CEngineClient engine;  // no gateway: the settings operations do not need it
    // The leading number counts and the rest is dropped, as in 2x; text without a number, empty
    // text and a missing value all give 0. A stored -1 comes back as -1.
    struct Case { const wchar_t* stored; int expected; } cases[] = {
        {nullptr, 0}, {L"", 0}, {L"abc", 0}, {L"2x", 2}, {L" 7", 7}, {L"-1", -1},
    };
    for (const Case& c : cases) {
        Store(L"direction", c.stored);
        EXPECT_EQ(engine.GetCurrentDirection(), c.expected) << (c.stored ? uiauto::Narrow(c.stored) : "missing");
    }
    EXPECT_TRUE(engine.SetCurrentDirection(3));
    CRegistry key;
    key.Open(HKEY_CURRENT_USER, kSection, FALSE);
    // Read straight from the registry, so the check does not rest on the client that wrote the
    // value.
    EXPECT_EQ(key.ReadString(L"direction", nullptr), CString(L"3"));
    EXPECT_TRUE(engine.SetCurrentDirection(-1));
    EXPECT_EQ(engine.GetCurrentDirection(), -1);
    EXPECT_EQ(engine.ReadSetting(L"no-such-section", L"k"), CString(L""));

    Install(L"fake_gateway.dll", L"lingate.dll");
    // Constructed after the gateway was copied in, so this client finds it, unlike the first one.
    CEngineClient loaded;
    CString result = L"untouched";
    EXPECT_TRUE(engine.SetCurrentThematic(-1));
    // Stored after the client was constructed: the 1 at the start of the last result shows that
    // the direction is taken from the settings at the time of the call.
    Store(L"direction", L"1");
    // The current subject is -1 and the fake has no subject export; the call must fail without
    // touching the result.
    EXPECT_FALSE(loaded.TranslateThematicTextCurrent(CString(L"x"), result));
    EXPECT_EQ(result, CString(L"untouched"));
    EXPECT_TRUE(loaded.TranslateTextCurrent(CString(L"x"), result, TRANSLATE_PLAIN));
    EXPECT_EQ(result, CString(L"1:0:X"));
}

// The install folder holds no setstore.dll, so the constructor is left with a null module, and
// Read and Write each show one box.
TEST_F(Clients, TheLoadingSettingsClientReportsAMissingStoreOncePerCall) {
    CSettingsAccess settings(L"\\x\\pverdo.ini");
    EXPECT_EQ(settings.m_hModule, nullptr);
    testsupport::ModalResponder responder;
    // Two answers, one for the box of each failing call below.
    responder.Press(IDOK);
    responder.Press(IDOK);
    CString value = L"kept";
    EXPECT_FALSE(settings.Read(L"pverdo", L"direction", value));
    EXPECT_FALSE(settings.Write(L"pverdo", L"direction", L"1"));
    EXPECT_EQ(value, CString(L"kept"));
    auto seen = responder.Seen();
    // Stops the test here if a box is missing, since the first entry is used next.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, L"Error");
    // The whole text: the code and the system's own words for it (here "module not found"),
    // without its line break, cut to the box's 79 characters.
    wchar_t* system = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_MOD_NOT_FOUND, 0x400,
                   reinterpret_cast<LPWSTR>(&system), 0, nullptr);
    ASSERT_NE(system, nullptr);
    std::wstring words = system;
    LocalFree(system);
    words.erase(words.find_last_not_of(L"\r\n ") + 1);
    // Without this an empty system text would let the comparison pass on the number alone.
    ASSERT_GT(words.size(), 3u);
    // The words before the system text take 23 characters, which leaves 56 of the 79 for it.
    EXPECT_EQ(uiauto::Narrow(seen[0].text), uiauto::Narrow((L"Failed with error 126: " + words).substr(0, 79)));
    for (wchar_t c : seen[0].text) EXPECT_GE(c, L' ') << "a control character in the box";
}

TEST_F(Clients, StartersRunTheInstalledProgramAndTheWaitingOnesWait) {
    // A marker left by an earlier run would satisfy the checks below, so it is removed before each
    // start.
    DeleteFileW(L"\\Temp\\started-tunedesk.exe.txt");
    EXPECT_FALSE(RunTunedesk());  // not installed: nothing starts
    EXPECT_FALSE(RunTunedeskAndWait());
    Install(L"wait_fixture.exe", L"tunedesk.exe");
    EXPECT_TRUE(RunTunedeskAndWait());
    // Checked at once, without polling: the waiting starter must not return before the program has
    // left its marker.
    EXPECT_NE(GetFileAttributesW(L"\\Temp\\started-tunedesk.exe.txt"), INVALID_FILE_ATTRIBUTES)
        << "returned before the program ended";
    DeleteFileW(L"\\Temp\\started-tunedesk.exe.txt");
    EXPECT_TRUE(RunTunedesk());
    // It returns at once; the program is seen to run by its marker.
    DWORD start = GetTickCount();
    // The plain starter does not wait, so the marker is polled for, up to ten seconds.
    while (GetFileAttributesW(L"\\Temp\\started-tunedesk.exe.txt") == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 10000)
        Sleep(50);
    EXPECT_NE(GetFileAttributesW(L"\\Temp\\started-tunedesk.exe.txt"), INVALID_FILE_ATTRIBUTES);
    Sleep(200);  // let it end before the folder goes
}

// The empty install folder has no notelift.dll, so both clients hold a null module and return
// before looking for an export.
TEST_F(Clients, WithoutNoteliftTheWindowClientsDoNothing) {
    CMessageClient message;
    message.m_strText = L"text";
    EXPECT_EQ(message.Message(nullptr), 0);
    CWaitMessageClient wait;
    CEngineClient engine;
    EXPECT_FALSE(wait.WaitMessage(&engine, TRUE));
    // The failed WaitMessage returned before it stored a window, so the handle is still null.
    wait.Close();  // no window: nothing happens
}

}  // namespace
