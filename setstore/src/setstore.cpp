/*
 * Keeps settings as string values in the current user's registry, where each section is a subkey
 * of one fixed key and the settings file argument is ignored.
 */
#include "setstore/setstore.h"

#include "common/registry.h"

namespace {

CString SectionKey(const CString* section) {
    CString path = L"\\Software\\Korvalen\\Pocket VERDO\\PVERDO8\\";
    if (section) path += *section;
    return path;
}

}  // namespace

extern "C" BOOL Read(const CString* /*settingsFile*/, const CString* section, const CString* key, CString* value) {
    CRegistry reg;
    if (!reg.Open(HKEY_CURRENT_USER, SectionKey(section), FALSE)) return FALSE;
    CString text = reg.ReadString(key ? static_cast<LPCWSTR>(*key) : L"", nullptr);
    // An absent value gives empty text and TRUE; FALSE means the section did not open, and then
    // *value is left untouched.
    if (value) *value = text;
    reg.Close();
    return TRUE;
}

extern "C" BOOL Write(const CString* /*settingsFile*/, const CString* section, const CString* key,
                      const CString* value) {
    CRegistry reg;
    if (!reg.Open(HKEY_CURRENT_USER, SectionKey(section), TRUE)) return FALSE;
    return reg.WriteString(key ? static_cast<LPCWSTR>(*key) : L"", value ? static_cast<LPCWSTR>(*value) : L"");
}
