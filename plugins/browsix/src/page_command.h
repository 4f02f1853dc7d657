// The page command of the browser plug-in.
#pragma once
#include <windows.h>

#include "attach/host_attach.h"
#include "classlib/string.h"

class CWaitMessageClient;
struct PageSource;

enum class PageOutcome {
    Written,            // the translated page is written and the browser sent to it
    FetchFailed,        // the message says why
    Cancelled,          // the user cancelled the fetch in the wait window
    TranslationFailed,  // the gateway failed
    WriteFailed,        // the translated page could not be written (or has no place)
};

// Decodes and translates a fetched page and writes it where the translation of the page at
// `address` goes (`path`).
PageOutcome TranslatePage(const PageSource& source, const CString& address, CString* path);

// Fetches the page the record's browser shows, translates it, writes it and sends the browser
// there, with the wait window (progress shown) up meanwhile and closed at the end.
PageOutcome TranslateShownPage(const HostFindRecord& record, CWaitMessageClient& wait, CString* message);
