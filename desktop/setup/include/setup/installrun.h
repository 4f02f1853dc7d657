// What an installation step needs of the run that calls it: the cancel request, the status line
// the user sees, the owner of its message boxes, and the log switch. The confirm page implements
// it for the installation worker; tests implement it to drive one step.
#pragma once
#include <windows.h>

#include <classlib/string.h>

struct ComponentTable;

enum class InstallStepResult {
    Completed,
    Cancelled,  // the user stopped the run
    DiskFull,   // the device is full (a copy failed with error 112)
    LinkLost,   // the link to the device broke
    NoAnswer,   // the device's uninstaller did not end within its time
};

class InstallRun {
public:
    virtual ~InstallRun() = default;
    // The user asked to stop: the step ends before its next line.
    virtual bool IsCancelled() const = 0;
    // The status line shows `text`.
    virtual void ShowStatus(const CStringA& text) = 0;
    // The window that owns the step's message boxes (the wizard sheet).
    virtual HWND MessageOwner() const = 0;
    // Lines go to the installer's log (g_log) only when the run was started with "/log".
    virtual bool IsLogging() const = 0;
};
