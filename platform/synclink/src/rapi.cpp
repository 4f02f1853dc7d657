// rapi.dll: the desktop's remote API (synclink/rapi.h) over one link connection per process.
#define SYNCLINK_BUILDING_RAPI
#include "channel.h"

#include <cstring>
#include <memory>

#include "synclink/rapi.h"

using synclink::Call;
using synclink::Reader;
using synclink::Writer;

namespace {

// The process's link: its channel, the thread that opens it, and what the last call left.
struct Link {
    Link() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;  // one call at a time; held across a call's request and reply
    // Non-null from CeRapiInitEx until CeRapiUninit, even when connecting failed; this is what
    // marks the process as initialized.
    std::unique_ptr<synclink::Channel> channel;
    HANDLE opener = nullptr;
    HANDLE ready = nullptr;   // the init record's event
    // The caller's own memory, which OpenLink writes its result to. It must stay valid until the
    // event is set or CeRapiUninit returns.
    RAPIINIT* record = nullptr;
    HRESULT failure = S_OK;   // CeRapiGetError
    DWORD deviceError = 0;    // CeGetLastError
};

Link& TheLink() {
    static Link link;
    return link;
}

// Holds the link's lock for a scope. Never wait for the opener thread inside one: OpenLink takes
// the same lock to store its result.
class Locked {
public:
    Locked() { EnterCriticalSection(&TheLink().lock); }
    ~Locked() { LeaveCriticalSection(&TheLink().lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// A reply's results; Ok() false when the link failed or the reply was not what the call gives.
class Reply {
public:
    // Makes the whole call: sends the request, waits for the reply and records both error values
    // under the lock. The results are parsed afterwards without the lock, from this object's own
    // copy, so another thread's call may already be running.
    Reply(const Writer& request) {
        Link& link = TheLink();
        Locked locked;
        if (!link.channel || !link.channel->IsOpen()) {
            link.failure = link.channel ? link.channel->Failure() : HRESULT_FROM_WIN32(ERROR_NOT_CONNECTED);
            // A channel still being opened has no failure yet and reports S_OK; callers must see
            // an error all the same.
            if (link.failure == S_OK) link.failure = HRESULT_FROM_WIN32(ERROR_NOT_CONNECTED);
            link.deviceError = ERROR_NOT_CONNECTED;
            return;
        }
        DWORD deviceError = 0;
        if (!link.channel->Transact(request, body_, &deviceError)) {
            link.failure = link.channel->Failure();
            link.deviceError = ERROR_NOT_CONNECTED;
            return;
        }
        // The link did its part, so its failure is cleared even when the device refused the call;
        // the device's reason is in deviceError.
        link.failure = S_OK;
        link.deviceError = deviceError;
        reader_ = std::make_unique<Reader>(body_.data(), body_.size());
    }
    // Gives an empty reader when the call failed, so callers can read their results without a
    // check and ask Ok() once at the end.
    Reader& R() { return reader_ ? *reader_ : none_; }
    // Call once every result is read: a reply of another shape counts as a broken link.
    bool Ok() {
        if (!reader_) return false;
        if (reader_->AtEnd()) return true;
        Locked locked;
        // Only the recorded failure changes here; the channel stays open and later calls go on
        // using it.
        TheLink().failure = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
        return false;
    }

private:
    std::vector<uint8_t> body_;
    // Reads out of body_, so blocks taken from it are valid only while this Reply lives.
    std::unique_ptr<Reader> reader_;
    Reader none_{nullptr, 0};
};

// Starts a request with its call number. Callers append the arguments, whose order is part of the
// protocol and cannot be changed on this side alone.
Writer Request(Call call) {
    Writer w;
    w.U32(static_cast<uint32_t>(call));
    return w;
}

// Handles and registry keys travel as 64-bit numbers. They belong to the device: here they are
// only carried back and forth, and mean nothing to the local Windows functions.
uint64_t Wire(const void* handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }
template <typename Handle>
Handle FromWire(uint64_t wire) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(wire));
}

// The opener thread. It connects without holding the lock, so that CeRapiUninit can take the lock
// and abort it meanwhile.
DWORD WINAPI OpenLink(LPVOID) {
    Link& link = TheLink();
    synclink::Pairing pairing;
    HRESULT result = synclink::ReadPairing(synclink::PairingPath().c_str(), pairing)
                         ? link.channel->Open(pairing, 10000)
                         : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    {
        Locked locked;
        link.failure = result;
        if (link.record) link.record->hrRapiInit = result;
    }
    // Set only after the result is stored, since a waiter reads hrRapiInit as soon as it wakes.
    // The event is still open here because CeRapiUninit waits for this thread before closing it.
    SetEvent(link.ready);
    return 0;
}

// A text answer copied into the caller's buffer: its length, or 0 when it does not fit.
DWORD CopyText(const std::wstring& text, DWORD size, LPWSTR buffer) {
    // The size counts characters and must leave room for the terminator: a text of 5 characters
    // needs a size of 6, and with 5 the answer is 0. The caller holds the lock, as deviceError is
    // shared.
    if (!buffer || text.size() >= size) {
        TheLink().deviceError = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return static_cast<DWORD>(text.size());
}

// The common form of calls that send one path and get back a yes or no. The answer is read before
// Ok(), which expects the reply to be used up.
BOOL FileCall(Call call, LPCWSTR path) {
    Reply reply(Request(call).Text(path ? path : L""));
    BOOL ok = reply.R().U32();
    return reply.Ok() && ok;
}

// The registry functions return their status directly, so a link failure needs a code of its own
// there; CeRapiGetError has the detail.
LONG RegistryFailure() { return ERROR_NOT_CONNECTED; }

}  // namespace

// Starts connecting and returns at once; the caller waits on heRapiInit and then reads hrRapiInit.
// S_OK means only that the attempt began. After a failed attempt too, CeRapiUninit must come
// before the next init.
RAPI_API HRESULT WINAPI CeRapiInitEx(RAPIINIT* init) {
    if (!init || init->cbSize != sizeof(RAPIINIT)) return E_INVALIDARG;
    Link& link = TheLink();
    Locked locked;
    if (link.channel) return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
    // Manual reset, so the event stays set and later waits on it also succeed.
    link.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!link.ready) return HRESULT_FROM_WIN32(GetLastError());
    // Must exist before the thread starts, because OpenLink uses it without taking the lock.
    link.channel = std::make_unique<synclink::Channel>();
    link.record = init;
    init->heRapiInit = link.ready;
    init->hrRapiInit = E_PENDING;
    // The lock held here keeps OpenLink from storing its result before the record is filled in and
    // the thread's handle is kept.
    link.opener = CreateThread(nullptr, 0, OpenLink, nullptr, 0, nullptr);
    if (!link.opener) {
        // The error is taken before the cleanup, whose calls could replace it. With the channel
        // gone again, a later init can start afresh.
        HRESULT failure = HRESULT_FROM_WIN32(GetLastError());
        link.channel.reset();
        CloseHandle(link.ready);
        link.ready = nullptr;
        link.record = nullptr;
        return failure;
    }
    return S_OK;
}

// The blocking form: starts the opener and waits until it has set the event.
RAPI_API HRESULT WINAPI CeRapiInit() {
    RAPIINIT init = {sizeof init};
    HRESULT started = CeRapiInitEx(&init);
    if (FAILED(started)) return started;
    WaitForSingleObject(init.heRapiInit, INFINITE);
    HRESULT result = init.hrRapiInit;
    {
        Locked locked;
        // The record is a local of this function, so the link must forget it before returning.
        TheLink().record = nullptr;
    }
    // Leaves the process uninitialized, so the caller may simply try again. CeRapiUninit does not
    // touch the recorded failure, and CeRapiGetError still gives the reason.
    if (FAILED(result)) CeRapiUninit();
    return result;
}

// Works in two locked stages with a wait between them. Taking the lock first also means that a
// call in progress on another thread finishes before the link is torn down.
RAPI_API HRESULT WINAPI CeRapiUninit() {
    Link& link = TheLink();
    HANDLE opener;
    {
        Locked locked;
        if (!link.channel) return E_FAIL;
        link.channel->Abort();
        // The lock is released before the wait: OpenLink needs it to store its result, and holding
        // it here would leave both threads stuck.
        opener = link.opener;
    }
    // The opener gives up at once once aborted; it must be gone before the channel goes.
    WaitForSingleObject(opener, INFINITE);
    Locked locked;
    CloseHandle(link.opener);
    CloseHandle(link.ready);
    link.opener = link.ready = nullptr;
    link.record = nullptr;
    link.channel.reset();
    return S_OK;
}

// Tells of the link, not of the device: S_OK after a call that was served, even one the device
// refused. CeGetLastError has the device's side.
RAPI_API HRESULT WINAPI CeRapiGetError() {
    Locked locked;
    return TheLink().failure;
}

RAPI_API DWORD WINAPI CeGetLastError() {
    Locked locked;
    return TheLink().deviceError;
}

// For the buffers that CeFindAllFiles and CeRapiInvoke give out, which come from LocalAlloc.
RAPI_API HRESULT WINAPI CeRapiFreeBuffer(LPVOID buffer) {
    if (buffer) LocalFree(buffer);
    return S_OK;
}

RAPI_API BOOL WINAPI CeGetVersionEx(CEOSVERSIONINFO* info) {
    // The caller sets the size beforehand; a larger structure is accepted, a smaller one is not.
    if (!info || info->dwOSVersionInfoSize < sizeof(CEOSVERSIONINFO)) return FALSE;
    Reply reply(Request(Call::kGetVersion));
    Reader& r = reply.R();
    BOOL ok = r.U32();
    // Initializers in one declaration run from left to right, so the reads follow the reply's
    // order. As arguments of a single call they might not.
    DWORD major = r.U32(), minor = r.U32(), build = r.U32(), platform = r.U32();
    std::wstring csd = r.Text();
    // The results were read into locals first, so a failed call leaves the caller's structure as
    // it was.
    if (!reply.Ok() || !ok) return FALSE;
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = platform;
    // Cuts a longer text to 127 characters and the terminator.
    lstrcpynW(info->szCSDVersion, csd.c_str(), 128);
    return TRUE;
}

RAPI_API void WINAPI CeGetSystemInfo(SYSTEM_INFO* info) {
    if (!info) return;
    Reply reply(Request(Call::kGetSystemInfo));
    Reader& r = reply.R();
    DWORD architecture = r.U32(), pageSize = r.U32(), processor = r.U32(), count = r.U32();
    DWORD level = r.U32(), revision = r.U32();
    // With no return value to tell of it, a failure shows only in the untouched structure and in
    // CeRapiGetError. On success, too, the fields not set below keep what the caller had in them.
    if (!reply.Ok()) return;
    info->wProcessorArchitecture = static_cast<WORD>(architecture);
    info->dwPageSize = pageSize;
    info->dwProcessorType = processor;
    info->dwNumberOfProcessors = count;
    info->wProcessorLevel = static_cast<WORD>(level);
    info->wProcessorRevision = static_cast<WORD>(revision);
}

RAPI_API int WINAPI CeGetSystemMetrics(int index) {
    Reply reply(Request(Call::kGetSystemMetrics).U32(static_cast<uint32_t>(index)));
    int value = static_cast<int>(reply.R().U32());
    // A failed call and a metric that is really 0 look alike; CeRapiGetError tells them apart.
    return reply.Ok() ? value : 0;
}

RAPI_API BOOL WINAPI CeGetStoreInformation(STORE_INFORMATION* info) {
    if (!info) return FALSE;
    Reply reply(Request(Call::kGetStoreInformation));
    Reader& r = reply.R();
    BOOL ok = r.U32();
    DWORD size = r.U32(), free = r.U32();
    if (!reply.Ok() || !ok) return FALSE;
    info->dwStoreSize = size;
    info->dwFreeSize = free;
    return TRUE;
}

RAPI_API BOOL WINAPI CeGetDiskFreeSpaceEx(LPCWSTR folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                                          ULARGE_INTEGER* free) {
    Reply reply(Request(Call::kGetDiskFreeSpace).Text(folder ? folder : L""));
    Reader& r = reply.R();
    BOOL ok = r.U32();
    uint64_t available = r.U64(), all = r.U64(), unused = r.U64();
    if (!reply.Ok() || !ok) return FALSE;
    // Each of the three results is optional.
    if (freeToCaller) freeToCaller->QuadPart = available;
    if (total) total->QuadPart = all;
    if (free) free->QuadPart = unused;
    return TRUE;
}

RAPI_API DWORD WINAPI CeGetSpecialFolderPath(int folder, DWORD size, LPWSTR path) {
    Reply reply(Request(Call::kGetSpecialFolderPath).U32(static_cast<uint32_t>(folder)));
    std::wstring text = reply.R().Text();
    if (!reply.Ok() || text.empty()) return 0;
    // The Reply has already given up the lock, and CopyText may write the shared deviceError.
    Locked locked;
    return CopyText(text, size, path);
}

RAPI_API DWORD WINAPI CeGetTempPath(DWORD size, LPWSTR path) {
    Reply reply(Request(Call::kGetTempPath));
    std::wstring text = reply.R().Text();
    if (!reply.Ok() || text.empty()) return 0;
    Locked locked;
    return CopyText(text, size, path);
}

RAPI_API LONG WINAPI CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    Reply reply(Request(Call::kRegOpenKey).U64(Wire(key)).Text(subKey).U32(access));
    Reader& r = reply.R();
    LONG status = static_cast<LONG>(r.U32());
    uint64_t opened = r.U64();
    if (!reply.Ok()) return RegistryFailure();
    *result = status == ERROR_SUCCESS ? FromWire<HKEY>(opened) : nullptr;
    return status;
}

