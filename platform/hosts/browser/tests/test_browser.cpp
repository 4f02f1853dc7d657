// The browser imitation as the suite's browser plug-in sees it, driven from another process.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <string>

#include "../page_source.h"
#include "device/shell.h"
#include "hosts/browser.h"
#include "testsupport/device_profile.h"
#include "testsupport/loopback_http.h"
#include "testsupport/wait_until.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

using namespace hosts::browser;

namespace {

using testsupport::WaitUntil;

TEST(BrowserPage, TheCharacterSetComesFromTheHeaderTheMetaTagOrTheMark) {
    // The first two rows hold the same bytes, so they differ just in how the code page is found.
    // The first passes only where the system code page is 1251.
    const struct {
        std::string bytes, contentType;
        std::wstring text;
    } cases[] = {
        {"\xEF\xF0\xE8\xE2\xE5\xF2", "", L"привет"},                                        // system code page 1251
        {"\xEF\xF0\xE8\xE2\xE5\xF2", "Content-Type: text/html; charset=windows-1251", L"привет"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "content-type: text/html; charset=UTF-8", L"При"},
        {"<meta charset=\"koi8-r\">\xF0\xD2\xC9", "", L"<meta charset=\"koi8-r\">При"},
        {"\xEF\xBB\xBF\xD0\x9F", "charset=windows-1251", L"П"},                             // a mark wins
        {std::string("\xFF\xFE\x1F\x04", 4), "", L"П"},
        {"", "", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(browser::DecodePage(c.bytes, c.contentType), c.text) << c.contentType << " " << c.bytes;
}

// The reported length leaves out the closing zero, so the buffer and the size passed are one
// larger and the zero is cut off afterwards. The system carries WM_GETTEXT between processes, so
// this works on the browser's windows.
std::wstring TextOf(HWND window) {
    int length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

// Looks at immediate children and not at deeper ones, so a match also proves the window's place in
// the tree. Gives nullptr when no child has the class.
HWND DirectChild(HWND parent, const wchar_t* cls) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (_wcsicmp(uiauto::WindowClass(child).c_str(), cls) == 0) return child;  // "ComboBox" seen from here
    return nullptr;
}

// The device path is taken as a path on drive C: "\Temp\a.htm" is written to "C:\Temp\a.htm",
// while the browser is given the device form. The temporary stream closes at the end of its
// statement, so the file is complete before the browser starts.
std::wstring WritePage(const wchar_t* devicePath, const std::string& bytes) {
    std::ofstream((std::wstring(L"C:") + devicePath).c_str(), std::ios::binary) << bytes;
    return devicePath;
}

class Browser : public ::testing::TestWithParam<const wchar_t*> {
protected:
    // Runs before the test body, so the version is set before any browser process is started.
    void SetUp() override { profile_.SetVersion(GetParam()); }
    // Compares with "5.0" exactly; a later version added to the list at the end would be taken for
    // one below 5.0 until this changes.
    bool From50() const { return std::wstring(GetParam()) == L"5.0"; }

    testsupport::ScopedDeviceProfile profile_;
};

TEST_P(Browser, ShowsItsWindowsAsThePlugInExpects) {
    std::wstring page = WritePage(L"\\Temp\\browser_first.htm", "<html><body><p>First page</p></body></html>");
    uiauto::DeviceProcess browser(L"iexplore.exe", page);
    HWND main = browser.WaitForWindow({browser.Id(), kMainClass, kMainTitle, 0});
    ASSERT_NE(main, nullptr);
    // Other programs look the window up without knowing its process, so this search must lead to
    // the same window.
    EXPECT_EQ(FindWindowW(kMainClass, kMainTitle), main);

    // GW_CHILD gives the child at the top of the Z order, so the assertion tests the order of the
    // children, not just that the worker exists.
    HWND worker = GetWindow(main, GW_CHILD);
    ASSERT_EQ(uiauto::WindowClass(worker), kWorkerClass) << "the first child is the worker";
    HWND address = DirectChild(worker, kAddressClass);
    ASSERT_NE(address, nullptr) << uiauto::Narrow(uiauto::WindowClass(GetWindow(worker, GW_CHILD)));
    EXPECT_EQ(TextOf(address), page);
    HWND go = GetDlgItem(worker, kGoId);
    ASSERT_NE(go, nullptr);
    RECT goRect;
    GetWindowRect(go, &goRect);
    EXPECT_GT(goRect.right - goRect.left, 0);

    HWND view = DirectChild(main, From50() ? kViewClassFrom50 : kViewClassBelow50);
    ASSERT_NE(view, nullptr);
    // The class of the other version must be absent, so a browser that ignored the version or made
    // both views would fail.
    EXPECT_EQ(DirectChild(main, From50() ? kViewClassBelow50 : kViewClassFrom50), nullptr);
    // The window can be there before its page is, so the text is polled.
    EXPECT_TRUE(WaitUntil([&] { return TextOf(view).find(L"First page") != std::wstring::npos; }));

    HWND bar = SHFindMenuBar(main);
    ASSERT_NE(bar, nullptr);
    HWND buttons = GetWindow(bar, GW_CHILD);
    ASSERT_NE(buttons, nullptr);
    RECT barRect;
    GetWindowRect(bar, &barRect);
    EXPECT_GT(barRect.bottom - barRect.top, 0);
}

TEST_P(Browser, GoesToTheAddressOfTheBoxWhenGoIsPressed) {
    std::wstring first = WritePage(L"\\Temp\\browser_a.htm", "<p>Page A</p>");
    // Page B ends in windows-1251 bytes and names no charset, so the expected "привет" comes from
    // the system code page.
    std::wstring second = WritePage(L"\\Temp\\browser_b.htm", "<p>Page B \xEF\xF0\xE8\xE2\xE5\xF2</p>");
    uiauto::DeviceProcess browser(L"iexplore.exe", first);
    HWND main = browser.WaitForWindow({browser.Id(), kMainClass, kMainTitle, 0});
    ASSERT_NE(main, nullptr);
    HWND worker = GetWindow(main, GW_CHILD);
    HWND address = DirectChild(worker, kAddressClass);
    HWND view = DirectChild(main, From50() ? kViewClassFrom50 : kViewClassBelow50);
    ASSERT_TRUE(address && view);
    // Waiting for page A first makes sure the later change of text is the work of Go and not of
    // the initial load.
    ASSERT_TRUE(WaitUntil([&] { return TextOf(view).find(L"Page A") != std::wstring::npos; }));

    // The way the plug-in presses Go: state, button down, button up, each sent.
    std::wstring target = L"file://" + second;
    // Sent, not posted: the box has handled the new address before Go is pressed.
    SendMessageW(address, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    HWND go = GetDlgItem(worker, kGoId);
    SendMessageW(go, BM_SETSTATE, 1, 0);
    SendMessageW(go, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(go, WM_LBUTTONUP, MK_LBUTTON, 0);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(view).find(L"Page B привет") != std::wstring::npos; }))
        << uiauto::Narrow(TextOf(view));

    testsupport::LoopbackHttpServer server;
    // The charset stands in the reply's header alone. Read as 1251, these bytes would give other
    // letters, so "Привет" shows that the header reached the decoder.
    server.Serve("/dir/Page.html", testsupport::HttpReply::Page("200 OK", "text/html; charset=koi8-r",
                                                                "<p>Served \xF0\xD2\xC9\xD7\xC5\xD4</p>"));
    std::wstring http = server.Address("/dir/Page.html");
    SendMessageW(address, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(http.c_str()));
    uiauto::Click(worker, kGoId);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(view).find(L"Served Привет") != std::wstring::npos; }))
        << uiauto::Narrow(TextOf(view));
    // One press must make exactly one request. The capital P checked next shows that the address
    // goes out with its case kept.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("GET /dir/Page.html HTTP/1.0\r\n", 0), 0u) << server.Requests()[0];

    // A page that cannot be opened must leave the browser running with a message in the view.
    SendMessageW(address, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\\Temp\\no such page.htm"));
    uiauto::Click(worker, kGoId);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(view).find(L"Не удаётся открыть страницу") != std::wstring::npos; }));
    EXPECT_TRUE(IsWindow(main));
}

