// Resource ids of the uninstaller.
#pragma once
#define IDD_UNINSTALL 102
#define IDB_COMPONENTS 129
#define IDI_UNINSTALL 130

#define IDS_CONFIRM_FOLDERS 1
#define IDS_CONFIRM_QUESTION 2
#define IDS_MAIN_FILES 3
#define IDS_HELP 5
#define IDS_DIRECTION 6
#define IDS_NOT_CLOSED 7
#define IDS_NOT_CLOSED_ADVICE 8

#define IDC_COMPONENTS 1005
#define IDC_PROMPT 1006

// The pictures of the components in the tree.
#define IMAGE_MAIN_FILES 0
#define IMAGE_DIRECTION 1
#define IMAGE_HELP 3
