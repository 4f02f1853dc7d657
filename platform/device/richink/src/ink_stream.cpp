/*
 * Streams a file through an edit control, with the same shape both ways. The opened handle travels
 * as the stream's cookie, and the control calls the matching callback chunk by chunk while
 * SendMessageW runs. The handle must therefore stay open until that call returns, and dwError is
 * judged only afterwards.
 */
#include "richink/ink_stream.h"

#include <richedit.h>

namespace richink {
namespace {

// The callbacks report a failed read or write as an error, which ends the stream and reaches
// the caller through the stream's error field.
DWORD CALLBACK ReadFileChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, so the stream ends there without an
    // error.
    BOOL ok = ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(count), &read, nullptr);
    *done = static_cast<LONG>(read);
    return ok ? 0 : (GetLastError() ? GetLastError() : ERROR_READ_FAULT);
}

DWORD CALLBACK WriteFileChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    DWORD written = 0;
    BOOL ok = WriteFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(count), &written, nullptr);
    *done = static_cast<LONG>(written);
    if (!ok) return GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    // WriteFile may succeed yet write less: 4096 asked and 1000 written gives ERROR_DISK_FULL.
    return written == static_cast<DWORD>(count) ? 0 : ERROR_DISK_FULL;
}

}  // namespace

BOOL StreamFileIn(HWND window, DWORD format, LPCWSTR path) {
    if (!window) return FALSE;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, ReadFileChunk};
    SendMessageW(window, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
    CloseHandle(file);
    return stream.dwError == 0;
}

BOOL StreamFileOut(HWND window, DWORD format, LPCWSTR path) {
    if (!window) return FALSE;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, WriteFileChunk};
    SendMessageW(window, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
    // Closing comes first: the file was opened unshared, so DeleteFileW would fail while the
    // handle is open.
    BOOL written = CloseHandle(file) && stream.dwError == 0;
    if (!written) DeleteFileW(path);
    return written;
}

}  // namespace richink
