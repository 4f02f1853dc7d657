// The page fetch: addresses, local files, and HTTP against a real server on the loopback that
// answers well, slowly, wrongly or never.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "page/page_fetch.h"
#include "testsupport/loopback_http.h"

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

// Runs the page fetch from the outside and pins what it hands back for good, slow, oversized and
// broken input. The address tests call the two parsers directly; the fetch tests pass an address
// to FetchPage and read the FetchResult, with its failure and detail, and the PageSource, with the
// bytes or the decoded text. Local pages are real files in a temporary folder; HTTP replies are
// registered on the fixture's own server before they are fetched. Where charsets matter,
// DecodePageSource turns the source into text, which is searched for the Russian sentence below.
const std::wstring kRussian = L"Съешь же ещё этих мягких французских булок да выпей чаю.";

// Encodes in two passes: without an output buffer the first call only returns the byte count, and
// the second fills a string of that size. The length is passed explicitly, so no terminating NUL
// is counted. An empty text gives 0 and so an empty string.
std::string Encoded(UINT codePage, const std::wstring& text) {
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}
std::string Narrow(const CString& text) { return Encoded(CP_UTF8, std::wstring(text.GetString(), text.GetLength())); }
std::wstring Wide(const CString& text) { return std::wstring(text.GetString(), text.GetLength()); }

TEST(PageAddress, HttpAddressesKeepThePathAsWritten) {
    const struct {
        const wchar_t* address;
        const wchar_t* host;
        int port;
        const wchar_t* path;
    } cases[] = {
        {L"http://Example.COM/Dir/Page.HTML", L"example.com", 80, L"/Dir/Page.HTML"},
        {L"HTTP://host:8080/x", L"host", 8080, L"/x"},
        {L"http://host:/x", L"host", 80, L"/x"},
        {L"http://host", L"host", 80, L"/"},
        {L"http://host:8080", L"host", 8080, L"/"},
        {L"  http://host/a%20b c  ", L"host", 80, L"/a%20b%20c"},
        {L"http://host/page.html#part", L"host", 80, L"/page.html"},
        {L"http://host?q=1&r=2", L"host", 80, L"/?q=1&r=2"},
        {L"http://host/привет\"x\"", L"host", 80, L"/%D0%BF%D1%80%D0%B8%D0%B2%D0%B5%D1%82%22x%22"},
    };
    // The host is lower-cased but the path keeps its case, a missing or empty port means 80, a
    // missing path becomes "/", and the fragment is dropped. Outer spaces are trimmed, inner ones
    // escaped, and an existing escape is not escaped again: "a%20b c" gives "/a%20b%20c". Letters
    // outside ASCII are escaped as their UTF-8 bytes, so "п" becomes %D0%BF.
    for (const auto& c : cases) {
        HttpAddress parts;
        ASSERT_TRUE(ParseHttpAddress(c.address, &parts)) << Narrow(c.address);
        EXPECT_EQ(Wide(parts.host), c.host) << Narrow(c.address);
        EXPECT_EQ(parts.port, c.port) << Narrow(c.address);
        EXPECT_EQ(Wide(parts.path), c.path) << Narrow(c.address);
    }
    // Refused are an address without a host, a port that is 0, above 65535 or not all digits, and
    // a scheme other than http.
    for (const wchar_t* refused : {L"http://", L"http://:80/", L"http://host:0/", L"http://host:70000/",
                                   L"http://host:8a/", L"https://host/", L"ftp://host/", L"file://x", L""}) {
        HttpAddress parts;
        EXPECT_FALSE(ParseHttpAddress(refused, &parts)) << Narrow(refused);
    }
}

TEST(PageAddress, FileAddressesNameDevicePaths) {
    const struct {
        const wchar_t *address, *path;
    } cases[] = {
        {L"file://\\Temp\\a.htm", L"\\Temp\\a.htm"},
        {L"FILE:///Temp/My%20Page.htm#top", L"\\Temp\\My Page.htm"},
        {L"file:///\\Temp\\a.htm", L"\\Temp\\a.htm"},
        {L"file:///C:/x.htm", L"C:\\x.htm"},
        {L"file://\\Temp\\%D0%BF.htm", L"\\Temp\\п.htm"},
        {L"file://\\Temp\\100%.htm", L"\\Temp\\100%.htm"},
    };
    for (const auto& c : cases) {
        CString path;
        ASSERT_TRUE(ParseFileAddress(c.address, &path)) << Narrow(c.address);
        EXPECT_EQ(Wide(path), c.path) << Narrow(c.address);
    }
    CString path;
    EXPECT_FALSE(ParseFileAddress(L"http://host/", &path));
}

