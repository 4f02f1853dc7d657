// A gateway that only takes registrations, for the wait window's tests: it keeps the progress
// function and break variable it was given last, and can hold the next registration of a break
// variable until the test lets it go (to close another wait window meanwhile).
#include <windows.h>

#include "gateway/lingate.h"

namespace {
PFNTRANSLATEPROGRESS g_progress = nullptr;
int* g_breakVar = nullptr;
HANDLE g_entered = nullptr, g_release = nullptr;
}  // namespace

extern "C" __declspec(dllexport) PFNTRANSLATEPROGRESS RegisterCallBack(PFNTRANSLATEPROGRESS progress) {
    PFNTRANSLATEPROGRESS previous = g_progress;
    g_progress = progress;
    return previous;
}

extern "C" __declspec(dllexport) int* RegisterBreakVar(int* variable) {
    int* previous = g_breakVar;
    g_breakVar = variable;
    if (variable && g_entered) {
        HANDLE entered = g_entered, release = g_release;
        g_entered = g_release = nullptr;
        SetEvent(entered);
        WaitForSingleObject(release, 30000);
    }
    return previous;
}

// The next registration of a break variable signals `entered` and returns once `release` is set.
extern "C" __declspec(dllexport) void HoldNextBreakVar(HANDLE entered, HANDLE release) {
    g_release = release;
    g_entered = entered;
}
extern "C" __declspec(dllexport) int* RegisteredBreakVar() { return g_breakVar; }
extern "C" __declspec(dllexport) PFNTRANSLATEPROGRESS RegisteredCallBack() { return g_progress; }
