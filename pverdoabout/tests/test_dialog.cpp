// The About dialog made in the test process against the real gateway with stand-in directions
// (each direction's information text is "Текст <DirID>\nsecond\nthird\n", given back with CR LF
// before its first line feed) and the installed product catalogue.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AboutDlg.h"
#include "device/system.h"
#include "gatewaytest/device.h"
#include "resource.h"
#include "testsupport/device_profile.h"
#include "testsupport/modal_responder.h"
#include "uiauto/ui_driver.h"

namespace {

using gatewaytest::Direction;

constexpr DWORD kER = 0x00020001, kFR = 0x00020003, kGR = 0x00020004;
const std::wstring kNoDirections = L"Нет установленных модулей перевода.";
const std::wstring kNoProducts = L"Нет установленных продуктов.";

std::wstring DirectionText(DWORD id) { return L"Текст " + std::to_wstring(id) + L"\r\nsecond\nthird\n"; }

class About : public testing::Test {
protected:
    void SetUp() override { device = std::make_unique<gatewaytest::GatewayDevice>(); }
    // A device of its own for each case: what the case took away comes back.
    void NewDevice() {
        Close();
        device.reset();
        device = std::make_unique<gatewaytest::GatewayDevice>();
    }
    void Open() {
        engine = std::make_unique<CEngineClient>();
        dialog = std::make_unique<CpverdoAboutDlg>(*engine);
        ASSERT_TRUE(dialog->Create(IDD_PVERDOABOUT));
        dialog->ShowWindow(SW_HIDE);
    }
    void TearDown() override { Close(); }
    void Close() {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
        engine.reset();
    }
    HWND Window() const { return dialog->m_hWnd; }
    std::wstring Info() const { return uiauto::ReadControl(Window(), IDC_INFO); }
    std::wstring Notice() const { return uiauto::ReadControl(Window(), IDC_NOTICE); }
    std::vector<std::wstring> Products() const { return uiauto::ReadEntries(Window(), IDC_PRODUCTS); }
    int Width(int id) const {
        RECT rect;
        GetWindowRect(GetDlgItem(Window(), id), &rect);
        return rect.right - rect.left;
    }

    std::unique_ptr<gatewaytest::GatewayDevice> device;
    testsupport::AllowUnansweredDialogs dialogItself;
    std::unique_ptr<CEngineClient> engine;
    std::unique_ptr<CpverdoAboutDlg> dialog;
};

TEST(AboutText, PublisherTextThenAnEmptyLineThenEachDirectionOnItsOwnLines) {
    struct Case {
        const wchar_t* publisher;
        std::vector<const wchar_t*> directions;
        const wchar_t* shown;
    } cases[] = {
        {L"Издатель\nстрока", {L"A", L"B", L"C"}, L"Издатель\r\nстрока\r\n\r\nA\r\nB\r\nC\r\n"},
        {L"", {L"A"}, L"\r\n\r\nA\r\n"},
        {L"\n\n", {L"A\nB"}, L"\r\n\r\n\r\n\r\nA\nB\r\n"},  // only the publisher's line ends change
        {L"Издатель", {}, L""},                                // no direction: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(uiauto::Narrow(c.shown));
        CStringArray directions;
        for (const wchar_t* d : c.directions) directions.Add(d);
        EXPECT_EQ(std::wstring(CpverdoAboutDlg::ComposeInfo(c.publisher, directions).GetString()), c.shown);
    }
}

TEST_F(About, ListsTheCatalogueInItsOrderAndEveryDirectionsInformation) {
    device->Add({L"er", kER, L"ER"});
    device->Add({L"fr", kFR, L"FR"});
    device->Add({L"gr", kGR, L"GR"});
    Open();
    // What the gateway itself says, through a client of the test's own.
    CEngineClient gateway;
    const int count = gateway.GetProductCount();
    ASSERT_GE(count, 2) << "the installed catalogue holds several products";
    std::vector<std::wstring> names;
    for (int p = 0; p < count; ++p) names.push_back(gateway.GetProductName(p).GetString());
    EXPECT_EQ(Products(), names);
    EXPECT_EQ(SendDlgItemMessageW(Window(), IDC_PRODUCTS, LB_GETCURSEL, 0, 0), 0);

    std::wstring publisher = gateway.GetProductPublisherInfo(0).GetString();
    ASSERT_FALSE(publisher.empty());
    std::wstring expected;
    for (wchar_t ch : publisher) expected += ch == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, ch);
    expected += L"\r\n\r\n" + DirectionText(kER) + L"\r\n" + DirectionText(kFR) + L"\r\n" + DirectionText(kGR) + L"\r\n";
    EXPECT_EQ(Info(), expected);
    EXPECT_EQ(Notice(), L"");
    EXPECT_EQ(uiauto::ReadControl(Window(), IDC_TITLE).substr(0, 18), L"VERDO Mobile 7.0\r\n");
}

