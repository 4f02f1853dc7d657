// CTimeLog: the installer's plain-text trace of a run (8-bit text, lines ending with CR LF, always
// appended): free lines, and timed operations as a start line and an end line with the duration.
//
//   10:15:02 START Start new log
//   10:15:06 STOP  Start new log Duration: 00:00:04
//
// Times are local, "%H:%M:%S"; the duration counts hours within the day (25 hours show as 01).
// A log file that cannot be opened drops the line and the program goes on. The calls are
// serialised, so the user-interface thread and the installation worker may share one log (an
// operation started on one thread may be stopped on the other).
#pragma once
#include <windows.h>

#include <classlib/string.h>

#include <ctime>

class CTimeLog {
public:
    // Where the time of day comes from: time() unless a test gives its own clock.
    using Clock = __time64_t (*)();

    explicit CTimeLog(const char* path, Clock clock = nullptr);
    ~CTimeLog();  // ends a running operation
    CTimeLog(const CTimeLog&) = delete;
    CTimeLog& operator=(const CTimeLog&) = delete;

    // One free line, formatted by the printf rules.
    void Write(const char* format, ...);
    // Starts the operation the formatted text names; a running one is stopped first.
    void Start(const char* format, ...);
    // Ends the running operation; nothing without one.
    void Stop();

    const CStringA& GetPath() const { return m_path; }

private:
    void StopLocked();
    void WriteLine(const CStringA& text);
    __time64_t Now() const;

    BOOL m_active;
    __time64_t m_start;
    CStringA m_name;
    CStringA m_path;
    Clock m_clock;
    CRITICAL_SECTION m_lock;
};

// The installer's log, "C:\POCKET.log"; callers write to it only when the run was started with
// "/log".
extern CTimeLog g_log;
