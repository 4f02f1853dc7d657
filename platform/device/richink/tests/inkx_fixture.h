// The rich-ink control as its callers use it, for the control's tests: richink.dll found by name,
// InitInkX, an "InkX" window made with the test program's own instance handle, and streams to and
// from memory.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "richink/richink.h"

namespace inkxtest {

using namespace richink;

constexpr WPARAM kPocketWordFormat = kInkStreamDocument;
constexpr WPARAM kUnicodeText = SF_TEXT | SF_UNICODE;

// The bytes a stream callback hands over, or receives.
struct Memory {
    std::string bytes;
    size_t at = 0;
    DWORD fail = 0;  // the error the callback reports instead of reading
};
inline DWORD CALLBACK ReadMemory(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* done) {
    auto* m = reinterpret_cast<Memory*>(cookie);
    if (m->fail) return m->fail;
    size_t n = std::min(m->bytes.size() - m->at, static_cast<size_t>(wanted));
    memcpy(buffer, m->bytes.data() + m->at, n);
    m->at += n;
    *done = static_cast<LONG>(n);
    return 0;
}
inline DWORD CALLBACK WriteMemory(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<Memory*>(cookie)->bytes.append(reinterpret_cast<char*>(buffer), count);
    *done = count;
    return 0;
}

inline std::string Bytes(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}
inline std::string Bytes(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The control as its callers use it: richink.dll found by name, InitInkX, an "InkX" window made
// with the test program's own instance handle inside a window of the program.
class InkX : public testing::Test {
protected:
    static void SetUpTestSuite() {
        library = LoadLibraryW(kLibraryName);
        ASSERT_NE(library, nullptr) << GetLastError();
        auto init = reinterpret_cast<PFNINITINKX>(reinterpret_cast<void*>(GetProcAddress(library, kInitInkXName)));
        ASSERT_NE(init, nullptr);
        ASSERT_TRUE(init());
    }
    static void TearDownTestSuite() {
        if (library) FreeLibrary(library);
    }

    void SetUp() override {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        ink = Make(parent);
        ASSERT_NE(ink, nullptr) << GetLastError();
    }
    void TearDown() override { DestroyWindow(parent); }

    static HWND Make(HWND owner) {
        return CreateWindowExW(0, kInkClass, L"", 0x50A00000, 0, 0, 200, 150, owner, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    }
    // The text as the file translator reads it: length and text from the InkX window itself.
    static std::wstring Text(HWND window) {
        LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
        std::wstring text(length + 1, L'\0');
        LRESULT got = SendMessageW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        EXPECT_EQ(got, static_cast<LRESULT>(text.size()));
        return text;
    }
    LRESULT StreamIn(WPARAM format, const std::string& bytes, DWORD* error = nullptr) {
        Memory m{bytes};
        EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&m), 0, ReadMemory};
        LRESULT read = SendMessageW(ink, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
        if (error) *error = stream.dwError;
        return read;
    }
    std::string StreamOut(WPARAM format) {
        Memory m;
        EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&m), 0, WriteMemory};
        SendMessageW(ink, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
        EXPECT_EQ(stream.dwError, 0u);
        return m.bytes;
    }
    HWND Inner() const { return reinterpret_cast<HWND>(SendMessageW(ink, kInkGetTextWindow, 0, 0)); }
    // The character formatting of the characters from `from` up to `to`.
    CHARFORMAT2W Format(int from, int to) const {
        SendMessageW(ink, EM_SETSEL, from, to);
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        SendMessageW(Inner(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    static inline HMODULE library = nullptr;
    HWND parent = nullptr;
    HWND ink = nullptr;
};

}  // namespace inkxtest
