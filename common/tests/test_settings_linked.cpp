// The settings client with the store compiled into the program.
#include <gtest/gtest.h>

#include "client_fixture.h"
#include "common/settings_access.h"

namespace {

using LinkedSettings = TemporaryInstall;

TEST_F(LinkedSettings, ReadsAndWritesWithoutTheLibrary) {
    CSettingsAccess settings(L"\\nowhere\\pverdo.ini");  // no setstore.dll in the install folder
    EXPECT_EQ(settings.m_hModule, nullptr);
    EXPECT_EQ(settings.m_strLibraryPath, CString((folder + L"\\setstore.dll").c_str()));
    ASSERT_TRUE(settings.Write(L"pverdo", L"thematic", L"4"));
    EXPECT_EQ(settings.GetValue(L"pverdo", L"thematic"), CString(L"4"));
    EXPECT_EQ(settings.GetValue(L"never-written", L"k"), CString(L""));
}

}  // namespace