RAPI_API LONG WINAPI CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR keyClass, DWORD options, REGSAM access,
                                      LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    Reply reply(Request(Call::kRegCreateKey).U64(Wire(key)).Text(subKey).Text(keyClass).U32(options).U32(access));
    Reader& r = reply.R();
    LONG status = static_cast<LONG>(r.U32());
    uint64_t created = r.U64();
    DWORD how = r.U32();
    if (!reply.Ok()) return RegistryFailure();
    *result = status == ERROR_SUCCESS ? FromWire<HKEY>(created) : nullptr;
    if (disposition) *disposition = how;
    return status;
}

RAPI_API LONG WINAPI CeRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    // Without a buffer the caller asks only for type and size, so the capacity sent is the largest
    // number there is.
    uint32_t capacity = data ? *size : 0xFFFFFFFF;
    Reply reply(Request(Call::kRegQueryValue).U64(Wire(key)).Text(name).U32(capacity));
    Reader& r = reply.R();
    LONG status = static_cast<LONG>(r.U32());
    DWORD valueType = r.U32(), valueSize = r.U32();
    uint32_t got = 0;
    const uint8_t* bytes = r.Block(&got);
    if (!reply.Ok()) return RegistryFailure();
    // Checked against what was offered, since the copy below trusts this length and would
    // otherwise run past the caller's buffer.
    if (got > capacity) return ERROR_INVALID_DATA;
    if (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (type) *type = valueType;
        // Set for ERROR_MORE_DATA as well, so the caller learns the size to allocate: if 4 bytes
        // were offered and the device reports 10, *size becomes 10 and nothing is copied.
        if (size) *size = valueSize;
        if (data && status == ERROR_SUCCESS && got) memcpy(data, bytes, got);
    }
    return status;
}

