// setup-driver SETUP.EXE full | custom [+LABEL] [-LABEL] ... | remove-all
//
// Runs the desktop installer as a user would and prints what it showed: the wizard's pages are
// answered by their controls (the installation type, the main memory as the destination, the
// component tree's boxes by their labels), the certificate dialog waits until the device reports
// the certificate, and every message box is read, printed ("caption: text") and answered with its
// default button. The installer's run is followed until the wizard closes.
//   full        a full installation (or, when the suite is on the device, Add/Remove with nothing
//               changed)
//   custom      a custom installation, or Add/Remove on a device that has the suite: +LABEL ticks,
//               -LABEL clears the component whose tree label begins with LABEL
//   remove-all  Remove all, on a device that has the suite
// Exit code 0 when the run ended with "Процесс установки VERDO Mobile завершён.", 1 when it ended
// otherwise, 2 for a wrong command line, 3 when the installer did not answer in time.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "uiauto/tree_view.h"
#include "uiauto/ui_driver.h"

namespace {

constexpr int kNext = 12324, kFinish = 12325;
constexpr int kTypeFirst = 1000, kTypeSecond = 1001, kMemoryList = 1005, kTree = 1003, kSummary = 1006;
const std::wstring kTitle = L"Установка VERDO Mobile";
const std::wstring kDone = L"Процесс установки VERDO Mobile завершён.";
constexpr DWORD kRunTimeoutMs = 15 * 60 * 1000;

void Print(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), n, nullptr, nullptr);
    printf("%s\n", utf8.c_str());
    fflush(stdout);
}

struct Found {
    HWND hwnd;
    int id;
    const wchar_t* windowClass;  // or null: any
};
BOOL CALLBACK FindChildWithId(HWND child, LPARAM data) {
    Found* found = reinterpret_cast<Found*>(data);
    if (GetDlgCtrlID(child) == found->id && IsWindowVisible(child) &&
        (!found->windowClass || uiauto::WindowClass(child) == found->windowClass)) {
        found->hwnd = child;
        return FALSE;
    }
    return TRUE;
}
// The visible control `id` (of the class, when given) anywhere in the sheet (the pages are the
// sheet's children; an id may stand for another control on another page).
HWND Control(HWND sheet, int id, const wchar_t* windowClass = nullptr) {
    Found found{nullptr, id, windowClass};
    EnumChildWindows(sheet, FindChildWithId, reinterpret_cast<LPARAM>(&found));
    return found.hwnd;
}
HWND WaitControl(HWND sheet, int id, const wchar_t* windowClass = nullptr, DWORD timeoutMs = 30000) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        if (HWND control = Control(sheet, id, windowClass)) return control;
        Sleep(100);
    }
    return nullptr;
}
void ClickRadio(HWND sheet, int id) {
    HWND radio = WaitControl(sheet, id);
    if (!radio) return;
    SendMessageW(radio, BM_CLICK, 0, 0);
}
void PressSheetButton(HWND sheet, int id) {
    HWND button = GetDlgItem(sheet, id);
    for (int i = 0; i < 100 && button && !IsWindowEnabled(button); ++i) Sleep(100);
    PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The wizard's window, or the certificate dialog, or a message box of the installer: the one on
// top (a box before the dialog it was shown over).
enum class Shown { None, Sheet, Certificate, Box };
struct Windows {
    DWORD processId;
    HWND sheet = nullptr, certificate = nullptr, box = nullptr;
};
BOOL CALLBACK SortWindow(HWND window, LPARAM data) {
    Windows* windows = reinterpret_cast<Windows*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != windows->processId || !IsWindowVisible(window) || uiauto::WindowClass(window) != L"#32770") return TRUE;
    if (GetDlgItem(window, kNext) || GetDlgItem(window, kFinish)) windows->sheet = window;
    else if (uiauto::ReadDialog(window).isMessageBox) windows->box = window;
    else if (GetDlgItem(window, IDOK) && GetDlgItem(window, IDCANCEL)) windows->certificate = window;
    return TRUE;
}
Shown WaitShown(const uiauto::DeviceProcess& setup, HWND* hwnd, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        Windows windows{setup.Id()};
        EnumWindows(SortWindow, reinterpret_cast<LPARAM>(&windows));
        if (windows.box) return *hwnd = windows.box, Shown::Box;
        if (windows.certificate) return *hwnd = windows.certificate, Shown::Certificate;
        if (windows.sheet) return *hwnd = windows.sheet, Shown::Sheet;
        if (setup.WaitForExit(0) != STILL_ACTIVE) return Shown::None;
        Sleep(100);
    }
    return Shown::None;
}

