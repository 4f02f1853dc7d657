// Where the browser imitation gets a page: a file of the device or a page of an HTTP server.
#pragma once
#include <string>

namespace browser {

struct Page {
    bool loaded = false;
    std::wstring html;   // the page's text, decoded by its character set
    std::wstring error;  // why it could not be loaded
};

// `address`: "http://host[:port]/path", "file://path" or a plain device path. HTTP pages are
// read with time-outs and up to kMaxPageBytes.
Page LoadPage(const std::wstring& address);

// The text of a page's bytes: its character set from the HTTP header (`contentType`) or the
// page's meta tag, a UTF-8 or UTF-16 byte-order mark, else the system code page.
std::wstring DecodePage(const std::string& bytes, const std::string& contentType = "");

inline constexpr size_t kMaxPageBytes = 4 * 1024 * 1024;

}  // namespace browser
