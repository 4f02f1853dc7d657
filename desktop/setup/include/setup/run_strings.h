// The installer's string-table entries for its start-up checks, its installation run and its
// confirm page (res/run_strings.rc holds the texts; the installer's resource script includes it),
// and the message box that shows them.
#pragma once

#define IDS_NO_DEVICE 8               // the device did not answer the link
#define IDS_SETUP_TITLE 9             // the installer's title (its application's string table)
#define IDS_SETUP_DONE 10         // the run has ended (its application's string table)
#define IDS_LANGUAGE_LETTER 12        // "R": the language of the installer's 8-bit texts
#define IDS_FILE_OPERATIONS 28
#define IDS_COPYING_FILE 29           // followed by the device path
#define IDS_DELETING_FILE 30          // followed by the device path
#define IDS_WILL_INSTALL 34
#define IDS_WILL_REMOVE 35
#define IDS_OLD_VERSION 41
#define IDS_UNSUPPORTED_DEVICE 42
#define IDS_REMOVING_ALL 46
#define IDS_RUN_STOPPED_DISK_FULL 60  // the run ended because the device is full
#define IDS_RUN_STOPPED_LINK_LOST 61  // the run ended because the link to the device broke
#define IDS_RUN_REFUSED 62            // the device's uninstaller did not confirm the run
#define IDS_UNINSTALLER_NO_ANSWER 63  // the device's uninstaller did not end in time
#define IDS_RUN_INTERRUPTED_BEFORE 64 // a previous run did not finish: this one repairs it

#ifndef RC_INVOKED
#include <windows.h>

#include <classlib/string.h>

#include "setup/texts.h"

// A message box of the installer with the given caption and type.
int SetupMessageBox(HWND owner, const CStringA& text, const CStringA& caption, UINT type);
#endif
