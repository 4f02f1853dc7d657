// Resource ids of the translation settings program.
#pragma once
#define IDD_TUNEDESK 102
#define IDR_MAINFRAME 128
#define IDI_OK32 130
#define IDI_CANCEL32 131
#define IDI_DIALOG 132
#define IDI_CANCEL16 142
#define IDI_OK16 144

// Strings and icons are numbered separately, so 130, 131 and 132 can each name an icon above and a
// string here.
#define IDS_SAVE_FAILED 129
#define IDS_NO_DICTIONARIES 130
#define IDS_ERROR 131
#define IDS_NO_MEMORY 132

#define IDC_TITLE 200
#define IDC_SAVE 1001
#define IDC_CANCEL_BUTTON 1002
#define IDC_DIRECTIONS 1003
#define IDC_SUBJECTS 1004
