#include "kits/regexp.h"

#include <string>

namespace {

// "." outside a bracket expression becomes "[\s\S]"; escapes ("\.") and bracket contents are
// left as written.
std::wstring WithDotMatchingAll(const wchar_t* pattern) {
    std::wstring out;
    bool inBracket = false;
    for (const wchar_t* p = pattern; *p; ++p) {
        if (*p == L'\\' && p[1]) {
            out += p[0];
            out += p[1];
            ++p;
        } else if (inBracket) {
            out += *p;
            if (*p == L']') inBracket = false;
        } else if (*p == L'[') {
            out += *p;
            inBracket = true;  // an unescaped "]" ends it, as std::wregex reads it
        } else if (*p == L'.') {
            out += L"[\\s\\S]";
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

BOOL CRegExp::Compile(LPCWSTR pattern) {
    m_regex.reset();
    if (!pattern) return FALSE;
    try {
        m_regex = std::make_shared<const std::wregex>(
            WithDotMatchingAll(pattern),
            std::regex_constants::ECMAScript | std::regex_constants::nosubs | std::regex_constants::__polynomial);
    } catch (const std::regex_error&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CRegExp::Match(const CString& text) const { return Match(text.GetString(), text.GetLength()); }

BOOL CRegExp::Match(const wchar_t* text, int length) const {
    if (!m_regex || !text || length < 0) return FALSE;
    try {
        return std::regex_search(text, text + length, *m_regex) ? TRUE : FALSE;
    } catch (const std::regex_error&) {
        return FALSE;  // the matcher gave up (too complex); no match is the safe answer
    }
}