TEST_P(Browser, CopiesTheSelectionOfThePage) {
    std::wstring page = WritePage(L"\\Temp\\browser_copy.htm", "<p>Copy me</p>");
    uiauto::DeviceProcess browser(L"iexplore.exe", page);
    HWND main = browser.WaitForWindow({browser.Id(), kMainClass, kMainTitle, 0});
    ASSERT_NE(main, nullptr);
    HWND view = DirectChild(main, From50() ? kViewClassFrom50 : kViewClassBelow50);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(view).find(L"Copy me") != std::wstring::npos; }));
    // The text lies two levels down: the first child of the view's first child. The selection is
    // set there, while the copy command goes to the view itself.
    HWND text = GetWindow(GetWindow(view, GW_CHILD), GW_CHILD);
    ASSERT_NE(text, nullptr);
    SendMessageW(text, EM_SETSEL, 0, -1);
    // Emptied so that text left from earlier cannot pass the test, and closed again because the
    // browser could not open the clipboard while this process holds it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    if (From50()) SendMessageW(view, WM_COMMAND, kCopyCommand, 0);
    else SendMessageW(view, WM_COPY, 0, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle stays the clipboard's property: the text is copied out before CloseClipboard, and
    // the block is not freed here.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_NE(copied.find(L"Copy me"), std::wstring::npos) << uiauto::Narrow(copied);
}

// Runs each TEST_P above once per version; the character set test is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Versions, Browser, ::testing::Values(L"4.20", L"5.0"));

}  // namespace
