/*
 * Starts programs, finds their windows and works their controls from outside through window
 * messages. Searches go through Matches, and the waits for windows and controls repeat a search in
 * PollFor until it succeeds or time runs out. Controls are looked up by id at each call; a missing
 * one makes the call do nothing or return an empty result. DeviceProcess holds the process handle
 * from its constructor to its destructor, which ends a program still running.
 */
#include "uiauto/ui_driver.h"

#include <winternl.h>

#include <cstdio>
#include <string>

namespace uiauto {

namespace {

// Carries the query into the EnumWindows callback and the window out; it only points at the
// caller's query.
struct Search {
    const WindowQuery* query;
    HWND found;
};

// A zero or empty field matches any window. The process is compared before the title because
// WindowText sends messages and may wait on a busy window, so windows of other processes are not
// asked when an id is given.
bool Matches(HWND hwnd, const WindowQuery& q) {
    if (q.processId) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != q.processId) return false;
    }
    if (!q.className.empty() && _wcsicmp(WindowClass(hwnd).c_str(), q.className.c_str()) != 0) return false;
    if (!q.title.empty() && WindowText(hwnd) != q.title) return false;
    if (q.controlId && !GetDlgItem(hwnd, q.controlId)) return false;
    return true;
}

// ListChanged stands for every walk without an answer: a failed query or read, a null link, or a
// list longer than the bound.
enum class ModuleSearch { Found, Absent, ListChanged };

// Walks the loader list (in memory order) of `process` for a library of this file name.
ModuleSearch FindModule(HANDLE process, const wchar_t* fileName) {
    constexpr int kMaxModules = 1024;
    using QueryInformation = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    static const auto query = reinterpret_cast<QueryInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return ModuleSearch::ListChanged;
    // A partial read counts as a failure, so a half-filled structure is not used.
    auto read = [&](const void* at, void* into, size_t size) {
        SIZE_T got = 0;
        return ReadProcessMemory(process, at, into, size, &got) && got == size;
    };
    PEB peb{};
    PEB_LDR_DATA loader{};
    if (!read(basic.PebBaseAddress, &peb, sizeof peb) || !peb.Ldr || !read(peb.Ldr, &loader, sizeof loader))
        return ModuleSearch::ListChanged;  // a process still starting has no list yet
    // An address in the other process, computed but not read through here. The list is circular
    // and ends on returning to this address; the head inside the local copy `loader` lies
    // elsewhere and would never compare equal.
    const LIST_ENTRY* head = &reinterpret_cast<PEB_LDR_DATA*>(peb.Ldr)->InMemoryOrderModuleList;
    const size_t wanted = wcslen(fileName);
    const LIST_ENTRY* link = loader.InMemoryOrderModuleList.Flink;
    for (int n = 0; link != head; ++n) {
        if (!link || n == kMaxModules) return ModuleSearch::ListChanged;
        LDR_DATA_TABLE_ENTRY entry{};
        // The link points into the middle of its entry, so the entry's start is computed back from
        // it before reading.
        if (!read(CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks), &entry, sizeof entry))
            return ModuleSearch::ListChanged;
        const UNICODE_STRING& path = entry.FullDllName;
        // Length is in bytes without a terminator: 24 bytes are the 12 characters of
        // "kernel32.dll".
        const size_t chars = path.Length / sizeof(wchar_t);
        // A path shorter than the wanted name cannot match, and the upper bound keeps a damaged
        // length from asking for a huge string. Such entries are skipped and the walk goes on.
        if (path.Buffer && chars >= wanted && chars < 4096) {
            std::wstring name(chars, L'\0');
            if (!read(path.Buffer, name.data(), path.Length)) return ModuleSearch::ListChanged;
            const size_t slash = name.find_last_of(L"\\/");
            // For "C:\windows\system32\ntdll.dll" the last slash is at 19, so the comparison
            // starts at 20, with case ignored.
            if (_wcsicmp(name.c_str() + (slash == std::wstring::npos ? 0 : slash + 1), fileName) == 0) return ModuleSearch::Found;
        }
        link = entry.InMemoryOrderLinks.Flink;
    }
    return ModuleSearch::Absent;
}

// The probe runs at least once, even with a timeout of 0, and anything that tests false means try
// again. On timeout the result is an empty value, a null handle for the callers here. The unsigned
// subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
template <typename F>
auto PollFor(DWORD timeoutMs, F probe) -> decltype(probe()) {
    DWORD start = GetTickCount();
    for (;;) {
        if (auto result = probe()) return result;
        if (GetTickCount() - start > timeoutMs) return {};
        Sleep(20);
    }
}

}  // namespace

