// Resource ids of the result and wait windows.
#pragma once
#define IDD_RESULT 9
#define IDD_WAIT 6001
#define IDI_RESULT 7
#define IDI_WAIT 132
#define IDC_COPY 1
#define IDC_COPY_ALL 6001
#define IDC_TEXT_FRAME 6005
#define IDC_CLOSE 8
#define IDC_WAIT_TEXT 6007
#define IDC_WAIT_PROGRESS 6008
