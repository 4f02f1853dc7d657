// CSocket: a TCP client socket that blocks the calling thread, for threads without a message
// loop. Every wait (connecting, sending, receiving) ends after the socket's wait time or when its
// cancel event is signalled, so a silent peer cannot hold the thread; a caller with an overall
// deadline sets the wait time before each call.
#pragma once
#include <windows.h>

class CSocket {
public:
    CSocket() = default;
    ~CSocket() { Close(); }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    // Call these, in this order.

    // Starts the socket layer for the object's life; FALSE when it cannot be had.
    BOOL Create();
    // Makes a stream socket connected to `host` (a name or a dotted address) at `port`, trying
    // each address the name has, in the family of that address. FALSE when the name does not
    // resolve (GetLastError: WSAHOST_NOT_FOUND), nothing answers within the wait time
    // (WSAETIMEDOUT), or the connection is refused.
    BOOL Connect(LPCWSTR host, UINT port);
    // Sends all `length` bytes; the count, or SOCKET_ERROR (also when the wait time passes).
    int Send(const void* data, int length);
    // Receives up to `length` bytes: the count; 0 when the peer closed the connection;
    // SOCKET_ERROR on an error or when nothing came within the wait time (WSAETIMEDOUT).
    int Receive(void* buffer, int length);
    // Closes the socket; the object can be created again.
    void Close();

    // The longest any one call waits, in milliseconds (10 seconds at first).
    void SetWaitTime(DWORD milliseconds) { m_waitMs = milliseconds; }
    // An event that, once signalled, ends every wait within a tenth of a second (the call fails
    // with WSAEINTR); nullptr for none.
    void SetCancelEvent(HANDLE event) { m_cancel = event; }
    DWORD GetWaitTime() const { return m_waitMs; }
    // The socket layer's error code of the last failed call (WSAETIMEDOUT for a wait that ran out).
    int GetLastError() const { return m_lastError; }
    BOOL IsOpen() const { return m_socket != kNoSocket; }

private:
    // Waits until the socket can be written (`write`) or read; FALSE after the wait time or an error.
    BOOL Wait(bool write);
    BOOL Fail(int error);

    static constexpr UINT_PTR kNoSocket = ~static_cast<UINT_PTR>(0);  // INVALID_SOCKET
    UINT_PTR m_socket = kNoSocket;  // a SOCKET
    bool m_started = false;  // this object started the socket layer
    DWORD m_waitMs = 10000;
    HANDLE m_cancel = nullptr;
    int m_lastError = 0;
};
