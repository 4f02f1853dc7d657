// A small dialog program for the UI driver's tests and the picture command: the exit code
// tells the test what the user did (OK: the length of the typed text; Ask then Yes: 100 + it;
// Cancel: 0).
#include <windows.h>
#include "fixture_ids.h"

namespace {

int TypedLength(HWND dialog) {
    return GetWindowTextLengthW(GetDlgItem(dialog, IDC_DEMO_EDIT));
}

INT_PTR CALLBACK DemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, TypedLength(dialog));
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_DEMO_ASK: {
            wchar_t question[256], caption[64];
            LoadStringW(nullptr, IDS_DEMO_QUESTION, question, 256);
            LoadStringW(nullptr, IDS_DEMO_CAPTION, caption, 64);
            if (MessageBoxW(dialog, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES)
                EndDialog(dialog, 100 + TypedLength(dialog));
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return static_cast<int>(DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_DEMO), nullptr, DemoProc, 0));
}
