/*
 * Wraps one open registry key: its handle, the root it was opened from and its path below that
 * root. Opening goes through DoOpen, which first closes what the object held, so one object can
 * move on to a subkey or a parent. Values are read through Query, and many calls leave their
 * Windows result in m_lLastError. Subkeys are enumerated by an index kept in the object, so
 * ResetSubKeyEnum must come before the first EnumSubKey; a recursive DeleteKey uses this to remove
 * the children before the key itself.
 */
#include "common/registry.h"

#include <cwchar>
#include <vector>

#include "classlib/collections.h"

#if __has_include("classlib/app.h")
#include "classlib/app.h"
#define REGISTRY_HAS_APP 1
#endif
#include "common/paths.h"
#include "device/registry.h"

CRegistry::CRegistry()
    : m_hKey(nullptr), m_hRootKey(nullptr), m_lLastError(0), m_nSubKeyIndex(-1), m_nValueIndex(0) {}

CRegistry::~CRegistry() { Close(); }

BOOL CRegistry::DoOpen(HKEY root, LPCWSTR path, REGSAM access, BOOL create) {
    // This empties m_strKeyPath and forgets the old root, so a caller that builds on the old path
    // must pass a copy of its own, as OpenSubKey and OpenParent do.
    Close();
    if (!root) {
        // The application's own key: "Software\" + its registry key + its name.
        root = HKEY_CURRENT_USER;
        m_strKeyPath = L"Software\\";
#ifdef REGISTRY_HAS_APP
        if (CWinApp* app = AfxGetApp(); app && app->m_pszRegistryKey) m_strKeyPath += app->m_pszRegistryKey;
        AppendToPath(m_strKeyPath, AfxGetAppName());
#endif
    }
    AppendToPath(m_strKeyPath, path ? path : L"");
    m_hRootKey = root;
    if (create) {
        DWORD disposition = 0;
        m_lLastError = DevRegCreateKeyExW(root, m_strKeyPath, 0, nullptr, 0, access, nullptr, &m_hKey, &disposition);
    } else {
        m_lLastError = DevRegOpenKeyExW(root, m_strKeyPath, 0, access, &m_hKey);
    }
    // The value calls test the handle for null, so a failed open must leave it null. The path and
    // root of the attempt are kept.
    if (m_lLastError != ERROR_SUCCESS) m_hKey = nullptr;
    return m_lLastError == ERROR_SUCCESS;
}

BOOL CRegistry::Open(HKEY root, LPCWSTR path, BOOL create) { return DoOpen(root, path, KEY_ALL_ACCESS, create); }

BOOL CRegistry::OpenWithAccess(HKEY root, LPCWSTR path, REGSAM access, BOOL create) {
    return DoOpen(root, path, access, create);
}

BOOL CRegistry::OpenFromResource(HKEY root, UINT pathId, BOOL create) {
    CString path;
    if (!path.LoadString(pathId)) return FALSE;
    return Open(root, path, create);
}

BOOL CRegistry::OpenSubKey(LPCWSTR name, BOOL create) {
    CString path = CombinePath(m_strKeyPath, name);
    return DoOpen(m_hRootKey, path, KEY_ALL_ACCESS, create);
}

BOOL CRegistry::OpenSubKeyFromResource(UINT nameId, BOOL create) {
    CString name;
    if (!name.LoadString(nameId)) return FALSE;
    return OpenSubKey(name, create);
}

// Software\A\B leads to Software\A. A path with no backslash, or only a leading one, has no parent
// here and returns before the current key is closed.
BOOL CRegistry::OpenParent() {
    int slash = m_strKeyPath.ReverseFind(L'\\');
    if (slash <= 0) return FALSE;
    CString parent = m_strKeyPath.Left(slash);
    return DoOpen(m_hRootKey, parent, KEY_ALL_ACCESS, FALSE);
}

// The new object opens its own handle from the same root, and this key stays open. The caller owns
// the result and must delete it; null means the open failed.
CRegistry* CRegistry::CreateSubKeyObject(LPCWSTR name, BOOL create) {
    CRegistry* sub = new CRegistry;
    if (!sub->Open(m_hRootKey, CombinePath(m_strKeyPath, name), create)) {
        delete sub;
        return nullptr;
    }
    return sub;
}

BOOL CRegistry::Close() {
    m_nSubKeyIndex = -1;
    m_strKeyPath.Empty();
    if (m_hKey) m_lLastError = RegCloseKey(m_hKey);
    m_hKey = nullptr;
    // The root is only forgotten, not closed: it belongs to the caller and may be another object's
    // open key, as in DeleteSubKey.
    m_hRootKey = nullptr;
    return m_lLastError == ERROR_SUCCESS;
}

