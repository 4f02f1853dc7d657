#include "clipcopy/clipboard_copy.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace clipcopy {
namespace {

// Another program may hold the clipboard for a moment (a copy of its own in progress).
bool OpenClipboardSoon(int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(50);
    }
    return false;
}

struct SavedFormat {
    UINT format;
    HANDLE data;  // our own copy, handed back to the clipboard on restore
};

bool Unkeepable(UINT format) {
    switch (format) {
    case CF_METAFILEPICT:  // holds a metafile handle inside the block
    case CF_PALETTE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE:
        return true;
    }
    return (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) ||
           (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
}

HANDLE CopyGlobal(HANDLE source) {
    SIZE_T size = GlobalSize(source);
    if (size == 0) return nullptr;
    const void* from = GlobalLock(source);
    if (!from) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* to = copy ? GlobalLock(copy) : nullptr) {
        memcpy(to, from, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(source);
    return copy;
}

HANDLE CopyFormat(UINT format, HANDLE source) {
    switch (format) {
    case CF_BITMAP: return CopyImage(source, IMAGE_BITMAP, 0, 0, 0);
    case CF_ENHMETAFILE: return CopyEnhMetaFile(static_cast<HENHMETAFILE>(source), nullptr);
    default: return CopyGlobal(source);
    }
}

void FreeFormat(const SavedFormat& saved) {
    switch (saved.format) {
    case CF_BITMAP: DeleteObject(saved.data); break;
    case CF_ENHMETAFILE: DeleteEnhMetaFile(static_cast<HENHMETAFILE>(saved.data)); break;
    default: GlobalFree(saved.data); break;
    }
}

// With the clipboard open.
std::vector<SavedFormat> SaveFormats() {
    std::vector<SavedFormat> saved;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        if (Unkeepable(format)) continue;
        HANDLE data = GetClipboardData(format);
        if (HANDLE copy = data ? CopyFormat(format, data) : nullptr) saved.push_back({format, copy});
    }
    return saved;
}

// With the clipboard open and emptied: the clipboard takes the handles it accepts.
void RestoreFormats(const std::vector<SavedFormat>& saved) {
    for (const SavedFormat& format : saved)
        if (!SetClipboardData(format.format, format.data)) FreeFormat(format);
}

CString ReadUnicodeText() {
    CString text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return text;
    if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        size_t capacity = GlobalSize(data) / sizeof(wchar_t);
        text = CString(chars, static_cast<int>(wcsnlen(chars, capacity)));
        GlobalUnlock(data);
    }
    return text;
}

}  // namespace

CopyResult CopyThroughClipboard(const std::function<void()>& makeControlCopy, CString* text) {
    if (!OpenClipboardSoon(10)) return CopyResult::kClipboardBusy;
    std::vector<SavedFormat> saved = SaveFormats();
    EmptyClipboard();
    CloseClipboard();

    makeControlCopy();

    // The user's clipboard must come back: wait longer for it than for the first opening.
    if (!OpenClipboardSoon(40)) {
        for (const SavedFormat& format : saved) FreeFormat(format);
        return CopyResult::kClipboardBusy;
    }
    CString copied = ReadUnicodeText();
    if (copied.IsEmpty()) copied = ReadUnicodeText();
    EmptyClipboard();
    RestoreFormats(saved);
    CloseClipboard();
    if (text) *text = copied;
    return CopyResult::kCopied;
}

}  // namespace clipcopy
