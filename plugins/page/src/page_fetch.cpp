// The page fetch. An HTTP reply is read in large pieces into bytes; every wait of the socket lasts
// at most what is left of the fetch's time and ends early when the cancel event is signalled.
#include <winsock2.h>

#include "page/page_fetch.h"

#include <string>
#include <string_view>

#include "classlib/socket.h"
#include "kits/textfile.h"
#include "page/fetch_messages.h"

namespace {

// The limit is tested only while the blank line after the headers has not been found, so the reply
// may pass it by up to one received piece before the fetch gives up.
constexpr size_t kMaxHeadBytes = 64 * 1024;  // status line and headers
constexpr int kReceiveBytes = 16 * 1024;

// Only A to Z change, whatever the user's locale; scheme, host and header names are compared
// through these two.
wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Only the address is lowercased here, so `scheme` must be given in lowercase or it never matches.
bool HasScheme(const std::wstring& address, std::wstring_view scheme) {
    if (address.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (LowerAscii(address[i]) != scheme[i]) return false;
    return true;
}

std::wstring Trimmed(const CString& text) {
    CString trimmed(text);
    trimmed.Trim();
    return std::wstring(trimmed.GetString(), trimmed.GetLength());
}

// The first conversion call only measures, the second fills the buffer. Lengths are passed
// explicitly, so no terminating null is counted. Empty text returns early because the API reports
// a zero length as an error.
std::string Utf8(std::wstring_view text) {
    if (text.empty()) return "";
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

CString FromBytes(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) return CString();
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    CString text;
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.GetBufferSetLength(n), n);
    // Passing the length keeps text that contains a null character whole; without it the string
    // would be cut at the first null.
    text.ReleaseBuffer(n);
    return text;
}

int HexValue(wchar_t c) {
    c = LowerAscii(c);
    return c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
}

// "%XX" escapes decoded, each run of them as UTF-8; a '%' not followed by two hex digits stays.
std::wstring PercentDecoded(std::wstring_view text) {
    // The bounds test comes first so that the two digit reads stay inside the text. In "%41" at
    // position 0 the last digit is at 2, and 2 < 3 holds.
    auto escapeAt = [&](size_t i) {
        return i + 2 < text.size() && text[i] == L'%' && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0;
    };
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        if (!escapeAt(i)) {
            out += text[i++];
            continue;
        }
        // The whole run is collected before decoding because one character may span several
        // escapes: "%D0%96" gives the bytes D0 96, which are the single character U+0416. Decoded
        // one by one, neither byte would be valid UTF-8.
        std::string bytes;
        for (; escapeAt(i); i += 3) bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
        CString decoded = FromBytes(bytes, CP_UTF8);
        out.append(decoded.GetString(), decoded.GetLength());
    }
    return out;
}

// The characters a request line cannot carry as they are, escaped as "%XX" of their UTF-8.
std::wstring RequestPath(std::wstring_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::wstring out;
    for (unsigned char byte : Utf8(path)) {
        // A '%' passes through, so escapes already in the address are not escaped twice: "/a
        // b%20c" becomes "/a%20b%20c". Spaces and line breaks fall under 0x20 and below, which
        // keeps them from ending the path early in the request line. Bytes from 0x80 up are the
        // UTF-8 of non-ASCII characters.
        if (byte <= 0x20 || byte >= 0x7F || std::string_view("\"<>\\^`{|}").find(static_cast<char>(byte)) != std::string_view::npos) {
            out += L'%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += static_cast<wchar_t>(byte);
        }
    }
    return out;
}

// The detail is the value FetchFailureMessage puts into its text, so its meaning depends on the
// failure: a path, a server, a number of seconds or megabytes, a status line or a new address.
FetchResult Failure(FetchFailure failure, const CString& detail = CString()) {
    FetchResult result;
    result.failure = failure;
    result.detail = detail;
    return result;
}

CString Number(unsigned long long value) {
    CString text;
    text.Format(L"%llu", value);
    return text;
}

