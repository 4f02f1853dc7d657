/*
 * Passes registry calls on to the platform after dropping one leading backslash from the key path,
 * a form the platform functions refuse. Null and paths without the backslash go through unchanged.
 */
#include "device/registry.h"

LPCWSTR DevRegPath(LPCWSTR subKey) {
    return (subKey && subKey[0] == L'\\') ? subKey + 1 : subKey;
}

LONG DevRegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    return RegOpenKeyExW(root, DevRegPath(subKey), options, access, result);
}

LONG DevRegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                        REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
    return RegCreateKeyExW(root, DevRegPath(subKey), reserved, keyClass, options, access, security, result,
                           disposition);
}

LONG DevRegDeleteKeyW(HKEY root, LPCWSTR subKey) {
    LPCWSTR path = DevRegPath(subKey);
    if (!path || !*path) return RegDeleteKeyW(root, path);  // the key itself: as the platform does
    // Access denied is also the answer for a key that has subkeys, so that result alone leads to
    // the tree deletion.
    LONG result = RegDeleteKeyW(root, path);
    if (result != ERROR_ACCESS_DENIED) return result;
    // The key has subkeys: the device removes the whole tree.
    return RegDeleteTreeW(root, path);
}
