// The desktop installer's operations on the cradled device, over the synchronisation link
// (synclink/rapi.h). Free functions with 8-bit texts (the desktop's ANSI code page) unless a
// parameter says UTF-16; none keeps state but the link's connection and the glottacore binding.
//
// The connection is made once per run (ConnectDevice) and serves the user-interface thread and
// the installation worker, one at a time. Registry operations report nothing to the user; the
// file operations show their own message boxes (no owner window, so from the worker too), with
// the texts of the installer's string table (setup/device_strings.h).
#pragma once
#include <windows.h>

#include <classlib/string.h>

#include <vector>

// ---- the connection ----
// Connects to the device; TRUE when the link is up (within a second, or not at all).
BOOL ConnectDevice();
// Connects unless `cancel` is signalled first; S_OK, the link's failure, HRESULT 0x800704C7 when
// cancelled, or E_FAIL when the device does not answer within 1000 ms. A failed connection is
// ended.
HRESULT ConnectDeviceWithCancel(HANDLE cancel);
// Waits for one of `handles`, or `timeout` ms (INFINITE: none), handling the thread's messages
// meanwhile: with flags bit 0 only sent messages (nothing is taken from the queue), else every
// queued message is dispatched. Returns the wait's result (WAIT_OBJECT_0 + i, WAIT_TIMEOUT, or
// WAIT_OBJECT_0 + count when time ran out while messages were handled).
DWORD WaitWithMessages(DWORD count, const HANDLE* handles, DWORD timeout, DWORD flags);

// ---- what the device is ----
// Version, processor type (2577, 10003, ...) and screen orientation (2 landscape, 1 portrait);
// zeros where the device did not answer.
void GetDeviceSystemInfo(DWORD* major, DWORD* minor, DWORD* processor, DWORD* orientation);
// The free bytes of the device's store into `freeBytes`; `second` is set to 1. The query's result.
BOOL GetDeviceStoreFree(DWORD* freeBytes, DWORD* second);
// A special folder of the device (CSIDL_*) into `buffer` (`size` characters): S_OK, or the
// failure with the buffer emptied (the caller then uses its own default).
HRESULT GetDeviceSpecialFolder(int csidl, LPWSTR buffer, DWORD size, DWORD reserved);
// The names of the first three storage cards in the device's root (empty where there are fewer).
void FindStorageCards(CStringA& card1, CStringA& card2, CStringA& card3);
// TRUE when the cradled device's platform is "smartphone" (in any letter case).
BOOL IsSmartphoneDevice();

// ---- the device's registry ----
// Roots for the delete operations, compared case-sensitively: "HKCU", "HKLM" and "HKCR".
// A string value of at most `max` characters into `out` (UTF-16, room for `max` + 1 with the
// terminator); 0, or the error code (ERROR_MORE_DATA for a longer value, `out` then untouched).
LONG ReadDeviceRegString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPWSTR out, DWORD max);
// A value (type text "1": a string of at most 124 characters) into `out`, converted to 8-bit;
// FALSE when the key or value is missing, too long, or the type text is 0. `out` is left as it
// was on FALSE.
BOOL ReadDeviceRegValue(HKEY root, const char* key, const char* valueName, const char* type, CStringA& out);
// Writes a value. The type is the decimal number before the first blank of `type`: 1 a string
// (8-bit `data` converted to UTF-16 by the desktop's glottacore for `language`, a TLANG_ code),
// 4 a DWORD (`data` in decimal), any other nonzero type an empty value of that type; 0 writes
// nothing, nor does a root of 0. Results are not reported (the device's last error tells).
void SetDeviceRegValue(HKEY root, const char* subKey, const char* valueName, const char* type, const char* data,
                       int language);
void DeleteDeviceRegValue(const char* root, const char* subKey, const char* valueName);
void DeleteDeviceRegKey(const char* root, const char* subKey);  // with its subkeys

// ---- files ----
// Copies a desktop file to `folder`\`name` on the device, making the folder (and the missing
// folders above it) first. Failures show a message box; the device's error code goes to `error`
// when given (112: the device is full). FALSE on failure.
BOOL CopyFileToDevice(const char* source, const char* folder, const char* name, DWORD* error = nullptr);
// The sizes of the writes that carry a file of `length` bytes: full chunks of 65535 bytes, then
// the rest (a 0-byte write when nothing is left).
std::vector<DWORD> DeviceCopyChunks(DWORD length);
// Deletes `folder`\`name` (a message box when it cannot), then the folder if that left it empty.
void DeleteDeviceFile(const char* folder, const char* name);

// ---- the desktop's glottacore ----
// `length` bytes of 8-bit text of `language` to UTF-16 in `buffer` (room for `length` characters)
// by the desktop glottacore's StrAnsiToUnicodeBuff; by the desktop's ANSI code page when the
// desktop has no glottacore.
void ConvertAnsiToUnicode(int language, const char* text, wchar_t* buffer, int length);
// Binds glottacore.dll from the folder of HKEY_LOCAL_MACHINE "SOFTWARE\Korvalen\VRDO6\Folders"
// "SharedRoot" (nothing without the value); kept for the run once bound, retried otherwise.
void BindCharsetLibrary();
// Forgets the binding, so that a test can bind again after changing the desktop.
void ForgetCharsetLibraryForTesting();
