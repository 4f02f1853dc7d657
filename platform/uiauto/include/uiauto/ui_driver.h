// Drives programs in the device as a user would: start one, find its windows, click, type,
// read what it shows, and see how it ended.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "uiauto/window_reader.h"

namespace uiauto {

// How long a wait for another program lasts unless the caller says: a loaded machine (two cores
// running eight test programs at once) may take that long to start a program and show its
// window. A wait ends as soon as what it waits for is there.
constexpr DWORD kWaitMs = 30000;

// What identifies a top-level window; empty fields match anything.
struct WindowQuery {
    DWORD processId = 0;
    std::wstring className;
    std::wstring title;
    int controlId = 0;   // the window must hold a child with this id
    bool hidden = false;  // hidden windows count too (a program's hidden window)
};

// Visible windows only unless the query says `hidden`.
HWND FindTopWindow(const WindowQuery& query);
// Polls until the window exists and is visible; nullptr on time-out.
HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs = kWaitMs);
// Polls until `parent` holds a child with this id; nullptr on time-out.
HWND WaitForControl(HWND parent, int id, DWORD timeoutMs = kWaitMs);

// Clicks a button of a dialog the way the mouse does (BM_CLICK, posted: returns at once).
void Click(HWND dialog, int id);
// Replaces a control's text the way typing does: focus, select all, one WM_CHAR per character.
void Type(HWND dialog, int id, const std::wstring& text);
std::wstring ReadControl(HWND dialog, int id);
// Picks entry `index` of a combo box or list box the way a tap on it does: the entry is selected
// and the dialog told (CBN_SELCHANGE / LBN_SELCHANGE, posted: returns at once).
void Choose(HWND dialog, int id, int index);
// The entries of a combo box or list box.
std::vector<std::wstring> ReadEntries(HWND dialog, int id);

// A program started in the device; ended (if still running) when the object goes.
class DeviceProcess {
public:
    // `program` is a path or a file name found beside the test program; `arguments` is the
    // command line after the program name, as the program will see it.
    DeviceProcess(const std::wstring& program, const std::wstring& arguments = L"");
    ~DeviceProcess();
    DeviceProcess(const DeviceProcess&) = delete;
    DeviceProcess& operator=(const DeviceProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    HWND WaitForWindow(WindowQuery query, DWORD timeoutMs = kWaitMs) const;
    // The next message box (or other dialog) of this program, read as it stands.
    DialogSnapshot WaitForDialog(DWORD timeoutMs = kWaitMs) const;
    // The exit code, or STILL_ACTIVE when the program has not ended within the time.
    DWORD WaitForExit(DWORD timeoutMs = kWaitMs) const;
    void Kill();
    // Whether the program has a library of this file name loaded (any case).
    bool HasModule(const wchar_t* fileName) const;

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// The folder holding the running test program (and the fixture programs built with it).
std::wstring TestProgramFolder();

}  // namespace uiauto
