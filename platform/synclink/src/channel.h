// The desktop's end of one link connection: connects to the paired agent, proves the pairing
// both ways, then carries requests one at a time.
#pragma once
#include "wire.h"

#include <atomic>

namespace synclink {

class Channel {
public:
    Channel() = default;
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Connects and proves the pairing; the outcome as an HRESULT. `patience` bounds each wait for
    // the agent's answers during the proof.
    HRESULT Open(const Pairing& pairing, DWORD patience);
    // Makes a running Open or Transact give up at once (from any thread); the channel stays shut.
    void Abort();
    // One request and its reply (the reply's body after its error code); false when the link
    // failed, which closes it (Failure() says why).
    bool Transact(const Writer& request, std::vector<uint8_t>& reply, DWORD* deviceError);
    bool IsOpen() const { return open_; }
    HRESULT Failure() const { return failure_; }

private:
    HRESULT Fail(HRESULT failure);
    // Waits until `s` has data to read: false when aborted, failed or out of patience.
    bool AwaitData(SOCKET s, DWORD patience);

    std::atomic<SOCKET> socket_{INVALID_SOCKET};
    std::atomic<bool> aborted_{false};
    bool open_ = false;
    HRESULT failure_ = S_OK;
};

}  // namespace synclink
