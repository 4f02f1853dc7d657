/*
 * Carries the desktop's side of a link to an agent reached on the loopback address. Open connects,
 * takes the agent's greeting, sends the desktop's proof and checks the device's; only then does
 * Transact accept requests, sending one and waiting for its reply. Failures go through Fail, which
 * records the reason and shuts the connection down. Abort does a like shutdown from another thread
 * and sets a flag that is not cleared again. The socket handle itself stays open until the
 * destructor.
 */
#include "channel.h"

namespace synclink {

namespace {

HRESULT SocketFailure() {
    int error = WSAGetLastError();
    // With no socket error recorded, HRESULT_FROM_WIN32(0) would be S_OK and the failure would
    // pass for success.
    return HRESULT_FROM_WIN32(error ? error : ERROR_CONNECTION_ABORTED);
}

void SetPatience(SOCKET s, DWORD milliseconds) {
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}

// How long a call may take on the device (a remote call runs device code) before the link counts
// the device as gone.
constexpr DWORD kCallPatience = 120000;

}  // namespace

bool Channel::AwaitData(SOCKET s, DWORD patience) {
    // In short slices, so that Abort is heeded at once: a blocked receive would not notice it.
    DWORD start = GetTickCount();
    for (;;) {
        if (aborted_) return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval slice = {0, 50000};
        int ready = select(0, &readable, nullptr, nullptr, &slice);
        // Zero means only that the 50 ms slice ran out. A connection closed by the agent also
        // counts as readable, and the receive that follows finds that out.
        if (ready != 0) return ready > 0 && !aborted_;
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00 to 0x100 is
        // 0x200, or 512 ms.
        if (GetTickCount() - start >= patience) {
            WSASetLastError(WSAETIMEDOUT);
            return false;
        }
    }
}

Channel::~Channel() {
    SOCKET s = socket_.exchange(INVALID_SOCKET);
    if (s != INVALID_SOCKET) closesocket(s);
}

HRESULT Channel::Fail(HRESULT failure) {
    open_ = false;
    failure_ = failure;
    SOCKET s = socket_.load();
    // Shut down but not closed: Abort may be using the handle on another thread, and a closed
    // handle's number could be reused.
    if (s != INVALID_SOCKET) shutdown(s, SD_BOTH);
    return failure;
}

void Channel::Abort() {
    aborted_ = true;
    SOCKET s = socket_.load();
    if (s != INVALID_SOCKET) shutdown(s, SD_BOTH);
}

HRESULT Channel::Open(const Pairing& pairing, DWORD patience) {
    if (!StartSockets()) return Fail(E_FAIL);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return Fail(SocketFailure());
    socket_ = s;
    // Abort may have run before socket_ was set and found nothing to shut down; this check catches
    // that case.
    if (aborted_) return Fail(HRESULT_FROM_WIN32(ERROR_CANCELLED));
    SetPatience(s, patience);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(pairing.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Fail(SocketFailure());

    std::vector<uint8_t> body;
    if (!AwaitData(s, patience) || !ReceiveFrame(s, body, 256))
        return Fail(aborted_ ? HRESULT_FROM_WIN32(ERROR_CANCELLED) : SocketFailure());
    Reader greeting(body.data(), body.size());
    uint32_t magic = greeting.U32(), version = greeting.U32(), challengeSize = 0;
    const uint8_t* challenge = greeting.Block(&challengeSize);
    if (!greeting.AtEnd() || magic != kGreeting || version != kVersion || challengeSize != kNonceSize)
        return Fail(HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    uint8_t challengeCopy[kNonceSize], nonce[kNonceSize];
    // The challenge is needed again for the device's proof, after the next ReceiveFrame has
    // refilled body.
    memcpy(challengeCopy, challenge, kNonceSize);
    if (!RandomBytes(nonce, sizeof nonce)) return Fail(E_FAIL);
    std::vector<uint8_t> proof = Proof(pairing.secret, "desktop", challengeCopy, nonce);
    if (proof.size() != kProofSize) return Fail(E_FAIL);
    Writer hello;
    hello.U32(static_cast<uint32_t>(Call::kHello)).Block(proof.data(), kProofSize).Block(nonce, kNonceSize);
    if (!SendFrame(s, hello.Body()) || !AwaitData(s, patience) || !ReceiveFrame(s, body, 256))
        // The agent drops a desktop whose proof is wrong: the pairing does not match.
        return Fail(aborted_ ? HRESULT_FROM_WIN32(ERROR_CANCELLED) : HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    Reader welcome(body.data(), body.size());
    welcome.U32();
    uint32_t theirsSize = 0;
    const uint8_t* theirs = welcome.Block(&theirsSize);
    std::vector<uint8_t> expected = Proof(pairing.secret, "device", challengeCopy, nonce);
    if (!welcome.AtEnd() || theirsSize != kProofSize || expected.size() != kProofSize ||
        !SameProof(theirs, expected.data(), kProofSize))
        return Fail(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));  // not our device
    SetPatience(s, kCallPatience);
    // An Abort during the proof still wins here, so the channel does not open after it.
    open_ = !aborted_;
    failure_ = open_ ? S_OK : HRESULT_FROM_WIN32(ERROR_CANCELLED);
    return failure_;
}

bool Channel::Transact(const Writer& request, std::vector<uint8_t>& reply, DWORD* deviceError) {
    if (!open_) return false;
    SOCKET s = socket_.load();
    std::vector<uint8_t> body;
    // A reply may be larger than a request (a folder listing), but not without bound.
    if (!SendFrame(s, request.Body()) || !ReceiveFrame(s, body, 64 * kMaxFrame)) {
        Fail(SocketFailure());
        return false;
    }
    // A reply starts with the device's error code, low byte first: 05 00 00 00 gives 5, and what
    // follows goes to the caller. A nonzero code still returns true, because the link itself
    // worked.
    if (body.size() < 4) {
        Fail(HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
        return false;
    }
    *deviceError = body[0] | (body[1] << 8) | (body[2] << 16) | (static_cast<DWORD>(body[3]) << 24);
    reply.assign(body.begin() + 4, body.end());
    return true;
}

}  // namespace synclink
