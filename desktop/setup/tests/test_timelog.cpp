/*
 * Drives the log against a real file in the temporary folder and checks the bytes it leaves there.
 * Time stands still unless a test adds to g_now, so durations can be compared exactly. A test
 * writes through a CTimeLog, then Lines() cuts the file at CR LF and the two patterns take the
 * operation lines apart. Some tests let the log go out of scope before reading, since its end can
 * itself write a line; others read while it is still open.
 */
#include <gtest/gtest.h>

#include <setup/timelog.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests' clock: they set the time of day themselves.
__time64_t g_now = 0;
__time64_t TestClock() { return g_now; }

class TimeLogTest : public testing::Test {
protected:
    void SetUp() override {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        // The process id keeps two test programs running at once from sharing a file.
        path_ = std::string(folder) + "timelog_" + std::to_string(GetCurrentProcessId()) + ".log";
        // The log appends, so lines left by a run that broke off would shift the indexes and
        // counts the tests rely on.
        DeleteFileA(path_.c_str());
        g_now = 1700000000;  // a weekday afternoon; only differences matter below
    }
    void TearDown() override { DeleteFileA(path_.c_str()); }
    std::string Contents() const {
        // Binary mode keeps CR LF as two characters; text mode would hand back LF alone and
        // Lines() would find no line end.
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string all = Contents();
        size_t from = 0, end;
        // With "ab\r\ncd\r\n" the ends are found at 2 and 6, and from goes 0, 4, 8, which is the
        // size. A tail without CR LF is not returned, but it leaves from short of the size and
        // fails the check below.
        while ((end = all.find("\r\n", from)) != std::string::npos) {
            lines.push_back(all.substr(from, end - from));
            from = end + 2;
        }
        EXPECT_EQ(from, all.size()) << "every line ends with CR LF";
        return lines;
    }
    std::string path_;
};

// "HH:MM:SS START name" and "HH:MM:SS STOP  name Duration: HH:MM:SS".
const std::regex kStart(R"(([0-2]\d:[0-5]\d:[0-5]\d) START (.*))");
// Group 1 is the time of day, 2 the name, 3 the duration. STOP is followed by two spaces, so its
// names line up with those after START.
const std::regex kStop(R"(([0-2]\d:[0-5]\d:[0-5]\d) STOP  (.*) Duration: (\d\d:\d\d:\d\d))");

int Seconds(const std::string& hms) {
    return std::stoi(hms.substr(0, 2)) * 3600 + std::stoi(hms.substr(3, 2)) * 60 + std::stoi(hms.substr(6, 2));
}

TEST_F(TimeLogTest, WritesFreeAndTimedLines) {
    {
        CTimeLog log(path_.c_str(), TestClock);
        log.Write("Device: %s, version %d.%02d", "PocketPC", 5, 1);
        log.Start("Start new log");
        g_now += 4;
        log.Stop();
        log.Write("\xCA\xEE\xEF\xE8\xF0\xEE\xE2\xE0\xED\xE8\xE5");  // 8-bit text as it stands
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Device: PocketPC, version 5.01");
    std::smatch start, stop;
    ASSERT_TRUE(std::regex_match(lines[1], start, kStart)) << lines[1];
    EXPECT_EQ(start[2], "Start new log");
    ASSERT_TRUE(std::regex_match(lines[2], stop, kStop)) << lines[2];
    EXPECT_EQ(stop[2], "Start new log");
    EXPECT_EQ(stop[3], "00:00:04");
    // Adding a day before the remainder allows for midnight between the two lines: 23:59:58 is
    // 86398 and 00:00:02 is 2, and 2 - 86398 + 86400 gives 4.
    EXPECT_EQ((Seconds(stop[1]) - Seconds(start[1]) + 86400) % 86400, 4);
    EXPECT_EQ(lines[3], "\xCA\xEE\xEF\xE8\xF0\xEE\xE2\xE0\xED\xE8\xE5");
}

TEST_F(TimeLogTest, DurationsCountHoursWithinTheDay) {
    // Whole days drop out of the duration: 25 hours are 90000 seconds, less 86400 leaves 3600,
    // shown as 01:00:00.
    struct Case {
        __time64_t elapsed;
        const char* shown;
    } cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3600 + 61, "01:01:01"}, {23 * 3600 + 59 * 60 + 59, "23:59:59"},
        {25 * 3600, "01:00:00"},
    };
    // This log is still open when Lines() reads the file, so its lines must be readable before the
    // destructor runs.
    CTimeLog log(path_.c_str(), TestClock);
    for (const Case& c : cases) {
        log.Start("step");
        g_now += c.elapsed;
        log.Stop();
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::smatch stop;
        // Each case writes two lines, START at 2 * i and STOP at 2 * i + 1.
        ASSERT_TRUE(std::regex_match(lines[2 * i + 1], stop, kStop)) << lines[2 * i + 1];
        EXPECT_EQ(stop[3], cases[i].shown);
    }
}