// Sizes are in bytes, and a null name means the key's default value. m_lLastError is left alone
// here; callers that report through it store the result themselves.
LONG CRegistry::Query(LPCWSTR name, DWORD* type, void* data, DWORD* size) {
    if (!m_hKey) return ERROR_INVALID_HANDLE;
    return RegQueryValueExW(m_hKey, name, nullptr, type, static_cast<BYTE*>(data), size);
}

BOOL CRegistry::ValueExists(LPCWSTR name) { return GetValueSize(name) != 0; }

DWORD CRegistry::GetValueType(LPCWSTR name) {
    DWORD type = 0;
    m_lLastError = Query(name, &type, nullptr, nullptr);
    return m_lLastError == ERROR_SUCCESS ? type : 0;
}

DWORD CRegistry::GetValueSize(LPCWSTR name) {
    DWORD size = 0;
    m_lLastError = Query(name, nullptr, nullptr, &size);
    return m_lLastError == ERROR_SUCCESS ? size : 0;
}

CString CRegistry::ReadString(LPCWSTR name, LPCWSTR defaultText) {
    CString fallback(defaultText ? defaultText : L"");
    DWORD size = GetValueSize(name);
    if (size == 0) return fallback;
#ifdef REGISTRY_JOIN_MULTI_SZ
    const bool joined = GetValueType(name) == REG_MULTI_SZ;
#endif
    // A buffer of `size` characters: twice the room the bytes need, and always NUL-terminated.
    std::vector<wchar_t> buffer(size + 1, L'\0');
    // The second query is offered only the bytes measured by the first, so a value that grew in
    // between fails and gives the default.
    DWORD got = size;
    m_lLastError = Query(name, nullptr, buffer.data(), &got);
    if (m_lLastError != ERROR_SUCCESS) return fallback;
#ifdef REGISTRY_JOIN_MULTI_SZ
    if (joined) {
        CString text;
        for (DWORD i = 0; i < size; ++i) {
            if (buffer[i] != L'\0') {
                text += buffer[i];
            } else {
                // Traced for a, NUL, b, NUL, NUL: the first NUL is followed by b and becomes a
                // line break, the second is followed by a NUL and ends the text.
                if (i + 1 >= size || buffer[i + 1] == L'\0') break;  // the closing double NUL
                text += L"\r\n";
            }
        }
        return text;
    }
#endif
    return CString(buffer.data());
}

// The capacity counts characters, the NUL included: hello in a buffer of 4 becomes hel and returns
// 3.
int CRegistry::ReadStringToBuffer(LPCWSTR name, LPCWSTR defaultText, LPWSTR buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    CString text = ReadString(name, defaultText);
    int length = text.GetLength() < capacity - 1 ? text.GetLength() : capacity - 1;
    wmemcpy(buffer, text, length);
    buffer[length] = L'\0';
    return length;
}

BOOL CRegistry::WriteString(LPCWSTR name, LPCWSTR text) {
    // The stored size includes the closing NUL: ab takes 3 characters, 6 bytes.
    DWORD bytes = static_cast<DWORD>(((text ? wcslen(text) : 0) + 1) * sizeof(wchar_t));
    m_lLastError = m_hKey ? RegSetValueExW(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes)
                          : ERROR_INVALID_HANDLE;
    return m_lLastError == ERROR_SUCCESS;
}

// A value longer than four bytes does not fit and gives the default.
DWORD CRegistry::ReadDWORD(LPCWSTR name, DWORD defaultValue) {
    DWORD value = 0, size = sizeof value;
    m_lLastError = Query(name, nullptr, &value, &size);
    return m_lLastError == ERROR_SUCCESS ? value : defaultValue;
}

BOOL CRegistry::WriteDWORD(LPCWSTR name, DWORD value) {
    m_lLastError = m_hKey ? RegSetValueExW(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                           sizeof value)
                          : ERROR_INVALID_HANDLE;
    return m_lLastError == ERROR_SUCCESS;
}

// Returns the bytes copied; 0 stands alike for a missing value, an empty one and a buffer that is
// too small.
DWORD CRegistry::ReadBinary(LPCWSTR name, void* buffer, DWORD size) {
    DWORD got = size;
    return Query(name, nullptr, buffer, &got) == ERROR_SUCCESS ? got : 0;
}

