/*
 * Appends lines of text to a log file and times one named step at a time. Write, Start and Stop
 * expand the caller's text first, then hold one lock over the timing state and the file, so lines
 * from several threads do not mix. Start ends a step that is still running, and the destructor
 * ends the last one.
 */
#include "setup/timelog.h"

#include <cstdarg>
#include <cstdio>

CTimeLog g_log("C:\\POCKET.log");

namespace {

CStringA FormatV(const char* format, va_list args) {
    CStringA text;
    if (!format) return text;
    // The measuring pass uses up the list it reads, so it gets a copy and args stays fresh for the
    // second pass.
    va_list measure;
    va_copy(measure, args);
    int n = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n <= 0) return text;
    char* buffer = text.GetBuffer(n + 1);
    vsnprintf(buffer, static_cast<size_t>(n) + 1, format, args);
    text.ReleaseBuffer(n);
    return text;
}

// `when` through the C library's local time, or (for a duration) as a count of seconds.
CStringA TimeText(__time64_t when, const char* format, bool local) {
    struct tm parts;
    // Read as UTC, a duration of 3725 seconds gives 01:02:05; local time would add the zone's
    // offset.
    errno_t failed = local ? _localtime64_s(&parts, &when) : _gmtime64_s(&parts, &when);
    if (failed) return CStringA();
    char text[128];
    size_t n = strftime(text, sizeof text, format, &parts);
    if (n == 0) return CStringA();
    return CStringA(text);
}

class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
    ~Locked() { LeaveCriticalSection(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION& lock_;
};

}  // namespace

CTimeLog::CTimeLog(const char* path, Clock clock)
    : m_active(FALSE), m_start(0), m_path(path), m_clock(clock) {
    InitializeCriticalSection(&m_lock);
}

CTimeLog::~CTimeLog() {
    {
        // The inner scope leaves the lock before DeleteCriticalSection destroys it.
        Locked locked(m_lock);
        StopLocked();
    }
    DeleteCriticalSection(&m_lock);
}

__time64_t CTimeLog::Now() const { return m_clock ? m_clock() : _time64(nullptr); }

void CTimeLog::WriteLine(const CStringA& text) {
    HANDLE file = CreateFileA(m_path.GetString(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened costs the line, and the caller is not told.
    if (file == INVALID_HANDLE_VALUE) return;
    CStringA line = text + "\r\n";
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, line.GetString(), static_cast<DWORD>(line.GetLength()), &written, nullptr);
    CloseHandle(file);
}

void CTimeLog::Write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CStringA text = FormatV(format, args);
    va_end(args);
    Locked locked(m_lock);
    WriteLine(text);
}

void CTimeLog::Start(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CStringA name = FormatV(format, args);
    va_end(args);
    Locked locked(m_lock);
    // Must run while m_name and m_start still describe the old step.
    StopLocked();
    m_name = name;
    m_start = Now();
    WriteLine(TimeText(m_start, "%H:%M:%S ", true) + "START " + m_name);
    m_active = TRUE;
}

void CTimeLog::Stop() {
    Locked locked(m_lock);
    StopLocked();
}

// The caller holds m_lock. With no step running nothing is written, so a second Stop adds no line.
void CTimeLog::StopLocked() {
    if (!m_active) return;
    __time64_t now = Now();
    WriteLine(TimeText(now, "%H:%M:%S ", true) + "STOP  " + m_name + " Duration: " +
              TimeText(now - m_start, "%H:%M:%S", false));
    m_name.Empty();
    m_active = FALSE;
}
