/*
 * Operates docverter.exe from outside by watching its top-level windows and pressing their
 * buttons. TranslateDocument starts the process, polls for the main dialog or a message box,
 * clicks translate and leaves the waiting to WaitForBox, which repeats FindBox until a box, the
 * end of the process or the deadline. The exit click is held back while the box is still up, for
 * about 5 seconds at most. FindDirection stands apart and turns a number or registry prefix into
 * an engine index.
 */
#include "drive.h"

#include <string>

#include "common/paths.h"
#include "uiauto/ui_driver.h"

namespace docverterdrive {

namespace {

constexpr int kTranslate = 1002, kExit = 1000;
// Another program's windows give no event to wait for: they are looked for this often, while the
// program's end is waited for (an ended program is noticed at once).
constexpr DWORD kLookMs = 10;

// Takes the process id into the EnumWindows callback and the window back out through the LPARAM,
// because the lambda captures nothing.
struct BoxSearch {
    DWORD processId;
    HWND found;
};

// A message box of the process: the suite marks each with its type.
HWND FindBox(DWORD processId) {
    BoxSearch search{processId, nullptr};
    EnumWindows([](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<BoxSearch*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == s->processId && IsWindowVisible(hwnd) && GetPropW(hwnd, kMessageBoxTypeProperty)) {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

const wchar_t kDirectionsKey[] = L"Software\\Korvalen\\Pocket VERDO\\Directions";

}  // namespace

HWND WaitForBox(const uiauto::DeviceProcess& process, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (HWND box = FindBox(process.Id())) return box;
        // Unsigned subtraction survives the tick counter's wrap: start 0xFFFFFFF0 and now 0x10
        // give 32 ms. The wait for exit doubles as the pause between looks, and the last FindBox
        // catches a box that appeared meanwhile.
        if (GetTickCount() - start > timeoutMs || process.WaitForExit(kLookMs) != STILL_ACTIVE) return FindBox(process.Id());
    }
}

int FindDirection(CEngineClient& engine, const std::wstring& wanted) {
    int count = engine.GetDirCount();
    // Digits alone are an index: with 3 directions "2" gives 2 and "3" gives -1. Anything else,
    // "-1" included, is looked up as a prefix.
    if (!wanted.empty() && wanted.find_first_not_of(L"0123456789") == std::wstring::npos) {
        int index = std::stoi(wanted);
        return index < count ? index : -1;
    }
    HKEY directions;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDirectionsKey, 0, KEY_READ, &directions) != ERROR_SUCCESS) return -1;
    int found = -1;
    wchar_t name[256];
    for (DWORD i = 0; found < 0 && RegEnumKeyW(directions, i, name, 256) == ERROR_SUCCESS; ++i) {
        wchar_t prefix[64] = {};
        DWORD id = 0, size = sizeof prefix, idSize = sizeof id;
        if (RegGetValueW(directions, name, L"Prefix", RRF_RT_REG_SZ, nullptr, prefix, &size) != ERROR_SUCCESS ||
            RegGetValueW(directions, name, L"DirID", RRF_RT_REG_DWORD, nullptr, &id, &idSize) != ERROR_SUCCESS ||
            _wcsicmp(prefix, wanted.c_str()) != 0)
            continue;
        // The key's position in the registry is not used as the index; its DirID is matched
        // instead. An id the engine lacks leaves found at -1, and the search goes on.
        for (int d = 0; d < count; ++d)
            if (engine.GetDirID(d) == id) found = d;
    }
    RegCloseKey(directions);
    return found;
}

std::wstring DocverterPath() { return CombinePath(GetInstallPath(), L"docverter.exe").GetString(); }

Outcome TranslateDocument(const std::wstring& document, DWORD timeoutMs, const std::function<void()>& whileStarting) {
    Outcome outcome;
    uiauto::DeviceProcess process(DocverterPath(), L"\"" + document + L"\"");
    if (!process.Started()) return outcome;
    if (whileStarting) whileStarting();

    // The main dialog, or at once a box (a document type the program does not take).
    HWND dialog = nullptr;
    HWND box = nullptr;
    // Taken after whileStarting returns, so a slow callback does not use up the 30 seconds.
    DWORD start = GetTickCount();
    while (!dialog && !box && GetTickCount() - start < 30000) {
        dialog = uiauto::FindTopWindow({process.Id(), L"#32770", L"VERDO Mobile", kTranslate});
        box = FindBox(process.Id());
        if (!dialog && !box && process.WaitForExit(kLookMs) != STILL_ACTIVE) break;
    }
    if (dialog && !box) {
        outcome.dialogShown = true;
        LARGE_INTEGER frequency, clicked, answered;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&clicked);
        uiauto::Click(dialog, kTranslate);
        box = WaitForBox(process, timeoutMs);
        QueryPerformanceCounter(&answered);
        outcome.seconds = double(answered.QuadPart - clicked.QuadPart) / double(frequency.QuadPart);
        // A process that ended by itself without a box is no time-out; its exit code is collected
        // at the end.
        if (!box && process.WaitForExit(0) == STILL_ACTIVE) {
            outcome.timedOut = true;
            process.Kill();
            outcome.exitCode = process.WaitForExit(15000);
            return outcome;
        }
    }
    if (box) {
        // Text, type and ownership are read while the box still exists, before IDOK is pressed.
        uiauto::DialogSnapshot snap = uiauto::ReadDialog(box);
        outcome.boxShown = true;
        outcome.text = snap.text;
        outcome.type = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(box, kMessageBoxTypeProperty)));
        outcome.boxOwnedByDialog = dialog && GetWindow(box, GW_OWNER) == dialog && !IsWindowEnabled(dialog);
        uiauto::PressButton(box, IDOK);
    }
    if (dialog) {
        // The box must be gone before "Выход" reaches the dialog.
        for (DWORD waited = 0; box && IsWindow(box) && waited < 5000; waited += kLookMs) Sleep(kLookMs);
        uiauto::Click(dialog, kExit);
    }
    outcome.exitCode = process.WaitForExit(15000);
    return outcome;
}

}  // namespace docverterdrive