BOOL CRegistry::WriteBinary(LPCWSTR name, const void* data, DWORD size) {
    if (!m_hKey) return FALSE;
    return RegSetValueExW(m_hKey, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

BOOL CRegistry::ReadDefaultValueToBuffer(LPCWSTR defaultText, LPWSTR buffer, DWORD size) {
    DWORD got = size;
    // The size is in bytes while lstrcpynW counts characters: 520 bytes hold 260.
    const int capacity = static_cast<int>(size / sizeof(wchar_t));
    // The default is cut to the buffer's size: a long one never runs past it.
    if (Query(nullptr, nullptr, buffer, &got) != ERROR_SUCCESS && buffer && capacity > 0)
        lstrcpynW(buffer, defaultText ? defaultText : L"", capacity);
    return m_lLastError == ERROR_SUCCESS;
}

BOOL CRegistry::ReadDefaultValue(LPCWSTR defaultText, CString& value) {
    // The query gets the buffer's size in bytes less the last character, which stays the NUL a
    // value stored without one still needs.
    const int length = GetMaxStringLength();
    std::vector<wchar_t> buffer(length + 1, L'\0');
    BOOL ok = ReadDefaultValueToBuffer(defaultText, buffer.data(), static_cast<DWORD>(length * sizeof(wchar_t)));
    value = buffer.data();
    return ok;
}

BOOL CRegistry::WriteDefaultValue(LPCWSTR text) { return WriteString(nullptr, text); }

BOOL CRegistry::DeleteValue(LPCWSTR name) {
    m_lLastError = m_hKey ? RegDeleteValueW(m_hKey, name) : ERROR_INVALID_HANDLE;
    return m_lLastError == ERROR_SUCCESS;
}

BOOL CRegistry::DeleteKey(BOOL recursive) {
    if (recursive) {
        // Names first: deleting while enumerating would disturb the enumeration's index.
        CStringArray names;
        CString name;
        ResetSubKeyEnum();
        while (EnumSubKey(name)) names.Add(name);
        // The children go while m_hKey is still open, since DeleteSubKey opens each of them below
        // it.
        for (int i = 0; i < names.GetSize(); ++i) DeleteSubKey(names[i], TRUE);
    }
    // Close clears both members, yet the delete needs them. The object ends up closed whether or
    // not the delete succeeds.
    HKEY root = m_hRootKey;
    CString path = m_strKeyPath;
    Close();
    m_lLastError = DevRegDeleteKeyW(root, path);
    return m_lLastError == ERROR_SUCCESS;
}

// The child's root is this key's handle and its path just the name, so this key must be open and
// stay open during the call.
BOOL CRegistry::DeleteSubKey(LPCWSTR name, BOOL recursive) {
    CRegistry* sub = new CRegistry;
    BOOL ok = sub->Open(m_hKey, name, FALSE) && sub->DeleteKey(recursive);
    delete sub;
    return ok;
}

BOOL CRegistry::EnumSubKey(CString& name) {
    // Close puts the index back to -1, so a reopened key needs ResetSubKeyEnum again.
    if (m_nSubKeyIndex < 0) return FALSE;
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD capacity = MAX_PATH + 1;
    LONG result = m_hKey ? RegEnumKeyExW(m_hKey, m_nSubKeyIndex, buffer, &capacity, nullptr, nullptr, nullptr, nullptr)
                         : ERROR_INVALID_HANDLE;
    // Any failure ends the enumeration: counting a failed step as a name would never end on a
    // closed or deleted key.
    if (result != ERROR_SUCCESS) return FALSE;
    ++m_nSubKeyIndex;
    name = buffer;
    return TRUE;
}

// The index moves only on success, so when a buffer proves too small both are enlarged and the
// same value is asked for again. With 2000 bytes of data the first try at 520 fails and the next
// offers 2260.
BOOL CRegistry::EnumValue(CString& name) {
    DWORD nameCapacity = 260, dataSize = 260 * sizeof(wchar_t);
    std::vector<wchar_t> nameBuffer(nameCapacity + 1);
    std::vector<BYTE> data(dataSize);
    for (;;) {
        DWORD nameChars = nameCapacity, dataBytes = dataSize;
        LONG result = m_hKey ? RegEnumValueW(m_hKey, m_nValueIndex, nameBuffer.data(), &nameChars, nullptr, nullptr,
                                             data.data(), &dataBytes)
                             : ERROR_INVALID_HANDLE;
        if (result == ERROR_MORE_DATA) {
            nameCapacity += 260;
            dataSize = (dataBytes > dataSize ? dataBytes : dataSize) + 260;
            nameBuffer.resize(nameCapacity + 1);
            data.resize(dataSize);
            continue;
        }
        if (result != ERROR_SUCCESS) return FALSE;  // the end, or a key that cannot be read
        ++m_nValueIndex;
        name = nameBuffer.data();
        return TRUE;
    }
}
