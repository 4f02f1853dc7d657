// CRegistry: the suite's handle on one registry key of the device. It opens or creates the key
// below a root, reads and writes its values, enumerates subkeys and values, deletes values and
// key trees. Plain class: no base, no virtual operations, no locking; one thread at a time.
//
// Key paths are kept exactly as given (the suite's paths begin with "\"); the device layer makes
// the desktop registry take them.
//
// One source, two builds: the gateway's (REGISTRY_JOIN_MULTI_SZ) reads a REG_MULTI_SZ value as
// its strings joined by "\r\n"; every other deliverable reads its first string.
#pragma once
#include <windows.h>

#include "classlib/string.h"

class CRegistry {
public:
    CRegistry();
    ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opening. Each returns TRUE when the registry call succeeded; its result is the last error.
    BOOL Open(HKEY root, LPCWSTR path, BOOL create);  // KEY_ALL_ACCESS
    BOOL OpenWithAccess(HKEY root, LPCWSTR path, REGSAM access, BOOL create);
    BOOL OpenFromResource(HKEY root, UINT pathId, BOOL create);
    BOOL OpenSubKey(LPCWSTR name, BOOL create);
    BOOL OpenSubKeyFromResource(UINT nameId, BOOL create);
    BOOL OpenParent();                                   // one level up; never creates
    CRegistry* CreateSubKeyObject(LPCWSTR name, BOOL create);  // caller deletes; NULL on failure
    BOOL Close();

    // Values (name NULL or "" is the key's unnamed default value).
    BOOL ValueExists(LPCWSTR name);
    DWORD GetValueType(LPCWSTR name);
    DWORD GetValueSize(LPCWSTR name);
    int GetMaxStringLength() const { return 1024; }
    CString ReadString(LPCWSTR name, LPCWSTR defaultText);
    int ReadStringToBuffer(LPCWSTR name, LPCWSTR defaultText, LPWSTR buffer, int capacity);
    BOOL WriteString(LPCWSTR name, LPCWSTR text);
    DWORD ReadDWORD(LPCWSTR name, DWORD defaultValue);
    long ReadDWORD(LPCWSTR name, long defaultValue) { return static_cast<long>(ReadDWORD(name, static_cast<DWORD>(defaultValue))); }
    int ReadDWORD(LPCWSTR name, int defaultValue) { return static_cast<int>(ReadDWORD(name, static_cast<DWORD>(defaultValue))); }
    UINT ReadDWORD(LPCWSTR name, UINT defaultValue) { return static_cast<UINT>(ReadDWORD(name, static_cast<DWORD>(defaultValue))); }
    BOOL WriteDWORD(LPCWSTR name, DWORD value);
    BOOL WriteDWORD(LPCWSTR name, long value) { return WriteDWORD(name, static_cast<DWORD>(value)); }
    BOOL WriteDWORD(LPCWSTR name, int value) { return WriteDWORD(name, static_cast<DWORD>(value)); }
    BOOL WriteDWORD(LPCWSTR name, UINT value) { return WriteDWORD(name, static_cast<DWORD>(value)); }
    DWORD ReadBinary(LPCWSTR name, void* buffer, DWORD size);
    BOOL WriteBinary(LPCWSTR name, const void* data, DWORD size);
    // `size` is the buffer's size in bytes; a default text longer than the buffer is cut to it.
    BOOL ReadDefaultValueToBuffer(LPCWSTR defaultText, LPWSTR buffer, DWORD size);
    // A value of fewer than GetMaxStringLength() characters; a longer value (or none) gives the
    // default, cut to that length.
    BOOL ReadDefaultValue(LPCWSTR defaultText, CString& value);
    BOOL WriteDefaultValue(LPCWSTR text);
    BOOL DeleteValue(LPCWSTR name);

    // Keys and enumeration.
    BOOL DeleteKey(BOOL recursive);               // the open key; the object is closed afterwards
    BOOL DeleteSubKey(LPCWSTR name, BOOL recursive);
    void ResetSubKeyEnum() { m_nSubKeyIndex = 0; }
    BOOL EnumSubKey(CString& name);
    void ResetValueEnum() { m_nValueIndex = 0; }
    BOOL EnumValue(CString& name);
    LONG GetLastErrorCode() const { return m_lLastError; }

    HKEY GetKeyHandle() const { return m_hKey; }
    const CString& GetKeyPath() const { return m_strKeyPath; }

private:
    BOOL DoOpen(HKEY root, LPCWSTR path, REGSAM access, BOOL create);
    LONG Query(LPCWSTR name, DWORD* type, void* data, DWORD* size);

    CString m_strKeyPath;
    HKEY m_hKey;
    HKEY m_hRootKey;
    LONG m_lLastError;
    int m_nSubKeyIndex;
    int m_nValueIndex;
};
