// The link's desktop object (synclink/devices.h): the cradled device, asked over a connection of
// its own so that finding devices neither needs nor disturbs the program's link.
#include "channel.h"

#include <atomic>
#include <new>

#include "synclink/devices.h"

namespace {

// Live objects and server locks, counted apart; DllCanUnloadNow reports S_OK only when both are
// zero.
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

// The IUnknown part shared by the link's objects. A derived class names its one interface through
// Iid(). The count starts at 1, so whoever creates an object owns a reference and must Release it.
template <typename Interface>
class Object : public Interface {
public:
    Object() { ++g_objects; }
    virtual ~Object() { --g_objects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
        if (!result) return E_POINTER;
        if (iid == IID_IUnknown || iid == Iid()) {
            *result = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        // The new count is kept in a local because the object's own field is gone after the
        // delete.
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual REFIID Iid() const = 0;

private:
    std::atomic<ULONG> references_{1};
};

struct DeviceRecord {
    std::wstring name, platform;
    DWORD major = 0, minor = 0;
};

// The paired device, when its agent answers within a moment.
bool AskDevice(DeviceRecord& device) {
    synclink::Pairing pairing;
    if (!synclink::ReadPairing(synclink::PairingPath().c_str(), pairing)) return false;
    synclink::Channel channel;
    // The 2000 ms bound each wait separately, so the greeting and the welcome together may take
    // longer than that.
    if (FAILED(channel.Open(pairing, 2000))) return false;
    synclink::Writer request;
    request.U32(static_cast<uint32_t>(synclink::Call::kGetDeviceInfo));
    std::vector<uint8_t> reply;
    DWORD error = 0;
    if (!channel.Transact(request, reply, &error)) return false;
    synclink::Reader r(reply.data(), reply.size());
    device.name = r.Text();
    device.platform = r.Text();
    device.major = r.U32();
    device.minor = r.U32();
    // A reply of another shape yields false with the record perhaps partly filled; EnumDevices
    // keeps the record only on true.
    return r.AtEnd();
}

class Device : public Object<ILinkDevice> {
public:
    explicit Device(DeviceRecord record) : record_(std::move(record)) {}
    STDMETHODIMP GetDeviceInfo(LinkDeviceInfo* info) override {
        if (!info) return E_POINTER;
        info->osVersionMajor = record_.major;
        info->osVersionMinor = record_.minor;
        info->name = SysAllocString(record_.name.c_str());
        info->platform = SysAllocString(record_.platform.c_str());
        // SysAllocString gives an empty string, not null, for empty text, so null here means no
        // memory. The string that did succeed is freed with the other.
        if (!info->name || !info->platform) {
            FreeLinkDeviceInfo(info);
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

protected:
    REFIID Iid() const override { return kLinkDeviceIid; }

private:
    DeviceRecord record_;
};

// Walks a list fixed when EnumDevices ran. Next gives out a new Device with its own copy of the
// record, so devices outlive the enumerator.
class DeviceEnum : public Object<ILinkDeviceEnum> {
public:
    explicit DeviceEnum(std::vector<DeviceRecord> devices) : devices_(std::move(devices)) {}
    STDMETHODIMP Next(ILinkDevice** device) override {
        if (!device) return E_POINTER;
        *device = nullptr;
        // S_FALSE passes SUCCEEDED, so a caller's loop has to test for S_OK or for a null device.
        if (next_ >= devices_.size()) return S_FALSE;
        *device = new (std::nothrow) Device(devices_[next_]);
        if (!*device) return E_OUTOFMEMORY;
        // Moves on only after the device was made, so a call repeated after E_OUTOFMEMORY gets the
        // same one.
        ++next_;
        return S_OK;
    }
    STDMETHODIMP Reset() override {
        next_ = 0;
        return S_OK;
    }
    STDMETHODIMP GetCount(ULONG* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<ULONG>(devices_.size());
        return S_OK;
    }

protected:
    REFIID Iid() const override { return kLinkDeviceEnumIid; }

private:
    std::vector<DeviceRecord> devices_;
    size_t next_ = 0;
};

class Desktop : public Object<ILinkDesktop> {
public:
    STDMETHODIMP EnumDevices(ILinkDeviceEnum** devices) override {
        if (!devices) return E_POINTER;
        std::vector<DeviceRecord> found;
        DeviceRecord device;
        // Asks the device anew at each call. No pairing or no answer is not an error: the caller
        // gets an empty enumerator and S_OK.
        if (AskDevice(device)) found.push_back(device);
        *devices = new (std::nothrow) DeviceEnum(std::move(found));
        return *devices ? S_OK : E_OUTOFMEMORY;
    }

protected:
    REFIID Iid() const override { return kLinkDesktopIid; }
};

// Lives in static storage and is never deleted, so its reference counts are fixed numbers and
// QueryInterface need not call AddRef.
class Factory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
        if (!result) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *result = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) override {
        if (!result) return E_POINTER;
        *result = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* desktop = new (std::nothrow) Desktop;
        if (!desktop) return E_OUTOFMEMORY;
        HRESULT hr = desktop->QueryInterface(iid, result);
        // Drops the creator's reference. On success the count went 1, 2 and is now 1, held by the
        // caller; when the interface was refused it goes from 1 to 0 and the object is deleted.
        desktop->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        g_locks += lock ? 1 : -1;
        return S_OK;
    }
};

Factory g_factory;

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (clsid != kLinkDesktopClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, result);
}

// The static factory is not among the counted objects, so a client that keeps only the factory
// uses LockServer to hold the module.
extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }
