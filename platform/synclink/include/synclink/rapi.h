// The desktop's remote API to the cradled handheld: "rapi.dll" in the desktop's system folder.
//
// The desktop reaches the device only through these calls. Each one is carried over a loopback
// connection to the device's link agent ("\Windows\syncagent.exe" on the device), which performs
// it with the device's own system: its registry (key paths may begin with "\", deleting a key
// deletes its subkeys), its files (paths as the device names them: "\Windows\x.dll", no drive
// letters), its programs (CeCreateProcess really starts the device program) and its libraries
// (CeRapiInvoke calls an export of a device library).
//
// Connection: CeRapiInitEx starts connecting and reports through the init record's event; the
// connection serves every thread of the program (one call at a time) until CeRapiUninit or the
// program's end. The device is found through the pairing made when it was cradled: a file with
// the agent's port and a secret shared by the two sides ("C:\windows\synclink.pair"; the
// environment variable SUITE_LINK_PAIRING names another). Each side proves it holds the secret
// without sending it; the agent serves no one else.
//
// Results follow the device's conventions: the file and process calls return nonzero (or a
// handle) on success and leave the device's error code for CeGetLastError; the registry calls
// return the error code itself; CeRapiGetError gives the link's own failure (an HRESULT), S_OK
// while the link works. Without a connection every call fails, and CeRapiGetError says why.
//
// Texts are UTF-16. Records have the sizes of this build (sizeof), not those of the handheld.
#pragma once
#include <windows.h>

#ifdef SYNCLINK_BUILDING_RAPI
#define RAPI_API extern "C" __declspec(dllexport)
#else
#define RAPI_API extern "C" __declspec(dllimport)
#endif

// Connecting. cbSize = sizeof(RAPIINIT); the link fills heRapiInit with an event that it signals
// once the connection is up or has failed, and hrRapiInit with the outcome then.
struct RAPIINIT {
    DWORD cbSize;
    HANDLE heRapiInit;
    HRESULT hrRapiInit;
};

// The device's system version; dwOSVersionInfoSize = sizeof(CEOSVERSIONINFO).
struct CEOSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};

// The device's object store (its main memory for files), in bytes.
struct STORE_INFORMATION {
    DWORD dwStoreSize;
    DWORD dwFreeSize;
};

// One entry of a folder listing (CeFindAllFiles).
struct CE_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
typedef CE_FIND_DATA* LPCE_FIND_DATA;

// What CeFindAllFiles fills in; FAF_FOLDERS_ONLY lists folders alone.
enum : DWORD {
    FAF_ATTRIBUTES = 0x0001,
    FAF_CREATION_TIME = 0x0002,
    FAF_LASTACCESS_TIME = 0x0004,
    FAF_LASTWRITE_TIME = 0x0008,
    FAF_SIZE_HIGH = 0x0010,
    FAF_SIZE_LOW = 0x0020,
    FAF_OID = 0x0040,
    FAF_NAME = 0x0080,
    FAF_FOLDERS_ONLY = 0x1000,
};

// A storage card shows in the device's root as a folder with these attributes exactly.
constexpr DWORD kStorageCardAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;  // 0x110

// The connection.
RAPI_API HRESULT WINAPI CeRapiInitEx(RAPIINIT* init);
RAPI_API HRESULT WINAPI CeRapiInit();  // waits until connected (or failed)
RAPI_API HRESULT WINAPI CeRapiUninit();
RAPI_API HRESULT WINAPI CeRapiGetError();
RAPI_API DWORD WINAPI CeGetLastError();
// Frees what CeFindAllFiles hands out.
RAPI_API HRESULT WINAPI CeRapiFreeBuffer(LPVOID buffer);

// What the device is: version, processor (dwProcessorType 2577 and so on), screen, memory.
RAPI_API BOOL WINAPI CeGetVersionEx(CEOSVERSIONINFO* info);
RAPI_API void WINAPI CeGetSystemInfo(SYSTEM_INFO* info);
RAPI_API int WINAPI CeGetSystemMetrics(int index);
RAPI_API BOOL WINAPI CeGetStoreInformation(STORE_INFORMATION* info);
RAPI_API BOOL WINAPI CeGetDiskFreeSpaceEx(LPCWSTR folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                                          ULARGE_INTEGER* free);
// The device's special folders (CSIDL_PROGRAMS, CSIDL_STARTUP, CSIDL_PROGRAM_FILES, ...):
// the path's length, 0 when the device has no such folder.
RAPI_API DWORD WINAPI CeGetSpecialFolderPath(int folder, DWORD size, LPWSTR path);
RAPI_API DWORD WINAPI CeGetTempPath(DWORD size, LPWSTR path);

// The device's registry. Keys the device opened are valid only on this connection.
RAPI_API LONG WINAPI CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
RAPI_API LONG WINAPI CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                                      REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                                      LPDWORD disposition);
RAPI_API LONG WINAPI CeRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                       LPDWORD size);
RAPI_API LONG WINAPI CeRegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                     DWORD size);
RAPI_API LONG WINAPI CeRegDeleteValue(HKEY key, LPCWSTR name);
RAPI_API LONG WINAPI CeRegDeleteKey(HKEY key, LPCWSTR subKey);  // with its subkeys
RAPI_API LONG WINAPI CeRegCloseKey(HKEY key);

// The device's files and folders. A handle from CeCreateFile is valid only on this connection.
RAPI_API BOOL WINAPI CeCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
RAPI_API BOOL WINAPI CeRemoveDirectory(LPCWSTR path);
RAPI_API HANDLE WINAPI CeCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                    DWORD disposition, DWORD flags, HANDLE templateFile);
RAPI_API BOOL WINAPI CeWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
RAPI_API BOOL WINAPI CeReadFile(HANDLE file, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED overlapped);
RAPI_API BOOL WINAPI CeCloseHandle(HANDLE handle);
RAPI_API BOOL WINAPI CeDeleteFile(LPCWSTR path);
RAPI_API DWORD WINAPI CeGetFileAttributes(LPCWSTR path);  // 0xFFFFFFFF when it does not exist
// The entries matching `pattern` ("\*" lists the root), filled as `flags` asks; the array is freed
// with CeRapiFreeBuffer.
RAPI_API BOOL WINAPI CeFindAllFiles(LPCWSTR pattern, DWORD flags, LPDWORD count, LPCE_FIND_DATA* entries);

// Starts a device program with its command line (the other arguments are not used); with
// `info`, its process and thread ids (no handles: they would be the device's).
RAPI_API BOOL WINAPI CeCreateProcess(LPCWSTR program, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                                     LPSECURITY_ATTRIBUTES threadSecurity, BOOL inheritHandles, DWORD flags,
                                     LPVOID environment, LPWSTR folder, LPSTARTUPINFOW startup,
                                     LPPROCESS_INFORMATION info);
// Writes a device shortcut file: the target's length, "#", the target ("12#\"\\Windows\\x\"").
RAPI_API BOOL WINAPI CeSHCreateShortcut(LPWSTR shortcut, LPWSTR target);

// Calls `function` of the device library `library` in the remote-call form
//   HRESULT function(DWORD inputSize, BYTE* input, DWORD* outputSize, BYTE** output, IRAPIStream* stream)
// (the function frees `input` with LocalFree and allocates `*output` with LocalAlloc). Block mode
// only: `stream` must be NULL. The output comes back in a block the caller frees with LocalFree.
// The result is the function's, or the link's failure; a library or export the device lacks
// gives HRESULT_FROM_WIN32 of the device's error.
struct IRAPIStream;
RAPI_API HRESULT WINAPI CeRapiInvoke(LPCWSTR library, LPCWSTR function, DWORD inputSize, BYTE* input,
                                     DWORD* outputSize, BYTE** output, IRAPIStream** stream, DWORD reserved);

// The remote-call form of a device library's export.
typedef HRESULT(STDAPICALLTYPE* RemoteCallFunction)(DWORD inputSize, BYTE* input, DWORD* outputSize,
                                                    BYTE** output, IRAPIStream* stream);
