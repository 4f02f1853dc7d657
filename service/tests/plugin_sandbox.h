// A folder of fake host plug-ins (fake_plugin.dll copied under the plug-ins' names) and the
// host windows they look for, for the service's tests.
#pragma once
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "uiauto/ui_driver.h"

class PluginSandbox {
public:
    PluginSandbox() {
        folder_ = L"C:\\Temp\\service_plugins_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    ~PluginSandbox() {
        for (const auto& file : files_) DeleteFileW(file.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    PluginSandbox(const PluginSandbox&) = delete;
    PluginSandbox& operator=(const PluginSandbox&) = delete;

    const std::wstring& Folder() const { return folder_; }
    // The folder as the device names it ("\Temp\...").
    std::wstring DeviceFolder() const { return folder_.substr(2); }

    // A plug-in `name` that looks for windows of this class and title.
    void AddPlugin(const std::wstring& name, const std::string& windowClass, const std::string& title) {
        std::wstring library = Path(name, L".dll");
        CopyFileW((uiauto::TestProgramFolder() + L"\\fake_plugin.dll").c_str(), library.c_str(), FALSE);
        Write(name, L".find", windowClass + "\n" + title);
    }
    void SetAnswer(const std::wstring& name, int answer) { Write(name, L".answer", std::to_string(answer)); }
    // The windows offered to the plug-in's Integrate so far, in order.
    std::vector<HWND> Offered(const std::wstring& name) const {
        std::ifstream in(Path(name, L".log").c_str());
        std::vector<HWND> windows;
        unsigned long long value;
        while (in >> value) windows.push_back(reinterpret_cast<HWND>(static_cast<uintptr_t>(value)));
        return windows;
    }
    bool Detached(const std::wstring& name) const { return GetFileAttributesW(Path(name, L".detached").c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::wstring Path(const std::wstring& name, const wchar_t* extension) const {
        std::wstring path = folder_ + L"\\" + name + extension;
        files_.push_back(path);
        return path;
    }

private:
    void Write(const std::wstring& name, const wchar_t* extension, const std::string& text) {
        std::ofstream(Path(name, extension).c_str(), std::ios::binary | std::ios::trunc) << text;
    }
    std::wstring folder_;
    mutable std::vector<std::wstring> files_;
};

// A top-level window of this process, as a host program's main window.
class HostWindow {
public:
    HostWindow(const wchar_t* cls, const wchar_t* title) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = cls;
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, cls, title, WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~HostWindow() { Close(); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Handle() const { return hwnd_; }
    void Close() {
        if (hwnd_) DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }

private:
    HWND hwnd_ = nullptr;
};
