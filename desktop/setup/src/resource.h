// The installer's resource ids (res/setup.rc). The device operations' own strings are in
// setup/device_strings.h.
#pragma once
#include "setup/device_strings.h"

// --- icons and bitmaps ---
#define IDI_SETUP 101
#define IDB_COMPONENTS 102  // the component tree's four 16-pixel images
#define IDB_SPLASH 104

// --- dialog templates ---
#define IDD_COMPONENTS 102   // CInstallerDlg
#define IDD_INSTALL_TYPE 103 // CInstallType
#define IDD_ABOUT 105        // CAboutDlg
#define IDD_DESTINATION 106  // CDestinationTypeDlg
#define IDD_CONFIRM 107      // CConfirmDlg
#define IDD_SIGN 108         // CSignWM5Dlg

// --- controls ---
// install type page
#define IDC_TYPE_FIRST 1000   // first radio of the group
#define IDC_TYPE_SECOND 1001
#define IDC_TYPE_FIRST_TEXT 1003
#define IDC_TYPE_SECOND_TEXT 1004
// destination page
#define IDC_MEMORY_LIST 1005
#define IDC_NEED_VALUE 1007
#define IDC_NEED_LABEL 1008
#define IDC_FREE_VALUE 1010
// component page
#define IDC_FOLDER 1000
#define IDC_CPU 1001
#define IDC_OS 1002
#define IDC_TREE 1003
#define IDC_MAIN_NEED 1008
#define IDC_CARD_NEED 1009
#define IDC_MAIN_FREE 1010
// confirm page
#define IDC_PROGRESS 1004
#define IDC_STATUS 1005
#define IDC_SUMMARY 1006
// about box
#define IDC_ABOUT_LINE 1011

// --- commands ---
#define IDM_ABOUT 0xE140  // the system menu's about item
#define IDC_README 9      // the sheet's Help button, turned into the readme button

// --- strings ---
#define IDS_NOT_ENOUGH_MEMORY 6
#define IDS_NOT_ENOUGH_MEMORY_CAPTION 7
#define IDS_NO_DEVICE 8
#define IDS_SETUP_TITLE 9
#define IDS_SETUP_DONE 10
#define IDS_CONFIRM_CANCEL 11
#define IDS_LANGUAGE_LETTER 12
#define IDS_COMPONENT_MAIN 14
#define IDS_COMPONENT_DIRECTION 15
#define IDS_COMPONENT_EXTRA 16
#define IDS_COMPONENT_HELP 17
#define IDS_ABOUT_ITEM 18
#define IDS_FULL_TEXT 19
#define IDS_CUSTOM_TEXT 20
#define IDS_ADD_REMOVE_TEXT 21
#define IDS_REMOVE_ALL_TEXT 22
#define IDS_ADD_REMOVE 23
#define IDS_REMOVE_ALL 24
#define IDS_FULL 25
#define IDS_CUSTOM 26
#define IDS_MAIN_MEMORY 27
#define IDS_FILE_OPERATIONS 28
#define IDS_COPYING_FILE 29
#define IDS_DELETING_FILE 30
#define IDS_WILL_INSTALL 34
#define IDS_WILL_REMOVE 35
#define IDS_UNKNOWN 36
#define IDS_OLD_VERSION 41
#define IDS_UNSUPPORTED_DEVICE 42
#define IDS_NO_SETUP_INI 43
#define IDS_BAD_SETUP_INI 44
#define IDS_README 45
#define IDS_CERTIFICATE_MISSING 47
#define IDS_NO_DIRECTION 48
#define IDS_NO_DIRECTION_CAPTION 49
