/*
 * Does the desktop's side of the dealings with the handheld: connecting, asking for system data,
 * storage cards and registry values, and copying or deleting files, mostly through RAPI.
 * ConnectDevice or ConnectDeviceWithCancel must have succeeded before the other RAPI calls can
 * work. Narrow text is widened on the way: registry names byte by byte, registry string data
 * through the glottacore library, which is bound on first need and shared under a lock. Failures
 * come back as return values, and several of the file operations show a message as well.
 */
#include "setup/device.h"

#include <engine/glottacore.h>
#include <synclink/devices.h>
#include <synclink/rapi.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "setup/device_strings.h"
#include "setup/texts.h"
#include "setup/widestring.h"

namespace {

// Lets a caller tell its own cancelling from a timeout, which gives E_FAIL.
constexpr HRESULT kCancelled = static_cast<HRESULT>(0x800704C7);
// The most bytes handed to one CeWriteFile; DeviceCopyChunks divides by it.
constexpr DWORD kChunk = 65535;

void ShowError(const CStringA& text) { ShowSetupError(nullptr, text); }

// Registry names are plain ASCII: widened byte by byte.
std::wstring Widen(const char* text) {
    std::wstring wide;
    // The cast to unsigned char prevents sign extension: byte 0xE4 becomes 0x00E4, not 0xFFE4. A
    // null text gives an empty name.
    for (const char* p = text ? text : ""; *p; ++p) wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return wide;
}

CStringA ToAnsi(const wchar_t* text) {
    CStringA result;
    // The count includes the terminator, so 1 means an empty text and 0 a failed conversion; both
    // return an empty string.
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return result;
    char* buffer = result.GetBuffer(bytes);
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, bytes, nullptr, nullptr);
    result.ReleaseBuffer(bytes - 1);
    return result;
}

// The number before the first blank of a type text; 0 when there is none.
DWORD TypeNumber(const char* type) {
    std::string text(type ? type : "");
    // Without a blank, find gives npos and substr keeps the whole text, so "4" and "4 text" both
    // yield 4.
    text = text.substr(0, text.find(' '));
    return static_cast<DWORD>(strtoul(text.c_str(), nullptr, 10));
}

// The comparison is exact and heeds case; other texts, and null, give nullptr.
HKEY RootFromText(const char* root) {
    if (root && strcmp(root, "HKCU") == 0) return HKEY_CURRENT_USER;
    if (root && strcmp(root, "HKLM") == 0) return HKEY_LOCAL_MACHINE;
    if (root && strcmp(root, "HKCR") == 0) return HKEY_CLASSES_ROOT;
    return nullptr;
}

// The glottacore binding, one per process.
struct Charset {
    Charset() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    HMODULE library = nullptr;
    PFN_StrAnsiToUnicodeBuff convert = nullptr;
};

// The static is constructed on the first call, once even if two threads arrive together, so the
// lock is ready before it is first entered.
Charset& TheCharset() {
    static Charset charset;
    return charset;
}

