// Copying a control's selection out through the clipboard without losing what the user had on it.
//
// A control gives its selection away only through the clipboard (WM_COPY and its kin). The copy
// therefore saves the user's clipboard first, empties it (so that an empty selection reads as an
// empty text rather than as the user's old text), lets the caller make the control copy, reads the
// copied text and then puts the user's clipboard back as it was: every format held in memory
// (texts, pictures as device-independent bitmaps, the programs' own registered formats), bitmaps
// and enhanced metafiles. Formats that only their owner can render again (owner display, private
// handles, old-style metafiles) cannot be kept and are left off.
#pragma once
#include <windows.h>

#include <functional>

#include "classlib/string.h"

namespace clipcopy {

enum class CopyResult {
    kCopied,         // the text is what the control copied (maybe empty)
    kClipboardBusy,  // another program held the clipboard throughout; nothing was copied
};

// Runs `makeControlCopy` (which sends the control its copy message) between saving the user's
// clipboard and restoring it; `text` receives the copied CF_UNICODETEXT ("" when the control put
// none there). When the clipboard cannot be opened (it is retried for about half a second), the
// control is not asked to copy, `text` is left as it was and the user's clipboard is untouched.
CopyResult CopyThroughClipboard(const std::function<void()>& makeControlCopy, CString* text);

}  // namespace clipcopy
