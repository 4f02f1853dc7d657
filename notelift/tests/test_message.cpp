// The result window, loaded by file name from the install folder and driven as a user would:
// the text in the rich-ink view, the copy commands and the clipboard.
#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/starters.h"
#include "notelift/notelift.h"
#include "richink/richink.h"
#include "device/system.h"
#include "testsupport/modal_responder.h"
#include "uiauto/window_reader.h"

namespace {

std::wstring ClipboardText() {
    std::wstring text;
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(10);
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::wstring& text) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// What the user saw and what the copy commands left on the clipboard.
struct Session {
    std::wstring caption, shown, all, selection, emptySelection;
    bool topmost = false;
    bool owned = true;
    bool stillOpenAfterOk = false;
};

class ResultWindow : public testing::Test {
protected:
    void SetUp() override {
        notelift = LoadLibraryW(CombinePath(GetInstallPath(), L"notelift.dll"));
        ASSERT_NE(notelift, nullptr);
        message = ExportAs<PFNNOTELIFTMESSAGE>(GetProcAddress(notelift, "Message"));
        ASSERT_NE(message, nullptr);
    }
    void TearDown() override { FreeLibrary(notelift); }

    // Shows `text`, then copies everything, the first `selected` characters and an empty
    // selection, and closes the window.
    Session Show(const std::wstring& text, int selected) {
        Session s;
        testsupport::ModalResponder responder;
        responder.Then([&](const uiauto::DialogSnapshot& window) {
            HWND dialog = window.hwnd;
            s.caption = window.caption;
            s.topmost = (GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            s.owned = GetWindow(dialog, GW_OWNER) != nullptr;
            HWND ink = FindWindowExW(GetDlgItem(dialog, 6005), nullptr, richink::kInkClass, nullptr);
            HWND inner = ink ? reinterpret_cast<HWND>(SendMessageW(ink, richink::kInkGetTextWindow, 0, 0)) : nullptr;
            if (inner) {
                s.shown = uiauto::WindowText(inner);
                SendMessageW(dialog, WM_COMMAND, 6001, 0);  // "Копировать всё"
                s.all = ClipboardText();
                SendMessageW(inner, EM_SETSEL, 0, selected);
                SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // OK is "Копировать"
                s.selection = ClipboardText();
                s.stillOpenAfterOk = IsWindow(dialog) && IsWindowVisible(dialog);
                PutOnClipboard(L"old");
                SendMessageW(inner, EM_SETSEL, 0, 0);
                SendMessageW(dialog, WM_COMMAND, IDOK, 0);
                s.emptySelection = ClipboardText();
            }
            PostMessageW(dialog, WM_COMMAND, 8, 0);  // "Закрыть"
        });
        CString caption = L"Перевод", shownText(text.c_str());
        EXPECT_EQ(message(&caption, &shownText, nullptr), 1);
        return s;
    }

    HMODULE notelift = nullptr;
    PFNNOTELIFTMESSAGE message = nullptr;
};

TEST_F(ResultWindow, ShowsTheTextAndCopiesTheSelectionOrEverythingAsPlainText) {
    Session s = Show(L"Доброе утро!\r\nПогода хорошая.", 6);
    EXPECT_EQ(s.caption, L"Перевод");
    EXPECT_TRUE(s.topmost);
    EXPECT_FALSE(s.owned);  // no owner given: none taken
    EXPECT_EQ(s.shown, L"Доброе утро!\r\nПогода хорошая.");
    EXPECT_EQ(s.all, L"Доброе утро!\r\nПогода хорошая.");  // the line break kept
    EXPECT_EQ(s.selection, L"Доброе");
    EXPECT_TRUE(s.stillOpenAfterOk);
    EXPECT_EQ(s.emptySelection, L"");  // nothing selected: an empty text, not the old one
}

TEST_F(ResultWindow, LongTextsAreCopiedWhole) {
    std::wstring text;
    while (text.size() < 50000) text += L"Перевод длинного текста. ";
    Session s = Show(text, 40000);
    EXPECT_EQ(s.all.size(), text.size());
    EXPECT_EQ(s.selection.size(), 40000u);
}

}  // namespace
