// CSortStringArray: an array of texts that sorts itself, comparing without regard to case.
#pragma once
#include "classlib/collections.h"

class CSortStringArray : public CStringArray {
public:
    // Swaps elements i and i + 1 when the first is greater; TRUE when it swapped.
    BOOL SwapIfGreater(INT_PTR i);
    // Ascending; names that differ only in case keep their order.
    void Sort();
    void Reverse();
};
