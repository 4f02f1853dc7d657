// The copy through the clipboard, taken from an edit control of this program, with the user's
// clipboard in several states before it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "clipcopy/clipboard_copy.h"

namespace {

const UINT kOwnFormat = RegisterClipboardFormatW(L"SuiteClipboardTestFormat");

// What the user had on the clipboard: a text, a format of some program's own, a bitmap.
struct Clipboard {
    std::wstring text;
    bool hasText = false;
    std::string own;  // bytes of kOwnFormat; empty: none
    bool hasBitmap = false;
    LONG bitmapWidth = 0;
};

// SetClipboardData needs movable memory and takes ownership of the handle once it succeeds, so the
// callers never free the block. `size` must be above zero: a movable block of zero bytes has no
// memory to lock.
HGLOBAL Block(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

void PutOnClipboard(const Clipboard& c) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The terminator goes in too, since CF_UNICODETEXT is read up to its zero: "mine" takes 5
    // characters, 10 bytes.
    if (c.hasText) SetClipboardData(CF_UNICODETEXT, Block(c.text.c_str(), (c.text.size() + 1) * sizeof(wchar_t)));
    if (!c.own.empty()) SetClipboardData(kOwnFormat, Block(c.own.data(), c.own.size()));
    if (c.hasBitmap) {
        HDC screen = GetDC(nullptr);
        // The clipboard owns the bitmap from here on, so it is not deleted. The height is
        // arbitrary; ReadClipboard reports only the width.
        SetClipboardData(CF_BITMAP, CreateCompatibleBitmap(screen, c.bitmapWidth, 7));
        ReleaseDC(nullptr, screen);
    }
    CloseClipboard();
}

Clipboard ReadClipboard() {
    Clipboard c;
    EXPECT_TRUE(OpenClipboard(nullptr));
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        c.hasText = true;
        c.text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    if (HANDLE data = GetClipboardData(kOwnFormat)) {
        c.own.assign(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
        GlobalUnlock(data);
        // Trailing zeros are cut, so a case's bytes must not end in one: "own bytes" in a 16-byte
        // block comes back as 9 bytes. With nothing but zeros, npos + 1 wraps to 0 and leaves an
        // empty string, which reads as no format.
        c.own.resize(c.own.find_last_not_of('\0') + 1);  // the block may be rounded up
    }
    if (HANDLE data = GetClipboardData(CF_BITMAP)) {
        BITMAP bitmap{};
        c.hasBitmap = GetObjectW(data, sizeof bitmap, &bitmap) != 0;
        c.bitmapWidth = bitmap.bmWidth;
    }
    CloseClipboard();
    return c;
}

// A one-line edit control holding `text` with [from, to) selected; it copies on WM_COPY.
class EditWithSelection {
public:
    EditWithSelection(const std::wstring& text, int from, int to) {
        edit_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
        // Zero means the control's largest limit, not an empty one.
        SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(edit_, text.c_str());
        SendMessageW(edit_, EM_SETSEL, from, to);
    }
    ~EditWithSelection() { DestroyWindow(edit_); }
    // SendMessageW returns only after the control has handled the message, so its text is on the
    // clipboard before CopyThroughClipboard opens it again.
    void Copy() const { SendMessageW(edit_, WM_COPY, 0, 0); }

private:
    HWND edit_;
};

TEST(ClipboardCopy, GivesTheSelectionAndPutsTheUsersClipboardBack) {
    const std::wstring longText(100000, L'ж');
    const struct {
        const char* name;
        Clipboard before;
        std::wstring control;
        // Passed straight to EM_SETSEL: 8, 11 picks the last three characters of the 11 in
        // "Привет, мир", and 0, -1 selects everything.
        int from, to;
        std::wstring expected;
    } cases[] = {
        {"text before", {L"the user's own text", true}, L"Hello world", 0, 5, L"Hello"},
        {"text, own format and picture before", {L"mine", true, "own bytes", true, 13}, L"Привет, мир", 8, 11, L"мир"},
        {"nothing before", {}, L"Hello world", 6, 11, L"world"},
        {"empty selection reads empty, not the user's text", {L"the user's own text", true}, L"Hello", 2, 2, L""},
        {"blanks kept", {L"x", true}, L"a   b", 1, 4, L"   "},
        {"longer than an edit control's default limit", {L"x", true}, longText, 0, -1, longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.before);
        EditWithSelection edit(c.control, c.from, c.to);
        // Filled beforehand so that the empty selection must overwrite it with "" to pass.
        CString text = L"left from before";
        EXPECT_EQ(clipcopy::CopyThroughClipboard([&] { edit.Copy(); }, &text), clipcopy::CopyResult::kCopied);
        EXPECT_EQ(std::wstring(text.GetString()), c.expected);

        Clipboard after = ReadClipboard();
        EXPECT_EQ(after.hasText, c.before.hasText);
        EXPECT_EQ(after.text, c.before.text);
        EXPECT_EQ(after.own, c.before.own);
        EXPECT_EQ(after.hasBitmap, c.before.hasBitmap);
        EXPECT_EQ(after.bitmapWidth, c.before.bitmapWidth);
    }
}

TEST(ClipboardCopy, AClipboardHeldElsewhereCopiesNothingAndChangesNothing) {
    PutOnClipboard({L"the user's own text", true});
    // Manual-reset events, unsignalled at first: `held` reports that the holder has tried to open
    // the clipboard, `release` lets it go.
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr), release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        // A window of its own: the clipboard is held by a window, whichever thread asks.
        HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        bool open = OpenClipboard(owner);
        SetEvent(held);
        // Outlasts the 10 attempts 50 ms apart, so every one of them meets a held clipboard.
        // Closing stays in this thread because the clipboard belongs to the thread that opened it.
        WaitForSingleObject(release, 5000);
        if (open) CloseClipboard();
        DestroyWindow(owner);
    });
    WaitForSingleObject(held, 5000);
    bool asked = false;
    CString text = L"left from before";
    EXPECT_EQ(clipcopy::CopyThroughClipboard([&] { asked = true; }, &text), clipcopy::CopyResult::kClipboardBusy);
    EXPECT_FALSE(asked);
    EXPECT_EQ(std::wstring(text.GetString()), L"left from before");
    SetEvent(release);
    // Joined before the events are closed, as the thread waits on one of them, and before
    // ReadClipboard, which needs the clipboard free.
    holder.join();
    CloseHandle(held);
    CloseHandle(release);
    EXPECT_EQ(ReadClipboard().text, L"the user's own text");
}

}  // namespace
