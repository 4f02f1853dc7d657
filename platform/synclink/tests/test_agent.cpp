// The device agent as a peer on the wire: what it answers, and whom and what it refuses. Every
// refusal is checked the same way: the agent closes that connection, and a new desktop that
// proves the pairing is still served.
#include "wire.h"

#include <gtest/gtest.h>

#include <functional>

#include "link_test.h"

namespace {

using synclink::Call;
using synclink::Reader;
using synclink::Writer;

// Reads the pairing file anew on each call. A failed read is recorded as a non-fatal failure, so
// the caller goes on with whatever the pairing then holds.
synclink::Pairing DesktopPairing() {
    synclink::Pairing pairing;
    EXPECT_TRUE(synclink::ReadPairing(L"C:\\windows\\synclink.pair", pairing));
    return pairing;
}

// A raw connection to the agent.
class Peer {
public:
    // A failed connect is only remembered here, since a constructor has no result to give. Prove
    // looks at it before touching the socket and returns false.
    Peer() {
        synclink::StartSockets();
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Bounds each recv at 15 seconds, so a silent agent fails a test instead of hanging it.
        // ClosedByAgent tells this timeout apart from a close.
        DWORD patience = 15000;
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&patience), sizeof patience);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(DesktopPairing().port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Peer() { closesocket(socket_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Reads the greeting and answers it with the proof for `secret`; true when the agent accepts.
    bool Prove(const std::vector<uint8_t>& secret) {
        std::vector<uint8_t> body;
        if (!connected_ || !synclink::ReceiveFrame(socket_, body)) return false;
        Reader greeting(body.data(), body.size());
        // The reader moves forward with each call, so these checks must stay in wire order:
        // greeting number, version, then the challenge block.
        EXPECT_EQ(greeting.U32(), synclink::kGreeting);
        EXPECT_EQ(greeting.U32(), synclink::kVersion);
        uint32_t size = 0;
        const uint8_t* challenge = greeting.Block(&size);
        EXPECT_TRUE(greeting.AtEnd());
        // The size must be settled before Proof is called, because Proof takes the challenge as a
        // bare pointer with no length.
        if (size != synclink::kNonceSize) return false;
        std::vector<uint8_t> nonce(synclink::kNonceSize, 0x5A);
        // Both sides prove the same secret over the same challenge and nonce; only the word
        // differs, "desktop" here and "device" below. Sending our own proof back would therefore
        // not pass as the device's.
        std::vector<uint8_t> proof = synclink::Proof(secret, "desktop", challenge, nonce.data());
        Writer hello;
        hello.U32(static_cast<uint32_t>(Call::kHello)).Block(proof.data(), 32).Block(nonce.data(), 32);
        // The device's proof is computed over the challenge again further down, but `body` is
        // received into before that. The copy keeps the challenge independent of that buffer.
        std::vector<uint8_t> challengeCopy(challenge, challenge + size);
        if (!synclink::SendFrame(socket_, hello.Body()) || !synclink::ReceiveFrame(socket_, body)) return false;
        Reader welcome(body.data(), body.size());
        EXPECT_EQ(welcome.U32(), 0u);
        const uint8_t* theirs = welcome.Block(&size);
        EXPECT_TRUE(welcome.AtEnd());
        std::vector<uint8_t> expected = synclink::Proof(secret, "device", challengeCopy.data(), nonce.data());
        EXPECT_EQ(size, synclink::kProofSize);
        // The size is tested first, so that SameProof compares `size` bytes only when the block is
        // exactly as long as the expected proof.
        EXPECT_TRUE(size == synclink::kProofSize && synclink::SameProof(theirs, expected.data(), size))
            << "the device proves the pairing too";
        // The result says only that the agent answered the hello. A wrong status or a wrong device
        // proof shows up as a recorded test failure, not as false.
        return true;
    }
    bool SendRaw(const std::vector<uint8_t>& bytes) {
        return send(socket_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0) ==
               static_cast<int>(bytes.size());
    }
    bool Send(const std::vector<uint8_t>& body) { return synclink::SendFrame(socket_, body); }
    // Replies may be far larger than requests, so this passes a limit of 64 times kMaxFrame, where
    // Prove keeps ReceiveFrame's default.
    bool Receive(std::vector<uint8_t>& body) { return synclink::ReceiveFrame(socket_, body, 64 * synclink::kMaxFrame); }
    // True when the agent has closed the connection (rather than answering or keeping silent).
    // Closing with our bytes still unread makes the close a reset, which says the same.
    bool ClosedByAgent() {
        char byte;
        // Blocks until a byte, a close or the timeout. A byte gives 1, which means the agent
        // answered and so yields false; an orderly close gives 0; a reset or a timeout gives a
        // negative result and is told apart by the error code.
        int got = recv(socket_, &byte, 1, 0);
        // Taken straight after recv, before another call can replace the thread's last error. It
        // matters only when `got` is negative.
        int error = WSAGetLastError();
        return got == 0 || (got < 0 && (error == WSAECONNRESET || error == WSAECONNABORTED));
    }
    SOCKET Socket() const { return socket_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    bool connected_ = false;
};

// The agent still serves a desktop that proves the pairing.
void ExpectAgentServing() {
    // Uses a connection of its own, because those the tests provoked are closed by now. The call
    // has no arguments and a known answer: status 0, the text, and nothing after it.
    Peer peer;
    ASSERT_TRUE(peer.Prove(DesktopPairing().secret));
    ASSERT_TRUE(peer.Send(Writer().U32(static_cast<uint32_t>(Call::kGetTempPath)).Body()));
    std::vector<uint8_t> reply;
    ASSERT_TRUE(peer.Receive(reply));
    Reader r(reply.data(), reply.size());
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.Text(), L"\\Temp\\");
    EXPECT_TRUE(r.AtEnd());
}

// Each case takes a fresh connection and spoils the handshake in one way. The cases only provoke
// the agent; the loop below checks that it closed the connection.
TEST(Agent, RefusesADesktopWithoutTheSecret) {
    struct Case {
        const char* what;
        std::function<void(Peer&)> act;
    } cases[] = {
        {"a proof made with another secret",
         [](Peer& p) {
             std::vector<uint8_t> wrong = DesktopPairing().secret;
             // Flips one bit, so 0x10 would become 0x11. The secret keeps its length, and the
             // proof made from it has the right form but the wrong value.
             wrong[0] ^= 1;
             EXPECT_FALSE(p.Prove(wrong));
         }},
        {"a call before the proof",
         [](Peer& p) {
             std::vector<uint8_t> greeting;
             // The greeting has to be taken off the socket first. Left there, its first byte would
             // make ClosedByAgent report an answer.
             ASSERT_TRUE(synclink::ReceiveFrame(p.Socket(), greeting));
             p.Send(Writer().U32(static_cast<uint32_t>(Call::kGetTempPath)).Body());
         }},
        {"a proof of the wrong size",
         [](Peer& p) {
             std::vector<uint8_t> greeting;
             ASSERT_TRUE(synclink::ReceiveFrame(p.Socket(), greeting));
             uint8_t bytes[64] = {};
             // The proof block is one byte short while the nonce has its full 32, so the proof's
             // length is the only thing wrong with the form.
             p.Send(Writer().U32(static_cast<uint32_t>(Call::kHello)).Block(bytes, 31).Block(bytes, 32).Body());
         }},
        {"an oversized hello",
         [](Peer& p) {
             std::vector<uint8_t> greeting;
             ASSERT_TRUE(synclink::ReceiveFrame(p.Socket(), greeting));
             // A real hello is 76 bytes: 4 for the call, then two blocks of 4 + 32. This body goes
             // out in a proper frame but is far longer.
             p.Send(std::vector<uint8_t>(4096, 0x41));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Peer peer;
        c.act(peer);
        EXPECT_TRUE(peer.ClosedByAgent());
    }
    ExpectAgentServing();
}

// One well-formed request of each call, with arguments that change nothing on the device.
struct CallCase {
    Call call;
    std::function<void(Writer&)> arguments;
};

// Each row appends its arguments after the call number, in the order the agent reads them. Most
// rows name a missing folder or an unopened handle: the request is well formed, the call itself
// fails, and the reply carries that failure.
std::vector<CallCase> EveryCall() {
    // A handle value that no connection has been given, so the key and file calls that use it have
    // nothing to act on.
    const uint64_t kNoHandle = 0x1234;
    // A predefined key is a pointer-sized constant. It is turned into an integer of that size
    // first and then widened to the 64 bits in which handles travel.
    const uint64_t kMachine = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(HKEY_LOCAL_MACHINE));
    return {
        {Call::kGetVersion, [](Writer&) {}},
        {Call::kGetSystemInfo, [](Writer&) {}},
        {Call::kGetSystemMetrics, [](Writer& w) { w.U32(SM_CXSCREEN); }},
        {Call::kGetStoreInformation, [](Writer&) {}},
        {Call::kGetDiskFreeSpace, [](Writer& w) { w.Text(L"\\"); }},
        {Call::kGetSpecialFolderPath, [](Writer& w) { w.U32(0x26); }},
        {Call::kGetTempPath, [](Writer&) {}},
        {Call::kRegOpenKey, [=](Writer& w) { w.U64(kMachine).Text(L"Software\\NoSuchKey").U32(KEY_READ); }},
        {Call::kRegCreateKey, [=](Writer& w) { w.U64(kNoHandle).Text(L"x").Text(nullptr).U32(0).U32(KEY_ALL_ACCESS); }},
        {Call::kRegQueryValue, [=](Writer& w) { w.U64(kNoHandle).Text(L"x").U32(16); }},
        {Call::kRegSetValue, [=](Writer& w) { w.U64(kNoHandle).Text(L"x").U32(REG_DWORD).Block("\1\0\0\0", 4); }},
        {Call::kRegDeleteValue, [=](Writer& w) { w.U64(kNoHandle).Text(L"x"); }},
        {Call::kRegDeleteKey, [=](Writer& w) { w.U64(kNoHandle).Text(L"x"); }},
        {Call::kRegCloseKey, [=](Writer& w) { w.U64(kNoHandle); }},
        {Call::kCreateDirectory, [](Writer& w) { w.Text(L"\\NoSuchFolder\\x"); }},
        {Call::kRemoveDirectory, [](Writer& w) { w.Text(L"\\NoSuchFolder"); }},
        {Call::kCreateFile, [](Writer& w) { w.Text(L"\\NoSuchFolder\\x").U32(GENERIC_READ).U32(0).U32(OPEN_EXISTING).U32(0); }},
        {Call::kWriteFile, [=](Writer& w) { w.U64(kNoHandle).Block("ab", 2); }},
        {Call::kReadFile, [=](Writer& w) { w.U64(kNoHandle).U32(10); }},
        {Call::kCloseHandle, [=](Writer& w) { w.U64(kNoHandle); }},
        {Call::kDeleteFile, [](Writer& w) { w.Text(L"\\NoSuchFolder\\x"); }},
        {Call::kGetFileAttributes, [](Writer& w) { w.Text(L"\\Windows"); }},
        {Call::kFindAllFiles, [](Writer& w) { w.Text(L"\\NoSuchFolder\\*").U32(0x81); }},
        {Call::kCreateProcess, [](Writer& w) { w.Text(L"\\NoSuchFolder\\x.exe").Text(L"/a"); }},
        {Call::kCreateShortcut, [](Writer& w) { w.Text(L"\\NoSuchFolder\\x.lnk").Text(L"\\Windows\\x.exe"); }},
        {Call::kInvoke, [](Writer& w) { w.Text(L"\\NoSuchFolder\\x.dll").Text(L"F").Block(nullptr, 0); }},
        {Call::kGetDeviceInfo, [](Writer&) {}},
    };
}

TEST(Agent, AnswersEveryCallAndDropsItsTruncatedOrPaddedForms) {
    std::vector<CallCase> calls = EveryCall();
    // The hello is the one call without a row. The 27 rows match a kLast of 28, and a call added
    // to the enumeration without a row here stops the test.
    ASSERT_EQ(calls.size(), static_cast<size_t>(Call::kLast) - 1) << "a call without a case";
    std::vector<uint8_t> secret = DesktopPairing().secret;
    for (const CallCase& c : calls) {
        SCOPED_TRACE(static_cast<int>(c.call));
        Writer w;
        w.U32(static_cast<uint32_t>(c.call));
        c.arguments(w);
        std::vector<uint8_t> whole = w.Body();

        Peer answered;
        // The agent closes a connection after a malformed request, so the whole, the shortened and
        // the padded form each need a connection and a proof of their own.
        ASSERT_TRUE(answered.Prove(secret));
        ASSERT_TRUE(answered.Send(whole));
        std::vector<uint8_t> reply;
        EXPECT_TRUE(answered.Receive(reply)) << "the well-formed request is answered";
        EXPECT_GE(reply.size(), 4u);
        // The same connection goes on serving.
        ASSERT_TRUE(answered.Send(whole));
        EXPECT_TRUE(answered.Receive(reply));

        // A call without arguments is just its 4-byte number and has no argument to cut.
        // kGetSystemMetrics, for one, is 8 bytes and goes out as 7.
        if (whole.size() > 4) {
            Peer truncated;
            ASSERT_TRUE(truncated.Prove(secret));
            // SendFrame frames the shortened body as it is, so the frame itself is complete. The
            // agent must notice the missing byte while reading the arguments, not while waiting
            // for more data.
            truncated.Send(std::vector<uint8_t>(whole.begin(), whole.end() - 1));
            EXPECT_TRUE(truncated.ClosedByAgent()) << "a request one byte short";
        }
        Peer padded;
        ASSERT_TRUE(padded.Prove(secret));
        std::vector<uint8_t> longer = whole;
        // The extra byte follows complete arguments, so this form is refused only if the agent
        // checks that it has read to the end of the body.
        longer.push_back(0);
        padded.Send(longer);
        EXPECT_TRUE(padded.ClosedByAgent()) << "a request with a byte too many";
    }
    ExpectAgentServing();
}

// Every connection here has proved the pairing first, so the refusals come from the reading of
// frames and requests and not from the handshake.
TEST(Agent, DropsGarbageAndOversizedRequests) {
    std::vector<uint8_t> secret = DesktopPairing().secret;
    struct Case {
        const char* what;
        std::function<void(Peer&)> send;
    } cases[] = {
        {"an unknown call", [](Peer& p) { p.Send(Writer().U32(0).Body()); }},
        {"a call past the last", [](Peer& p) { p.Send(Writer().U32(static_cast<uint32_t>(Call::kLast) + 1).Body()); }},
        {"a second hello", [](Peer& p) { p.Send(Writer().U32(static_cast<uint32_t>(Call::kHello)).Body()); }},
        {"an empty frame", [](Peer& p) { p.Send({}); }},
        {"random bytes", [](Peer& p) {
             std::vector<uint8_t> noise(300);
             synclink::RandomBytes(noise.data(), noise.size());
             noise[0] = 0xFF;  // a frame size far above the limit
             // The size is sent lowest byte first. With these two bytes fixed it is at least
             // 0x7F0000FF, whatever the random bytes between them are.
             noise[3] = 0x7F;
             p.SendRaw(noise);
         }},
        {"a frame one byte above the limit", [](Peer& p) {
             uint32_t size = synclink::kMaxFrame + 1;
             // Only the four size bytes are sent. The agent has to refuse on the size alone,
             // without waiting for a body.
             p.SendRaw({static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16),
                        static_cast<uint8_t>(size >> 24)});
         }},
        {"a frame that stops half way", [](Peer& p) {
             // The size promises 100 bytes and only 4 follow. Shutting down the sending side ends
             // the stream for the agent, while this side can still receive and see the close.
             p.SendRaw({100, 0, 0, 0, 2, 0, 0, 0});
             shutdown(p.Socket(), SD_SEND);
         }},
        {"a text holding a NUL", [](Peer& p) {
             Writer w;
             // The 3 counts 16-bit units, and the six bytes added below are those units: a
             // backslash, a NUL and an x. The length is right, so only the NUL can be the reason
             // for the refusal.
             w.U32(static_cast<uint32_t>(Call::kGetFileAttributes)).U32(3);
             std::vector<uint8_t> body = w.Body();
             for (uint8_t b : std::initializer_list<uint8_t>{'\\', 0, 0, 0, 'x', 0}) body.push_back(b);
             p.Send(body);
         }},
        {"a text of a billion units", [](Peer& p) {
             // The body is 8 bytes and holds no text at all, so the claimed length has to be
             // checked against what is left in the frame.
             p.Send(Writer().U32(static_cast<uint32_t>(Call::kDeleteFile)).U32(1000000000).Body());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Peer peer;
        ASSERT_TRUE(peer.Prove(secret));
        c.send(peer);
        EXPECT_TRUE(peer.ClosedByAgent());
    }
    ExpectAgentServing();
}

TEST(Agent, TakesTheLargestFrameItAllows) {
    Peer peer;
    ASSERT_TRUE(peer.Prove(DesktopPairing().secret));
    // A write of as much data as a frame holds, to a handle this connection never opened.
    std::vector<uint8_t> data(synclink::kMaxFrame - 4 - 8 - 4, 0x33);
    Writer w;
    // The data size leaves room for the call number (4), the handle (8) and the block's length
    // (4), which brings the body to exactly kMaxFrame.
    w.U32(static_cast<uint32_t>(Call::kWriteFile)).U64(0x1234).Block(data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_EQ(w.Body().size(), synclink::kMaxFrame);
    ASSERT_TRUE(peer.Send(w.Body()));
    std::vector<uint8_t> reply;
    ASSERT_TRUE(peer.Receive(reply));
    Reader r(reply.data(), reply.size());
    // An unknown handle is an ordinary error with a reply, not a reason to close. Getting this
    // answer shows that the full-size frame was taken and read.
    EXPECT_EQ(r.U32(), static_cast<uint32_t>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(r.U32(), 0u);
}

TEST(Agent, KeysAndFilesBelongToTheConnectionThatOpenedThem) {
    std::vector<uint8_t> secret = DesktopPairing().secret;
    const uint64_t kMachine = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(HKEY_LOCAL_MACHINE));
    Peer owner;
    ASSERT_TRUE(owner.Prove(secret));
    ASSERT_TRUE(owner.Send(Writer().U32(static_cast<uint32_t>(Call::kRegOpenKey)).U64(kMachine).Text(L"Software").U32(KEY_READ).Body()));
    std::vector<uint8_t> reply;
    ASSERT_TRUE(owner.Receive(reply));
    Reader opened(reply.data(), reply.size());
    // A registry reply has two numbers ahead of its data, and the registry function's own result
    // is the second. The first is skipped here and in the replies below.
    opened.U32();
    ASSERT_EQ(opened.U32(), 0u);
    uint64_t key = opened.U64();

    Peer other;
    ASSERT_TRUE(other.Prove(secret));
    // The other connection sends the very handle value the owner was given. It has proved the same
    // secret, so only the ownership of the key can make the agent refuse.
    ASSERT_TRUE(other.Send(Writer().U32(static_cast<uint32_t>(Call::kRegCloseKey)).U64(key).Body()));
    ASSERT_TRUE(other.Receive(reply));
    Reader refused(reply.data(), reply.size());
    refused.U32();
    EXPECT_EQ(refused.U32(), static_cast<uint32_t>(ERROR_INVALID_HANDLE));

    // The owner's close still succeeds, which shows that the refused attempt left the key open.
    ASSERT_TRUE(owner.Send(Writer().U32(static_cast<uint32_t>(Call::kRegCloseKey)).U64(key).Body()));
    ASSERT_TRUE(owner.Receive(reply));
    Reader closed(reply.data(), reply.size());
    closed.U32();
    EXPECT_EQ(closed.U32(), 0u);
}

TEST(Agent, ListensOnLoopbackOnly) {
    // Another address of this machine reaches nothing: the agent is bound to 127.0.0.1 alone.
    synclink::StartSockets();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // The port is the one the agent really listens on, so the address is the only difference from
    // a connection that works.
    address.sin_port = htons(DesktopPairing().port);
    address.sin_addr.s_addr = htonl(0x7F000002);  // 127.0.0.2: same machine, not the bound address
    EXPECT_NE(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    closesocket(s);
}

}  // namespace
