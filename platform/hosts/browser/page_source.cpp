/*
 * Turns an address into decoded page text. LoadPage picks the source by the address's scheme;
 * LoadFile or LoadHttp then fetches the raw bytes and hands them to DecodePage, which settles the
 * code page and widens them. A source that cannot be read gives a Page with `loaded` false and a
 * message in `error`. The functions share no state, and a load blocks its caller until it ends.
 */
#include "page_source.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwctype>

namespace browser {
namespace {

// The unsigned char parameter matters: bytes above 0x7F, common in Cyrillic pages, would otherwise
// reach tolower as negative values, which is undefined.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The code page a charset name stands for; 0 when unknown.
UINT CodePageOf(const std::string& charset) {
    // The match is exact and the names are in lower case, so `charset` must be lower case too, as
    // CharsetIn returns it.
    static const struct {
        const char* name;
        UINT codePage;
    } kCharsets[] = {{"utf-8", CP_UTF8},         {"windows-1251", 1251}, {"cp1251", 1251}, {"koi8-r", 20866},
                     {"koi8-u", 21866},          {"iso-8859-5", 28595},  {"cp866", 866},   {"ibm866", 866},
                     {"windows-1252", 1252},     {"iso-8859-1", 1252},   {"us-ascii", 1252}};
    for (const auto& known : kCharsets)
        if (charset == known.name) return known.codePage;
    // DecodePage takes 0 as the sign to try its next source.
    return 0;
}

// The charset named after "charset=" in `text`, lower case.
std::string CharsetIn(const std::string& text) {
    std::string lower = Lower(text);
    size_t at = lower.find("charset=");
    if (at == std::string::npos) return "";
    // 8 is the length of "charset=". Quotes and spaces after it are skipped, so charset="koi8-r"
    // gives koi8-r; the closing quote then ends the name.
    at += 8;
    while (at < lower.size() && (lower[at] == '"' || lower[at] == '\'' || lower[at] == ' ')) ++at;
    size_t end = at;
    while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' ||
                                  lower[end] == '_'))
        ++end;
    return lower.substr(at, end - at);
}

std::wstring Widen(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return L"";
    // The first call measures and the second fills. The length is passed explicitly, so no
    // terminator is counted and zero bytes inside the page do not cut it short.
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::string Utf8(const std::wstring& text) {  // host names and paths in a request
    // Length -1 makes the count include the closing zero, hence n - 1 below: three Cyrillic
    // letters give n = 7 and a string of 6 bytes.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

Page Failed(std::wstring why) {
    Page page;
    page.error = std::move(why);
    return page;
}

Page LoadFile(std::wstring path) {
    // Done before the loop below, which looks for backslashes alone: "/\My Documents\x.htm" first
    // gets two leading backslashes, then loses one.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    // "file:///\My Documents\x.htm" and "file://\My Documents\x.htm" both name a device path.
    while (path.size() > 1 && path[0] == L'\\' && path[1] == L'\\') path.erase(0, 1);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failed(L"Файл не найден: " + path);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    // Checked before the buffer is allocated; the limit also keeps the size within the DWORD that
    // ReadFile takes.
    if (size.QuadPart > static_cast<LONGLONG>(kMaxPageBytes)) {
        CloseHandle(file);
        return Failed(L"Файл слишком велик: " + path);
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and counts as a loaded page with empty text.
    BOOL ok = bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok) return Failed(L"Ошибка чтения файла: " + path);
    bytes.resize(read);
    Page page;
    page.loaded = true;
    page.html = DecodePage(bytes);
    return page;
}

Page LoadHttp(const std::wstring& address) {
    std::wstring rest = address.substr(7);
    size_t slash = rest.find(L'/');
    std::wstring hostPort = rest.substr(0, slash);
    std::wstring path = slash == std::wstring::npos ? L"/" : rest.substr(slash);
    std::wstring host = hostPort, port = L"80";
    if (size_t colon = hostPort.find(L':'); colon != std::wstring::npos) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
    }
    // Once this succeeds, every way out must call WSACleanup: the lookup failure does so itself,
    // the other paths meet at the end.
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return Failed(L"Нет сети");
    Page page;
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    if (GetAddrInfoW(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        WSACleanup();
        return Failed(L"Узел не найден: " + host);
    }
    SOCKET s = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    // Ten seconds for a single send or receive, not for the whole transfer.
    DWORD timeout = 10000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    if (s == INVALID_SOCKET || connect(s, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0) {
        page = Failed(L"Нет соединения с " + hostPort);
    } else {
        // HTTP/1.0 with "Connection: close" lets the end of the connection mark the end of the
        // reply, so the loop below reads until recv gives 0.
        std::string request =
            "GET " + Utf8(path) + " HTTP/1.0\r\nHost: " + Utf8(hostPort) + "\r\nConnection: close\r\n\r\n";
        std::string reply;
        bool failed = send(s, request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size());
        char buffer[16384];
        while (!failed && reply.size() <= kMaxPageBytes) {
            int n = recv(s, buffer, sizeof buffer, 0);
            if (n == 0) break;
            if (n < 0) failed = true;
            else reply.append(buffer, n);
        }
        size_t bodyAt = reply.find("\r\n\r\n");
        // The limit counts the header as well; a reply that passes it is refused, not cut.
        if (failed || bodyAt == std::string::npos || reply.size() > kMaxPageBytes) {
            page = Failed(L"Ошибка загрузки " + address);
        } else {
            std::string header = reply.substr(0, bodyAt);
            std::string contentType;
            std::string lowerHeader = Lower(header);
            // The leading line break ties the match to the start of a header line. Lower keeps the
            // length, so the position also fits `header`. On the last line no '\r' follows, and
            // substr then runs to the end.
            if (size_t at = lowerHeader.find("\ncontent-type:"); at != std::string::npos)
                contentType = header.substr(at, header.find('\r', at) - at);
            page.loaded = true;
            page.html = DecodePage(reply.substr(bodyAt + 4), contentType);
        }
    }
    if (s != INVALID_SOCKET) closesocket(s);
    FreeAddrInfoW(found);
    WSACleanup();
    return page;
}

}  // namespace

std::wstring DecodePage(const std::string& bytes, const std::string& contentType) {
    // The bytes are taken as UTF-16 units as they stand: FF FE 1F 04 gives the one character
    // U+041F. An odd last byte is dropped by the division.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Widen(bytes.substr(3), CP_UTF8);
    UINT codePage = CodePageOf(CharsetIn(contentType));
    // Reached also when the header names an unknown charset. The page is not parsed: the first
    // "charset=" in its first 4096 bytes counts, wherever it stands.
    if (!codePage) codePage = CodePageOf(CharsetIn(bytes.substr(0, std::min<size_t>(bytes.size(), 4096))));
    return Widen(bytes, codePage ? codePage : CP_ACP);
}

Page LoadPage(const std::wstring& address) {
    // The lower-case copy serves to compare schemes; the loaders get the address with its case
    // kept, which matters for HTTP paths.
    std::wstring lower = address;
    for (auto& c : lower) c = static_cast<wchar_t>(towlower(c));
    if (lower.rfind(L"http://", 0) == 0) return LoadHttp(address);
    if (lower.rfind(L"file://", 0) == 0) return LoadFile(address.substr(7));
    if (lower.find(L"://") != std::wstring::npos) return Failed(L"Адрес не поддерживается: " + address);
    return LoadFile(address);
}

}  // namespace browser
