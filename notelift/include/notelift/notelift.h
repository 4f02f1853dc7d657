// notelift.dll's exports: the result window and the wait window, for notelift itself and for
// the programs that load it from the install folder (the clients in common/starters.h).
//
//   Message      shows the result window (caption, text) modally over `owner`; 1 once closed.
//   WaitMessage  shows the wait window on a thread of its own and returns its handle once the
//                window is up and has registered its progress function and cancel flag with the
//                gateway `engine` has loaded (nullptr when it could not be made). The caller
//                ends it by hiding it and sending WM_CLOSE; a user's close cancels the
//                translation. notelift stays loaded for the rest of the process.
#pragma once
#include <windows.h>

#include "classlib/string.h"

class CEngineClient;

extern "C" {
int Message(const CString* caption, const CString* text, HWND owner);
// Exported as "WaitMessage" (notelift.def): the platform has a function of that name too.
HWND NoteliftWaitMessage(const CString* caption, const CString* text, CEngineClient* engine, BOOL showProgress);
}

typedef int (*PFNNOTELIFTMESSAGE)(const CString* caption, const CString* text, HWND owner);
typedef HWND (*PFNNOTELIFTWAITMESSAGE)(const CString* caption, const CString* text, CEngineClient* engine,
                                       BOOL showProgress);