FetchResult FetchFile(const std::wstring& address, PageSource* source, const FetchLimits& limits) {
    CString path;
    ParseFileAddress(address.c_str(), &path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failure(FetchFailure::FileMissing, path);
    // The size comes in two 32-bit halves: a high part of 1 and a low part of 0 mean 4294967296
    // bytes. It is compared with the limit before anything is read.
    unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size > limits.maxBytes) return Failure(FetchFailure::TooLarge, Number(limits.maxBytes / (1024 * 1024)));
    CTextFileRead reader;
    CString text;
    // The kit reads nothing of a file it cannot decode (UTF-32, broken UTF-8): unreadable too.
    if (!reader.Open(path) || (!reader.Read(text) && size > 0)) return Failure(FetchFailure::FileMissing, path);
    // The reader recognised the encoding, so the text is final: with `decoded` set,
    // DecodePageSource returns it unchanged and chooses no code page from bytes.
    if (reader.GetEncoding() != TextEncoding::SystemCodePage) {
        source->text = text;
        source->decoded = TRUE;
        return {};
    }
    // Read in the system code page, one character per byte: back to the file's own bytes, whose
    // code page the page itself decides.
    int length = text.GetLength();
    int n = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    source->bytes.assign(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, source->bytes.data(), n, nullptr, nullptr);
    return {};
}

// What the head of an HTTP reply says.
struct ReplyHead {
    int status = 0;
    CString statusLine;   // "404 Not Found"
    CString location;
    CString charset;
    // -1 means that no usable length was given; the body then ends when the server closes the
    // connection.
    long long contentLength = -1;
};

// Finds a header by its lowercase `name` and returns its value without surrounding blanks; the
// first match wins. The search starts after the first line break, so the status line is never
// taken for a header. A missing header and an empty one both give "". The head must still have the
// line break after its last header, since that marks the end of the value.
std::string HeaderValue(std::string_view head, std::string_view name) {
    for (size_t at = head.find("\r\n"); at != std::string_view::npos; at = head.find("\r\n", at + 2)) {
        size_t start = at + 2;
        // The colon must follow the name directly, so a longer name with the same beginning does
        // not match. The size test also ends the search at the final line break, where nothing
        // follows.
        if (head.size() - start <= name.size() || head[start + name.size()] != ':') continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) same = LowerAscii(head[start + i]) == name[i];
        if (!same) continue;
        size_t end = head.find("\r\n", start);
        std::string value(head.substr(start + name.size() + 1, end - start - name.size() - 1));
        size_t first = value.find_first_not_of(" \t"), last = value.find_last_not_of(" \t");
        return first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
    return "";
}

bool ParseHead(std::string_view head, ReplyHead* reply) {
    if (head.substr(0, 5) != "HTTP/") return false;
    size_t space = head.find(' ');
    size_t lineEnd = head.find("\r\n");
    // Three characters must follow the first space, and that space must be on the status line. In
    // "HTTP/1.0 200 OK" the space is at 8 and the code is "200".
    if (space == std::string_view::npos || space > lineEnd || space + 4 > head.size()) return false;
    std::string_view code = head.substr(space + 1, 3);
    for (char c : code)
        if (c < '0' || c > '9') return false;
    reply->status = std::stoi(std::string(code));
    reply->statusLine = FromBytes(head.substr(space + 1, lineEnd - space - 1), 1252);
    reply->location = FromBytes(HeaderValue(head, "location"), 1252);
    std::string length = HeaderValue(head, "content-length");
    // Digits only and at most 17 of them always fit a long long, so std::stoll cannot throw. Any
    // other value leaves the length at -1, as if the header were missing.
    if (!length.empty() && length.find_first_not_of("0123456789") == std::string::npos && length.size() < 18)
        reply->contentLength = std::stoll(length);
    std::string type = HeaderValue(head, "content-type");
    for (auto& c : type) c = LowerAscii(c);
    if (size_t at = type.find("charset="); at != std::string::npos) {
        // Skips the 8 characters of "charset=" and an opening quote: `text/html; charset="UTF-8"`,
        // lowercased above, gives utf-8.
        size_t start = type.find_first_not_of(" \"'", at + 8);
        size_t end = start == std::string::npos ? start : type.find_first_of(" \"';", start);
        if (start != std::string::npos) reply->charset = FromBytes(type.substr(start, end - start), 1252);
    }
    return true;
}

}  // namespace

