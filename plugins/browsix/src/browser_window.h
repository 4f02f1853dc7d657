// The parts of the browser's window that the plug-in works with. The walks look at direct
// children only and compare class names exactly.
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
// The HTML view: the host's first direct child of class "PIEHTML" from 5.0, "Webview" below.
HWND FindHtmlView(const HostFindRecord* record);