HWND FindTopWindow(const WindowQuery& query) {
    Search s{&query, nullptr};
    EnumWindows([](HWND hwnd, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if ((s->query->hidden || IsWindowVisible(hwnd)) && Matches(hwnd, *s->query)) {
            s->found = hwnd;
            // Stops at the first match. EnumWindows then returns zero as it would on an error, so
            // `found` is what tells the outcome.
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs) {
    return PollFor(timeoutMs, [&] { return FindTopWindow(query); });
}

HWND WaitForControl(HWND parent, int id, DWORD timeoutMs) {
    return PollFor(timeoutMs, [&] { return GetDlgItem(parent, id); });
}

void Click(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // Posted, because a click may open a modal box: a sent one would not return until that box
    // closed, and the caller could not answer it.
    if (button) PostMessageW(button, BM_CLICK, 0, 0);
}

void Type(HWND dialog, int id, const std::wstring& text) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    // Selects everything and deletes it, then sends the characters one by one as typing would.
    // Each message is sent, so the control has handled them all on return.
    SendMessageW(control, EM_SETSEL, 0, -1);
    SendMessageW(control, WM_CLEAR, 0, 0);
    for (wchar_t ch : text) SendMessageW(control, WM_CHAR, ch, 1);
}

std::wstring ReadControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? WindowText(control) : std::wstring();
}

namespace {

bool IsComboBox(HWND control) { return _wcsicmp(WindowClass(control).c_str(), L"ComboBox") == 0; }

}  // namespace

void Choose(HWND dialog, int id, int index) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    bool combo = IsComboBox(control);
    SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Setting the selection by message does not notify the dialog, so the notification a user's
    // choice would cause is posted here.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
}

std::vector<std::wstring> ReadEntries(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    std::vector<std::wstring> entries;
    if (!control) return entries;
    bool combo = IsComboBox(control);
    int count = static_cast<int>(SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LRESULT length = SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // The length leaves out the terminator, which the control also writes, hence one more.
        std::wstring text(length > 0 ? static_cast<size_t>(length) + 1 : 1, L'\0');
        LRESULT got = SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(text.data()));
        // A failed read becomes an empty entry, so positions in the result still equal the
        // control's indexes.
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        entries.push_back(text);
    }
    return entries;
}

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// The system's module snapshot of another process walks that process's loader list as it stands
// in its memory, with no bound: under Wine, a walk that meets a library being unloaded (an entry
// unlinked and freed meanwhile) can follow the freed entry round forever, and the test hangs.
// So the list is walked here, at most kMaxModules entries; a walk cut short by such a change is
// logged and made again a little later.
bool DeviceProcess::HasModule(const wchar_t* fileName) const {
    if (!process_) return false;
    for (int attempt = 1;; ++attempt) {
        switch (FindModule(process_, fileName)) {
            case ModuleSearch::Found: return true;
            case ModuleSearch::Absent: return false;
            case ModuleSearch::ListChanged:
                // Twenty walks with 19 pauses of 50 ms, about a second in all, and none after the
                // process has ended. False can therefore also mean that no walk was completed.
                if (attempt == 20 || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) return false;
                std::fprintf(stderr, "uiauto: the loader list of process %lu changed during a walk; walking again\n",
                             static_cast<unsigned long>(id_));
                Sleep(50);
        }
    }
}

DeviceProcess::DeviceProcess(const std::wstring& program, const std::wstring& arguments) {
    std::wstring path = program;
    // A bare file name is taken from the running program's own folder; anything with a slash is
    // used as given.
    if (path.find_first_of(L"\\/") == std::wstring::npos) path = TestProgramFolder() + L"\\" + program;
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The
    // quotes keep a path with spaces together as the first argument.
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        // While this handle is open the system gives the id to no other process, so searches by
        // `id_` cannot meet a stranger that reused it.
        process_ = pi.hProcess;
        id_ = pi.dwProcessId;
    }
}

DeviceProcess::~DeviceProcess() {
    Kill();
    if (process_) CloseHandle(process_);
}

HWND DeviceProcess::WaitForWindow(WindowQuery query, DWORD timeoutMs) const {
    query.processId = id_;
    // The qualified name picks the free function; the bare one would find this method.
    return uiauto::WaitForWindow(query, timeoutMs);
}

DialogSnapshot DeviceProcess::WaitForDialog(DWORD timeoutMs) const {
    HWND hwnd = WaitForWindow({.className = L"#32770"}, timeoutMs);
    return hwnd ? ReadDialog(hwnd) : DialogSnapshot{};
}

// STILL_ACTIVE covers both a program that never started and one still running at the timeout.
DWORD DeviceProcess::WaitForExit(DWORD timeoutMs) const {
    if (!process_) return STILL_ACTIVE;
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

// A program that has already ended keeps its own exit code; one ended here gets 1. The wait is
// needed because TerminateProcess returns before the process is gone. The handle stays open, so
// WaitForExit still works afterwards.
void DeviceProcess::Kill() {
    if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 5000);
    }
}

}  // namespace uiauto
