// CSocket against a server on the loopback, on threads that have no message loop.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <string>
#include <thread>

#include "classlib/socket.h"
#include "testsupport/loopback_http.h"

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

// Everything the peer sends until it closes; "" and the error code when a call fails.
std::string ReceiveAll(CSocket& socket, int* error) {
    std::string all;
    char buffer[1024];
    for (;;) {
        int n = socket.Receive(buffer, sizeof buffer);
        if (n == 0) return all;
        if (n == SOCKET_ERROR) {
            *error = socket.GetLastError();
            return "";
        }
        all.append(buffer, n);
    }
}

TEST(Socket, ConnectsSendsAndReceivesByNameOrAddress) {
    LoopbackHttpServer server;
    server.Serve("/a", HttpReply::Page("200 OK", "", "body"));
    for (const wchar_t* host : {L"127.0.0.1", L"localhost"}) {
        std::string received;
        int error = 0;
        std::thread worker([&] {  // a thread of its own, with no message loop
            CSocket socket;
            ASSERT_TRUE(socket.Create());
            ASSERT_TRUE(socket.Connect(host, server.Port())) << socket.GetLastError();
            EXPECT_TRUE(socket.IsOpen());
            const char request[] = "GET /a HTTP/1.0\r\n\r\n";
            EXPECT_EQ(socket.Send(request, sizeof request - 1), static_cast<int>(sizeof request - 1));
            received = ReceiveAll(socket, &error);
            socket.Close();
            EXPECT_FALSE(socket.IsOpen());
        });
        worker.join();
        EXPECT_EQ(error, 0);
        EXPECT_EQ(received, "HTTP/1.0 200 OK\r\n\r\nbody");
    }
}

TEST(Socket, AWaitEndsAfterTheWaitTime) {
    LoopbackHttpServer server;
    HttpReply silent;
    silent.silent = true;
    server.Serve("/silent", silent);
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect(L"127.0.0.1", server.Port()));
    socket.SetWaitTime(300);
    const char request[] = "GET /silent HTTP/1.0\r\n\r\n";
    socket.Send(request, sizeof request - 1);
    char buffer[16];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(socket.GetLastError(), WSAETIMEDOUT);
    // The socket stays usable: a later wait ends the same way, or as cancelled once its cancel
    // event is signalled, long before its wait time.
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(socket.GetLastError(), WSAETIMEDOUT);
    HANDLE cancel = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    socket.SetCancelEvent(cancel);
    socket.SetWaitTime(INFINITE);
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(socket.GetLastError(), WSAEINTR);
    socket.SetCancelEvent(nullptr);
    CloseHandle(cancel);
}

// (A reset by the peer cannot be had on the loopback under Wine: every close reaches the peer as
// an orderly end.)
TEST(Socket, RefusedAndUnconnectedSocketsFail) {
    int closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect(L"127.0.0.1", closedPort));
    EXPECT_EQ(socket.GetLastError(), WSAECONNREFUSED);
    EXPECT_FALSE(socket.IsOpen());
    char buffer[4];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(socket.Send("x", 1), SOCKET_ERROR);
    EXPECT_EQ(socket.GetLastError(), WSAENOTSOCK);
}

}  // namespace
