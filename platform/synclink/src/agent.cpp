// syncagent.exe: the device's end of the synchronisation link. It listens on the loopback
// interface at the pairing's port, lets in only a desktop that proves it holds the pairing's
// secret, and performs the desktop's calls with the device's own system (see synclink/rapi.h and
// wire.h). A connection that sends a malformed or oversized request is dropped; the agent goes on
// serving the others.
#include "wire.h"

#include <device/registry.h>
#include <device/shell.h>
#include <device/system.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "synclink/rapi.h"

using synclink::Call;
using synclink::Reader;
using synclink::Writer;

namespace {

// Filled in wmain before the first connection thread starts and only read after that, so the
// threads share it without a lock.
synclink::Pairing g_pairing;

// The device profile (the key the device layer reads) holds what the device says about itself
// beyond its version and screen.
constexpr wchar_t kProfileKey[] = L"Software\\SuiteDevice\\Profile";

// The value must be a string that fits 512 characters with its terminator; `size` is in bytes, as
// RegGetValueW expects. A missing, longer or differently typed value gives `fallback`.
std::wstring ProfileText(const wchar_t* name, const wchar_t* fallback) {
    wchar_t value[512];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kProfileKey, name, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS)
        return value;
    return fallback;
}

// Callers put their default into `*value` first and let the profile replace it; a missing value or
// one that is not a DWORD returns false.
bool ProfileNumber(const wchar_t* name, DWORD* value) {
    DWORD size = sizeof *value;
    return RegGetValueW(HKEY_LOCAL_MACHINE, kProfileKey, name, RRF_RT_REG_DWORD, nullptr, value, &size) ==
           ERROR_SUCCESS;
}

// The storage cards: folders of the root named by the profile's "StorageCards" ("SD Card;Storage
// Card"); the device shows them with kStorageCardAttributes.
bool IsStorageCard(const std::wstring& rootName) {
    // Semicolons around both the list and the name make the search match whole names: ";sd
    // card;storage card;" contains ";sd card;" but not ";card;". An empty list becomes ";;", which
    // an empty name would match, hence the test for it.
    std::wstring cards = L";" + ProfileText(L"StorageCards", L"") + L";";
    return !rootName.empty() && _wcsicmp(rootName.c_str(), L".") != 0 &&
           [&] {
               std::wstring lower = cards, name = L";" + rootName + L";";
               CharLowerW(lower.data());
               CharLowerW(name.data());
               return lower.find(name) != std::wstring::npos;
           }();
}

// A device path names the object store alone: no drive letters, no other machines, no device
// names ("\Windows\x.dll", "Temp\y"). Anything else is refused as a bad name.
bool IsDevicePath(const std::wstring& path) {
    // Drive letters come with a colon, as in "C:\x", so a colon anywhere is refused.
    if (path.empty() || path.find(L':') != std::wstring::npos) return false;
    // Two leading separators of either kind start a path to another machine ("\\server\share") or
    // a "\\?\" or "\\.\" path.
    if (path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/'))
        return false;
    return true;
}

// The name of the root folder a path names ("\SD Card" or "\SD Card\" gives "SD Card"), or "".
std::wstring RootFolderName(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    // With trailing separators gone, "\SD Card\" is "\SD Card" and the name starts at 1.
    // "\Windows\x.dll" still has a separator inside, so it names nothing in the root itself and
    // gives ""; so does "\", which is stripped to nothing.
    size_t start = path.find_first_not_of(L"\\/");
    if (start == std::wstring::npos) return L"";
    std::wstring name = path.substr(start);
    return name.find_first_of(L"\\/") == std::wstring::npos ? name : L"";
}

DWORD DeviceAttributes(const std::wstring& rootName, DWORD attributes) {
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass the folder test, so it is ruled out
    // first. A listed card with attributes 0x10 becomes 0x110.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) && IsStorageCard(rootName))
        attributes |= FILE_ATTRIBUTE_TEMPORARY;
    return attributes;
}

// Handles travel as 64-bit numbers, and Key and File find them again by comparing with this same
// conversion. In a 64-bit build HKEY_LOCAL_MACHINE is 0xFFFFFFFF80000002, so a root key has to
// arrive in that widened form.
uint64_t Wire(HKEY key) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)); }
uint64_t Wire(HANDLE handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }

