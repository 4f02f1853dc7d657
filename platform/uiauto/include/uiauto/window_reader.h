// Reading what a window shows a user: caption, message text, icon, buttons.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "classlib/msgbox.h"  // kMessageBoxTypeProperty, which the suite's boxes carry

namespace uiauto {

enum class BoxIcon { None, Information, Exclamation, Error, Question, Other };
const wchar_t* BoxIconName(BoxIcon icon);

struct ButtonInfo {
    int id;
    std::wstring text;
};

// A snapshot of a dialog-class window (a message box or any modal dialog).
struct DialogSnapshot {
    HWND hwnd = nullptr;
    std::wstring className;
    std::wstring caption;
    std::wstring text;              // a message box's text (static 0xFFFF); empty for other dialogs
    // A message box's icon. Inside the process that shows the box it is always known; across
    // processes only when the box carries kMessageBoxTypeProperty, else a shown icon is Other.
    BoxIcon icon = BoxIcon::None;
    std::vector<ButtonInfo> buttons;
    bool isMessageBox = false;

    bool HasButton(int id) const;
    std::wstring Describe() const;  // one line for failure messages
};

std::wstring WindowText(HWND hwnd);
std::wstring WindowClass(HWND hwnd);
DialogSnapshot ReadDialog(HWND hwnd);

// Presses a button of a dialog the way a click does, without waiting for the dialog to react
// (the dialog's thread may show a further modal window in response).
void PressButton(HWND dialog, int id);

std::string Narrow(const std::wstring& text);  // UTF-8, for test messages

}  // namespace uiauto
