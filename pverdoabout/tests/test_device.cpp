// pverdoabout.exe in the device, started as a user starts it, with the installed suite: it lists
// the catalogue's products and shows every installed direction's information text (with its
// dictionary sources and licence), and ends with the caption's OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_client.h"
#include "common/paths.h"
#include "device/system.h"
#include "resource.h"
#include "testsupport/device_profile.h"
#include "uiauto/layout.h"
#include "uiauto/ui_driver.h"

namespace {

TEST(AboutProgram, ListsTheInstalledProductsAndDirections) {
    CEngineClient engine;
    const int products = engine.GetProductCount();
    const int directions = engine.GetDirCount();
    ASSERT_GT(products, 0);
    ASSERT_GT(directions, 0);

    uiauto::DeviceProcess about(std::wstring(CombinePath(GetInstallPath(), L"pverdoabout.exe").GetString()));
    HWND dialog = about.WaitForWindow({0, L"", L"VERDO Mobile", IDC_PRODUCTS});
    ASSERT_NE(dialog, nullptr);
    std::vector<std::wstring> shown = uiauto::ReadEntries(dialog, IDC_PRODUCTS);
    ASSERT_EQ(shown.size(), size_t(products));
    for (int p = 0; p < products; ++p) EXPECT_EQ(shown[p], std::wstring(engine.GetProductName(p).GetString())) << p;

    const std::wstring info = uiauto::ReadControl(dialog, IDC_INFO);
    for (int k = 0; k < directions; ++k) {
        SCOPED_TRACE("direction " + std::to_string(k));
        std::wstring text = engine.GetDirCopyright(k).GetString();
        EXPECT_NE(info.find(text + L"\r\n"), std::wstring::npos);
        // Each direction names the dictionaries its data comes from and their licences.
        EXPECT_NE(text.find(L"Словар"), std::wstring::npos) << uiauto::Narrow(text);
        EXPECT_NE(text.find(L"(пакет"), std::wstring::npos) << uiauto::Narrow(text);
        EXPECT_TRUE(text.find(L"GPL") != std::wstring::npos || text.find(L"CC-BY") != std::wstring::npos ||
                    text.find(L"лицензи") != std::wstring::npos)
            << uiauto::Narrow(text);
    }
    EXPECT_EQ(uiauto::ReadControl(dialog, IDC_NOTICE), L"");

    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(about.WaitForExit(), 0u);
}

// On the device's screen at both densities: inside the screen, every control inside the dialog,
// none over another.
TEST(AboutProgram, FitsTheScreenAtBothDensities) {
    testsupport::ScopedDeviceProfile profile;
    profile.SetOrientation(L"portrait");
    for (const wchar_t* density : {L"normal", L"high"}) {
        SCOPED_TRACE(uiauto::Narrow(density));
        profile.SetDensity(density);
        uiauto::DeviceProcess about(std::wstring(CombinePath(GetInstallPath(), L"pverdoabout.exe").GetString()));
        HWND dialog = about.WaitForWindow({0, L"", L"VERDO Mobile", IDC_PRODUCTS});
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(uiauto::DescribeLayoutFaults(uiauto::LayoutFaults(dialog, DevGetWorkArea())), "");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(about.WaitForExit(), 0u);
    }
}

}  // namespace