RAPI_API LONG WINAPI CeRegSetValueEx(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size) return ERROR_INVALID_PARAMETER;
    if (size > synclink::kMaxChunk) return ERROR_INVALID_PARAMETER;  // the device keeps no values this large
    Reply reply(Request(Call::kRegSetValue).U64(Wire(key)).Text(name).U32(type).Block(data, data ? size : 0));
    LONG status = static_cast<LONG>(reply.R().U32());
    return reply.Ok() ? status : RegistryFailure();
}

RAPI_API LONG WINAPI CeRegDeleteValue(HKEY key, LPCWSTR name) {
    Reply reply(Request(Call::kRegDeleteValue).U64(Wire(key)).Text(name));
    LONG status = static_cast<LONG>(reply.R().U32());
    return reply.Ok() ? status : RegistryFailure();
}

RAPI_API LONG WINAPI CeRegDeleteKey(HKEY key, LPCWSTR subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    Reply reply(Request(Call::kRegDeleteKey).U64(Wire(key)).Text(subKey));
    LONG status = static_cast<LONG>(reply.R().U32());
    return reply.Ok() ? status : RegistryFailure();
}

// Keys from CeRegOpenKeyEx and CeRegCreateKeyEx are closed here and not with the local
// RegCloseKey, which does not know them.
RAPI_API LONG WINAPI CeRegCloseKey(HKEY key) {
    Reply reply(Request(Call::kRegCloseKey).U64(Wire(key)));
    LONG status = static_cast<LONG>(reply.R().U32());
    return reply.Ok() ? status : RegistryFailure();
}

