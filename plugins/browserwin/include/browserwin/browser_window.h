// The parts of the device browser's window that the suite's browser extensions work with (the
// browser plug-in and the browser's document-menu extension), and the copy of the page's
// selection. The walks look at direct children only.
#pragma once
#include <windows.h>

#include "attach/host_attach.h"
#include "classlib/string.h"

// The first direct child of class "Worker" of the record's host window; nullptr when none.
HWND FindWorkerWindow(const HostFindRecord* record);
// The Go control: the worker's item 8002.
HWND GetGoButton(const HostFindRecord* record);
// The address box's text (the worker's first "combobox"); "" when there is none.
CString GetAddressText(const HostFindRecord* record);
// Sets the text of every "combobox" of the worker.
void SetAddressText(const HostFindRecord* record, const CString& text);
// The HTML view: the host's first direct child of class "PIEHTML" from 5.0, "Webview" below;
// nullptr when the host is null or has none.
HWND FindHtmlView(HWND host, float osVersion);
HWND FindHtmlView(const HostFindRecord* record);

// How a caller wants the selection copy to end in the doubtful cases.
struct SelectionCopyOptions {
    // The clipboard stayed held by another program: FALSE (set) or TRUE with the text left as it
    // was (clear).
    bool failWhenClipboardBusy = false;
    // The copied text is trimmed of white space at both ends, and FALSE is returned when nothing
    // is left (set); or it is given as copied, blanks and emptiness included (clear).
    bool requireTrimmedText = false;
};

// Copies the selection of the HTML view of `host` (a browser main window of system `osVersion`)
// through the clipboard, the user's clipboard put back afterwards. FALSE when the host has no
// HTML view, and as the options say; TRUE otherwise with the selection in `text`.
BOOL CopyBrowserSelection(HWND host, float osVersion, const SelectionCopyOptions& options, CString* text);
// The browser plug-in's form: the record's host window and system version, default options.
BOOL GetSelectedText(const HostFindRecord* record, CString* text);
