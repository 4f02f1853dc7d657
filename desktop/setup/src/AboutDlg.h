// CAboutDlg: the installer's about box, reached from the system menu of the wizard and of the
// certificate dialog.
#pragma once
#include <classlib/classlib.h>

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
};

// Appends the separator and the about item (string 18) to the window's system menu, when it has
// one and the text is not empty.
void AppendAboutItem(CWnd* window);
