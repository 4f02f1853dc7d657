// DirID order: the order in which the gateway lists its directions and the uninstaller the
// installed ones. All directions into or out of Russian come first, ordered by the other
// language's code, each language's pair as into Russian, then out of Russian; then the other
// directions by the sum of their two codes, each pair with the smaller source code first.
#pragma once
#include <cstddef>

#include "interfaces.h"

namespace engine {

// -1 when `a` comes before `b`, 1 after, 0 for the same place. Without the tie pass, the two
// directions of one pair share their place.
inline int CompareDirIds(DWORD a, DWORD b, bool tiePass) {
    auto sortKey = [](DWORD dirId) {
        DWORD source = DirSource(dirId), target = DirTarget(dirId);
        DWORD key = source + target;
        if (source != TLANG_RUSSIAN && target != TLANG_RUSSIAN) key += 0x10000;
        return key;
    };
    DWORD ka = sortKey(a), kb = sortKey(b);
    if (ka != kb) return ka < kb ? -1 : 1;
    if (!tiePass) return 0;
    DWORD sa = DirSource(a), sb = DirSource(b);
    if (sa == TLANG_RUSSIAN) return 1;
    if (sb == TLANG_RUSSIAN) return -1;
    if (sa != sb) return sa < sb ? -1 : 1;
    return 0;
}

// Where `dirId` goes into a list of `count` directions in DirID order (`dirIdAt(i)` gives the
// i-th), a list built by inserting one direction after the other.
template <typename DirIdAt>
size_t DirIdInsertPos(size_t count, DirIdAt dirIdAt, DWORD dirId) {
    for (size_t i = 0; i < count; ++i) {
        int order = CompareDirIds(dirId, dirIdAt(i), false);
        if (order == -1) return i;
        if (order == 0) return CompareDirIds(dirId, dirIdAt(i), true) >= 0 ? i + 1 : i;
    }
    return count;
}

}  // namespace engine