// Reads, prints and answers a message box; its text.
std::wstring AnswerBox(HWND box) {
    uiauto::DialogSnapshot snapshot = uiauto::ReadDialog(box);
    Print(snapshot.caption + L": " + snapshot.text);
    int button = snapshot.HasButton(IDOK) ? IDOK : snapshot.HasButton(IDNO) ? IDNO : IDCANCEL;
    // A question during the run about the memory the selection needs goes on.
    if (snapshot.HasButton(IDYES) && snapshot.text.find(L"Хотите продолжить") != std::wstring::npos) button = IDYES;
    uiauto::PressButton(box, button);
    return snapshot.text;
}

// The tree's boxes as their labels begin: ticked (+) or cleared (-), each by a click on its box
// when it is not so already.
bool ChangeComponents(HWND sheet, const std::vector<std::wstring>& changes) {
    HWND tree = WaitControl(sheet, kTree, WC_TREEVIEWW);
    if (!tree) return false;
    for (const std::wstring& change : changes) {
        const bool tick = change[0] == L'+';
        const std::wstring label = change.substr(1);
        bool found = false;
        for (const uiauto::TreeViewEntry& entry : uiauto::ReadTreeView(tree)) {
            if (entry.text.rfind(label, 0) != 0) continue;
            found = true;
            auto ticked = [&] {
                for (const uiauto::TreeViewEntry& now : uiauto::ReadTreeView(tree))
                    if (now.item == entry.item) return now.checkState == 2;
                return false;
            };
            if (ticked() != tick && uiauto::TapTreeCheckBox(tree, entry.item))
                for (int i = 0; i < 50 && ticked() != tick; ++i) Sleep(100);
            if (ticked() != tick) {
                Print(L"setup-driver: the box of \"" + entry.text + L"\" does not change");
                return false;
            }
        }
        if (!found) {
            std::wstring labels;
            for (const uiauto::TreeViewEntry& entry : uiauto::ReadTreeView(tree)) labels += L" \"" + entry.text + L"\"";
            Print(L"setup-driver: no component \"" + label + L"\" among" + labels);
            return false;
        }
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        Print(L"usage: setup-driver SETUP.EXE full | custom [+LABEL] [-LABEL] ... | remove-all");
        return 2;
    }
    std::wstring command = argv[2];
    std::vector<std::wstring> changes(argv + 3, argv + argc);
    if (command != L"full" && command != L"custom" && command != L"remove-all") return 2;

    uiauto::DeviceProcess setup(argv[1]);
    if (!setup.Started()) {
        Print(L"setup-driver: the installer did not start");
        return 3;
    }
    bool pagesDone = false;
    std::wstring lastBox;
    for (;;) {
        HWND window = nullptr;
        Shown shown = WaitShown(setup, &window, kRunTimeoutMs);
        if (shown == Shown::None) break;
        if (shown == Shown::Box) {
            lastBox = AnswerBox(window);
            Sleep(300);
            continue;
        }
        if (shown == Shown::Certificate) {
            // The device's user confirms on the device; then "Next >>".
            Print(L"setup-driver: the certificate dialog");
            Sleep(1000);
            uiauto::PressButton(window, IDOK);
            Sleep(500);
            continue;
        }
        if (pagesDone) {
            Sleep(200);  // the run goes on; its end is a message box, then the wizard closes
            continue;
        }
        HWND sheet = window;
        bool maintenance = false;
        {
            HWND first = WaitControl(sheet, kTypeFirst);
            wchar_t text[64] = {};
            if (first) GetWindowTextW(first, text, 64);
            maintenance = std::wstring(text).rfind(L"Добавить", 0) == 0;
            Print(std::wstring(L"setup-driver: ") + (maintenance ? L"maintenance" : L"fresh installation"));
        }
        ClickRadio(sheet, command == L"full" ? kTypeFirst : (command == L"remove-all" ? kTypeSecond : (maintenance ? kTypeFirst : kTypeSecond)));
        PressSheetButton(sheet, kNext);
        if (command == L"full" && !maintenance) {
            HWND list = WaitControl(sheet, kMemoryList);
            if (!list) return 3;
            SendMessageW(list, LB_SETCURSEL, 0, 0);
            PostMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kMemoryList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            Sleep(300);
            PressSheetButton(sheet, kNext);
        } else if (command == L"custom" || (command == L"full" && maintenance)) {
            if (!ChangeComponents(sheet, changes)) return 1;
            PressSheetButton(sheet, kNext);
        }
        HWND summary = WaitControl(sheet, kSummary);
        if (!summary) return 3;
        Sleep(300);
        // Another program's edit control gives its text only when asked with a message.
        wchar_t text[2048] = {};
        SendMessageW(summary, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
        Print(L"setup-driver: summary:" + std::wstring(text));
        PressSheetButton(sheet, kFinish);
        pagesDone = true;
    }
    DWORD code = setup.WaitForExit(30000);
    if (code == STILL_ACTIVE) return 3;
    return lastBox == kDone ? 0 : 1;
}