// One desktop's connection: the keys and files it opened, closed when it goes.
class Session {
public:
    explicit Session(SOCKET s) : socket_(s) {}
    ~Session() {
        for (HKEY key : keys_) RegCloseKey(key);
        for (HANDLE file : files_) ::CloseHandle(file);
        closesocket(socket_);
    }
    bool Handshake();
    void Serve();

private:
    // Performs one request into `reply`; false for a malformed one.
    bool Perform(Reader& r, Writer& reply);
    HKEY Key(uint64_t wire) const;
    HANDLE File(uint64_t wire) const;

    SOCKET socket_;
    // What this connection's calls opened and did not close yet. Each connection has its own
    // Session, used by its own thread alone, so the sets need no lock and a number is looked up
    // only among this connection's handles.
    std::set<HKEY> keys_;
    std::set<HANDLE> files_;
};

// Turns a number from the desktop back into a key, accepting just the four root keys and the keys
// in keys_. Any other number gives nullptr, which Perform answers with ERROR_INVALID_HANDLE
// instead of passing the number to the registry.
HKEY Session::Key(uint64_t wire) const {
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
        if (Wire(root) == wire) return root;
    for (HKEY key : keys_)
        if (Wire(key) == wire) return key;
    return nullptr;
}

HANDLE Session::File(uint64_t wire) const {
    for (HANDLE file : files_)
        if (Wire(file) == wire) return file;
    return nullptr;
}

// Both sides prove the shared secret over the two nonces. The agent sends its challenge, the
// desktop answers with a proof and a nonce of its own, and the agent's proof goes out only after
// the desktop's has been accepted. The words "desktop" and "device" make the two proofs differ, so
// neither can be sent back as the other. Any false return ends the connection before Serve takes a
// single request.
bool Session::Handshake() {
    DWORD timeout = 10000;  // a peer that says nothing is let go
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    uint8_t challenge[synclink::kNonceSize];
    if (!synclink::RandomBytes(challenge, sizeof challenge)) return false;
    Writer greeting;
    greeting.U32(synclink::kGreeting).U32(synclink::kVersion).Block(challenge, sizeof challenge);
    if (!synclink::SendFrame(socket_, greeting.Body())) return false;
    std::vector<uint8_t> body;
    if (!synclink::ReceiveFrame(socket_, body, 256)) return false;
    Reader r(body.data(), body.size());
    uint32_t call = r.U32(), proofSize = 0, nonceSize = 0;
    const uint8_t* proof = r.Block(&proofSize);
    const uint8_t* nonce = r.Block(&nonceSize);
    // The sizes are checked before the pointers are used: Proof gets no nonce length, and
    // SameProof is told to compare kProofSize bytes whatever was received.
    if (!r.AtEnd() || call != static_cast<uint32_t>(Call::kHello) || proofSize != synclink::kProofSize ||
        nonceSize != synclink::kNonceSize)
        return false;
    std::vector<uint8_t> expected = synclink::Proof(g_pairing.secret, "desktop", challenge, nonce);
    if (expected.size() != synclink::kProofSize || !synclink::SameProof(expected.data(), proof, synclink::kProofSize))
        return false;
    std::vector<uint8_t> ours = synclink::Proof(g_pairing.secret, "device", challenge, nonce);
    Writer welcome;
    welcome.U32(0).Block(ours.data(), static_cast<uint32_t>(ours.size()));
    if (!synclink::SendFrame(socket_, welcome.Body())) return false;
    timeout = 0;  // a desktop that has proved itself may stay idle as long as it likes
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    return true;
}

// Answers requests strictly in turn, one reply for each. A failed receive or send and a malformed
// request all end the loop; ServeConnection then destroys the Session, which closes the keys,
// files and socket.
void Session::Serve() {
    std::vector<uint8_t> body;
    while (synclink::ReceiveFrame(socket_, body)) {
        Reader r(body.data(), body.size());
        Writer reply;
        if (!Perform(r, reply)) return;
        if (!synclink::SendFrame(socket_, reply.Body())) return;
    }
}