TEST(PageFetch, OnlyFileAndHttpAddressesAreServed) {
    for (const wchar_t* address : {L"https://host/", L"ftp://host/file", L"about:blank", L"", L"http://"}) {
        PageSource source;
        FetchResult result = FetchPage(address, &source);
        EXPECT_EQ(result.failure, FetchFailure::NotServed) << Narrow(address);
        EXPECT_TRUE(source.bytes.empty());
    }
}

// Creates a folder before each test and removes it afterwards. The process id in the name keeps
// simultaneous runs apart. CreateDirectoryW makes only the last part of a path, so \Temp must
// already exist on the current drive.
class LocalPages : public testing::Test {
protected:
    std::wstring folder = L"\\Temp\\pagefetch-" + std::to_wstring(GetCurrentProcessId());
    void SetUp() override { CreateDirectoryW(folder.c_str(), nullptr); }
    void TearDown() override {
        // RemoveDirectoryW removes only an empty folder, so a test that writes a file under a new
        // name has to add that name here, or the folder stays behind.
        for (const wchar_t* name : {L"\\page.htm", L"\\marked.htm", L"\\my page.htm"}) DeleteFileW((folder + name).c_str());
        RemoveDirectoryW(folder.c_str());
    }
    // The name brings its own leading backslash, since it is appended straight to the folder.
    // CREATE_ALWAYS replaces an earlier file of that name. The file is opened without sharing, so
    // the handle must be closed before the fetch can open it.
    std::wstring Write(const wchar_t* name, const std::string& bytes) {
        std::wstring path = folder + name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        EXPECT_EQ(written, bytes.size());
        return path;
    }
};

TEST_F(LocalPages, AnUnmarkedFileGivesItsOwnBytes) {
    // Every byte value but NUL, in lines: read through the system code page and back unchanged.
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        // Skipping the lone CR and LF leaves line breaks only as CR LF pairs, added after 32, 64
        // and so on up to 224. The last line, 225 to 255, ends without one.
        if (b == '\r' || b == '\n') continue;
        bytes += static_cast<char>(b);
        if (b % 32 == 0) bytes += "\r\n";
    }
    std::wstring path = Write(L"\\page.htm", bytes);
    PageSource source;
    FetchResult result = FetchPage((L"file://" + path + L"#section").c_str(), &source);
    ASSERT_TRUE(result.Succeeded()) << Narrow(result.detail);
    EXPECT_FALSE(source.decoded);
    EXPECT_EQ(source.bytes, bytes);

    // A KOI8-R page from a file is then decoded by its own charset.
    Write(L"\\my page.htm", "<meta charset=\"koi8-r\"><p>" + Encoded(20866, kRussian) + "</p>");
    ASSERT_TRUE(FetchPage((L"file://" + folder + L"\\my%20page.htm").c_str(), &source).Succeeded());
    // FALSE turns off the guess meant for Russian sources, so a readable sentence here rests on
    // the page's koi8-r declaration.
    EXPECT_NE(Wide(DecodePageSource(source, FALSE)).find(kRussian), std::wstring::npos);
}

TEST_F(LocalPages, AMarkedFileIsDecodedByItsMark) {
    std::wstring path = Write(L"\\marked.htm", "\xEF\xBB\xBF<p>" + Encoded(CP_UTF8, kRussian) + "</p>\n");
    PageSource source;
    ASSERT_TRUE(FetchPage((L"file://" + path).c_str(), &source).Succeeded());
    EXPECT_TRUE(source.decoded);
    // The comparison is exact: neither the byte-order mark nor the final line break written above
    // belongs to the text.
    EXPECT_EQ(Wide(source.text), L"<p>" + kRussian + L"</p>");
}

TEST_F(LocalPages, MissingAndOversizedFilesFail) {
    PageSource source;
    FetchResult missing = FetchPage((L"file://" + folder + L"\\none.htm").c_str(), &source);
    EXPECT_EQ(missing.failure, FetchFailure::FileMissing);
    EXPECT_EQ(Wide(missing.detail), folder + L"\\none.htm");
    EXPECT_EQ(FetchPage((L"file://" + folder).c_str(), &source).failure, FetchFailure::FileMissing);  // a folder

    // 3 MB against a limit of 2 MB. The detail is the limit in megabytes, not the file's size: 2 *
    // 1024 * 1024 becomes "2".
    std::wstring path = Write(L"\\page.htm", std::string(3 * 1024 * 1024, 'a'));
    FetchLimits limits;
    limits.maxBytes = 2 * 1024 * 1024;
    FetchResult large = FetchPage((L"file://" + path).c_str(), &source, limits);
    EXPECT_EQ(large.failure, FetchFailure::TooLarge);
    EXPECT_EQ(Wide(large.detail), L"2");
    EXPECT_TRUE(source.bytes.empty());
}

