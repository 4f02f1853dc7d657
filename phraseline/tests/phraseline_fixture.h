// What the program's tests share: the program's settings section emptied around each test, an
// input panel of the test's own that records the taps its keyboard gets, and the device
// profile's input method and screen set for a test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Settings.h"
#include "device/shell.h"

namespace phraselinetest {

// A file's bytes; "<none>" when it cannot be read.
inline std::string ReadBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<none>";
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n) bytes.append(chunk, n);
    CloseHandle(file);
    return bytes;
}

inline constexpr wchar_t kSectionKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pphraseline";

// The section "pphraseline" is empty when a test starts and removed when it ends.
class SettingsSection {
public:
    SettingsSection() { RegDeleteTreeW(HKEY_CURRENT_USER, kSectionKey); }
    ~SettingsSection() { RegDeleteTreeW(HKEY_CURRENT_USER, kSectionKey); }
    static std::wstring Raw(const wchar_t* key) {
        wchar_t value[512] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, kSectionKey, key, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
            return L"<missing>";
        return value;
    }
};

// The input panel: a window of the panel's class with the empty title, its keyboard a child at
// the given place, which records every button message it gets.
class InputPanel {
public:
    explicit InputPanel(RECT keyboard) {
        WNDCLASSW panelClass{};
        panelClass.lpfnWndProc = DefWindowProcW;
        panelClass.hInstance = GetModuleHandleW(nullptr);
        panelClass.lpszClassName = kSipWindowClass;
        RegisterClassW(&panelClass);
        WNDCLASSW keyboardClass{};
        keyboardClass.lpfnWndProc = &InputPanel::KeyboardProc;
        keyboardClass.hInstance = GetModuleHandleW(nullptr);
        keyboardClass.lpszClassName = L"PhraselineTestKeyboard";
        RegisterClassW(&keyboardClass);
        panel_ = CreateWindowExW(0, kSipWindowClass, L"", WS_POPUP, 0, 0, 240, 80, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        keyboard_ = CreateWindowExW(0, L"PhraselineTestKeyboard", L"", WS_CHILD, keyboard.left, keyboard.top,
                                    keyboard.right - keyboard.left, keyboard.bottom - keyboard.top, panel_, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        Taps().clear();
    }
    ~InputPanel() { DestroyWindow(panel_); }
    struct Tap {
        UINT message;
        WPARAM flags;
        int x, y;
    };
    static std::vector<Tap>& Taps() {
        static std::vector<Tap> taps;
        return taps;
    }

private:
    static LRESULT CALLBACK KeyboardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
            Taps().push_back({message, wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    HWND panel_ = nullptr, keyboard_ = nullptr;
};

inline constexpr wchar_t kKeyboardRow6[] = L"{A070BE16-AD56-11D3-BC77-00C06C512035}";

}  // namespace phraselinetest
