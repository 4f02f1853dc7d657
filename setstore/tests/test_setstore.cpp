/*
 * Checks the settings store against the real registry: by direct calls to Read and Write, then
 * through the library loaded from the install folder, then between separate processes. The fixture
 * gives each test the same section name, made from the process id, and deletes that section
 * afterwards, so a test starts without values from the one before.
 */
#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/registry.h"
#include "device/system.h"
#include "setstore/setstore.h"
#include "uiauto/ui_driver.h"

namespace {

// Sections of the test's own below the suite's key, removed afterwards.
class Settings : public testing::Test {
protected:
    // Process 1234 works in "test-1234". The name has no spaces, so it reaches the probe program
    // as one argument.
    CString section = CString(L"test-") + CString(std::to_wstring(GetCurrentProcessId()).c_str());
    CString file = L"\\Program Files\\VERDO Mobile\\pverdo.ini";
    void TearDown() override {
        CRegistry reg;
        // Opened without creating, so a test that wrote nothing leaves no key behind.
        if (reg.Open(HKEY_CURRENT_USER, CString(L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\") + section, FALSE))
            reg.DeleteKey(TRUE);
    }
};

TEST_F(Settings, ReadingASectionNeverWrittenFailsAndLeavesTheValue) {
    CString key = L"direction", value = L"unchanged";
    EXPECT_FALSE(Read(&file, &section, &key, &value));
    EXPECT_EQ(value, CString(L"unchanged"));
    CRegistry reg;
    // FALSE matters here as well: opening with TRUE would create the very section the test expects
    // to be absent.
    EXPECT_FALSE(reg.Open(HKEY_CURRENT_USER, CString(L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\") + section, FALSE))
        << "Read must not create the section";
}

TEST_F(Settings, WriteCreatesTheSectionAndOtherKeysReadEmpty) {
    CString key = L"name1", value = L"Иван", other = L"name2", got = L"x";
    ASSERT_TRUE(Write(&file, &section, &key, &value));
    EXPECT_TRUE(Read(&file, &section, &key, &got));
    EXPECT_EQ(got, CString(L"Иван"));
    // got still holds the first value here, so the empty text below shows that Read assigned it
    // and did not just leave it alone.
    EXPECT_TRUE(Read(&file, &section, &other, &got));
    EXPECT_EQ(got, CString(L""));
}

TEST_F(Settings, IntegersAsTextAndTheLastWriteWins) {
    CString key = L"direction", value;
    // The store knows only text: -3 goes in as "-3" and _wtol turns it back into a number.
    value.Format(L"%d", -3);
    ASSERT_TRUE(Write(&file, &section, &key, &value));
    CString got;
    ASSERT_TRUE(Read(&file, &section, &key, &got));
    EXPECT_EQ(_wtol(got), -3);
    CString later = L"4";
    ASSERT_TRUE(Write(&file, &section, &key, &later));
    ASSERT_TRUE(Read(&file, &section, &key, &got));
    EXPECT_EQ(got, CString(L"4"));
}

TEST_F(Settings, TheSettingsFileArgumentChangesNothing) {
    CString key = L"k", value = L"v", got;
    for (const wchar_t* f : {L"", L"\\nowhere\\x.ini", L"\\Program Files\\VERDO Mobile\\pverdo.ini"}) {
        CString name(f);
        EXPECT_TRUE(Write(&name, &section, &key, &value)) << f;
        EXPECT_TRUE(Read(&name, &section, &key, &got)) << f;
        EXPECT_EQ(got, value);
    }
    EXPECT_TRUE(Write(nullptr, &section, &key, &value));
}

TEST_F(Settings, TheLibraryInTheInstallFolderExportsByNameAndOrdinal) {
    HMODULE store = LoadLibraryW(CombinePath(GetInstallPath(), L"setstore.dll"));
    ASSERT_NE(store, nullptr) << "install folder: " << uiauto::Narrow(std::wstring(GetInstallPath()));
    FARPROC read = GetProcAddress(store, "Read"), write = GetProcAddress(store, "Write");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(write, nullptr);
    // MAKEINTRESOURCEA passes an ordinal in place of a name. Read must stay 1 and Write 2, or
    // programs that import by number would call the wrong function.
    EXPECT_EQ(GetProcAddress(store, MAKEINTRESOURCEA(1)), read);
    EXPECT_EQ(GetProcAddress(store, MAKEINTRESOURCEA(2)), write);

    // The library assigns a long text into our string; it stays ours after the library is gone.
    CString key = L"long", value(std::wstring(5000, L'ж').c_str()), got;
    ASSERT_TRUE(ExportAs<PFNSETTINGSWRITE>(write)(&file, &section, &key, &value));
    ASSERT_TRUE(ExportAs<PFNSETTINGSREAD>(read)(&file, &section, &key, &got));
    FreeLibrary(store);
    EXPECT_EQ(got, value);
    // Appending changes the string after the library is unloaded, so its buffer must not depend on
    // that library: 5000 characters plus one make 5001.
    got += L"!";
    EXPECT_EQ(got.GetLength(), 5001);
}

TEST_F(Settings, AValueWrittenByOneProgramIsReadByAnother) {
    CString key = L"direction", got;
    {
        std::wstring args = L"write " + std::wstring(section) + L" direction 5";
        uiauto::DeviceProcess writer(L"setstore_probe.exe", args);
        // The writer must have ended before the value is read, or the read could come too early.
        ASSERT_EQ(writer.WaitForExit(), 0u);
    }
    ASSERT_TRUE(Read(&file, &section, &key, &got));
    EXPECT_EQ(got, CString(L"5"));

    CString value = L"перевод";
    ASSERT_TRUE(Write(&file, &section, &key, &value));
    uiauto::DeviceProcess reader(L"setstore_probe.exe", L"read " + std::wstring(section) + L" direction перевод");
    EXPECT_EQ(reader.WaitForExit(), 0u);
    // Nothing is ever written to the "-none" section, so Read fails in the probe and it exits with
    // 1, not with the 2 of a differing value.
    uiauto::DeviceProcess missing(L"setstore_probe.exe", L"read " + std::wstring(section) + L"-none k v");
    EXPECT_EQ(missing.WaitForExit(), 1u);
}

}  // namespace
