// Shows notelift's windows as a program does, for looking at them:
//   notelift_demo wait      the wait window with its progress bar, until the program is ended
//   notelift_demo message   the result window with a translation
#include <windows.h>
#include <commctrl.h>

#include "common/engine_client.h"
#include "common/starters.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    if (lstrcmpW(commandLine, L"message") == 0) {
        CMessageClient message;
        message.m_strCaption = L"Перевод";
        message.m_strText = L"Погода сегодня хорошая, и мы идём в старый город.\r\n\r\nДоброе утро!";
        return message.Message(nullptr) == 1 ? 0 : 1;
    }
    CEngineClient engine;
    CWaitMessageClient wait;
    wait.m_strCaption = L"Перевод";
    wait.m_strText = L"Идёт перевод. Пожалуйста, подождите...";
    if (!wait.WaitMessage(&engine, TRUE) || !wait.m_hWnd) return 1;
    HWND bar = GetDlgItem(wait.m_hWnd, 6008);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 3));
    SendMessageW(bar, PBM_SETPOS, 2, 0);
    Sleep(INFINITE);
    return 0;
}