TEST_F(About, WithoutDirectionsOrCatalogueItSaysSo) {
    struct Case {
        bool directions, catalogue;
        bool infoShown, productsShown;
    } cases[] = {
        {false, true, false, true},
        {true, false, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.directions) + "/" + std::to_string(c.catalogue));
        NewDevice();
        if (c.directions) device->Add({L"er", kER, L"ER"});
        else device->RemoveDirections();
        if (!c.catalogue) device->Remove(L"vrdopro.dat");
        Open();
        if (c.infoShown) {
            // No catalogue: neither the publisher text nor the direction's text (the gateway
            // reads both from it), but the direction's line is there.
            EXPECT_EQ(Info(), L"\r\n\r\n\r\n");
        } else {
            EXPECT_EQ(Info(), kNoDirections);
        }
        EXPECT_EQ(Products().empty(), !c.productsShown);
        EXPECT_EQ(Notice(), c.productsShown ? L"" : kNoProducts);
        Close();
    }
}

// The screen turned (the system tells its windows of the new work area) or the dialog given a
// size of someone else's: the dialog fills the work area; the list and the information follow
// its width, the labels keep theirs.
TEST_F(About, AWiderScreenWidensTheListAndTheInformationButNotTheLabels) {
    testsupport::ScopedDeviceProfile profile;
    profile.SetOrientation(L"portrait");
    device->Add({L"er", kER, L"ER"});
    Open();
    const int margin = GetSystemMetrics(SM_CXICON) < 33 ? 20 : 35;
    const int labels[] = {IDC_TITLE, IDC_INFO_CAPTION, IDC_RULE, IDC_PRODUCTS_CAPTION, IDC_NOTICE};
    std::vector<int> labelWidths;
    for (int id : labels) labelWidths.push_back(Width(id));
    const struct {
        const wchar_t* orientation;
        int strayWidth;  // 0: the system's setting-change message
    } cases[] = {{L"landscape", 0}, {L"portrait", 0}, {L"landscape", 0}, {L"landscape", 200}, {L"portrait", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(uiauto::Narrow(c.orientation) + " " + std::to_string(c.strayWidth));
        profile.SetOrientation(c.orientation);
        if (c.strayWidth) dialog->SetWindowPos(nullptr, 0, 0, c.strayWidth, 200, SWP_NOMOVE | SWP_NOZORDER);
        else dialog->SendMessage(WM_SETTINGCHANGE, 0, 0);
        CRect window, client;
        dialog->GetWindowRect(window);
        dialog->GetClientRect(client);
        const RECT area = DevGetWorkArea();
        EXPECT_TRUE(EqualRect(window, &area)) << "the dialog fills the work area";
        EXPECT_EQ(Width(IDC_PRODUCTS), client.Width() - margin);
        EXPECT_EQ(Width(IDC_INFO), client.Width() - margin);
        for (size_t i = 0; i < std::size(labels); ++i) EXPECT_EQ(Width(labels[i]), labelWidths[i]) << labels[i];
    }
}

}  // namespace
