// The help page and the help viewer's record in tests of programs that show help. The page
// ("\windows\pverdo.htm") and the viewer are the device's: tests that use this hold the ctest
// lock "device.help".
//
//   helptest::HelpPage page;          // no page; the viewer records its command lines
//   page.Write("<html>...</html>");   // now there is one
//   ... code that shows help ...
//   EXPECT_EQ(page.WaitForViewers(1), std::vector<std::string>{"file:\\windows\\pverdo.htm#topic"});
#pragma once
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/help.h"
#include "device/shell.h"

namespace helptest {

// While alive the help page is the test's own (absent until Write) and every viewer started
// records its command line; the device's own page is put back and the viewers closed.
class HelpPage {
public:
    HelpPage() {
        std::ifstream saved(kPage, std::ios::binary);
        had_ = saved.good();
        if (had_) bytes_.assign(std::istreambuf_iterator<char>(saved), {});
        saved.close();
        DeleteFileW(kPage);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        log_ = std::wstring(temp) + L"help-viewer-" + std::to_wstring(GetCurrentProcessId()) + L".log";
        DeleteFileW(log_.c_str());
        SetEnvironmentVariableW(kHelpViewerLogVariable, log_.c_str());
    }
    ~HelpPage() {
        CloseViewers();
        SetEnvironmentVariableW(kHelpViewerLogVariable, nullptr);
        DeleteFileW(log_.c_str());
        DeleteFileW(kPage);
        if (had_) std::ofstream(kPage, std::ios::binary) << bytes_;
    }
    // Starts the viewers' record afresh.
    void ClearRecord() const { DeleteFileW(log_.c_str()); }
    void Write(const std::string& html) const { std::ofstream(kPage, std::ios::binary) << html; }
    // The command lines viewers were started with, once `count` are there and `windows` viewer
    // windows are open (or on time-out).
    std::vector<std::string> WaitForViewers(size_t count, size_t windows = 0) const {
        std::vector<std::string> lines;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(50)) {
            lines.clear();
            std::ifstream log(log_.c_str());
            for (std::string line; std::getline(log, line);) lines.push_back(line);
            if (lines.size() >= count && Viewers().size() >= windows) break;
        }
        return lines;
    }
    // The viewer windows open now.
    // (one snapshot: a FindWindowEx walk ends early when another program destroys its place).
    static std::vector<HWND> Viewers() {
        std::vector<HWND> found;
        EnumWindows(
            [](HWND w, LPARAM context) -> BOOL {
                wchar_t cls[64] = {};
                if (IsWindowVisible(w) && GetClassNameW(w, cls, 64) && lstrcmpiW(cls, kHelpViewerClass) == 0)
                    reinterpret_cast<std::vector<HWND>*>(context)->push_back(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static void CloseViewers() {
        for (HWND viewer : Viewers()) SendMessageW(viewer, WM_CLOSE, 0, 0);
    }

private:
    static constexpr const wchar_t* kPage = kHelpPage;
    bool had_ = false;
    std::string bytes_;
    std::wstring log_;
};

}  // namespace helptest