RAPI_API BOOL WINAPI CeCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    return FileCall(Call::kCreateDirectory, path);
}

RAPI_API BOOL WINAPI CeRemoveDirectory(LPCWSTR path) { return FileCall(Call::kRemoveDirectory, path); }

RAPI_API BOOL WINAPI CeDeleteFile(LPCWSTR path) { return FileCall(Call::kDeleteFile, path); }

RAPI_API DWORD WINAPI CeGetFileAttributes(LPCWSTR path) {
    Reply reply(Request(Call::kGetFileAttributes).Text(path ? path : L""));
    DWORD attributes = reply.R().U32();
    return reply.Ok() ? attributes : INVALID_FILE_ATTRIBUTES;
}

RAPI_API HANDLE WINAPI CeCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES,
                                    DWORD disposition, DWORD flags, HANDLE) {
    Reply reply(Request(Call::kCreateFile).Text(path ? path : L"").U32(access).U32(share).U32(disposition).U32(flags));
    uint64_t file = reply.R().U64();
    // The device's zero becomes INVALID_HANDLE_VALUE, so callers test for that and not for null. A
    // file opened here is closed with CeCloseHandle.
    return reply.Ok() && file ? FromWire<HANDLE>(file) : INVALID_HANDLE_VALUE;
}