// Splits an address into host, port and path, and writes `parts` only when the whole address is
// accepted.
BOOL ParseHttpAddress(const CString& address, HttpAddress* parts) {
    std::wstring text = Trimmed(address);
    if (!HasScheme(text, L"http://")) return FALSE;
    std::wstring rest = text.substr(7);
    rest = rest.substr(0, rest.find(L'#'));
    size_t pathAt = rest.find_first_of(L"/?");
    std::wstring authority = rest.substr(0, pathAt);
    std::wstring path = pathAt == std::wstring::npos ? L"" : rest.substr(pathAt);
    size_t colon = authority.find(L':');
    std::wstring host = authority.substr(0, colon);
    int port = 80;
    // A colon with nothing after it keeps port 80. The limit of five digits keeps std::stoi in
    // range; values such as 0 or 70000 are refused by the range test that follows.
    if (colon != std::wstring::npos && colon + 1 < authority.size()) {
        std::wstring digits = authority.substr(colon + 1);
        if (digits.size() > 5 || digits.find_first_not_of(L"0123456789") != std::wstring::npos) return FALSE;
        port = std::stoi(digits);
    }
    if (host.empty() || port < 1 || port > 65535) return FALSE;
    for (auto& c : host) c = LowerAscii(c);
    if (path.empty() || path[0] != L'/') path = L"/" + path;
    parts->host = host.c_str();
    parts->port = port;
    parts->path = RequestPath(path).c_str();
    return TRUE;
}

BOOL ParseFileAddress(const CString& address, CString* path) {
    std::wstring text = Trimmed(address);
    if (!HasScheme(text, L"file://")) return FALSE;
    // The fragment is cut off before decoding, so an escaped "%23" stays a '#' in the file name.
    std::wstring local = PercentDecoded(text.substr(7, text.find(L'#') == std::wstring::npos ? std::wstring::npos : text.find(L'#') - 7));
    for (auto& c : local)
        if (c == L'/') c = L'\\';
    while (local.size() > 1 && local[0] == L'\\' && local[1] == L'\\') local.erase(0, 1);
    // "file:///C:/page.htm": a drive, not a folder named "C:".
    if (local.size() > 2 && local[0] == L'\\' && local[2] == L':') local.erase(0, 1);
    *path = local.c_str();
    return TRUE;
}

FetchResult FetchPage(const CString& address, PageSource* source, const FetchLimits& limits) {
    *source = PageSource();
    std::wstring text = Trimmed(address);
    if (HasScheme(text, L"file://")) return FetchFile(text, source, limits);
    HttpAddress parts;
    if (!ParseHttpAddress(address, &parts)) return Failure(FetchFailure::NotServed, text.c_str());
    return HttpGet(parts, source, limits);
}

