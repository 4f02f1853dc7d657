// Other programs' windows and processes, as the uninstaller meets them: it closes the suite's
// background programs by their windows, ends the suite's own programs by their image names and
// asks the programs that host the suite's plug-ins to close.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Visits every descendant of `start` in turn: its first child, that child's own descendants, then
// the next sibling and so on. The callback cannot stop the walk.
void WalkChildWindows(HWND start, const std::function<void(HWND)>& visit);

// The window met last, walking from the desktop, whose text is exactly `title` (case counts) and,
// when `className` is given, whose class is that. A window that does not answer within 5 s does
// not match. nullptr when none matches.
HWND FindWindowByTitle(LPCWSTR title, LPCWSTR className = nullptr);

// Asks the window FindWindowByTitle finds to close (WM_CLOSE, waiting at most 5 s for it to be
// handled) and gives its program up to 5 s to end. TRUE when no such window is left: there was
// none, or it closed; FALSE when it would not close.
BOOL CloseWindowByTitle(LPCWSTR title, LPCWSTR className = nullptr);

// Ends every process whose image name is exactly `imageName`, and every process that has loaded a
// module of that name, and waits (a few seconds at most) for each to be gone. Never this process.
void KillProcessByName(LPCWSTR imageName);

// Asks every running program whose image name is one of `imageNames` (without regard to case) to
// close, the way the user closes it (WM_CLOSE to its main windows), and waits for them, all
// together, at most `timeoutMs`. A program that asks its user something first (unsaved work) can
// do so. Returns the image names of the programs still running afterwards; none is ended by force.
std::vector<std::wstring> AskProgramsToClose(const std::vector<std::wstring>& imageNames, DWORD timeoutMs);
