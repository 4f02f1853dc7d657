// The named character references of HTML 4.01 ("amp", "nbsp", "Agrave", ...): 252 names, case
// counts.
#pragma once
#include <cstddef>

struct NamedReference {
    const wchar_t* name;
    unsigned codePoint;
};

// The reference of that name (the `length` characters at `name`, without "&" and ";"); nullptr
// when it is not one.
const NamedReference* FindNamedReference(const wchar_t* name, size_t length);