FetchResult HttpGet(const HttpAddress& address, PageSource* source, const FetchLimits& limits) {
    *source = PageSource();
    // One deadline covers connecting, sending and receiving. The wait time is set anew from it
    // before each of these steps; a fixed wait would let every receive start with the full time
    // again.
    const ULONGLONG deadline = GetTickCount64() + limits.timeoutMs;
    auto remaining = [&]() -> DWORD {
        ULONGLONG now = GetTickCount64();
        return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    };
    // Rounded up for the message, so 1500 ms reads as 2 seconds and a short limit never reads as
    // 0.
    const CString seconds = Number((limits.timeoutMs + 999) / 1000);
    const CString megabytes = Number((limits.maxBytes + 1024 * 1024 - 1) / (1024 * 1024));

    CSocket socket;
    socket.SetCancelEvent(limits.cancelEvent);
    CString server;
    server.Format(L"%s:%d", address.host.GetString(), address.port);
    if (!socket.Create()) return Failure(FetchFailure::NoConnection, server);
    socket.SetWaitTime(remaining());
    if (!socket.Connect(address.host, address.port)) {
        int error = socket.GetLastError();
        // These three codes come from the name lookup, so the message names the host alone,
        // without the port.
        if (error == WSAHOST_NOT_FOUND || error == WSANO_DATA || error == WSATRY_AGAIN)
            return Failure(FetchFailure::HostNotFound, address.host);
        if (error == WSAETIMEDOUT) return Failure(FetchFailure::TimedOut, seconds);
        if (error == WSAEINTR) return Failure(FetchFailure::Cancelled);
        return Failure(FetchFailure::NoConnection, server);
    }

    std::wstring path(address.path.GetString(), address.path.GetLength());
    std::wstring host(address.host.GetString(), address.host.GetLength());
    // Asking with HTTP/1.0 means the server may not send a chunked body, which the loop below
    // could not take apart.
    std::string request = "GET " + Utf8(path) + " HTTP/1.0\r\nHost: " + Utf8(host) + "\r\n\r\n";
    socket.SetWaitTime(remaining());
    // A wait of the socket that failed: the time ran out, the user cancelled, or the connection broke.
    auto waitFailure = [&] {
        int error = socket.GetLastError();
        return error == WSAETIMEDOUT ? Failure(FetchFailure::TimedOut, seconds)
               : error == WSAEINTR   ? Failure(FetchFailure::Cancelled)
                                     : Failure(FetchFailure::Broken);
    };
    if (socket.Send(request.data(), static_cast<int>(request.size())) == SOCKET_ERROR) return waitFailure();

    std::string reply;
    size_t bodyAt = std::string::npos;
    ReplyHead head;
    char buffer[kReceiveBytes];
    for (;;) {
        // Any failure of a receive ends the fetch: a broken connection never loops. A server that
        // keeps sending a little at a time meets the deadline here.
        if (remaining() == 0) return Failure(FetchFailure::TimedOut, seconds);
        socket.SetWaitTime(remaining());
        int n = socket.Receive(buffer, sizeof buffer);
        if (n == 0) break;
        if (n == SOCKET_ERROR) return waitFailure();
        reply.append(buffer, n);
        if (bodyAt == std::string::npos) {
            // The search covers the whole reply so far, so a blank line split between two pieces
            // is still found.
            size_t end = reply.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (reply.size() > kMaxHeadBytes) return Failure(FetchFailure::NotHttp);
                continue;
            }
            bodyAt = end + 4;
            // The head is passed with the line break of its last header, which HeaderValue needs,
            // but without the blank line.
            if (!ParseHead(std::string_view(reply).substr(0, end + 2), &head)) return Failure(FetchFailure::NotHttp);
            // The status decides at once: an error or a moved page has no body worth waiting for.
            if (head.status >= 300 && head.status < 400 && !head.location.IsEmpty())
                return Failure(FetchFailure::Moved, head.location);
            // A 3xx reply without a location also ends here, with its status line as the detail.
            if (head.status < 200 || head.status >= 300) return Failure(FetchFailure::HttpStatus, head.statusLine);
            if (head.contentLength > static_cast<long long>(limits.maxBytes))
                return Failure(FetchFailure::TooLarge, megabytes);
        }
        // The size is tested again as the body grows, because a server may give no length.
        if (reply.size() - bodyAt > limits.maxBytes) return Failure(FetchFailure::TooLarge, megabytes);
        // Stops at the promised length without waiting for the server to close; a length of 0
        // stops at once.
        if (head.contentLength >= 0 && reply.size() - bodyAt >= static_cast<size_t>(head.contentLength)) break;
    }
    if (bodyAt == std::string::npos) return Failure(FetchFailure::NotHttp);
    // The connection closed before the promised length arrived, so a partial page is never handed
    // on.
    if (head.contentLength >= 0 && reply.size() - bodyAt < static_cast<size_t>(head.contentLength))
        return Failure(FetchFailure::Broken);
    size_t bodyLength = head.contentLength >= 0 ? static_cast<size_t>(head.contentLength) : std::string::npos;
    // `source` is filled only here, so every failure above leaves it empty. Bytes beyond the
    // promised length are dropped; without a length, npos takes everything received.
    source->bytes = reply.substr(bodyAt, bodyLength);
    source->headerCharset = head.charset;
    return {};
}

CString FetchFailureMessage(const FetchResult& result) {
    static const struct {
        FetchFailure failure;
        UINT text;
    } kMessages[] = {
        {FetchFailure::NotServed, IDS_FETCH_NOT_SERVED},       {FetchFailure::FileMissing, IDS_FETCH_FILE_MISSING},
        {FetchFailure::HostNotFound, IDS_FETCH_HOST_NOT_FOUND}, {FetchFailure::NoConnection, IDS_FETCH_NO_CONNECTION},
        {FetchFailure::TimedOut, IDS_FETCH_TIMED_OUT},         {FetchFailure::TooLarge, IDS_FETCH_TOO_LARGE},
        {FetchFailure::Broken, IDS_FETCH_BROKEN},              {FetchFailure::NotHttp, IDS_FETCH_NOT_HTTP},
        {FetchFailure::HttpStatus, IDS_FETCH_HTTP_STATUS},     {FetchFailure::Moved, IDS_FETCH_MOVED},
        {FetchFailure::Cancelled, IDS_FETCH_CANCELLED},
    };
    for (const auto& known : kMessages) {
        if (known.failure != result.failure) continue;
        CString format, message;
        if (!format.LoadString(known.text)) return CString();
        // The detail is passed whatever the failure is; a text with no place for it ignores it.
        message.Format(format, result.detail.GetString());
        return message;
    }
    // A value the table does not list gives an empty message, so a new failure needs its own row
    // above.
    return CString();
}