// A request is the call number followed by its arguments, and AtEnd must hold after the last one.
// A reply starts with the device's error code, then the call's result and values. False means a
// malformed request and costs the desktop its connection; a device call that fails is an ordinary
// reply with its error code, and returns true.
bool Session::Perform(Reader& r, Writer& reply) {
    const Call call = static_cast<Call>(r.U32());
    // Each call reads all its arguments and checks them whole before it does anything.
    switch (call) {
    case Call::kGetVersion: {
        if (!r.AtEnd()) return false;
        OSVERSIONINFOW info = {sizeof info};
        BOOL ok = DevGetVersionExW(&info);
        reply.U32(GetLastError()).U32(ok).U32(info.dwMajorVersion).U32(info.dwMinorVersion);
        reply.U32(info.dwBuildNumber).U32(info.dwPlatformId).Text(info.szCSDVersion);
        return true;
    }
    case Call::kGetSystemInfo: {
        if (!r.AtEnd()) return false;
        SYSTEM_INFO info = {};
        GetNativeSystemInfo(&info);
        DWORD processor = 2577, architecture = 5;  // a StrongARM handheld unless the profile says otherwise
        ProfileNumber(L"ProcessorType", &processor);
        ProfileNumber(L"ProcessorArchitecture", &architecture);
        reply.U32(0).U32(architecture).U32(info.dwPageSize).U32(processor).U32(info.dwNumberOfProcessors);
        reply.U32(info.wProcessorLevel).U32(info.wProcessorRevision);
        return true;
    }
    case Call::kGetSystemMetrics: {
        int index = static_cast<int>(r.U32());
        if (!r.AtEnd()) return false;
        SIZE screen = DevGetScreenSize();
        int value = index == SM_CXSCREEN ? screen.cx : index == SM_CYSCREEN ? screen.cy : GetSystemMetrics(index);
        reply.U32(0).U32(static_cast<uint32_t>(value));
        return true;
    }
    case Call::kGetStoreInformation: {
        if (!r.AtEnd()) return false;
        ULARGE_INTEGER available = {}, total = {}, free = {};
        BOOL ok = GetDiskFreeSpaceExW(L"\\", &available, &total, &free);
        // Saved now, because the registry reads below may change the thread's last error.
        DWORD error = GetLastError();
        // The reply has 32-bit sizes, so larger ones are cut to the maximum: 8 GB (8,589,934,592)
        // is reported as 4,294,967,295.
        DWORD storeSize = total.QuadPart > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<DWORD>(total.QuadPart);
        DWORD freeSize = free.QuadPart > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<DWORD>(free.QuadPart);
        // The single | evaluates both calls; with || a StoreSize in the profile would keep
        // FreeStore from being read.
        if (ProfileNumber(L"StoreSize", &storeSize) | ProfileNumber(L"FreeStore", &freeSize)) ok = TRUE;
        reply.U32(ok ? 0 : error).U32(ok).U32(storeSize).U32(freeSize);
        return true;
    }
    case Call::kGetDiskFreeSpace: {
        std::wstring folder = r.Text();
        if (!r.AtEnd()) return false;
        ULARGE_INTEGER available = {}, total = {}, free = {};
        BOOL ok = FALSE;
        // A refused path sets the last error itself, so the reply below takes its code from the
        // same place as for a failed system call. Several file calls further down use the same
        // pattern.
        if (!IsDevicePath(folder)) SetLastError(ERROR_BAD_PATHNAME);
        else ok = GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free);
        reply.U32(ok ? 0 : GetLastError()).U32(ok).U64(available.QuadPart).U64(total.QuadPart).U64(free.QuadPart);
        return true;
    }
    case Call::kGetSpecialFolderPath: {
        int folder = static_cast<int>(r.U32());
        if (!r.AtEnd()) return false;
        wchar_t path[MAX_PATH] = {};
        BOOL known = DevGetSpecialFolderPath(nullptr, path, folder, FALSE);
        reply.U32(known ? 0 : ERROR_INVALID_PARAMETER).Text(path);
        return true;
    }
    case Call::kGetTempPath: {
        if (!r.AtEnd()) return false;
        reply.U32(0).Text(L"\\Temp\\");
        return true;
    }
    case Call::kRegOpenKey: {
        uint64_t wire = r.U64();
        bool hasSubKey = false;
        // hasSubKey keeps an absent text apart from an empty one, so a null pointer reaches the
        // registry as null.
        std::wstring subKey = r.Text(&hasSubKey);
        REGSAM access = r.U32();
        if (!r.AtEnd()) return false;
        HKEY root = Key(wire), opened = nullptr;
        LONG result = root ? DevRegOpenKeyExW(root, hasSubKey ? subKey.c_str() : nullptr, 0, access, &opened)
                           : ERROR_INVALID_HANDLE;
        if (result == ERROR_SUCCESS) keys_.insert(opened);
        // The registry calls return their error code, so it goes out twice: as the error and as
        // the result.
        reply.U32(result).U32(result).U64(Wire(opened));
        return true;
    }
    case Call::kRegCreateKey: {
        uint64_t wire = r.U64();
        std::wstring subKey = r.Text();
        bool hasClass = false;
        std::wstring keyClass = r.Text(&hasClass);
        DWORD options = r.U32();
        REGSAM access = r.U32();
        if (!r.AtEnd()) return false;
        HKEY root = Key(wire), created = nullptr;
        DWORD disposition = 0;
        LONG result = root ? DevRegCreateKeyExW(root, subKey.c_str(), 0, hasClass ? keyClass.data() : nullptr,
                                                options & REG_OPTION_VOLATILE, access, nullptr, &created, &disposition)
                           : ERROR_INVALID_HANDLE;
        if (result == ERROR_SUCCESS) keys_.insert(created);
        reply.U32(result).U32(result).U64(Wire(created)).U32(disposition);
        return true;
    }
    case Call::kRegQueryValue: {
        uint64_t wire = r.U64();
        bool hasName = false;
        std::wstring name = r.Text(&hasName);
        uint32_t capacity = r.U32();  // 0xFFFFFFFF: the caller asks the size alone
        if (!r.AtEnd()) return false;
        HKEY key = Key(wire);
        DWORD type = 0, size = 0;
        std::vector<uint8_t> data;
        LONG result = ERROR_INVALID_HANDLE;
        if (key) {
            if (capacity == 0xFFFFFFFF) {
                result = RegQueryValueExW(key, hasName ? name.c_str() : nullptr, nullptr, &type, nullptr, &size);
            } else {
                // The desktop chooses `capacity`, so the buffer is capped at kMaxChunk before it
                // is allocated.
                data.resize(capacity > synclink::kMaxChunk ? synclink::kMaxChunk : capacity);
                size = static_cast<DWORD>(data.size());
                result = RegQueryValueExW(key, hasName ? name.c_str() : nullptr, nullptr, &type, data.data(), &size);
            }
        }
        reply.U32(result).U32(result).U32(type).U32(size);
        // Data is sent only if it fitted. For a 10-byte value and a capacity of 4 the result is
        // ERROR_MORE_DATA, `size` says 10 and the block is empty, so the caller can ask again with
        // enough room.
        reply.Block(data.data(), result == ERROR_SUCCESS && !data.empty() ? size : 0);
        return true;
    }
    case Call::kRegSetValue: {
        uint64_t wire = r.U64();
        bool hasName = false;
        std::wstring name = r.Text(&hasName);
        DWORD type = r.U32();
        uint32_t size = 0;
        const uint8_t* data = r.Block(&size);
        if (!r.AtEnd()) return false;
        HKEY key = Key(wire);
        LONG result = key ? RegSetValueExW(key, hasName ? name.c_str() : nullptr, 0, type, data, size)
                          : ERROR_INVALID_HANDLE;
        reply.U32(result).U32(result);
        return true;
    }
    case Call::kRegDeleteValue: {
        uint64_t wire = r.U64();
        bool hasName = false;
        std::wstring name = r.Text(&hasName);
        if (!r.AtEnd()) return false;
        HKEY key = Key(wire);
        LONG result = key ? RegDeleteValueW(key, hasName ? name.c_str() : nullptr) : ERROR_INVALID_HANDLE;
        reply.U32(result).U32(result);
        return true;
    }
    case Call::kRegDeleteKey: {
        uint64_t wire = r.U64();
        std::wstring subKey = r.Text();
        if (!r.AtEnd()) return false;
        HKEY key = Key(wire);
        // rapi.h promises that the subkeys go too; the plain RegDeleteKeyW fails on a key that has
        // any.
        LONG result = key ? DevRegDeleteKeyW(key, subKey.c_str()) : ERROR_INVALID_HANDLE;
        reply.U32(result).U32(result);
        return true;
    }
    case Call::kRegCloseKey: {
        uint64_t wire = r.U64();
        if (!r.AtEnd()) return false;
        HKEY key = Key(wire);
        LONG result = ERROR_INVALID_HANDLE;
        // Taking the key out of keys_ before closing it keeps the destructor from closing the same
        // number twice.
        if (key && keys_.erase(key)) result = RegCloseKey(key);
        else if (key) result = ERROR_SUCCESS;  // a root key stays open
        reply.U32(result).U32(result);
        return true;
    }
    case Call::kCreateDirectory:
    case Call::kRemoveDirectory:
    case Call::kDeleteFile: {
        std::wstring path = r.Text();
        if (!r.AtEnd()) return false;
        BOOL ok = FALSE;
        if (!IsDevicePath(path)) SetLastError(ERROR_BAD_PATHNAME);
        else if (call == Call::kCreateDirectory) ok = CreateDirectoryW(path.c_str(), nullptr);
        else if (call == Call::kRemoveDirectory) ok = RemoveDirectoryW(path.c_str());
        else ok = DeleteFileW(path.c_str());
        reply.U32(ok ? 0 : GetLastError()).U32(ok);
        return true;
    }
    case Call::kGetFileAttributes: {
        std::wstring path = r.Text();
        if (!r.AtEnd()) return false;
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
        // RootFolderName gives "" for anything deeper than the root, so only a folder directly in
        // the root can show as a storage card.
        if (!IsDevicePath(path)) SetLastError(ERROR_BAD_PATHNAME);
        else attributes = DeviceAttributes(RootFolderName(path), GetFileAttributesW(path.c_str()));
        reply.U32(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0).U32(attributes);
        return true;
    }
    case Call::kCreateFile: {
        std::wstring path = r.Text();
        DWORD access = r.U32(), share = r.U32(), disposition = r.U32(), flags = r.U32();
        if (!r.AtEnd()) return false;
        HANDLE file = INVALID_HANDLE_VALUE;
        // The mask keeps the attribute bits and drops the FILE_FLAG_ values, which lie above
        // 0xFFFF. FILE_FLAG_OVERLAPPED (0x40000000) among them would not suit the reads and writes
        // here, which pass no OVERLAPPED.
        if (!IsDevicePath(path)) SetLastError(ERROR_BAD_PATHNAME);
        else file = CreateFileW(path.c_str(), access, share, nullptr, disposition, flags & 0xFFFF, nullptr);
        DWORD error = GetLastError();
        if (file != INVALID_HANDLE_VALUE) files_.insert(file);
        reply.U32(file == INVALID_HANDLE_VALUE ? error : 0).U64(file == INVALID_HANDLE_VALUE ? 0 : Wire(file));
        return true;
    }
    case Call::kWriteFile: {
        uint64_t wire = r.U64();
        uint32_t size = 0;
        const uint8_t* data = r.Block(&size);
        if (!r.AtEnd()) return false;
        HANDLE file = File(wire);
        DWORD written = 0;
        BOOL ok = FALSE;
        if (!file) SetLastError(ERROR_INVALID_HANDLE);
        else ok = ::WriteFile(file, data, size, &written, nullptr);
        reply.U32(ok ? 0 : GetLastError()).U32(ok).U32(written);
        return true;
    }
    case Call::kReadFile: {
        uint64_t wire = r.U64();
        uint32_t wanted = r.U32();
        if (!r.AtEnd()) return false;
        HANDLE file = File(wire);
        // One reply carries at most kMaxChunk bytes, so a larger request is answered with a
        // shorter read and the caller goes on from there. At the end of the file the read succeeds
        // with an empty block.
        std::vector<uint8_t> data(wanted > synclink::kMaxChunk ? synclink::kMaxChunk : wanted);
        DWORD read = 0;
        BOOL ok = FALSE;
        if (!file) SetLastError(ERROR_INVALID_HANDLE);
        else ok = ::ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
        reply.U32(ok ? 0 : GetLastError()).U32(ok).Block(data.data(), ok ? read : 0);
        return true;
    }
    case Call::kCloseHandle: {
        uint64_t wire = r.U64();
        if (!r.AtEnd()) return false;
        HANDLE file = File(wire);
        BOOL ok = FALSE;
        if (!file) SetLastError(ERROR_INVALID_HANDLE);
        else {
            // Forgotten before it is closed: the system may give the same number to a file of
            // another connection at once, and a stale entry would let this one use or close it.
            files_.erase(file);
            ok = ::CloseHandle(file);
        }
        reply.U32(ok ? 0 : GetLastError()).U32(ok);
        return true;
    }
    case Call::kFindAllFiles: {
        std::wstring pattern = r.Text();
        DWORD flags = r.U32();
        if (!r.AtEnd()) return false;
        if (!IsDevicePath(pattern)) {
            reply.U32(ERROR_BAD_PATHNAME).U32(FALSE).U32(0);
            return true;
        }
        size_t slash = pattern.find_last_of(L"\\/");
        // True when no folder stands before the last separator, since storage cards live in the
        // root alone. "\*" has its separator at 0 and the first other character at 1, so it is in
        // the root; in "\Windows\*" the last separator is at 8 and the name starts at 1, so it is
        // not.
        bool inRoot = slash == std::wstring::npos || pattern.find_first_not_of(L"\\/") >= slash;
        std::vector<WIN32_FIND_DATAW> found;
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
        DWORD error = search == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (search != INVALID_HANDLE_VALUE) {
            do {
                // `continue` in a do-while goes to the condition, so the next entry is still
                // fetched. The condition also ends the list at 20,000 entries.
                if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0) continue;
                if (inRoot) entry.dwFileAttributes = DeviceAttributes(entry.cFileName, entry.dwFileAttributes);
                if ((flags & FAF_FOLDERS_ONLY) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
                found.push_back(entry);
            } while (FindNextFileW(search, &entry) && found.size() < 20000);
            FindClose(search);
        }
        // An empty folder or no match is an empty list, not a failure.
        BOOL ok = search != INVALID_HANDLE_VALUE || error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
        // The count goes first so that the receiver knows how many records follow.
        reply.U32(ok ? 0 : error).U32(ok).U32(static_cast<uint32_t>(found.size()));
        for (const WIN32_FIND_DATAW& f : found) {
            reply.U32(f.dwFileAttributes);
            for (const FILETIME& t : {f.ftCreationTime, f.ftLastAccessTime, f.ftLastWriteTime})
                reply.U32(t.dwLowDateTime).U32(t.dwHighDateTime);
            reply.U32(f.nFileSizeHigh).U32(f.nFileSizeLow).Text(f.cFileName);
        }
        return true;
    }
    case Call::kCreateProcess: {
        std::wstring program = r.Text();
        bool hasArguments = false;
        std::wstring arguments = r.Text(&hasArguments);
        if (!r.AtEnd()) return false;
        PROCESS_INFORMATION info = {};
        BOOL ok = FALSE;
        if (!IsDevicePath(program)) {
            SetLastError(ERROR_BAD_PATHNAME);
        } else {
            // The device passes a program its arguments alone; a Win32 program expects its own
            // name first.
            std::wstring line = L"\"" + program + L"\"";
            // A program "\Windows\x.exe" with arguments "/a" gets the line "\Windows\x.exe" /a,
            // its own name in quotes so that blanks in the path do not split it.
            if (hasArguments && !arguments.empty()) line += L" " + arguments;
            STARTUPINFOW startup = {sizeof startup};
            ok = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\",
                                  &startup, &info);
        }
        DWORD error = GetLastError();
        // The desktop gets the ids, not these handles; closing them does not stop the program.
        if (ok) {
            ::CloseHandle(info.hThread);
            ::CloseHandle(info.hProcess);
        }
        reply.U32(ok ? 0 : error).U32(ok).U32(info.dwProcessId).U32(info.dwThreadId);
        return true;
    }
    case Call::kCreateShortcut: {
        std::wstring shortcut = r.Text();
        std::wstring target = r.Text();
        if (!r.AtEnd()) return false;
        BOOL ok = FALSE;
        if (!IsDevicePath(shortcut)) SetLastError(ERROR_BAD_PATHNAME);
        else ok = DevCreateShortcutFromText(shortcut.c_str(), target.c_str());
        reply.U32(ok ? 0 : GetLastError()).U32(ok);
        return true;
    }
    case Call::kInvoke: {
        std::wstring library = r.Text();
        std::wstring function = r.Text();
        uint32_t inputSize = 0;
        const uint8_t* input = r.Block(&inputSize);
        if (!r.AtEnd()) return false;
        HRESULT result = E_FAIL;
        DWORD outputSize = 0;
        BYTE* output = nullptr;
        DWORD error = 0;
        HMODULE module = IsDevicePath(library) ? LoadLibraryW(library.c_str()) : nullptr;
        if (!module) {
            error = IsDevicePath(library) ? GetLastError() : ERROR_BAD_PATHNAME;
            result = HRESULT_FROM_WIN32(error);
        } else {
            auto proc = ExportAs<RemoteCallFunction>(GetProcAddressW(module, function.c_str()));
            if (!proc) {
                error = ERROR_PROC_NOT_FOUND;
                result = HRESULT_FROM_WIN32(error);
            } else {
                // The function owns its input block and frees it with LocalFree.
                BYTE* block = nullptr;
                if (inputSize) {
                    // Without input, or if this allocation fails, the function is called with a
                    // null block and size 0.
                    block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, inputSize));
                    if (block) memcpy(block, input, inputSize);
                }
                result = proc(block ? inputSize : 0, block, &outputSize, &output, nullptr);
                // Read at once, before FreeLibrary can replace the function's error.
                error = GetLastError();
            }
            FreeLibrary(module);
        }
        reply.U32(error).U32(static_cast<uint32_t>(result));
        reply.Block(output, output && outputSize <= synclink::kMaxChunk ? outputSize : 0);
        if (output) LocalFree(output);
        return true;
    }
    case Call::kGetDeviceInfo: {
        if (!r.AtEnd()) return false;
        OSVERSIONINFOW info = {sizeof info};
        DevGetVersionExW(&info);
        reply.U32(0).Text(ProfileText(L"DeviceName", L"Pocket_PC").c_str());
        reply.Text(ProfileText(L"Platform", L"PocketPC").c_str()).U32(info.dwMajorVersion).U32(info.dwMinorVersion);
        return true;
    }
    default:
        return false;  // no such call: the peer is not speaking this protocol
    }
}

