// The first fields of a record, without splitting the whole of it: the engine reads a few fields
// of many records for every word it translates.
#pragma once
#include <string_view>

namespace lingua {

// The first `n` pieces of `text` split on `separator` (empty pieces kept, as Split keeps them),
// into `fields`; the number of pieces there are, at most `n`.
inline size_t SplitFirst(std::wstring_view text, wchar_t separator, std::wstring_view* fields, size_t n) {
    size_t count = 0;
    for (size_t start = 0; count < n;) {
        size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos) {
            fields[count++] = text.substr(start);
            break;
        }
        fields[count++] = text.substr(start, end - start);
        start = end + 1;
    }
    return count;
}

}  // namespace lingua
