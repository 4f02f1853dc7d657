// The socket stays non-blocking from its creation on; each call waits with select for at most
// the wait time (in slices, when there is a cancel event to look at), so no call can block longer
// whatever the peer does.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "classlib/socket.h"

#include <string>

// Stores the error in m_lastError and as the thread's last error; the FALSE it returns lets
// callers fail in one statement.
BOOL CSocket::Fail(int error) {
    m_lastError = error;
    ::SetLastError(error);
    return FALSE;
}

BOOL CSocket::Create() {
    static_assert(sizeof(SOCKET) == sizeof(UINT_PTR) && INVALID_SOCKET == kNoSocket);
    // Releases an earlier socket and WSAStartup first, so that startups and cleanups stay paired.
    Close();
    WSADATA data;
    int started = WSAStartup(MAKEWORD(2, 2), &data);
    if (started != 0) return Fail(started);
    m_started = true;
    return TRUE;  // the socket itself is made by Connect, for the family of the address it reaches
}

// Each call starts a new wait time. It returns TRUE when the socket is ready, and FALSE on cancel,
// timeout or a socket error, with the reason in m_lastError.
BOOL CSocket::Wait(bool write) {
    constexpr ULONGLONG kCancelLookMs = 100;
    const ULONGLONG end = GetTickCount64() + m_waitMs;
    for (;;) {
        if (m_cancel && WaitForSingleObject(m_cancel, 0) == WAIT_OBJECT_0) return Fail(WSAEINTR);
        const ULONGLONG now = GetTickCount64();
        ULONGLONG slice = now < end ? end - now : 0;
        // With a cancel event and a wait of 250 ms the slices are about 100, 100 and 50 ms, so a
        // cancel is noticed within roughly 100 ms.
        if (m_cancel && slice > kCancelLookMs) slice = kCancelLookMs;
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(m_socket, &ready);
        // Winsock reports a failed non-blocking connect in the except set, not in the write set.
        FD_SET(m_socket, &failed);
        // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
        timeval limit{static_cast<long>(slice / 1000), static_cast<long>(slice % 1000) * 1000};
        int n = select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &limit);
        if (n == SOCKET_ERROR) return Fail(WSAGetLastError());
        if (n > 0 && FD_ISSET(m_socket, &failed)) {
            int error = 0;
            int size = sizeof error;
            getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
            return Fail(error ? error : WSAECONNRESET);
        }
        if (n > 0) return TRUE;
        // Tested after select, so even a wait time of 0 looks at the socket once.
        if (GetTickCount64() >= end) return Fail(WSAETIMEDOUT);
    }
}

BOOL CSocket::Connect(LPCWSTR host, UINT port) {
    if (!m_started) return Fail(WSANOTINITIALISED);
    if (m_socket != INVALID_SOCKET) return Fail(WSAEISCONN);
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ADDRINFOW* found = nullptr;
    std::wstring service = std::to_wstring(port);
    if (int error = GetAddrInfoW(host, service.c_str(), &hints, &found); error != 0 || !found)
        return Fail(error ? error : WSAHOST_NOT_FOUND);
    int error = WSAECONNREFUSED;
    // Tries the addresses in the order the lookup gave them until one connects; the error of the
    // last failed one is reported.
    for (ADDRINFOW* address = found; address; address = address->ai_next) {
        m_socket = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (m_socket == INVALID_SOCKET) {
            error = WSAGetLastError();
            continue;
        }
        u_long nonBlocking = 1;
        ioctlsocket(m_socket, FIONBIO, &nonBlocking);
        if (connect(m_socket, address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0) break;
        error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK && Wait(true)) break;
        // Takes the reason Wait recorded, such as a timeout, in place of the "would block" code.
        if (error == WSAEWOULDBLOCK) error = m_lastError;
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
    FreeAddrInfoW(found);
    if (m_socket == INVALID_SOCKET) return Fail(error);
    m_lastError = 0;
    return TRUE;
}

int CSocket::Send(const void* data, int length) {
    // The comma discards the FALSE of Fail: as a count it would read as 0 bytes.
    if (m_socket == INVALID_SOCKET) return Fail(WSAENOTSOCK), SOCKET_ERROR;
    const char* bytes = static_cast<const char*>(data);
    int sent = 0;
    while (sent < length) {
        int n = send(m_socket, bytes + sent, length - sent, 0);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) return Fail(WSAGetLastError()), SOCKET_ERROR;
        // The send buffer is full. When the wait fails, the bytes already sent are not reported.
        if (!Wait(true)) return SOCKET_ERROR;
    }
    return sent;
}

int CSocket::Receive(void* buffer, int length) {
    if (m_socket == INVALID_SOCKET) return Fail(WSAENOTSOCK), SOCKET_ERROR;
    for (;;) {
        int n = recv(m_socket, static_cast<char*>(buffer), length, 0);
        // 0 means that the peer closed its side (or that length was 0); it is not an error.
        if (n >= 0) return n;
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) return Fail(error), SOCKET_ERROR;
        if (!Wait(false)) return SOCKET_ERROR;
    }
}

void CSocket::Close() {
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    if (m_started) WSACleanup();
    m_started = false;
}
