#include "programs.h"

#include <tlhelp32.h>

namespace {

constexpr UINT kAnswerTimeoutMs = 5000;
constexpr DWORD kEndTimeoutMs = 5000;

// The window's text, asked with a time-out; false when it did not answer in time.
bool ReadTitle(HWND window, std::wstring& title) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length))
        return false;
    title.assign(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(title.data()),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied) ||
        copied != length)
        return false;
    title.resize(length);
    return true;
}

// The processes whose image name passes `match`, as (id, image name).
std::vector<std::pair<DWORD, std::wstring>> Processes(const std::function<bool(const PROCESSENTRY32W&)>& match) {
    std::vector<std::pair<DWORD, std::wstring>> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID != GetCurrentProcessId() && match(entry))
            found.emplace_back(entry.th32ProcessID, entry.szExeFile);
    CloseHandle(snapshot);
    return found;
}

bool HasModule(DWORD processId, LPCWSTR name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module))
        found = lstrcmpW(module.szModule, name) == 0;
    CloseHandle(snapshot);
    return found;
}

void Terminate(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    if (!process) return;
    if (TerminateProcess(process, 0)) WaitForSingleObject(process, kEndTimeoutMs);
    CloseHandle(process);
}

}  // namespace

// The system lists each window's children before visiting them: a walk that asks for the next
// sibling of the window just visited would end early whenever another program destroyed that
// window meanwhile, and other programs' windows come and go all the time.
void WalkChildWindows(HWND start, const std::function<void(HWND)>& visit) {
    EnumChildWindows(
        start,
        [](HWND window, LPARAM context) -> BOOL {
            (*reinterpret_cast<const std::function<void(HWND)>*>(context))(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&visit));
}

HWND FindWindowByTitle(LPCWSTR title, LPCWSTR className) {
    HWND found = nullptr;
    const std::wstring wanted(title);
    WalkChildWindows(GetDesktopWindow(), [&](HWND window) {
        std::wstring text;
        if (!ReadTitle(window, text) || text != wanted) return;
        if (className) {
            wchar_t windowClass[256] = {};
            GetClassNameW(window, windowClass, 256);
            if (lstrcmpW(windowClass, className) != 0) return;
        }
        found = window;
    });
    return found;
}

BOOL CloseWindowByTitle(LPCWSTR title, LPCWSTR className) {
    HWND window = FindWindowByTitle(title, className);
    if (!window) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    // Bounded: a program busy in its close handling must not hold the uninstaller (and through its
    // running key, the desktop installer) for ever.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result);
    // Its program's files can be deleted once the program has ended.
    if (process) {
        WaitForSingleObject(process, kEndTimeoutMs);
        CloseHandle(process);
    }
    return !IsWindow(window);
}

void KillProcessByName(LPCWSTR imageName) {
    for (const auto& [id, image] : Processes([&](const PROCESSENTRY32W& entry) {
             return lstrcmpW(entry.szExeFile, imageName) == 0 || HasModule(entry.th32ProcessID, imageName);
         }))
        Terminate(id);
}

std::vector<std::wstring> AskProgramsToClose(const std::vector<std::wstring>& imageNames, DWORD timeoutMs) {
    auto listed = [&](const PROCESSENTRY32W& entry) {
        for (const std::wstring& name : imageNames)
            if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0) return true;
        return false;
    };
    struct Asked {
        HANDLE process;
        std::wstring image;
    };
    std::vector<Asked> asked;
    for (const auto& [id, image] : Processes(listed)) {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
        if (!process) continue;
        asked.push_back({process, image});
        // Its main windows: the top-level windows that no other window owns.
        struct Target {
            DWORD id;
            std::vector<HWND> windows;
        } target{id, {}};
        EnumWindows([](HWND window, LPARAM data) -> BOOL {
            auto* t = reinterpret_cast<Target*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == t->id && !GetWindow(window, GW_OWNER)) t->windows.push_back(window);
            return TRUE;
        }, reinterpret_cast<LPARAM>(&target));
        for (HWND window : target.windows) PostMessageW(window, WM_CLOSE, 0, 0);
    }
    std::vector<std::wstring> stillRunning;
    DWORD start = GetTickCount();
    for (const Asked& a : asked) {
        DWORD spent = GetTickCount() - start;
        if (WaitForSingleObject(a.process, spent < timeoutMs ? timeoutMs - spent : 0) != WAIT_OBJECT_0) {
            bool known = false;
            for (const std::wstring& name : stillRunning) known = known || lstrcmpiW(name.c_str(), a.image.c_str()) == 0;
            if (!known) stillRunning.push_back(a.image);
        }
        CloseHandle(a.process);
    }
    return stillRunning;
}
