// What the tray translator's tests share: the device's tray, the clipboard and the help page,
// each the test's own for its duration (ctest locks "device.tray", "device.clipboard",
// "device.help").
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "device/shell.h"
#include "uiauto/ui_driver.h"

namespace corneretest {

// The notification tray, started for the test when the device has none running.
class DeviceTray {
public:
    DeviceTray() {
        if (!FindDeviceTray()) process_ = std::make_unique<uiauto::DeviceProcess>(kTrayProgramPath);
        for (DWORD start = GetTickCount(); !(window_ = FindDeviceTray()) && GetTickCount() - start < 15000;)
            Sleep(20);
    }
    HWND Window() const { return window_; }
    bool HasIcon(HWND owner, UINT id) const { return SendMessageW(window_, kTrayFindIconMessage, reinterpret_cast<WPARAM>(owner), id) != 0; }
    bool Tap(HWND owner, UINT id) const { return SendMessageW(window_, kTrayTapIconMessage, reinterpret_cast<WPARAM>(owner), id) != 0; }

private:
    std::unique_ptr<uiauto::DeviceProcess> process_;
    HWND window_ = nullptr;
};

// The text the result window shows (its ink view over the frame 6005).
inline std::wstring ResultWindowText(HWND result) {
    return uiauto::WindowText(FindWindowExW(GetDlgItem(result, 6005), nullptr, L"InkX", nullptr));
}

inline bool SetClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set;
}

// A clipboard holding only a picture.
inline bool SetClipboardPicture() {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    bool set = SetClipboardData(CF_BITMAP, picture) != nullptr;
    CloseClipboard();
    return set;
}

// Sentences of English, repeated to `length` characters, lines of about a hundred characters.
inline std::wstring LongEnglishText(size_t length) {
    const std::wstring sentences[] = {L"The weather was fine and the children played in the garden. ",
                                      L"My brother reads a new book every week. ",
                                      L"We will meet at the station tomorrow morning. "};
    std::wstring text, line;
    for (size_t i = 0; text.size() + line.size() < length; ++i) {
        line += sentences[i % 3];
        if (line.size() > 90) {
            text += line + L"\r\n";
            line.clear();
        }
    }
    text += line;
    text.resize(length);
    return text;
}

}  // namespace corneretest
