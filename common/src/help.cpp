#include "common/help.h"

#include <shellapi.h>

#include "device/shell.h"

BOOL ShowHelp(const CString& topic) {
    // Only the page's existence is asked; whether it can be read is the viewer's affair.
    if (GetFileAttributesW(kHelpPage) == INVALID_FILE_ATTRIBUTES) return FALSE;

    CString parameters;
    if (topic.GetLength() != 0) parameters.Format(L"file:%s#%s", kHelpPage, static_cast<LPCWSTR>(topic));
    else parameters.Format(L"file:%s", kHelpPage);

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpVerb = nullptr;
    // The viewer by its place in the system folder, not by a search that a program of the same
    // name earlier in the search path would win.
    info.lpFile = kHelpViewerPath;
    info.lpParameters = parameters;
    info.lpDirectory = L"";
    info.nShow = SW_SHOW;
    return ShellExecuteExW(&info);
}
