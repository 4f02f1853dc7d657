// tunedesk.exe in the device, driven as a user drives it, with the real directions: a direction
// and a subject chosen and "ОК" pressed; the file translator then shows the new direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_client.h"
#include "common/paths.h"
#include "drive.h"
#include "resource.h"
#include "uiauto/ui_driver.h"

namespace {

using uiauto::DeviceProcess;
using uiauto::Narrow;

constexpr int kDocverterDirection = 210;  // the file translator's direction label

std::wstring TunedeskPath() { return std::wstring(CombinePath(GetInstallPath(), L"tunedesk.exe").GetString()); }

// Works on the settings the installed programs really use. Each test starts from the direction
// found for "ER" and subject 0, so a change to the other direction or to subject 1 can be seen.
class Tunedesk : public testing::Test {
protected:
    void SetUp() override {
        // Read before the assertions below: when one of them fails, the test body is skipped but
        // TearDown still runs and writes these texts back.
        savedDirection = engine.ReadSetting(L"pverdo", L"direction");
        savedSubject = engine.ReadSetting(L"pverdo", L"thematic");
        english = docverterdrive::FindDirection(engine, L"ER");
        german = docverterdrive::FindDirection(engine, L"GR");
        ASSERT_GE(english, 0);
        ASSERT_GE(german, 0);
        engine.SetCurrentDirection(english);
        engine.SetCurrentThematic(0);
    }
    void TearDown() override {
        engine.WriteSetting(L"pverdo", L"direction", savedDirection);
        engine.WriteSetting(L"pverdo", L"thematic", savedSubject);
    }
    // The title alone is not enough, as the file translator's window has it too; the directions
    // control tells this dialog apart.
    HWND Open(const DeviceProcess& process) { return process.WaitForWindow({0, L"", L"VERDO Mobile", IDC_DIRECTIONS}); }

    CEngineClient engine;
    CString savedDirection, savedSubject;
    int english = -1, german = -1;
};

TEST_F(Tunedesk, TheChosenDirectionIsWhatTheFileTranslatorThenUses) {
    DeviceProcess tunedesk(TunedeskPath());
    HWND dialog = Open(tunedesk);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::wstring> directions = uiauto::ReadEntries(dialog, IDC_DIRECTIONS);
    // The sizes must agree before the entries are indexed by direction number below.
    ASSERT_EQ(directions.size(), size_t(engine.GetDirCount()));
    EXPECT_EQ(directions[english], std::wstring(engine.GetDirNameString(english).GetString()));
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_DIRECTIONS, CB_GETCURSEL, 0, 0), english);

    uiauto::Choose(dialog, IDC_DIRECTIONS, german);
    CStringArray subjects;
    ASSERT_TRUE(engine.GetThematicNames(german, subjects));
    // Entry 1 is chosen later, and it differs from the 0 that SetUp stored.
    ASSERT_GE(subjects.GetSize(), 2) << "the German direction has subject dictionaries";
    // The list is refilled in the other process, so it is polled every 20 ms for up to 15 seconds.
    // On a timeout the loop just ends and the size check below reports it.
    for (DWORD start = GetTickCount(); uiauto::ReadEntries(dialog, IDC_SUBJECTS).size() != size_t(subjects.GetSize()) &&
                                       GetTickCount() - start < 15000;)
        Sleep(20);
    std::vector<std::wstring> shown = uiauto::ReadEntries(dialog, IDC_SUBJECTS);
    ASSERT_EQ(shown.size(), size_t(subjects.GetSize()));
    EXPECT_EQ(shown[1], std::wstring(subjects[1].GetString()));
    uiauto::Choose(dialog, IDC_SUBJECTS, 1);
    uiauto::Click(dialog, IDC_SAVE);
    // Once the program has ended, its writes are done and the settings can be read.
    EXPECT_EQ(tunedesk.WaitForExit(), 0u);
    EXPECT_EQ(engine.GetCurrentDirection(), german);
    EXPECT_EQ(engine.GetCurrentThematic(), 1);

    // Started only after the save, so the direction it shows comes from the new settings.
    DeviceProcess docverter(docverterdrive::DocverterPath());
    HWND translator = docverter.WaitForWindow({0, L"", L"VERDO Mobile", kDocverterDirection});
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(Narrow(uiauto::ReadControl(translator, kDocverterDirection)), Narrow(directions[german]));
}

TEST_F(Tunedesk, CancelLeavesTheSettingsAsTheyWere) {
    DeviceProcess tunedesk(TunedeskPath());
    HWND dialog = Open(tunedesk);
    ASSERT_NE(dialog, nullptr);
    // Without this choice the dialog would still hold the stored direction, and a Cancel that
    // saved by mistake would go unnoticed.
    uiauto::Choose(dialog, IDC_DIRECTIONS, german);
    uiauto::Click(dialog, IDC_CANCEL_BUTTON);
    EXPECT_EQ(tunedesk.WaitForExit(), 0u);
    EXPECT_EQ(engine.GetCurrentDirection(), english);
    EXPECT_EQ(engine.GetCurrentThematic(), 0);
}

TEST_F(Tunedesk, AStoredDirectionBeyondTheListIsAnErrorAndOkKeepsIt) {
    // With 3 directions this stores 6, while the last valid index is 2.
    engine.SetCurrentDirection(engine.GetDirCount() + 3);
    DeviceProcess tunedesk(TunedeskPath());
    // The box appears while the dialog is still being set up, so it has to be answered before the
    // dialog can be used.
    uiauto::DialogSnapshot box = tunedesk.WaitForDialog();
    EXPECT_EQ(box.text, L"Ошибка");
    EXPECT_EQ(box.caption, L"tunedesk") << "the program has no title of its own";
    EXPECT_EQ(box.icon, uiauto::BoxIcon::Exclamation);
    uiauto::PressButton(box.hwnd, IDOK);
    HWND dialog = Open(tunedesk);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_DIRECTIONS, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(uiauto::ReadEntries(dialog, IDC_SUBJECTS).empty());
    // With no direction selected, OnSave skips both writes and only closes, which is why the
    // out-of-range number is still there below.
    uiauto::Click(dialog, IDC_SAVE);
    EXPECT_EQ(tunedesk.WaitForExit(), 0u);
    EXPECT_EQ(engine.GetCurrentDirection(), engine.GetDirCount() + 3);
}

}  // namespace
