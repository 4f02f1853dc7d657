// The help launcher: every program of the suite shows its help through ShowHelp, which opens the
// suite's help page in the device's help viewer, positioned at a topic (an anchor of the page).
#pragma once
#include <windows.h>

#include "classlib/string.h"

// The help page the installation puts into the system folder (a fixed device path).
inline constexpr wchar_t kHelpPage[] = L"\\windows\\pverdo.htm";

// Starts the help viewer on kHelpPage at `topic` ("file:<page>#<topic>"; an empty topic opens the
// page at its top, "file:<page>") and returns at once, keeping no handle of the viewer.
// FALSE when the page is not installed (nothing is started) or the viewer could not be started;
// the shell shows no message of its own, the caller tells the user.
BOOL ShowHelp(const CString& topic);