// Splits the data into chunks, each a call of its own: a size of two full chunks and 10 bytes
// takes three calls. Other threads' calls may come between them. On a failure midway *written
// still tells how much was accepted.
RAPI_API BOOL WINAPI CeWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    if (written) *written = 0;
    if (!data && size) return FALSE;
    const auto* bytes = static_cast<const uint8_t*>(data);
    DWORD done = 0;
    // A zero-byte write is still a call: the device answers whether the file takes writes.
    do {
        DWORD chunk = size - done > synclink::kMaxChunk ? synclink::kMaxChunk : size - done;
        Reply reply(Request(Call::kWriteFile).U64(Wire(file)).Block(bytes + done, chunk));
        Reader& r = reply.R();
        BOOL ok = r.U32();
        DWORD wrote = r.U32();
        if (!reply.Ok() || !ok) return FALSE;
        // A count above the chunk is cut down to it, so done never passes size and size - done
        // cannot wrap.
        done += wrote > chunk ? chunk : wrote;
        if (written) *written = done;
        // A short write ends the loop and still returns TRUE; the caller compares *written with
        // the size.
        if (wrote < chunk) break;
    } while (done < size);
    return TRUE;
}

// Fills the buffer chunk by chunk until it is full or the device returns less than was asked for.
// After a failure in a later chunk, *read counts the bytes already copied.
RAPI_API BOOL WINAPI CeReadFile(HANDLE file, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED) {
    if (read) *read = 0;
    if (!data && size) return FALSE;
    auto* bytes = static_cast<uint8_t*>(data);
    DWORD done = 0;
    do {
        DWORD chunk = size - done > synclink::kMaxChunk ? synclink::kMaxChunk : size - done;
        Reply reply(Request(Call::kReadFile).U64(Wire(file)).U32(chunk));
        Reader& r = reply.R();
        BOOL ok = r.U32();
        uint32_t got = 0;
        const uint8_t* block = r.Block(&got);
        // A block larger than the request would overrun the caller's buffer, so it fails the call.
        if (!reply.Ok() || !ok || got > chunk) return FALSE;
        if (got) memcpy(bytes + done, block, got);
        done += got;
        if (read) *read = done;
        if (got < chunk) break;  // the end of the file
    } while (done < size);
    return TRUE;
}

RAPI_API BOOL WINAPI CeCloseHandle(HANDLE handle) {
    Reply reply(Request(Call::kCloseHandle).U64(Wire(handle)));
    BOOL ok = reply.R().U32();
    return reply.Ok() && ok;
}

