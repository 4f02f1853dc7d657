/*
 * Splits and joins paths as plain text and finds the suite's install folder, from which the full
 * paths of its programs and libraries are built. Both slash kinds count as separators when a path
 * is taken apart; joining writes a backslash. LoadLibraryByFullPath loads only what IsFullPath
 * accepts, so a bare file name never starts a library search.
 */
#include "common/paths.h"

#include <cstdio>
#include <cwctype>

#include "common/registry.h"
#include "device/system.h"

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

int LastSeparator(const CString& path) {
    int a = path.ReverseFind(L'\\'), b = path.ReverseFind(L'/');
    return a > b ? a : b;
}

const wchar_t kSectionKey[] = L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";

}  // namespace

void AddBackslash(CString& path) {
    int length = path.GetLength();
    if (length > 0 && !IsSeparator(path[length - 1])) path += L'\\';
}

// An empty path takes no backslash, so the component stays relative: an empty folder with
// setstore.dll gives setstore.dll, which IsFullPath refuses.
CString& AppendToPath(CString& path, LPCWSTR component) {
    AddBackslash(path);
    path += component;
    return path;
}

CString CombinePath(const CString& path, LPCWSTR component) {
    CString combined = path;
    return AppendToPath(combined, component);
}

CString StripBackslash(const CString& path) {
    int length = path.GetLength();
    if (length < 2 || length == 3 || path[1] == L':' || !IsSeparator(path[length - 1])) return path;
    return path.Left(length - 1);
}

CString GetFileNameFromPath(const CString& path) {
    return path.Mid(LastSeparator(path) + 1);
}

CString GetFileExtension(const CString& path) {
    // Only the name is searched, so the dot in \v1.2\readme does not begin an extension.
    CString name = GetFileNameFromPath(path);
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString GetFileTitleFromPath(const CString& path) {
    CString name = GetFileNameFromPath(path);
    if (name.IsEmpty()) return name;
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString GetFolderFromPath(const CString& path) {
    CString name = GetFileNameFromPath(path);
    if (name.IsEmpty()) return CString();
    return path.Left(path.GetLength() - name.GetLength());
}

// Tries to open the file for reading, so a folder, or a file locked against readers, counts as
// missing.
BOOL FileExists(LPCWSTR path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    CloseHandle(file);
    return TRUE;
}

CString GetInstallPath() {
    CRegistry key;
    key.Open(HKEY_CURRENT_USER, kSectionKey, TRUE);
    CString path = key.ReadString(L"path", nullptr);
    if (path.GetLength() <= 1) {
        wchar_t program[MAX_PATH] = {};
        DevGetModuleFileNameW(nullptr, program, MAX_PATH);
        CString folder(program);
        // A program in the root, such as \app.exe, has its slash at 0 and gives an empty folder;
        // so short a stored value is worked out again on the next call.
        int slash = folder.ReverseFind(L'\\');
        path = slash < 0 ? CString(L"\\") : folder.Left(slash);
        key.WriteString(L"path", path);
        key.Close();
    }
    return path;
}

BOOL IsFullPath(LPCWSTR path) {
    if (!path || !path[0]) return FALSE;
    if (IsSeparator(path[0])) return TRUE;
    // Tested left to right, so path[2] is read only when path[1] is not the end of the string.
    return iswalpha(path[0]) && path[1] == L':' && IsSeparator(path[2]);
}

HMODULE LoadLibraryByFullPath(LPCWSTR path) {
    if (!IsFullPath(path)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return LoadLibraryW(path);
}

float GetOSVersionNumber() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    DevGetVersionExW(&info);
    // The minor version read as a decimal fraction: minor 20 gives 0.2, minor 1 gives 0.1.
    wchar_t fraction[32];
    swprintf(fraction, 32, L"0.%d", static_cast<int>(info.dwMinorVersion));
    float minor = 0.0f;
    swscanf(fraction, L"%f", &minor);
    return static_cast<float>(info.dwMajorVersion) + minor;
}
