// A program with its own WinMain and no application object, using the library all the same.
#include "classlib/classlib.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    CString text;
    text.LoadString(1);
    text += L" ";
    text += commandLine;
    return AfxMessageBox(text, MB_YESNO) == IDYES ? 3 : 4;
}
