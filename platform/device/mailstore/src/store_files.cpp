// The message store's folders and messages as files (mailstore/mailstore.h says how they look).
#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "mailstore/mailstore.h"

namespace mailstore {

namespace {

// First line of each message file. Decoded compares it exactly, so changing this text makes
// existing files unreadable.
constexpr char kMessageHeader[] = "message 1";
constexpr wchar_t kMessageExtension[] = L".msg";

// The first call measures, the second converts. The length is passed explicitly, so no terminating
// zero is added and zeros inside the text survive. For an empty text both calls return 0 and the
// result is empty.
std::string Utf8(const std::wstring& text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text) {
    int chars = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(chars, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), chars);
    return out;
}

// The one place where a store path becomes a path of the file system. Root is asked each time, so
// a change of the environment variable takes effect with the next call.
std::wstring PathOf(const std::wstring& folder) { return folder.empty() ? Root() : Root() + L"\\" + folder; }

bool IsDirectory(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadFileBytes(const std::wstring& path, std::string& data) {
    // Sharing delete access lets the file be renamed or deleted while it is being read. Write
    // access is not shared, so opening fails while another handle has the file open for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // Files of 64 << 20 = 67108864 bytes or more are refused, which also keeps the size within the
    // DWORD that ReadFile takes.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (64 << 20);
    if (ok) {
        data.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // A short read counts as failure, so callers see the whole content or none. Empty files
        // succeed without a read.
        ok = data.empty() || (ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) &&
                              read == data.size());
    }
    CloseHandle(file);
    return ok;
}

// Writes `data` under a temporary name in `folder` and renames it to `target` (replacing it
// only when `replace`); on any failure nothing is left behind.
HRESULT WriteWhole(const std::wstring& folder, const std::wstring& target, const std::string& data, bool replace) {
    wchar_t temporary[MAX_PATH];
    // With 0 as the number, GetTempFileNameW also creates the file, so the name is reserved. It
    // lies in the target's folder, which keeps the rename on one volume, and its ".tmp" ending
    // keeps Entries from listing it as a message.
    if (!GetTempFileNameW(folder.c_str(), L"new", 0, temporary)) return MAPI_E_DISK_ERROR;
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = false;
    if (file != INVALID_HANDLE_VALUE) {
        DWORD count = 0;
        // Empty data skips WriteFile, and count stays 0, which matches its size. The flush comes
        // before the rename so that the final name does not appear ahead of the content.
        written = (data.empty() || WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &count, nullptr)) &&
                  count == data.size() && FlushFileBuffers(file);
        // CloseHandle stands first so that it runs even when writing failed; the other way round,
        // && would skip it. The file must be closed before the rename, because it was opened
        // without sharing.
        written = CloseHandle(file) && written;
    }
    if (written &&
        MoveFileExW(temporary, target.c_str(), MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0)))
        return S_OK;
    // Taken before DeleteFileW, which may overwrite it. The code tells a name already in use from
    // other failures, and SaveMessage relies on that difference to try the next number.
    DWORD error = GetLastError();
    DeleteFileW(temporary);
    return written && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) ? MAPI_E_COLLISION
                                                                                     : MAPI_E_DISK_ERROR;
}

