// The device's special folders and its shortcut files.
#include <shlobj.h>

#include <string>

#include "device/shell.h"

namespace {

const wchar_t* SpecialFolder(int folder) {
    switch (folder) {
    case CSIDL_PROGRAMS: return L"\\Windows\\Start Menu\\Programs";
    case CSIDL_STARTUP: return L"\\Windows\\StartUp";
    case CSIDL_PERSONAL: return L"\\My Documents";
    case CSIDL_STARTMENU: return L"\\Windows\\Start Menu";
    case CSIDL_FONTS: return L"\\Windows\\Fonts";
    case CSIDL_WINDOWS: return L"\\Windows";
    case CSIDL_PROGRAM_FILES: return L"\\Program Files";
    default: return nullptr;
    }
}

}  // namespace

BOOL DevGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
    // The create flag is masked off so that the switch sees the bare folder number.
    const wchar_t* name = SpecialFolder(folder & ~CSIDL_FLAG_CREATE);
    if (!path || !name) return FALSE;
    // The caller's buffer must hold MAX_PATH characters, as no size is passed in.
    lstrcpynW(path, name, MAX_PATH);
    // SHCreateDirectoryExW needs a full path, so the drive is added here although the caller gets
    // the path without it.
    if (create) SHCreateDirectoryExW(nullptr, (L"C:" + std::wstring(name)).c_str(), nullptr);
    return TRUE;
}

BOOL DevCreateShortcut(LPCWSTR shortcut, LPCWSTR target, LPCWSTR arguments) {
    if (!shortcut || !target || !*target) return FALSE;
    // The target is quoted even without spaces, which keeps it apart from the arguments: \a.exe
    // with -x becomes "\a.exe" -x.
    std::wstring body = L"\"" + std::wstring(target) + L"\"";
    if (arguments && *arguments) body += L" " + std::wstring(arguments);
    return DevCreateShortcutFromText(shortcut, body.c_str());
}

BOOL DevCreateShortcutFromText(LPCWSTR shortcut, LPCWSTR text) {
    if (!shortcut || !text || !*text) return FALSE;
    std::wstring body = text;
    // Text with a space that doesn't begin with a quote is quoted as a whole.
    if (body.front() != L'"' && body.find(L' ') != std::wstring::npos) body = L"\"" + body + L"\"";
    // The number counts the characters of the body with its quotes, so "\a.exe" is stored as
    // 8#"\a.exe".
    std::wstring line = std::to_wstring(body.size()) + L"#" + body;
    int bytes = WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string encoded(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), encoded.data(), bytes, nullptr, nullptr);
    HANDLE file = CreateFileW(shortcut, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(file, encoded.data(), static_cast<DWORD>(encoded.size()), &written, nullptr) &&
              written == encoded.size();
    // Kept because closing or deleting the file can change the last error.
    DWORD error = GetLastError();
    CloseHandle(file);
    // Deleted only after the handle is closed, since the file was opened without sharing.
    if (!ok) DeleteFileW(shortcut);
    SetLastError(error);
    return ok;
}

BOOL DevGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int capacity) {
    if (!shortcut || !target || capacity <= 0) return FALSE;
    HANDLE file = CreateFileW(shortcut, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    // 584 elements with one held back: at most 583 bytes are read, and both zeroed arrays keep a
    // terminator.
    char bytes[2 * MAX_PATH + 64] = {};
    DWORD read = 0;
    BOOL ok = ReadFile(file, bytes, sizeof bytes - 1, &read, nullptr);
    CloseHandle(file);
    if (!ok) return FALSE;
    wchar_t text[2 * MAX_PATH + 64] = {};
    MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(read), text, static_cast<int>(std::size(text)) - 1);
    std::wstring line(text);
    size_t hash = line.find(L'#');
    if (hash == std::wstring::npos || hash == 0 || line.find_first_not_of(L"0123456789") != hash) return FALSE;
    std::wstring body = line.substr(hash + 1);
    while (!body.empty() && (body.back() == L'\r' || body.back() == L'\n')) body.pop_back();
    if (std::stoul(line.substr(0, hash)) != body.size()) return FALSE;
    // Only a path in quotes is taken; whatever follows the closing quote is left out of the
    // result.
    size_t close = body.size() > 1 && body[0] == L'"' ? body.find(L'"', 1) : std::wstring::npos;
    if (close == std::wstring::npos) return FALSE;
    std::wstring path = body.substr(1, close - 1);
    // The capacity includes the terminator, so 260 takes a path of up to 259 characters.
    if (path.empty() || path.size() >= static_cast<size_t>(capacity)) return FALSE;
    lstrcpynW(target, path.c_str(), capacity);
    return TRUE;
}