// Runs on a thread of its own for each connection. The socket comes inside the pointer parameter,
// and the Session on this stack closes it and whatever is still open in its sets on return, also
// after a failed handshake.
DWORD WINAPI ServeConnection(LPVOID parameter) {
    Session session(static_cast<SOCKET>(reinterpret_cast<uintptr_t>(parameter)));
    if (session.Handshake()) session.Serve();
    return 0;
}

}  // namespace

int wmain() {
    // devprep and other device libraries find the device's coredll already loaded, as on the device.
    LoadLibraryW(L"coredll.dll");
    std::wstring pairingPath = synclink::PairingPath();
    if (!synclink::ReadPairing(pairingPath.c_str(), g_pairing)) {
        fwprintf(stderr, L"syncagent: no pairing in %ls\n", pairingPath.c_str());
        return 1;
    }
    if (!synclink::StartSockets()) return 1;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL exclusive = TRUE;
    // Must be set before bind; it stops another program from binding the same port beside the
    // agent.
    setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(g_pairing.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0) {
        fwprintf(stderr, L"syncagent: cannot listen on 127.0.0.1:%u (%d)\n", g_pairing.port, WSAGetLastError());
        return 1;
    }
    // Device paths have no drive letter, so the system resolves them from here: "\Windows\x.dll"
    // means C:\Windows\x.dll and "Temp\y" means C:\Temp\y. The directory belongs to the whole
    // process, so it is set before any connection is served.
    SetCurrentDirectoryW(L"C:\\");
    for (;;) {
        SOCKET peer = accept(listener, nullptr, nullptr);
        if (peer == INVALID_SOCKET) continue;
        HANDLE thread = CreateThread(nullptr, 0, ServeConnection, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(peer)),
                                     0, nullptr);
        // Closing the handle does not end the thread, which owns the socket from here on. If no
        // thread was made, no Session will close the socket, so it is closed here.
        if (thread) CloseHandle(thread);
        else closesocket(peer);
    }
}