BOOL CreateDeviceFolderChain(const char* folder) {
    // Every folder from the top down: the text before each backslash after the first character.
    CStringA path(folder);
    char last = path.IsEmpty() ? 0 : path[path.GetLength() - 1];
    if (last != '\\' && last != '/') path += "\\";
    // Starts at 1 so that the leading backslash is not taken for an empty folder name. "\Temp\Sub"
    // has become "\Temp\Sub\" above, so the loop creates "\Temp" and then "\Temp\Sub".
    for (int i = 1; i < path.GetLength(); ++i) {
        if (path[i] != '\\') continue;
        CWideString level(path.Left(i).GetString());
        if (CeCreateDirectory(level, nullptr)) continue;
        DWORD error = CeGetLastError();
        // A level that exists already is expected. Another error stops the chain, and the folders
        // made so far stay.
        if (error != 0 && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return TRUE;
}

}  // namespace

// Waits for one of the handles while the thread goes on serving messages, so its windows still
// respond to other threads. With bit 0 of `flags` set, sent messages are delivered and posted ones
// stay queued; without it, everything queued is dispatched. The result reads like that of
// WaitForMultipleObjects, except that WAIT_OBJECT_0 + count comes back when the time is found to
// be over after serving messages.
DWORD WaitWithMessages(DWORD count, const HANDLE* handles, DWORD timeout, DWORD flags) {
    const DWORD start = GetTickCount();
    DWORD remaining = timeout;
    const DWORD mask = (flags & 1) ? QS_SENDMESSAGE : QS_ALLINPUT;
    for (;;) {
        DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, remaining, mask);
        if (result == WAIT_FAILED) {
            // Falls back on a plain wait of 100 ms. A signalled handle or a repeated failure is
            // returned; a timeout goes on to serve messages and then tries the message wait again.
            DWORD alone = WaitForMultipleObjects(count, handles, FALSE, 100);
            if (alone != WAIT_TIMEOUT) return alone;
            result = WAIT_OBJECT_0 + count;  // handled as input
        } else if (result != WAIT_OBJECT_0 + count) {
            return result;  // a handle, or the time is up
        }
        MSG msg;
        if (flags & 1) {
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // delivers the sent messages
        } else {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
        if (timeout == INFINITE) continue;
        // The unsigned subtraction stays right even if the tick count wraps to 0 during the wait.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed > timeout) return result;
        // Measured from the start, so a stream of messages cannot stretch the wait: with 300 of
        // 1000 ms gone, 700 remain.
        remaining = timeout - elapsed;
    }
}

// CeRapiInitEx merely starts connecting; it signals heRapiInit once the outcome is in hrRapiInit.
// Success leaves RAPI initialised for the calls that follow, while a failure, timeout or cancel
// after the start is undone with CeRapiUninit.
HRESULT ConnectDeviceWithCancel(HANDLE cancel) {
    RAPIINIT init = {sizeof init};
    HRESULT started = CeRapiInitEx(&init);
    if (FAILED(started)) return started;
    // The cancel handle stands first, because the lowest signalled index is reported when both are
    // ready.
    HANDLE handles[2] = {cancel, init.heRapiInit};
    // Waits one second at most; flag 1 leaves the user's input in the queue meanwhile.
    DWORD result = WaitWithMessages(2, handles, 1000, 1);
    if (result == WAIT_OBJECT_0 + 1) {
        if (FAILED(init.hrRapiInit)) {
            CeRapiUninit();
            return init.hrRapiInit;
        }
        return init.hrRapiInit;
    }
    CeRapiUninit();
    return result == WAIT_OBJECT_0 ? kCancelled : E_FAIL;
}

BOOL ConnectDevice() {
    // Nothing signals this event. It fills the cancel slot of the shared wait, so that only the
    // connection's outcome or the timeout can end it.
    HANDLE never = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HRESULT result = ConnectDeviceWithCancel(never);
    if (never) CloseHandle(never);
    return SUCCEEDED(result);
}

void GetDeviceSystemInfo(DWORD* major, DWORD* minor, DWORD* processor, DWORD* orientation) {
    SYSTEM_INFO system = {};
    CeGetSystemInfo(&system);
    CEOSVERSIONINFO version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // An unreadable version is reported as 0.0.
    if (!CeGetVersionEx(&version)) version.dwMajorVersion = version.dwMinorVersion = 0;
    // Each output pointer may be null when the caller does not need that value.
    if (processor) *processor = system.dwProcessorType;
    if (major) *major = version.dwMajorVersion;
    if (minor) *minor = version.dwMinorVersion;
    // The device's own screen: the desktop's says nothing about how the handheld is held.
    if (orientation) *orientation = CeGetSystemMetrics(SM_CXSCREEN) > CeGetSystemMetrics(SM_CYSCREEN) ? 2 : 1;
}

BOOL GetDeviceStoreFree(DWORD* freeBytes, DWORD* second) {
    // Both outputs start at 1. A successful query replaces the free bytes, while `second` keeps
    // its 1.
    if (freeBytes) *freeBytes = 1;
    if (second) *second = 1;
    STORE_INFORMATION store = {};
    BOOL ok = CeGetStoreInformation(&store);
    if (ok && freeBytes) *freeBytes = store.dwFreeSize;
    return ok;
}

HRESULT GetDeviceSpecialFolder(int csidl, LPWSTR buffer, DWORD size, DWORD) {
    if (CeGetSpecialFolderPath(csidl, size, buffer)) return S_OK;
    // Leaves an empty string, so that a caller who reads the buffer after a failure finds no stale
    // text.
    if (buffer && size) buffer[0] = 0;
    // A device without that folder is a failure too, though the link itself worked.
    HRESULT failure = CeRapiGetError();
    // With the link in order, the device's last error is used, and E_FAIL when that is 0; this
    // path therefore cannot return S_OK.
    if (SUCCEEDED(failure)) failure = CeGetLastError() ? HRESULT_FROM_WIN32(CeGetLastError()) : E_FAIL;
    return failure;
}

void FindStorageCards(CStringA& card1, CStringA& card2, CStringA& card3) {
    card1.Empty();
    card2.Empty();
    card3.Empty();
    DWORD count = 0;
    LPCE_FIND_DATA entries = nullptr;
    if (!CeFindAllFiles(L"\\*", FAF_ATTRIBUTES | FAF_NAME, &count, &entries)) return;
    for (DWORD i = 0; i < count; ++i) {
        // The attributes must be equal, not just contain the flags, so a folder with one extra
        // attribute is passed over.
        if (entries[i].dwFileAttributes != kStorageCardAttributes) continue;
        // The first empty slot takes the name; a fourth card finds none and is left out.
        CStringA* slot = card1.IsEmpty() ? &card1 : card2.IsEmpty() ? &card2 : card3.IsEmpty() ? &card3 : nullptr;
        if (slot) *slot = ToAnsi(entries[i].cFileName);
    }
    // RAPI allocated the list, so it has to be released through RAPI's own function.
    CeRapiFreeBuffer(entries);
}

// Asks the desktop's link service through COM instead of RAPI, so COM must be initialised on this
// thread. It looks at the first device of the enumeration alone. A step that fails gives FALSE,
// which means "not known to be a smartphone".
BOOL IsSmartphoneDevice() {
    BOOL smartphone = FALSE;
    ILinkDesktop* desktop = nullptr;
    if (FAILED(CoCreateInstance(kLinkDesktopClsid, nullptr, CLSCTX_INPROC_SERVER, kLinkDesktopIid,
                                reinterpret_cast<void**>(&desktop))) || !desktop)
        return FALSE;
    ILinkDeviceEnum* devices = nullptr;
    if (SUCCEEDED(desktop->EnumDevices(&devices)) && devices) {
        ILinkDevice* device = nullptr;
        if (devices->Next(&device) == S_OK && device) {
            LinkDeviceInfo info = {};
            if (SUCCEEDED(device->GetDeviceInfo(&info)) && info.platform) {
                std::wstring platform(info.platform);
                CharLowerW(platform.data());
                smartphone = _wcsicmp(platform.c_str(), L"smartphone") == 0;
            }
            FreeLinkDeviceInfo(&info);
            device->Release();
        }
        devices->Release();
    }
    desktop->Release();
    return smartphone;
}

LONG ReadDeviceRegString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPWSTR out, DWORD max) {
    HKEY key = nullptr;
    LONG result = CeRegOpenKeyEx(root, subKey, 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) return result;
    // Zero-filled, with one character more than `max` for the terminator. For a `max` of 260 the
    // query below is offered 522 bytes, or 261 characters.
    std::wstring buffer(max + 1, L'\0');
    DWORD size = 2 * max + 2;
    result = CeRegQueryValueEx(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (result == ERROR_SUCCESS && out) {
        DWORD n = size / 2;
        // Keeps the terminator written below inside `out`, which must have room for max + 1
        // characters.
        if (n > max) n = max;
        memcpy(out, buffer.data(), n * sizeof(wchar_t));
        out[n] = 0;  // the value's own terminator, or one after a value that had none
    }
    CeRegCloseKey(key);
    return result;
}

BOOL ReadDeviceRegValue(HKEY root, const char* keyName, const char* valueName, const char* type, CStringA& out) {
    BOOL result = TRUE;
    std::wstring wideKey = Widen(keyName), wideValue = Widen(valueName);
    HKEY key = nullptr;
    if (CeRegOpenKeyEx(root, wideKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        result = FALSE;
        key = nullptr;
    }
    // A type text without a number, or with 0, fails before the value is queried. Otherwise the
    // number is not compared with the type stored on the device.
    if (TypeNumber(type) == 0) {
        if (key) CeRegCloseKey(key);
        return FALSE;
    }
    // Zero-filled and larger than the size offered below, so a value stored without a terminator
    // still ends properly. A value that does not fit fails the query, and `out` keeps its old
    // text.
    BYTE buffer[1023] = {};
    DWORD size = 250;  // at most 124 characters and the terminator
    if (!key || CeRegQueryValueEx(key, wideValue.c_str(), nullptr, nullptr, buffer, &size) != ERROR_SUCCESS)
        result = FALSE;
    else
        out = ToAnsi(reinterpret_cast<const wchar_t*>(buffer));
    if (key) CeRegCloseKey(key);
    return result;
}

void SetDeviceRegValue(HKEY root, const char* subKey, const char* valueName, const char* type, const char* data,
                       int language) {
    if (!root) return;
    std::wstring wideKey = Widen(subKey), wideValue = Widen(valueName);
    DWORD valueType = TypeNumber(type);
    if (valueType == 0) return;
    std::vector<BYTE> value;
    if (valueType == REG_SZ) {
        size_t length = data ? strlen(data) : 0;
        // The conversion gets 100 spare bytes, which are cut off afterwards: "abc" is given 106
        // bytes and stored as 8, three characters and the terminator.
        value.assign(2 * length + 100, 0);
        ConvertAnsiToUnicode(language, data ? data : "", reinterpret_cast<wchar_t*>(value.data()),
                             static_cast<int>(length));
        value.resize(2 * length + 2);
    } else if (valueType == REG_DWORD) {
        // The data is decimal text. Null, empty or non-numeric data is stored as 0.
        DWORD number = static_cast<DWORD>(strtol(data ? data : "", nullptr, 10));
        value.assign(reinterpret_cast<BYTE*>(&number), reinterpret_cast<BYTE*>(&number) + 4);
    }
    HKEY key = nullptr;
    // Opens the key if it exists and creates it otherwise, so callers need not prepare it.
    if (CeRegCreateKeyEx(root, wideKey.c_str(), 0, nullptr, 0, 0xF003F, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // For types other than REG_SZ and REG_DWORD `value` is still empty, and the value is written
    // with no data.
    CeRegSetValueEx(key, wideValue.c_str(), 0, valueType, value.empty() ? nullptr : value.data(),
                    static_cast<DWORD>(value.size()));
    CeRegCloseKey(key);
}

void DeleteDeviceRegValue(const char* root, const char* subKey, const char* valueName) {
    HKEY rootKey = RootFromText(root);
    if (!rootKey) return;
    HKEY key = nullptr;
    if (CeRegOpenKeyEx(rootKey, Widen(subKey).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    CeRegDeleteValue(key, Widen(valueName).c_str());
    CeRegCloseKey(key);
}

void DeleteDeviceRegKey(const char* root, const char* subKey) {
    CeRegDeleteKey(RootFromText(root), Widen(subKey).c_str());
}

// Cuts a length into full chunks and a remainder, which is present even when it is 0. So 200000
// bytes give 65535 three times and then 3395, and an empty file gives a single chunk of 0.
std::vector<DWORD> DeviceCopyChunks(DWORD length) {
    std::vector<DWORD> chunks(length / kChunk, kChunk);
    chunks.push_back(length % kChunk);
    return chunks;
}

// Opens the desktop file before touching the device, makes the folder, creates the device file,
// replacing one of that name, and reads the whole source into memory before writing it in chunks.
// `error` is set only by failures from creating the device file onwards; earlier returns leave the
// caller's value alone.
BOOL CopyFileToDevice(const char* source, const char* folder, const char* name, DWORD* error) {
    if (!source || !*source) return FALSE;
    HANDLE input = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        ShowFileNotFound(nullptr, source);
        return FALSE;
    }
    CWideString wideFolder(folder);
    // Tries the folder itself first. The level-by-level chain is needed only when the device
    // reports a bad or missing path, which is the case when a parent does not exist yet.
    if (!CeCreateDirectory(wideFolder, nullptr)) {
        DWORD created = CeGetLastError();
        if (created != ERROR_ALREADY_EXISTS && created != ERROR_FILE_EXISTS) {
            if ((created != ERROR_PATH_NOT_FOUND && created != ERROR_BAD_PATHNAME) || !CreateDeviceFolderChain(folder)) {
                CloseHandle(input);
                return FALSE;
            }
        }
    }
    CWideString devicePath = wideFolder + L"\\";
    devicePath += name;
    HANDLE output = CeCreateFile(devicePath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

    DWORD length = GetFileSize(input, nullptr);
    // INVALID_FILE_SIZE must not be used as a length: the vector would ask for almost 4 GB.
    std::vector<char> content(length == INVALID_FILE_SIZE ? 0 : length);
    DWORD read = 0;
    BOOL complete = length != INVALID_FILE_SIZE &&
                    (length == 0 || (ReadFile(input, content.data(), length, &read, nullptr) && read == length));
    CloseHandle(input);

    if (output == INVALID_HANDLE_VALUE) {
        // Still the error of CeCreateFile, since no other RAPI call was made in between.
        DWORD failure = CeGetLastError();
        ShowError(LoadSetupText(failure == ERROR_DISK_FULL ? IDS_DEVICE_WRITE_ERROR_MEMORY : IDS_CANNOT_CREATE_DEVICE_FILE));
        if (error) *error = failure;
        return FALSE;
    }
    if (!complete) {
        // The desktop file could not be read whole: the device keeps no half of it.
        CeCloseHandle(output);
        CeDeleteFile(devicePath);
        ShowFileNotFound(nullptr, source);
        if (error) *error = ERROR_READ_FAULT;
        return FALSE;
    }
    DWORD offset = 0;
    for (DWORD chunk : DeviceCopyChunks(length)) {
        DWORD written = 0;
        CeWriteFile(output, content.data() + offset, chunk, &written, nullptr);
        // `written` starts at 0, so a call that fails outright is caught here like a short write.
        // An empty last chunk passes, as 0 is not below 0.
        if (written < chunk) {
            DWORD failure = CeGetLastError();
            ShowError(LoadSetupText(failure == ERROR_DISK_FULL ? IDS_DEVICE_WRITE_ERROR_MEMORY : IDS_DEVICE_WRITE_ERROR));
            if (error) *error = failure;
            CeCloseHandle(output);
            return FALSE;
        }
        offset += chunk;
    }
    CeCloseHandle(output);
    return TRUE;
}

void DeleteDeviceFile(const char* folder, const char* name) {
    if (!folder || !*folder || !name || !*name) return;
    CStringA path = CStringA(folder) + "\\" + name;
    if (!CeDeleteFile(CWideString(path.GetString()))) {
        CStringA text;
        text.Format(LoadSetupText(IDS_CANNOT_DELETE_FILE).GetString(), path.GetString());
        ShowError(text);
    }
    // Takes the folder away with its last file. While it holds anything else the call fails, and
    // that result is deliberately not looked at.
    CeRemoveDirectory(CWideString(folder));
}

// Finds the library's folder in the desktop registry and binds its conversion function. The file
// name is appended directly, so SharedRoot has to end in a backslash. If a step fails `convert`
// stays null, and the next conversion tries again.
void BindCharsetLibrary() {
    Charset& charset = TheCharset();
    EnterCriticalSection(&charset.lock);
    // Tested again under the lock, since another thread may have bound the function after the
    // caller's own test.
    if (!charset.convert) {
        char folder[261] = {};
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvalen\\VRDO6\\Folders", 0, KEY_READ, &key) == ERROR_SUCCESS) {
            // Offers 260 of the 261 bytes, so index 260 remains free for the terminator set below.
            DWORD size = 260;
            if (RegQueryValueExA(key, "SharedRoot", nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size) != ERROR_SUCCESS)
                folder[0] = 0;
            folder[260] = 0;
            RegCloseKey(key);
        }
        // Only by its full path: a bare name would take whatever "glottacore.dll" the search finds
        // first, the installer's own download folder included.
        if (!charset.library && folder[0]) charset.library = LoadLibraryA((CStringA(folder) + "glottacore.dll").GetString());
        if (charset.library)
            charset.convert = reinterpret_cast<PFN_StrAnsiToUnicodeBuff>(
                reinterpret_cast<void*>(GetProcAddress(charset.library, "StrAnsiToUnicodeBuff")));
    }
    LeaveCriticalSection(&charset.lock);
}

// Unloads the library and clears both fields, so the next conversion has to bind it anew. No
// conversion may be running meanwhile, as those calls do not hold the lock.
void ForgetCharsetLibraryForTesting() {
    Charset& charset = TheCharset();
    EnterCriticalSection(&charset.lock);
    if (charset.library) FreeLibrary(charset.library);
    charset.library = nullptr;
    charset.convert = nullptr;
    LeaveCriticalSection(&charset.lock);
}

// The fallback ignores `language` and writes no terminator, so the buffer must come zeroed, as the
// one from SetDeviceRegValue does. `length` counts the bytes of `text` without its terminator and
// also limits the characters written.
void ConvertAnsiToUnicode(int language, const char* text, wchar_t* buffer, int length) {
    Charset& charset = TheCharset();
    if (!charset.convert) BindCharsetLibrary();
    if (charset.convert) {
        charset.convert(static_cast<unsigned>(language), text, buffer, length);
        return;
    }
    // Without it the text is still the desktop's 8-bit text: written empty, the install folder and
    // every name would be lost on the device while the run reports success.
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text, length, buffer, length);
}