std::string Escaped(const std::wstring& text) {
    std::string utf8 = Utf8(text), out;
    for (char c : utf8) {
        // The backslash itself has to be escaped: "a\nb" typed with a real backslash would
        // otherwise come back as a line break. Working on UTF-8 bytes is enough, since the bytes
        // of multi-byte characters are all 0x80 or higher and match none of the three.
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::wstring Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The character behind a backslash is consumed with it, so "\\n" in a file yields a
        // backslash followed by n. A single backslash at the very end has no partner and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    // Converted once at the end, because a character may span several bytes and could not be
    // converted byte by byte.
    return Wide(out);
}

std::string Hex(const BYTE* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

bool FromHex(const std::string& text, std::vector<BYTE>& bytes) {
    // Each byte takes two digits, so an odd length cannot be whole. An empty text is accepted and
    // gives no bytes.
    if (text.size() % 2) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        if (sscanf(text.substr(i, 2).c_str(), "%2x", &value) != 1) return false;
        bytes.push_back(static_cast<BYTE>(value));
    }
    return true;
}

std::string Encoded(const Message& message) {
    std::string out = std::string(kMessageHeader) + "\n";
    // The map is ordered by tag, so the same properties give the same file content. Message's
    // folder and name are not written; ReadMessage restores them from the file's location.
    for (const auto& [tag, value] : message.properties) {
        char head[16];
        snprintf(head, sizeof head, "%08lx ", static_cast<unsigned long>(tag));
        out += head;
        switch (PROP_TYPE(tag)) {
        case PT_LONG: out += std::to_string(value.number); break;
        case PT_UNICODE: out += Escaped(value.text); break;
        case PT_SYSTIME: {
            ULONGLONG time = (ULONGLONG(value.time.dwHighDateTime) << 32) | value.time.dwLowDateTime;
            BYTE bytes[8];
            // Highest byte first: i = 0 shifts by 56, i = 7 by 0. The 16 digits therefore read
            // like the number itself, and Decoded rebuilds it by shifting left 8 bits per byte.
            for (int i = 0; i < 8; ++i) bytes[i] = static_cast<BYTE>(time >> (8 * (7 - i)));
            out += Hex(bytes, 8);
            break;
        }
        case PT_BINARY: out += Hex(value.bytes.data(), value.bytes.size()); break;
        }
        out += "\n";
    }
    return out;
}

bool Decoded(const std::string& data, Message& message) {
    size_t at = 0;
    // Hands out one line per call without its line break. A last line without a break is still
    // returned; at then lies past the end, and the next call answers false.
    auto line = [&](std::string& text) {
        if (at >= data.size()) return false;
        size_t end = data.find('\n', at);
        if (end == std::string::npos) end = data.size();
        text = data.substr(at, end - at);
        at = end + 1;
        return true;
    };
    std::string text;
    if (!line(text) || text != kMessageHeader) return false;
    message.properties.clear();
    while (line(text)) {
        // Eight digits and a space make 9 characters, so a line of exactly 9 is a property with an
        // empty value. PR_BODY_W with text "Hi" is the line "1000001f Hi", whose value starts at
        // index 9.
        if (text.size() < 9 || text[8] != ' ') return false;
        ULONG tag = std::strtoul(text.substr(0, 8).c_str(), nullptr, 16);
        std::string field = text.substr(9);
        Value value;
        switch (PROP_TYPE(tag)) {
        case PT_LONG: value.number = std::strtoul(field.c_str(), nullptr, 10); break;
        case PT_UNICODE: value.text = Unescaped(field); break;
        case PT_SYSTIME: {
            std::vector<BYTE> bytes;
            if (!FromHex(field, bytes) || bytes.size() != 8) return false;
            ULONGLONG time = 0;
            for (BYTE b : bytes) time = (time << 8) | b;
            value.time.dwHighDateTime = static_cast<DWORD>(time >> 32);
            value.time.dwLowDateTime = static_cast<DWORD>(time);
            break;
        }
        case PT_BINARY:
            if (!FromHex(field, value.bytes)) return false;
            break;
        // One unknown type rejects the whole file, rather than dropping a property that the next
        // save would then lose. On false the message may already hold the properties read so far,
        // so callers must not use it.
        default: return false;
        }
        message.properties[tag] = value;
    }
    return true;
}

bool IsMessageFile(const std::wstring& name) {
    size_t length = wcslen(kMessageExtension);
    // The name must be longer than the extension, so ".msg" alone does not count. Case is ignored,
    // as it is in Windows file names.
    return name.size() > length && _wcsicmp(name.c_str() + name.size() - length, kMessageExtension) == 0;
}

// Names of the entries of a folder of the file system, sorted.
std::vector<std::wstring> Entries(const std::wstring& path, bool directories) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = found.cFileName;
        bool directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // In a do-while loop continue jumps to the condition, so FindNextFileW still runs and a
        // skipped entry does not stall the search.
        if (name == L"." || name == L".." || directory != directories) continue;
        if (!directories && !IsMessageFile(name)) continue;
        names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The search promises no order of its own. Message numbers are padded to eight digits, so
    // sorting them as text also sorts them by number: "00000009.msg" comes before "00000010.msg".
    std::sort(names.begin(), names.end());
    return names;
}

// Checks one part of a path, not a path. Refusing separators and ".." keeps a name from pointing
// outside its parent folder.
bool ValidFolderName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos &&
           name.size() <= 128;
}

constexpr BYTE kFolderIdMark = 'F', kMessageIdMark = 'M';

