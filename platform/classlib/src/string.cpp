// The two widths of CStringT: what the template needs of each.
#include "classlib/string.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace classlib::chars {

namespace {
int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

// The text of string `id` inside the module's resource (not zero-terminated); 0 when absent.
int Resource(HINSTANCE module, UINT id, const wchar_t*& text) {
    text = nullptr;
    int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? length : 0;
}
}  // namespace

int Length(const wchar_t* text) { return static_cast<int>(wcslen(text)); }
int Length(const char* text) { return static_cast<int>(strlen(text)); }
int CompareOrdinal(const wchar_t* a, const wchar_t* b) { return Sign(wcscmp(a, b)); }
int CompareOrdinal(const char* a, const char* b) { return Sign(strcmp(a, b)); }

// CharUpper/CharLower fold every alphabet of the code (Cyrillic included), not only Latin.
wchar_t Upper(wchar_t c) {
    return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(c)))));
}
wchar_t Lower(wchar_t c) {
    return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(c)))));
}
char Upper(char c) {
    UINT_PTR code = static_cast<unsigned char>(c);
    return static_cast<char>(reinterpret_cast<UINT_PTR>(CharUpperA(reinterpret_cast<LPSTR>(code))));
}
char Lower(char c) {
    UINT_PTR code = static_cast<unsigned char>(c);
    return static_cast<char>(reinterpret_cast<UINT_PTR>(CharLowerA(reinterpret_cast<LPSTR>(code))));
}
bool IsSpace(wchar_t c) { return iswspace(c) != 0; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The runtime's own printf family, in whose wide form "%s" takes a wide text.
int FormattedLength(const wchar_t* format, va_list args) { return _vscwprintf(format, args); }
int FormattedLength(const char* format, va_list args) { return _vscprintf(format, args); }
void FormatInto(wchar_t* buffer, int length, const wchar_t* format, va_list args) {
    _vsnwprintf(buffer, static_cast<size_t>(length) + 1, format, args);
}
void FormatInto(char* buffer, int length, const char* format, va_list args) {
    _vsnprintf(buffer, static_cast<size_t>(length) + 1, format, args);
}

bool Load(HINSTANCE module, UINT id, CStringT<wchar_t>& text) {
    const wchar_t* resource;
    int length = Resource(module, id, resource);
    if (length <= 0) return false;
    text = CStringT<wchar_t>(resource, length);
    return true;
}

// 8-bit texts are the string table's texts in the system code page.
bool Load(HINSTANCE module, UINT id, CStringT<char>& text) {
    const wchar_t* resource;
    int length = Resource(module, id, resource);
    if (length <= 0) return false;
    int bytes = WideCharToMultiByte(CP_ACP, 0, resource, length, nullptr, 0, nullptr, nullptr);
    CStringT<char> result;
    WideCharToMultiByte(CP_ACP, 0, resource, length, result.GetBufferSetLength(bytes), bytes, nullptr, nullptr);
    text = static_cast<CStringT<char>&&>(result);
    return true;
}

}  // namespace classlib::chars
