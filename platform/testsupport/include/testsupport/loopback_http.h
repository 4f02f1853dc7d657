// A small HTTP server on the loopback (127.0.0.1 only), started by a test and stopped by it. Each
// path serves a reply the test scripts, sent the way a real server may send it: whole, slowly, in
// trickles, cut short, never, or without end. Unknown paths get "404 Not Found".
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpReply {
    std::string head;  // status line and headers, with the blank line that ends them
    std::string body;

    // After head and body: this many more bytes of filler text ('x' ...); kEndless never stops.
    std::uint64_t fillerBytes = 0;
    static constexpr std::uint64_t kEndless = ~std::uint64_t(0);
    // Sent in pieces of chunkBytes with pauseMs between them (0: as fast as the reader takes it).
    size_t chunkBytes = 64 * 1024;
    DWORD pauseMs = 0;
    // What happens when everything is sent: the connection is closed, or held open without
    // another byte until the server stops. (No reset: under Wine every close of a socket reaches
    // the peer as an orderly end, whatever SO_LINGER or unread data say.)
    enum class End { Close, HoldOpen } end = End::Close;
    // Reads the request and then sends nothing at all, holding the connection until the server stops.
    bool silent = false;

    // "HTTP/1.0 <status>" with a Content-Type (when not empty) and the body.
    static HttpReply Page(const std::string& status, const std::string& contentType, const std::string& body);
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();   // listening on 127.0.0.1 at a port of the system's choice
    ~LoopbackHttpServer();  // closes every connection and waits for the server's threads
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Serves `reply` for GET requests of `path` (as the request line has it, "/a/b.html").
    void Serve(const std::string& path, const HttpReply& reply);
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::wstring Address(const std::string& path) const;
    // The head of every request received so far, in order.
    std::vector<std::string> Requests() const;

private:
    void AcceptLoop();
    void Answer(std::uintptr_t client);
    bool SendAll(std::uintptr_t client, const char* data, size_t length);

    std::uintptr_t m_listener;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    HANDLE m_stopped;  // signalled when the server stops, for connections held open
    mutable std::mutex m_lock;
    std::map<std::string, HttpReply> m_replies;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

}  // namespace testsupport