// gtest builds the fixture anew for each test, so registered replies do not carry over, while
// fetches within one test write into the same source. The limits in SetUp explain the details
// expected below: 3000 ms is reported as "3" and 1024 * 1024 bytes as "1".
class HttpPages : public testing::Test {
protected:
    LoopbackHttpServer server;
    FetchLimits limits;
    PageSource source;
    void SetUp() override {
        limits.timeoutMs = 3000;
        limits.maxBytes = 1024 * 1024;
    }
    FetchResult Fetch(const std::string& path) { return FetchPage(server.Address(path).c_str(), &source, limits); }
};

TEST_F(HttpPages, OneGetWithTheAddressAsWritten) {
    server.Serve("/Dir/Page%20One.HTML?a=B", HttpReply::Page("200 OK", "text/html", "<p>Hello</p>"));
    FetchResult result = FetchPage(server.Address("/Dir/Page%20One.HTML?a=B#Part").c_str(), &source, limits);
    ASSERT_TRUE(result.Succeeded()) << Narrow(FetchFailureMessage(result));
    EXPECT_EQ(source.bytes, "<p>Hello</p>");
    ASSERT_EQ(server.Requests().size(), 1u);
    // Compares the whole request: the escape and the letter case stay as written, the fragment is
    // not sent, and Host is the only header.
    EXPECT_EQ(server.Requests()[0], "GET /Dir/Page%20One.HTML?a=B HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");

    // Headers and no body: an empty page. A body as long as announced, then held open: complete.
    server.Serve("/empty", HttpReply::Page("200 OK", "text/html", ""));
    ASSERT_TRUE(Fetch("/empty").Succeeded());
    EXPECT_TRUE(source.bytes.empty());
    HttpReply announced{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", "12345"};
    // With the connection held open, only the announced length marks the end. The fetch has to
    // stop after five bytes; waiting for the close would run into the time limit.
    announced.end = HttpReply::End::HoldOpen;
    server.Serve("/announced", announced);
    ASSERT_TRUE(Fetch("/announced").Succeeded());
    EXPECT_EQ(source.bytes, "12345");
}

// Pages in the five charsets, declared in the page, in the reply, or not at all, as the reader sees them.
TEST_F(HttpPages, PagesInTheFiveCharsetsAreDecoded) {
    const struct {
        const char* path;
        UINT codePage;
        const char* meta;
        const char* contentType;
        // Allows the guess by byte ranges. It is TRUE just in the rows where an 8-bit page
        // declares nothing; undeclared UTF-8 is recognised by its sequences without it.
        BOOL russianSource;
    } cases[] = {
        {"/koi8r-meta", 20866, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=KOI8-R\">", "text/html", FALSE},
        {"/cp866-meta", 866, "<meta charset=\"cp866\">", "text/html", FALSE},
        {"/iso-meta", 28595, "<meta charset=\"iso-8859-5\">", "text/html", FALSE},
        {"/1251-meta", 1251, "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">", "", FALSE},
        {"/utf8-meta", CP_UTF8, "<meta charset=\"utf-8\">", "text/html", FALSE},
        {"/koi8r-header", 20866, "", "text/html; charset=koi8-r", FALSE},
        {"/utf8-header", CP_UTF8, "", "text/html; charset=\"UTF-8\"", FALSE},
        {"/koi8r-none", 20866, "", "text/html", TRUE},
        {"/cp866-none", 866, "", "text/html", TRUE},
        {"/iso-none", 28595, "", "text/html", TRUE},
        {"/1251-none", 1251, "", "", TRUE},
        {"/utf8-none", CP_UTF8, "", "text/html", FALSE},
    };
    for (const auto& c : cases) {
        std::string page = std::string("<html><head>") + c.meta + "</head><body><p>" + Encoded(c.codePage, kRussian) +
                           "</p></body></html>";
        server.Serve(c.path, HttpReply::Page("200 OK", c.contentType, page));
        FetchResult result = Fetch(c.path);
        ASSERT_TRUE(result.Succeeded()) << c.path << ": " << Narrow(FetchFailureMessage(result));
        int codePage = 0;
        std::wstring text = Wide(DecodePageSource(source, c.russianSource, &codePage));
        EXPECT_EQ(codePage, static_cast<int>(c.codePage)) << c.path;
        EXPECT_NE(text.find(L"<p>" + kRussian + L"</p>"), std::wstring::npos) << c.path << ": " << Narrow(text.c_str());
    }
}

TEST_F(HttpPages, ErrorStatusesAndRedirectionsAreFailures) {
    server.Serve("/gone", HttpReply::Page("410 Gone", "text/html", "<p>Gone</p>"));
    server.Serve("/broken", HttpReply::Page("500 Internal Server Error", "text/html", "<p>Oops</p>"));
    server.Serve("/moved", HttpReply{"HTTP/1.0 301 Moved Permanently\r\nLocation: http://127.0.0.1/new.html\r\n\r\n", ""});
    const struct {
        const char* path;
        FetchFailure failure;
        const wchar_t* detail;
    } cases[] = {
        {"/none", FetchFailure::HttpStatus, L"404 Not Found"},
        {"/gone", FetchFailure::HttpStatus, L"410 Gone"},
        {"/broken", FetchFailure::HttpStatus, L"500 Internal Server Error"},
        {"/moved", FetchFailure::Moved, L"http://127.0.0.1/new.html"},
    };
    // "/none" was not registered, so the 404 is the server's own answer. For an error status the
    // detail is the status line without the HTTP version; for a redirection it is the Location
    // address, which is reported and not followed.
    for (const auto& c : cases) {
        FetchResult result = Fetch(c.path);
        EXPECT_EQ(result.failure, c.failure) << c.path;
        EXPECT_EQ(Wide(result.detail), c.detail) << c.path;
        EXPECT_TRUE(source.bytes.empty()) << c.path;
    }
}

TEST_F(HttpPages, ASlowReplyWithinTheLimitArrivesWhole) {
    HttpReply slow = HttpReply::Page("200 OK", "text/html", std::string(200, 'a'));
    // The body alone makes ten chunks of 20 bytes, so the fetch has to join several reads into one
    // page.
    slow.chunkBytes = 20;
    slow.pauseMs = 100;  // about a second in all
    server.Serve("/slow", slow);
    FetchResult result = Fetch("/slow");
    ASSERT_TRUE(result.Succeeded()) << Narrow(FetchFailureMessage(result));
    EXPECT_EQ(source.bytes, std::string(200, 'a'));
}

// Replies that would hold the fetch or its memory without end: each ends within the limits, as
// the failure that names the limit.
TEST_F(HttpPages, HostileRepliesEndWithinTheLimits) {
    HttpReply silent;
    silent.silent = true;
    server.Serve("/silent", silent);
    // One byte every 100 ms keeps each wait short, so a limit on a single read would never run
    // out; only a limit on the whole fetch ends this. In 3 seconds about 30 bytes arrive, far
    // below the size limit.
    HttpReply trickle = HttpReply::Page("200 OK", "text/html", "<p>");
    trickle.fillerBytes = HttpReply::kEndless;
    trickle.chunkBytes = 1;
    trickle.pauseMs = 100;
    server.Serve("/trickle", trickle);
    HttpReply heldOpen = HttpReply::Page("200 OK", "text/html", "<p>no end");
    heldOpen.end = HttpReply::End::HoldOpen;
    server.Serve("/held", heldOpen);
    HttpReply endless = HttpReply::Page("200 OK", "text/html", "<p>");
    endless.fillerBytes = HttpReply::kEndless;
    server.Serve("/endless", endless);
    HttpReply huge = HttpReply::Page("200 OK", "text/html", "<p>");
    huge.fillerBytes = 50ull * 1024 * 1024;
    server.Serve("/huge", huge);
    HttpReply announcedHuge{"HTTP/1.0 200 OK\r\nContent-Length: 52428800\r\n\r\n", ""};
    announcedHuge.fillerBytes = 50ull * 1024 * 1024;
    server.Serve("/announced-huge", announcedHuge);

    const struct {
        const char* path;
        FetchFailure failure;
        const wchar_t* detail;
    } cases[] = {
        {"/silent", FetchFailure::TimedOut, L"3"},  {"/trickle", FetchFailure::TimedOut, L"3"},
        {"/held", FetchFailure::TimedOut, L"3"},    {"/endless", FetchFailure::TooLarge, L"1"},
        {"/huge", FetchFailure::TooLarge, L"1"},    {"/announced-huge", FetchFailure::TooLarge, L"1"},
    };
    for (const auto& c : cases) {
        ULONGLONG start = GetTickCount64();
        FetchResult result = Fetch(c.path);
        ULONGLONG elapsed = GetTickCount64() - start;
        EXPECT_EQ(result.failure, c.failure) << c.path;
        EXPECT_EQ(Wide(result.detail), c.detail) << c.path;
        // The 3000 ms limit plus 2000 ms of slack: a fetch has to return in under 5 seconds.
        EXPECT_LT(elapsed, limits.timeoutMs + 2000u) << c.path;  // the limit holds, not a speed figure
        EXPECT_TRUE(source.bytes.empty()) << c.path;
    }
}

TEST_F(HttpPages, BrokenRepliesFail) {
    HttpReply shortBody{"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n", std::string(100, 'a')};
    server.Serve("/short", shortBody);
    server.Serve("/garbage", HttpReply{"Hello there\r\n\r\n", "<p>x</p>"});
    server.Serve("/nothing", HttpReply{"", ""});
    // The status line is good, but no blank line ends the head, so the reply does not count as
    // HTTP.
    server.Serve("/no-end-of-head", HttpReply{"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n", ""});
    const struct {
        const char* path;
        FetchFailure failure;
    } cases[] = {
        {"/short", FetchFailure::Broken},
        {"/garbage", FetchFailure::NotHttp}, {"/nothing", FetchFailure::NotHttp},
        {"/no-end-of-head", FetchFailure::NotHttp},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fetch(c.path).failure, c.failure) << c.path;
        EXPECT_TRUE(source.bytes.empty()) << c.path;
    }
}

TEST_F(HttpPages, NoServerAndCancelledFetches) {
    int closedPort = 0;
    {
        // This server only supplies a port number: once it goes out of scope nobody listens there,
        // and a connection is refused.
        LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    std::wstring address = L"http://127.0.0.1:" + std::to_wstring(closedPort) + L"/";
    FetchResult refused = FetchPage(address.c_str(), &source, limits);
    EXPECT_EQ(refused.failure, FetchFailure::NoConnection);
    EXPECT_EQ(Wide(refused.detail), L"127.0.0.1:" + std::to_wstring(closedPort));

    HttpReply silent;
    silent.silent = true;
    server.Serve("/silent", silent);
    HANDLE cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    limits.cancelEvent = cancel;
    // Far longer than the 300 ms until the event is set, so the fetch has to end by the event and
    // not by its time limit.
    limits.timeoutMs = 60000;
    std::thread user([cancel] {
        Sleep(300);
        SetEvent(cancel);
    });
    // EXPECT and not ASSERT: a failed ASSERT would return from the test, and destroying a thread
    // that is still joinable ends the process.
    EXPECT_EQ(Fetch("/silent").failure, FetchFailure::Cancelled);
    user.join();
    // Closed only after the join, because the thread uses this handle in SetEvent.
    CloseHandle(cancel);
}

TEST(PageFetchMessages, EachFailureSaysWhy) {
    const struct {
        FetchFailure failure;
        const wchar_t* detail;
        const wchar_t* message;
    } cases[] = {
        {FetchFailure::TimedOut, L"30", L"Сервер не передал страницу за 30 с; получение прервано."},
        {FetchFailure::TooLarge, L"4", L"Страница больше 4 МБ; получение прервано."},
        {FetchFailure::HttpStatus, L"404 Not Found", L"Сервер ответил ошибкой: 404 Not Found."},
        {FetchFailure::NotServed, L"https://x/",
         L"Адрес \"https://x/\" не поддерживается: переводятся страницы с адресами http:// и file://."},
        {FetchFailure::Cancelled, L"", L"Получение страницы отменено."},
        {FetchFailure::None, L"", L""},
    };
    for (const auto& c : cases) {
        FetchResult result;
        result.failure = c.failure;
        result.detail = c.detail;
        EXPECT_EQ(Wide(FetchFailureMessage(result)), c.message) << Narrow(c.detail);
    }
    // Every failure has its sentence.
    for (int f = static_cast<int>(FetchFailure::NotServed); f <= static_cast<int>(FetchFailure::Cancelled); ++f) {
        // The loop relies on consecutive values with NotServed first and Cancelled last; a failure
        // added outside that range is not tried. The detail stays empty, so each sentence has to
        // come out without one.
        FetchResult result;
        result.failure = static_cast<FetchFailure>(f);
        EXPECT_FALSE(FetchFailureMessage(result).IsEmpty()) << f;
    }
}

}  // namespace
