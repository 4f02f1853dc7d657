/*
 * Sorts by repeated passes of neighbour swaps; sorting and then reversing gives descending order.
 */
#include "SortStringArray.h"

#include <wchar.h>

BOOL CSortStringArray::SwapIfGreater(INT_PTR i) {
    // Equal texts must not count as a swap, or Sort would never finish.
    if (_wcsicmp(GetAt(i), GetAt(i + 1)) <= 0) return FALSE;
    CString first = GetAt(i);
    SetAt(i, GetAt(i + 1));
    SetAt(i + 1, first);
    return TRUE;
}

void CSortStringArray::Sort() {
    if (GetSize() < 2) return;
    for (BOOL swapped = TRUE; swapped;) {
        swapped = FALSE;
        for (INT_PTR i = 0; i + 1 < GetSize(); ++i)
            if (SwapIfGreater(i)) swapped = TRUE;
    }
}

void CSortStringArray::Reverse() {
    CStringArray reversed;
    // Copied backwards first, because writing in place would overwrite elements still to be read.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) reversed.Add(GetAt(i));
    for (INT_PTR i = 0; i < reversed.GetSize(); ++i) SetAt(i, reversed[i]);
}
