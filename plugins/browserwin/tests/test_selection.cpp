// The copy of the page's selection from the browser imitation, at the two system versions, with
// the caller's two ways of ending the doubtful cases; the user's clipboard is the same afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "browserwin/browser_window.h"
#include "hosts/browser.h"
#include "testsupport/clipboard_text.h"
#include "testsupport/device_profile.h"
#include "testsupport/wait_until.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

using namespace hosts::browser;

namespace {

using testsupport::WaitUntil;

class BrowserSelection : public ::testing::TestWithParam<const wchar_t*> {
protected:
    void SetUp() override {
        profile_.SetVersion(GetParam());
        std::ofstream(L"C:\\Temp\\selection_page.htm", std::ios::binary) << "<p>Copy me now</p>";
        browser_ = std::make_unique<uiauto::DeviceProcess>(L"iexplore.exe", L"\\Temp\\selection_page.htm");
        main_ = browser_->WaitForWindow({browser_->Id(), kMainClass, kMainTitle, 0});
        ASSERT_NE(main_, nullptr);
        HWND view = FindHtmlView(main_, Version());
        ASSERT_NE(view, nullptr);
        text_ = GetWindow(GetWindow(view, GW_CHILD), GW_CHILD);  // the view's shown text
        ASSERT_NE(text_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return uiauto::WindowText(text_).find(L"Copy me now") != std::wstring::npos; }));
    }
    float Version() const { return static_cast<float>(_wtof(GetParam())); }
    void Select(const std::wstring& part) {
        std::wstring shown = uiauto::WindowText(text_);
        size_t at = part.empty() ? 0 : shown.find(part);
        ASSERT_NE(at, std::wstring::npos);
        // The control counts a line break as one character where its text has two.
        size_t breaks = 0;
        for (size_t i = shown.find(L"\r\n"); i < at; i = shown.find(L"\r\n", i + 2)) ++breaks;
        SendMessageW(text_, EM_SETSEL, at - breaks, at - breaks + part.size());
    }

    testsupport::ScopedDeviceProfile profile_;
    std::unique_ptr<uiauto::DeviceProcess> browser_;
    HWND main_ = nullptr, text_ = nullptr;
};

TEST_P(BrowserSelection, CopiesTheSelectionAndKeepsTheUsersClipboard) {
    const SelectionCopyOptions plugin{}, documentMenu{true, true};
    const struct {
        const wchar_t* selected;
        const SelectionCopyOptions* options;
        BOOL result;
        const wchar_t* text;  // the text after the call (it starts as "before")
    } cases[] = {
        {L"Copy me", &plugin, TRUE, L"Copy me"},
        {L"Copy me", &documentMenu, TRUE, L"Copy me"},
        {L" ", &plugin, TRUE, L" "},          // blanks go to the translation as they are
        {L" ", &documentMenu, FALSE, L"before"},
        {L" me ", &documentMenu, TRUE, L"me"},
        {L"", &plugin, TRUE, L""},            // nothing selected: empty, not the user's text
        {L"", &documentMenu, FALSE, L"before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected '" << uiauto::Narrow(c.selected) << "' strict "
                                        << c.options->requireTrimmedText);
        ASSERT_TRUE(testsupport::SetClipboardText(L"the user's own text"));
        Select(c.selected);
        CString text = L"before";
        EXPECT_EQ(CopyBrowserSelection(main_, Version(), *c.options, &text), c.result);
        EXPECT_EQ(std::wstring(text.GetString()), c.text);
        EXPECT_EQ(testsupport::ClipboardText(), L"the user's own text");
    }
}

TEST_P(BrowserSelection, FailsWithoutAViewAndAsToldWhenTheClipboardIsHeld) {
    CString text = L"before";
    EXPECT_FALSE(CopyBrowserSelection(nullptr, Version(), {}, &text));
    // A window with no HTML view among its children (the view class of the other version).
    EXPECT_FALSE(CopyBrowserSelection(main_, Version() >= 5.0f ? 4.2f : 5.0f, {}, &text));
    EXPECT_EQ(std::wstring(text.GetString()), L"before");

    ASSERT_TRUE(testsupport::SetClipboardText(L"the user's own text"));
    Select(L"Copy me");
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr), release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        bool open = OpenClipboard(owner);
        SetEvent(held);
        WaitForSingleObject(release, 10000);
        if (open) CloseClipboard();
        DestroyWindow(owner);
    });
    WaitForSingleObject(held, 5000);
    EXPECT_TRUE(CopyBrowserSelection(main_, Version(), {false, false}, &text));
    EXPECT_EQ(std::wstring(text.GetString()), L"before");
    EXPECT_FALSE(CopyBrowserSelection(main_, Version(), {true, true}, &text));
    SetEvent(release);
    holder.join();
    CloseHandle(held);
    CloseHandle(release);
    EXPECT_EQ(testsupport::ClipboardText(), L"the user's own text");
}

INSTANTIATE_TEST_SUITE_P(Versions, BrowserSelection, ::testing::Values(L"4.20", L"5.0"));

}  // namespace