// The mark, a zero byte, then the path's wide characters without a terminator. "Drafts" gives 2 +
// 6 * 2 = 14 bytes. The id contains the path itself, so it stops working when the folder or file
// is renamed.
std::vector<BYTE> EntryId(BYTE mark, const std::wstring& path) {
    std::vector<BYTE> id{mark, 0};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(path.data());
    id.insert(id.end(), bytes, bytes + path.size() * sizeof(wchar_t));
    return id;
}

}  // namespace

std::wstring Root() {
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(kRootVariable, path, MAX_PATH);
    // When the value does not fit, the call returns the size needed, which is at least MAX_PATH,
    // and the default is used. The same happens when the variable is unset or empty.
    if (length > 0 && length < MAX_PATH) return path;
    return kDefaultRoot;
}

bool KeepsType(ULONG tag) {
    ULONG type = PROP_TYPE(tag);
    return type == PT_LONG || type == PT_UNICODE || type == PT_SYSTIME || type == PT_BINARY;
}

std::wstring Message::Text(ULONG tag) const {
    auto found = properties.find(tag);
    return found == properties.end() ? L"" : found->second.text;
}

ULONG Message::Number(ULONG tag) const {
    auto found = properties.find(tag);
    return found == properties.end() ? 0 : found->second.number;
}

HRESULT EnsureStore() {
    std::wstring root = Root();
    // The second IsDirectory covers another process making the folder between the check and the
    // creation. CreateDirectoryW makes one level, so the folder above the root must already exist.
    if (!IsDirectory(root) && !CreateDirectoryW(root.c_str(), nullptr) && !IsDirectory(root)) return MAPI_E_DISK_ERROR;
    for (const wchar_t* folder : kDefaultFolders) {
        std::wstring path = PathOf(folder);
        if (!IsDirectory(path) && !CreateDirectoryW(path.c_str(), nullptr) && !IsDirectory(path))
            return MAPI_E_DISK_ERROR;
    }
    return S_OK;
}

bool FolderExists(const std::wstring& folder) {
    if (folder.empty()) return IsDirectory(Root());
    size_t start = 0;
    // Checks each part between backslashes. For "Drafts\VERDO" start goes 0, 7, 13 and the loop
    // ends at length 12. The <= matters for "Drafts\": start reaches 7, its length, and the empty
    // last part is refused.
    while (start <= folder.size()) {
        size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos) end = folder.size();
        if (!ValidFolderName(folder.substr(start, end - start))) return false;
        start = end + 1;
    }
    return IsDirectory(PathOf(folder));
}

HRESULT CreateFolder(const std::wstring& parent, const std::wstring& name, const std::wstring& comment,
                     bool openIfExists, std::wstring* path) {
    if (!ValidFolderName(name)) return MAPI_E_INVALID_PARAMETER;
    if (!FolderExists(parent)) return MAPI_E_NOT_FOUND;
    std::wstring folder = parent.empty() ? name : parent + L"\\" + name;
    std::wstring full = PathOf(folder);
    // Creating first and asking afterwards leaves no gap in which another writer could make the
    // folder unnoticed. An existing folder that is opened keeps its own comment; the one passed in
    // is ignored.
    if (!CreateDirectoryW(full.c_str(), nullptr)) {
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) return MAPI_E_DISK_ERROR;
        if (!IsDirectory(full) || !openIfExists) return MAPI_E_COLLISION;
    } else {
        HRESULT written = WriteWhole(full, full + L"\\" + kFolderInfoFile, Utf8(comment), true);
        if (FAILED(written)) {
            // The folder is still empty, since WriteWhole deleted its temporary file, so it can be
            // removed. Otherwise a retry would meet a collision with a folder that has no comment.
            RemoveDirectoryW(full.c_str());
            return written;
        }
    }
    if (path) *path = folder;
    return S_OK;
}

std::wstring FolderComment(const std::wstring& folder) {
    std::string data;
    return ReadFileBytes(PathOf(folder) + L"\\" + kFolderInfoFile, data) ? Wide(data) : L"";
}

std::vector<std::wstring> ListFolders(const std::wstring& folder) {
    return FolderExists(folder) ? Entries(PathOf(folder), true) : std::vector<std::wstring>{};
}