TEST_F(TimeLogTest, StartStopsTheRunningOperationAndStopAloneWritesNothing) {
    {
        CTimeLog log(path_.c_str(), TestClock);
        log.Stop();  // nothing running
        log.Start("Copy %d files", 3);
        g_now += 2;
        log.Start("Registry");  // the copy ends first
        g_now += 1;
        log.Stop();
        log.Stop();  // nothing running any more
        log.Start("Unfinished");
        g_now += 7;
    }  // the end of the log ends the running operation
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    const char* expected[][2] = {{"START", "Copy 3 files"}, {"STOP", "Copy 3 files"}, {"START", "Registry"},
                                 {"STOP", "Registry"},      {"START", "Unfinished"},  {"STOP", "Unfinished"}};
    // Seconds added since the operation's own START. The empty entries stand beside START lines
    // and are not compared.
    const char* durations[] = {"", "00:00:02", "", "00:00:01", "", "00:00:07"};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        bool isStart = std::string(expected[i][0]) == "START";
        ASSERT_TRUE(std::regex_match(lines[i], m, isStart ? kStart : kStop)) << lines[i];
        EXPECT_EQ(m[2], expected[i][1]);
        if (!isStart) {
            EXPECT_EQ(m[3], durations[i]);
        }
    }
}

TEST_F(TimeLogTest, AppendsToWhatTheFileHolds) {
    { std::ofstream(path_, std::ios::binary) << "earlier run\r\n"; }
    CTimeLog log(path_.c_str(), TestClock);
    log.Write("next run");
    EXPECT_EQ(Contents(), "earlier run\r\nnext run\r\n");
}

TEST_F(TimeLogTest, ALogThatCannotBeOpenedDropsItsLines) {
    { std::ofstream(path_, std::ios::binary) << "kept\r\n"; }
    // Another program holds the file for itself (a read-only disk would do the same).
    HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without this exclusive handle the log could open the file and the test would prove nothing.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        CTimeLog log(path_.c_str(), TestClock);
        log.Write("dropped");
        log.Start("dropped too");
        log.Stop();
    }
    // Share mode 0 shuts out readers too, so the handle must go before Contents() opens the file.
    CloseHandle(held);
    EXPECT_EQ(Contents(), "kept\r\n");
    // A folder that does not exist: nothing is created, nothing fails.
    std::string nowhere = path_ + ".missing\\x.log";
    CTimeLog log(nowhere.c_str());
    log.Write("dropped");
    EXPECT_EQ(GetFileAttributesA(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TimeLogTest, LinesFromTwoThreadsStayWhole) {
    {
        CTimeLog log(path_.c_str(), TestClock);
        // The lambda holds the log by reference, so both threads are joined before the log leaves
        // its scope. The order of the two threads' lines is left open; only their number and
        // wholeness are checked.
        auto writer = [&log](const char* who) {
            for (int i = 0; i < 200; ++i) log.Write("%s line %d", who, i);
        };
        std::thread a(writer, "worker");
        std::thread b(writer, "window");
        a.join();
        b.join();
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 400u);
    const std::regex whole(R"((worker|window) line \d+)");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

TEST(TimeLogGlobal, TheInstallersLogIsPocketLogOnDriveC) {
    EXPECT_STREQ(g_log.GetPath().GetString(), "C:\\POCKET.log");
}

}  // namespace
