// Getting the source of the page the browser shows, for translation: a local file ("file://"),
// read through the text-file kit, or one HTTP/1.0 GET ("http://") through the class library's
// socket. Nothing else is served ("https://", "ftp://", ...).
//
// A fetch is bounded: it ends within FetchLimits::timeoutMs however the server behaves (silent,
// slow, trickling, never closing), keeps at most FetchLimits::maxBytes of page, and can be
// cancelled from another thread. Every failure says why (FetchFailure, with a detail), so the
// command can tell the user more than "it failed".
#pragma once
#include <windows.h>

#include "classlib/string.h"
#include "page/page_record.h"

enum class FetchFailure {
    None,
    NotServed,     // not a "file://" or "http://" address, or no host in it; detail: the address
    FileMissing,   // the local file cannot be opened or read; detail: the path
    HostNotFound,  // detail: the host
    NoConnection,  // the server refused or could not be reached; detail: host:port
    TimedOut,      // no complete reply within the time limit; detail: seconds
    TooLarge,      // the page is larger than the size limit; detail: megabytes
    Broken,        // the connection broke, or closed before the length the server announced
    NotHttp,       // the reply is not an HTTP reply (no status line or no end of the headers)
    HttpStatus,    // the server answered with a status other than 2xx; detail: its status line
    Moved,         // the server answered with a redirection; detail: the new address
    Cancelled,
};

struct FetchLimits {
    DWORD timeoutMs = 30000;             // the whole fetch: connecting, sending, receiving
    size_t maxBytes = 4 * 1024 * 1024;   // of page (an HTTP reply's body, a local file)
    HANDLE cancelEvent = nullptr;        // once signalled, the fetch ends as Cancelled within 0.1 s
};

struct FetchResult {
    FetchFailure failure = FetchFailure::None;
    CString detail;
    BOOL Succeeded() const { return failure == FetchFailure::None; }
};

// The parts of an "http://" address as the request uses them: the scheme and the host compare and
// are sent in lower case; the path keeps its case, its "%XX" escapes are kept and characters a
// request line cannot carry (blanks, controls, anything beyond ASCII as UTF-8) are escaped; the
// fragment ("#...") is not sent. Port 80 unless the address gives one; an empty path is "/".
struct HttpAddress {
    CString host;
    int port = 80;
    CString path;
};
// FALSE when the address is not "http://" (any case) or names no host or a port outside 1-65535.
BOOL ParseHttpAddress(const CString& address, HttpAddress* parts);

// The local path a "file://" address names: up to the first '#', "%XX" escapes decoded (as
// UTF-8), '/' turned into '\', a leading "\\" (from "file:///\...") kept single. FALSE when the
// address is not "file://" (any case).
BOOL ParseFileAddress(const CString& address, CString* path);

// The page at `address` (as the browser's address box holds it) into `source`. On failure
// `source` is left empty and the result says why.
FetchResult FetchPage(const CString& address, PageSource* source, const FetchLimits& limits = {});

// One HTTP/1.0 GET of `address` into `source` (body only, status and headers checked). Part of
// FetchPage; also what the tests drive against the loopback server.
FetchResult HttpGet(const HttpAddress& address, PageSource* source, const FetchLimits& limits = {});

// Why a fetch failed, in one sentence for the user (from the module's string table: the module
// that shows it includes "page/fetch_messages.rc" in its resources). "" for a success.
CString FetchFailureMessage(const FetchResult& result);