RAPI_API BOOL WINAPI CeFindAllFiles(LPCWSTR pattern, DWORD flags, LPDWORD count, LPCE_FIND_DATA* entries) {
    if (!count || !entries) return FALSE;
    *count = 0;
    *entries = nullptr;
    Reply reply(Request(Call::kFindAllFiles).Text(pattern ? pattern : L"").U32(flags));
    Reader& r = reply.R();
    BOOL ok = r.U32();
    uint32_t n = r.U32();
    // The limit is checked before anything is allocated, so a wild count cannot ask for a huge
    // block.
    if (!ok || n > 20000) {
        reply.Ok();  // a failure's reply ends here; any other shape is a broken link
        return FALSE;
    }
    // Room for at least one entry, so an empty result is still a real buffer to be freed, with a
    // count of 0.
    auto* list = static_cast<CE_FIND_DATA*>(LocalAlloc(LPTR, sizeof(CE_FIND_DATA) * (n ? n : 1)));
    if (!list) return FALSE;
    for (uint32_t i = 0; i < n; ++i) {
        CE_FIND_DATA& e = list[i];
        e.dwFileAttributes = r.U32();
        for (FILETIME* t : {&e.ftCreationTime, &e.ftLastAccessTime, &e.ftLastWriteTime}) {
            t->dwLowDateTime = r.U32();
            t->dwHighDateTime = r.U32();
        }
        e.nFileSizeHigh = r.U32();
        e.nFileSizeLow = r.U32();
        // Longer names are cut to MAX_PATH - 1 characters and the terminator.
        lstrcpynW(e.cFileName, r.Text().c_str(), MAX_PATH);
    }
    // One check covers the whole loop: a reply shorter or longer than its count promised is found
    // here. The list is handed over only after it, so the caller never sees a half-read one.
    if (!reply.Ok()) {
        LocalFree(list);
        return FALSE;
    }
    *count = n;
    *entries = list;
    return TRUE;
}

RAPI_API BOOL WINAPI CeCreateProcess(LPCWSTR program, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES,
                                     LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW,
                                     LPPROCESS_INFORMATION info) {
    Reply reply(Request(Call::kCreateProcess).Text(program ? program : L"").Text(commandLine));
    Reader& r = reply.R();
    BOOL ok = r.U32();
    DWORD process = r.U32(), thread = r.U32();
    if (!reply.Ok() || !ok) return FALSE;
    if (info) {
        // The process runs on the device and only its ids come back. There are no handles to wait
        // on or to close.
        info->hProcess = info->hThread = nullptr;
        info->dwProcessId = process;
        info->dwThreadId = thread;
    }
    return TRUE;
}

RAPI_API BOOL WINAPI CeSHCreateShortcut(LPWSTR shortcut, LPWSTR target) {
    Reply reply(Request(Call::kCreateShortcut).Text(shortcut ? shortcut : L"").Text(target ? target : L""));
    BOOL ok = reply.R().U32();
    return reply.Ok() && ok;
}

RAPI_API HRESULT WINAPI CeRapiInvoke(LPCWSTR library, LPCWSTR function, DWORD inputSize, BYTE* input,
                                     DWORD* outputSize, BYTE** output, IRAPIStream** stream, DWORD) {
    // Refused before the outputs are touched; a caller that passes a stream finds them unchanged.
    if (stream) return E_NOTIMPL;  // block mode only
    if (outputSize) *outputSize = 0;
    if (output) *output = nullptr;
    if (!library || !function || (inputSize && !input) || inputSize > synclink::kMaxChunk) return E_INVALIDARG;
    Reply reply(Request(Call::kInvoke).Text(library).Text(function).Block(input, input ? inputSize : 0));
    Reader& r = reply.R();
    // The HRESULT the device sent, returned below even when it is a failure; any output block is
    // still delivered with it.
    HRESULT result = static_cast<HRESULT>(r.U32());
    uint32_t size = 0;
    const uint8_t* block = r.Block(&size);
    if (!reply.Ok()) return CeRapiGetError();
    // The block lies in the reply's own memory, which goes when this function returns, so the
    // caller gets a copy to free with CeRapiFreeBuffer. An empty block leaves *output null, and
    // without an output pointer the data is dropped.
    if (size && output) {
        *output = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, size));
        if (!*output) return E_OUTOFMEMORY;
        memcpy(*output, block, size);
        if (outputSize) *outputSize = size;
    }
    return result;
}
