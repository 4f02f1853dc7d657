// Every socket of the server is non-blocking and every wait lasts at most 50 ms, so stopping the
// server never waits on a reader that stopped reading.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "testsupport/loopback_http.h"

#include <algorithm>

namespace testsupport {
namespace {

constexpr long kPollMs = 50;

// Waits up to kPollMs for `socket` to be readable (or writable); false when it is not.
bool Ready(SOCKET socket, bool write) {
    // The set is built anew for each call because select overwrites it.
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval limit{0, kPollMs * 1000};
    // A time-out gives 0 and an error a negative number, so both read as not ready. A connection
    // closed by the peer counts as readable, and recv then reports the end.
    return select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &limit) > 0;
}

}  // namespace

// No Content-Length is written, so a client learns where the body ends from the closing of the
// connection.
HttpReply HttpReply::Page(const std::string& status, const std::string& contentType, const std::string& body) {
    HttpReply reply;
    reply.head = "HTTP/1.0 " + status + "\r\n";
    if (!contentType.empty()) reply.head += "Content-Type: " + contentType + "\r\n";
    reply.head += "\r\n";
    reply.body = body;
    return reply;
}

// The event is manual-reset: one SetEvent releases all waiting connection threads and stays
// signalled for waits that begin later.
LoopbackHttpServer::LoopbackHttpServer() : m_stopped(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, which lets the system choose a free one; getsockname then tells
    // which.
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    listen(listener, SOMAXCONN);
    u_long nonBlocking = 1;
    ioctlsocket(listener, FIONBIO, &nonBlocking);
    // Must be set before the thread starts, since AcceptLoop reads it at once.
    m_listener = listener;
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag ends the polling loops, the event ends the long waits. The acceptor is joined first
    // because it alone adds to m_connections; after that the list can be walked without a lock.
    m_stopping = true;
    SetEvent(m_stopped);
    m_acceptor.join();
    for (auto& connection : m_connections) connection.join();
    closesocket(m_listener);
    CloseHandle(m_stopped);
    WSACleanup();
}

void LoopbackHttpServer::Serve(const std::string& path, const HttpReply& reply) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Replaces an earlier reply for the path. Answers under way keep the copy they took.
    m_replies[path] = reply;
}

std::wstring LoopbackHttpServer::Address(const std::string& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + std::wstring(path.begin(), path.end());
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

void LoopbackHttpServer::AcceptLoop() {
    while (!m_stopping) {
        if (!Ready(m_listener, false)) continue;
        SOCKET client = accept(m_listener, nullptr, nullptr);
        // A client may be gone between select and accept; the non-blocking listener then fails
        // here instead of stalling the loop.
        if (client == INVALID_SOCKET) continue;
        u_long nonBlocking = 1;
        ioctlsocket(client, FIONBIO, &nonBlocking);
        m_connections.emplace_back([this, client] { Answer(client); });
    }
}

bool LoopbackHttpServer::SendAll(std::uintptr_t client, const char* data, size_t length) {
    while (length > 0) {
        if (m_stopping) return false;
        // send may take less than offered, so the loop advances by what it took. The 1 MiB cap
        // keeps the length within an int.
        int n = send(client, data, static_cast<int>(std::min<size_t>(length, 1 << 20)), 0);
        if (n > 0) {
            data += n;
            length -= n;
        } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
            // The send buffer is full: wait briefly for room, then go round again, which also
            // rechecks m_stopping.
            Ready(client, true);
        } else {
            return false;  // the reader went away
        }
    }
    return true;
}

void LoopbackHttpServer::Answer(std::uintptr_t client) {
    std::string request;
    char buffer[4096];
    // The whole text is searched each time, so a blank line split between two recv calls is still
    // found. Requests without one stop growing once they reach 64 KiB.
    while (!m_stopping && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!Ready(client, false)) continue;
        int n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, n);
    }
    HttpReply reply = HttpReply::Page("404 Not Found", "text/html", "<html><body>Not found</body></html>");
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Recorded before anything is sent, so a test that has received a reply will find its
        // request in Requests().
        m_requests.push_back(request);
        size_t space = request.find(' ');
        // In "GET /a/b.html HTTP/1.0" the spaces are at 3 and 13, so 9 characters are taken from
        // position 4.
        std::string path = space == std::string::npos ? "" : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
        // The reply is copied so that the lock is not held during a slow send.
        if (auto known = m_replies.find(path); known != m_replies.end()) reply = known->second;
    }
    if (reply.silent) {
        WaitForSingleObject(m_stopped, INFINITE);
        closesocket(client);
        return;
    }
    std::string whole = reply.head + reply.body;
    bool open = true;
    // Head and body are cut as one stream: 150000 bytes at the default size go out as 65536, 65536
    // and 18928. The pause comes between pieces, not before the first. chunkBytes must be above 0,
    // as both sending loops advance by it.
    for (size_t at = 0; open && at < whole.size(); at += reply.chunkBytes) {
        if (at > 0 && reply.pauseMs && WaitForSingleObject(m_stopped, reply.pauseMs) == WAIT_OBJECT_0) open = false;
        if (open) open = SendAll(client, whole.data() + at, std::min(reply.chunkBytes, whole.size() - at));
    }
    const std::string filler(reply.chunkBytes, 'x');
    for (std::uint64_t left = reply.fillerBytes; open && left > 0;) {
        // The minimum is taken in 64 bits before the cast, so a huge count is not truncated where
        // size_t is 32 bits.
        size_t n = static_cast<size_t>(std::min<std::uint64_t>(left, filler.size()));
        if (reply.pauseMs && WaitForSingleObject(m_stopped, reply.pauseMs) == WAIT_OBJECT_0) break;
        open = SendAll(client, filler.data(), n);
        // An endless reply leaves the count alone and runs until sending fails or the server
        // stops.
        if (reply.fillerBytes != HttpReply::kEndless) left -= n;
    }
    // If a stop broke off the filler, the event is already signalled and this wait returns at
    // once.
    if (open && reply.end == HttpReply::End::HoldOpen) WaitForSingleObject(m_stopped, INFINITE);
    closesocket(client);
}

}  // namespace testsupport
