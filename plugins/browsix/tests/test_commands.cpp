// The browser plug-in's translation commands driven as a user drives them: the service and the
// browser imitation running in the device, a page opened in the browser, the command chosen in
// the browser's menu (from 5.0) or the plug-in's button menu (below), and what the user then sees:
// the translated page in the browser, the result window, the boxes. The real gateway and
// English-Russian engine translate.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/engine_client.h"
#include "device/shell.h"
#include "drive.h"
#include "hosts/browser.h"
#include "testsupport/clipboard_text.h"
#include "testsupport/device_profile.h"
#include "testsupport/loopback_http.h"
#include "testsupport/wait_until.h"
#include "uiauto/menu_reader.h"
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

using namespace hosts::browser;

namespace {

using testsupport::WaitUntil;

constexpr wchar_t kInstallFolder[] = L"C:\\Program Files\\VERDO Mobile";
constexpr UINT kTranslate = 154, kTranslatePage = 155;
constexpr int kResultText = 6005, kResultClose = 8;
constexpr DWORD kTranslationWaitMs = 240000;

std::string ReadBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

std::wstring FromUtf8(const std::string& bytes) {
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

bool HasCyrillic(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0x0410 && c <= 0x044F) return true;
    return false;
}

size_t Count(const std::wstring& text, const std::wstring& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The text between the first `open` and the `close` after it.
std::wstring Between(const std::wstring& text, const std::wstring& open, const std::wstring& close) {
    size_t begin = text.find(open);
    if (begin == std::wstring::npos) return L"";
    begin += open.size();
    size_t end = text.find(close, begin);
    return end == std::wstring::npos ? L"" : text.substr(begin, end - begin);
}

// An English page with what a hostile page carries: scripts, an event attribute, a script link,
// a frame and an embedded object.
const char kEnglishPage[] =
    "<html><head><title>The garden</title>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<script>document.title = 'stolen';</script></head>"
    "<body onload=\"steal()\" bgcolor=\"#FFFFFF\">"
    "<h1>The old house</h1>\r\n"
    "<p>The house is big. The garden is green &amp; quiet.</p>\r\n"
    "<p><a href=\"other.htm\">The next page</a> | <a href=\"javascript:steal()\">Free gift</a></p>\r\n"
    "<script type=\"text/javascript\">steal();</script>"
    "<iframe src=\"http://127.0.0.1:9/evil\"></iframe><embed src=\"evil.swf\">"
    "<p onclick=\"steal()\">The dog is in the house.</p>"
    "</body></html>";

class BrowserCommands : public ::testing::Test {
protected:
    void SetUp() override {
        savedDirection_ = engine_.ReadSetting(L"pverdo", L"direction");
        int english = docverterdrive::FindDirection(engine_, L"ER");
        ASSERT_GE(english, 0) << "no English-Russian direction installed";
        engine_.SetCurrentDirection(english);
        CreateDirectoryW(L"\\Temp\\browsix pages", nullptr);
    }
    void TearDown() override {
        if (service_) {
            if (HWND window = uiauto::FindTopWindow({service_->Id(), L"", L"PVERDOSERVICE", 0, true}))
                PostMessageW(window, WM_CLOSE, 0, 0);
            service_->WaitForExit(5000);
        }
        engine_.WriteSetting(L"pverdo", L"direction", savedDirection_);
    }

    // The service and a browser at `address`, the plug-in attached to it.
    void Start(const wchar_t* version, const std::wstring& address) {
        profile_.SetVersion(version);
        service_ = std::make_unique<uiauto::DeviceProcess>(std::wstring(kInstallFolder) + L"\\pverdoservice.exe");
        browser_ = std::make_unique<uiauto::DeviceProcess>(L"iexplore.exe", address);
        main_ = browser_->WaitForWindow({browser_->Id(), kMainClass, kMainTitle, 0});
        ASSERT_NE(main_, nullptr);
        from50_ = std::wstring(version) == L"5.0";
        ASSERT_TRUE(WaitUntil([&] { return from50_ ? GetPropW(main_, L"PluginPreviousProc") != nullptr : Button() != nullptr; }))
            << "the plug-in attached";
    }
    HWND Worker() const { return GetWindow(main_, GW_CHILD); }
    HWND View() const { return FindWindowExW(main_, nullptr, from50_ ? kViewClassFrom50 : kViewClassBelow50, nullptr); }
    // What the view shows as text (its rich-text child).
    HWND ShownText() const { return GetWindow(GetWindow(View(), GW_CHILD), GW_CHILD); }
    std::wstring Address() const { return uiauto::ReadControl(Worker(), kAddressId); }
    bool Shows(const std::wstring& text) const {
        return uiauto::WindowText(ShownText()).find(text) != std::wstring::npos;
    }
    // Below 5.0: the plug-in's button on the bar.
    HWND Button() const {
        HWND bar = SHFindMenuBar(main_);
        HWND buttons = bar ? GetWindow(bar, GW_CHILD) : nullptr;
        for (HWND child = buttons ? GetWindow(buttons, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
            DWORD process = 0;
            GetWindowThreadProcessId(child, &process);
            if (process == service_->Id()) return child;
        }
        return nullptr;
    }
    // The command picked as a user picks it: the browser's "Меню" soft key from 5.0, the
    // plug-in's button below; then the item.
    void Choose(UINT command) {
        DWORD owner = from50_ ? browser_->Id() : service_->Id();
        if (from50_) PostMessageW(SHFindMenuBar(main_), WM_COMMAND, kBarMenu, 0);
        else PostMessageW(Button(), WM_LBUTTONUP, 0, 0);
        HWND popup = uiauto::WaitForPopupMenu(owner);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(uiauto::ChoosePopupMenuItem(popup, command));
    }
    // The process whose boxes and windows the commands show.
    const uiauto::DeviceProcess& CommandProcess() const { return from50_ ? *browser_ : *service_; }
    // Types an address into the box and taps Go.
    void GoTo(const std::wstring& address) {
        uiauto::Type(Worker(), kAddressId, address);
        uiauto::Click(Worker(), kGoId);
    }
    // Waits until the browser was sent to a translated page and shows it; its device path.
    std::wstring WaitForTranslatedPage(DWORD timeoutMs = kTranslationWaitMs) {
        std::wstring address;
        bool sent = WaitUntil([&] { return (address = Address()).find(L"translated") != std::wstring::npos; }, timeoutMs);
        EXPECT_TRUE(sent) << "the browser is at " << uiauto::Narrow(address);
        if (!sent || address.rfind(L"file://", 0) != 0) return L"";
        std::wstring path = address.substr(7);
        EXPECT_TRUE(WaitUntil([&] { return HasCyrillic(uiauto::WindowText(ShownText())); }))
            << uiauto::Narrow(uiauto::WindowText(ShownText()));
        return path;
    }
    // The translated page's file: UTF-8 with its mark and the marker line; its text.
    std::wstring ReadTranslatedPage(const std::wstring& path) {
        std::string bytes = ReadBytes(L"C:" + path);
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<!-- Pocket VERDO 6 -->\r\n", 0), 0u) << bytes.substr(0, 60);
        return FromUtf8(bytes.size() >= 3 ? bytes.substr(3) : bytes);
    }
    // The plug-in's next message box (caption "VERDO Mobile"; the wait window is a dialog too).
    HWND WaitForBox(DWORD timeoutMs) const {
        return uiauto::WaitForWindow({CommandProcess().Id(), L"#32770", L"VERDO Mobile", 0}, timeoutMs);
    }
    // Its text, then OK pressed; "" when none came.
    std::wstring AnswerBox(DWORD timeoutMs = 15000) {
        HWND box = WaitForBox(timeoutMs);
        if (!box) return L"";
        uiauto::DialogSnapshot read = uiauto::ReadDialog(box);
        uiauto::PressButton(box, IDOK);
        WaitUntil([&] { return !IsWindow(box); });
        return read.text;
    }

    void CheckTranslatedEnglishPage(const std::wstring& page) {
        SCOPED_TRACE(uiauto::Narrow(page));
        // The markup is the page's, the text Russian.
        EXPECT_TRUE(HasCyrillic(Between(page, L"<title>", L"</title>")));
        EXPECT_TRUE(HasCyrillic(Between(page, L"<h1>", L"</h1>")));
        EXPECT_TRUE(HasCyrillic(Between(page, L"<a href=\"other.htm\">", L"</a>")));
        EXPECT_EQ(Count(page, L"<p"), 3u);
        EXPECT_NE(page.find(L"&amp;"), std::wstring::npos) << "the ampersand written back as markup";
        EXPECT_NE(page.find(L"<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"), std::wstring::npos);
        EXPECT_EQ(page.find(L"windows-1252"), std::wstring::npos);
        EXPECT_NE(page.find(L"bgcolor=\"#FFFFFF\""), std::wstring::npos);
        // Nothing of it runs.
        for (const wchar_t* active : {L"<script", L"onload", L"onclick", L"javascript:", L"<iframe", L"<embed", L"steal"})
            EXPECT_EQ(page.find(active), std::wstring::npos) << uiauto::Narrow(active);
    }

    testsupport::ScopedDeviceProfile profile_;
    CEngineClient engine_;
    CString savedDirection_;
    std::unique_ptr<uiauto::DeviceProcess> service_, browser_;
    HWND main_ = nullptr;
    bool from50_ = true;
};

TEST_F(BrowserCommands, ALocalPageIsTranslatedBesideItWithoutTouchingTheUsersOwnTranslatedHtml) {
    WriteBytes(L"C:\\Temp\\browsix pages\\garden.htm", kEnglishPage);
    WriteBytes(L"C:\\Temp\\browsix pages\\translated.html", "<html>the user's own page</html>");
    DeleteFileW(L"C:\\Temp\\browsix pages\\translated-2.html");
    Start(L"5.0", L"file://\\Temp\\browsix pages\\garden.htm");
    ASSERT_TRUE(WaitUntil([&] { return Shows(L"The old house"); }));

    Choose(kTranslatePage);
    std::wstring path = WaitForTranslatedPage();
    EXPECT_EQ(path, L"\\Temp\\browsix pages\\translated-2.html");
    CheckTranslatedEnglishPage(ReadTranslatedPage(path));
    EXPECT_EQ(ReadBytes(L"C:\\Temp\\browsix pages\\translated.html"), "<html>the user's own page</html>");
    EXPECT_FALSE(Shows(L"The old house"));

    // The translation of a translation replaces the earlier one: it is not the user's.
    GoTo(L"file://\\Temp\\browsix pages\\garden.htm");
    ASSERT_TRUE(WaitUntil([&] { return Shows(L"The old house"); }));
    Choose(kTranslatePage);
    EXPECT_EQ(WaitForTranslatedPage(), L"\\Temp\\browsix pages\\translated-2.html");
}

TEST_F(BrowserCommands, APageServedOverHttpIsTranslatedIntoTemp) {
    testsupport::LoopbackHttpServer server;
    server.Serve("/site/garden.html", testsupport::HttpReply::Page("200 OK", "text/html", kEnglishPage));
    DeleteFileW(L"C:\\Temp\\translated.html");
    for (const wchar_t* version : {L"5.0", L"4.21"}) {
        SCOPED_TRACE(uiauto::Narrow(version));
        Start(version, server.Address("/site/garden.html"));
        ASSERT_TRUE(WaitUntil([&] { return Shows(L"The old house"); }));
        Choose(kTranslatePage);
        std::wstring path = WaitForTranslatedPage();
        EXPECT_EQ(path, L"\\Temp\\translated.html");
        std::wstring page = ReadTranslatedPage(path);
        CheckTranslatedEnglishPage(page);
        EXPECT_NE(page.find(L"<base href=\"" + server.Address("/site/garden.html") + L"\">"), std::wstring::npos)
            << "relative links still lead to the server";
        browser_.reset();
        TearDown();
        service_.reset();
    }
}

TEST_F(BrowserCommands, TheSelectionIsTranslatedIntoTheResultWindowAndTheClipboardKept) {
    WriteBytes(L"C:\\Temp\\browsix pages\\selection.htm", "<p>The house is big. The garden is green.</p>");
    for (const wchar_t* version : {L"5.0", L"4.21"}) {
        SCOPED_TRACE(uiauto::Narrow(version));
        Start(version, L"\\Temp\\browsix pages\\selection.htm");
        ASSERT_TRUE(WaitUntil([&] { return Shows(L"The house is big."); }));
        ASSERT_TRUE(testsupport::SetClipboardText(L"the user's own clipboard"));

        // Nothing selected: a hint, and the clipboard as it was.
        SendMessageW(ShownText(), EM_SETSEL, 0, 0);
        Choose(kTranslate);
        EXPECT_EQ(AnswerBox(), L"Выделите фрагмент текста для перевода.");
        EXPECT_EQ(testsupport::ClipboardText(), L"the user's own clipboard");

        std::wstring shown = uiauto::WindowText(ShownText());
        size_t at = shown.find(L"The house is big.");
        size_t breaks = 0;  // the control counts a line break as one character
        for (size_t i = shown.find(L"\r\n"); i < at; i = shown.find(L"\r\n", i + 2)) ++breaks;
        SendMessageW(ShownText(), EM_SETSEL, at - breaks, at - breaks + wcslen(L"The house is big."));
        Choose(kTranslate);
        HWND result = uiauto::WaitForWindow({CommandProcess().Id(), L"", L"Перевод", kResultText}, kTranslationWaitMs);
        ASSERT_NE(result, nullptr) << "no result window";
        std::wstring translation =
            uiauto::WindowText(FindWindowExW(GetDlgItem(result, kResultText), nullptr, L"InkX", nullptr));
        CString expected;
        ASSERT_TRUE(engine_.TranslateTextCurrent(CString(L"The house is big."), expected, TRANSLATE_PLAIN));
        EXPECT_EQ(uiauto::Narrow(translation), uiauto::Narrow(expected.GetString()));
        EXPECT_TRUE(HasCyrillic(translation));
        uiauto::PressButton(result, kResultClose);
        EXPECT_EQ(testsupport::ClipboardText(), L"the user's own clipboard");
        browser_.reset();
        TearDown();
        service_.reset();
    }
}

TEST_F(BrowserCommands, HostileServersEndWithAClearMessageWithinTheBound) {
    testsupport::LoopbackHttpServer server;
    testsupport::HttpReply silent = testsupport::HttpReply::Page("200 OK", "text/html", "");
    silent.silent = true;
    testsupport::HttpReply huge = testsupport::HttpReply::Page("200 OK", "text/html", "<html><body><p>");
    huge.fillerBytes = 50ull * 1024 * 1024;
    testsupport::HttpReply endless = testsupport::HttpReply::Page("200 OK", "text/html", "<html><body><p>");
    endless.fillerBytes = testsupport::HttpReply::kEndless;
    server.Serve("/silent.html", silent);
    server.Serve("/huge.html", huge);
    server.Serve("/endless.html", endless);
    server.Serve("/shown.html", testsupport::HttpReply::Page("200 OK", "text/html", "<p>Shown</p>"));
    server.Serve("/missing.html", testsupport::HttpReply::Page("404 Not Found", "text/html", "<p>Not here</p>"));

    Start(L"5.0", server.Address("/shown.html"));
    ASSERT_TRUE(WaitUntil([&] { return Shows(L"Shown"); }));
    const struct {
        const char* path;
        const wchar_t* reason;
        DWORD boundMs;
    } cases[] = {
        {"/huge.html", L"Страница больше 4 МБ", 30000},
        {"/endless.html", L"Страница больше 4 МБ", 30000},
        {"/missing.html", L"404 Not Found", 10000},
        {"/silent.html", L"Сервер не передал страницу за 30 с", 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The address typed, the page not loaded by the browser itself: the plug-in fetches it.
        SetWindowTextW(GetDlgItem(Worker(), kAddressId), server.Address(c.path).c_str());
        DWORD start = GetTickCount();
        Choose(kTranslatePage);
        std::wstring text = AnswerBox(c.boundMs + 5000);
        EXPECT_LT(GetTickCount() - start, c.boundMs + 5000);
        EXPECT_EQ(text.rfind(L"Ошибка при получении содержимого страницы.", 0), 0u) << uiauto::Narrow(text);
        EXPECT_NE(text.find(c.reason), std::wstring::npos) << uiauto::Narrow(text);
        EXPECT_TRUE(IsWindow(main_));
    }

    // The wait window's Cancel ends a fetch from a silent server without a box.
    SetWindowTextW(GetDlgItem(Worker(), kAddressId), server.Address("/silent.html").c_str());
    DWORD start = GetTickCount();
    Choose(kTranslatePage);
    HWND wait = uiauto::WaitForWindow({browser_->Id(), L"", L"Перевод", 0});
    ASSERT_NE(wait, nullptr);
    Sleep(1000);
    PostMessageW(wait, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wait) || !IsWindowVisible(wait); }, 20000));
    HWND box = WaitForBox(3000);
    EXPECT_EQ(box, nullptr) << uiauto::Narrow(uiauto::ReadDialog(box).text);
    EXPECT_LT(GetTickCount() - start, 20000u);
}

// A page of ordinary English prose not written for this test: a document of the system's own
// documentation, with its headings, paragraphs and links.
TEST_F(BrowserCommands, ARealDocumentIsTranslatedWholeWithItsStructureKept) {
    std::string source = ReadBytes(L"Z:\\usr\\share\\doc\\base-passwd\\users-and-groups.html");
    ASSERT_GT(source.size(), 8000u) << "base-passwd's documentation is missing";
    WriteBytes(L"C:\\Temp\\browsix pages\\users-and-groups.html", source);
    DeleteFileW(L"C:\\Temp\\browsix pages\\translated.html");
    Start(L"5.0", L"file://\\Temp\\browsix pages\\users-and-groups.html");
    ASSERT_TRUE(WaitUntil([&] { return Shows(L"Users and Groups"); }));
    DWORD start = GetTickCount();
    Choose(kTranslatePage);
    std::wstring path = WaitForTranslatedPage(600000);
    ASSERT_EQ(path, L"\\Temp\\browsix pages\\translated.html");
    std::wstring page = ReadTranslatedPage(path);
    std::wstring original = FromUtf8(source);
    printf("a page of %zu bytes translated in %.1f s\n", source.size(), (GetTickCount() - start) / 1000.0);

    // Every heading, paragraph and link of the document is still there, in Russian.
    auto lower = [](std::wstring text) {
        for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
        return text;
    };
    std::wstring originalTags = lower(original), pageTags = lower(page);
    for (const wchar_t* tag : {L"<h1", L"<h2", L"<p", L"<a href", L"<dt", L"<dd", L"<li"})
        EXPECT_EQ(Count(pageTags, tag), Count(originalTags, tag)) << uiauto::Narrow(tag);
    EXPECT_TRUE(HasCyrillic(Between(pageTags, L"<title>", L"</title>")));
    size_t english = 0, russian = 0;
    for (wchar_t c : Between(page, L"<body", L"</body>")) {
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) ++english;
        if (c >= 0x0410 && c <= 0x044F) ++russian;
    }
    EXPECT_GT(russian, 3000u);
    printf("body letters: %zu Cyrillic, %zu Latin (markup included)\n", russian, english);
}

}  // namespace