std::vector<std::wstring> AllFolders() {
    std::vector<std::wstring> all;
    // A stack that starts with the top folder "". It is walked but not reported, as it is not a
    // mail folder.
    std::vector<std::wstring> pending{L""};
    while (!pending.empty()) {
        std::wstring folder = pending.back();
        pending.pop_back();
        std::vector<std::wstring> inside = ListFolders(folder);
        // Pushed in reverse so that the first name is popped first. With Drafts holding VERDO, the
        // result runs Deleted Items, Drafts, Drafts\VERDO, Inbox, and so on.
        for (auto it = inside.rbegin(); it != inside.rend(); ++it)
            pending.push_back(folder.empty() ? *it : folder + L"\\" + *it);
        if (!folder.empty()) all.push_back(folder);
    }
    return all;
}

std::vector<Message> ListMessages(const std::wstring& folder) {
    std::vector<Message> messages;
    if (!FolderExists(folder)) return messages;
    for (const std::wstring& name : Entries(PathOf(folder), false)) {
        Message message;
        if (ReadMessage(folder, name, message)) messages.push_back(std::move(message));
    }
    return messages;
}

bool ReadMessage(const std::wstring& folder, const std::wstring& name, Message& message) {
    // The name must be a plain file name; a separator in it could lead to a file in another
    // folder.
    if (!FolderExists(folder) || !IsMessageFile(name) || name.find_first_of(L"\\/") != std::wstring::npos) return false;
    std::string data;
    if (!ReadFileBytes(PathOf(folder) + L"\\" + name, data) || !Decoded(data, message)) return false;
    // Set after decoding has succeeded. The name is what makes a later SaveMessage replace this
    // file instead of adding a new one.
    message.folder = folder;
    message.name = name;
    return true;
}

HRESULT SaveMessage(Message& message) {
    if (!FolderExists(message.folder)) return MAPI_E_NOT_FOUND;
    std::wstring folder = PathOf(message.folder);
    std::string data = Encoded(message);
    if (!message.name.empty()) return WriteWhole(folder, folder + L"\\" + message.name, data, true);
    // A new message takes the number after the highest one; another writer taking the same
    // number at the same moment makes the rename fail, and the next number is tried.
    unsigned next = 1;
    // The number is read from the start of the name: with 00000001.msg and 00000007.msg next
    // becomes 8, and gaps are not filled. A name without a leading number reads as 0 and leaves
    // next at 1 or more. Deleting the highest message frees its number again.
    for (const std::wstring& name : Entries(folder, false)) next = std::max(next, unsigned(_wtoi(name.c_str())) + 1);
    for (int attempt = 0; attempt < 100; ++attempt, ++next) {
        wchar_t name[32];
        swprintf(name, 32, L"%08u%ls", next, kMessageExtension);
        // The data can be reused for each attempt because the number is not part of the content.
        // Replacing is off, so a message saved by another writer is not overwritten.
        HRESULT written = WriteWhole(folder, folder + L"\\" + name, data, false);
        // Just a taken number leads to another attempt; a disk error is returned at once. The name
        // is set on success alone, so a failed message still counts as new and can be saved again.
        if (written != MAPI_E_COLLISION) {
            if (SUCCEEDED(written)) message.name = name;
            return written;
        }
    }
    return MAPI_E_DISK_ERROR;
}

std::vector<BYTE> FolderEntryId(const std::wstring& folder) { return EntryId(kFolderIdMark, folder); }

std::vector<BYTE> MessageEntryId(const std::wstring& folder, const std::wstring& name) {
    return EntryId(kMessageIdMark, folder + L"\\" + name);
}

bool ParseEntryId(const BYTE* id, ULONG size, std::wstring& folder, std::wstring& name) {
    // EntryId writes whole wide characters behind two bytes, so an odd size cannot be one of its
    // ids. The size is tested before the bytes are read.
    if (!id || size < 2 || size % 2 || id[1] != 0 || (id[0] != kFolderIdMark && id[0] != kMessageIdMark)) return false;
    std::wstring path(reinterpret_cast<const wchar_t*>(id + 2), (size - 2) / sizeof(wchar_t));
    if (id[0] == kFolderIdMark) {
        folder = path;
        name.clear();
        return !folder.empty() && FolderExists(folder);  // the top holds folders only, it is none
    }
    // The last backslash separates folder and file: "Drafts\VERDO\00000001.msg" splits into
    // "Drafts\VERDO" and "00000001.msg".
    size_t split = path.rfind(L'\\');
    if (split == std::wstring::npos) return false;
    folder = path.substr(0, split);
    name = path.substr(split + 1);
    // Confirms the folder and the form of the name, not that the file exists. For a deleted
    // message this is still true, and ReadMessage is what fails.
    return FolderExists(folder) && IsMessageFile(name);
}

}  // namespace mailstore
