// Resource ids of the About program.
#pragma once
// The dialog's code and the tests reach the template, strings and controls through these numbers.
#define IDD_PVERDOABOUT 102
#define IDR_MAINFRAME 128
#define IDI_DIALOG 132

#define IDS_TITLE 135
#define IDS_NO_DIRECTIONS 136
#define IDS_NO_PRODUCTS 137

#define IDC_TITLE 200
#define IDC_INFO_CAPTION 201
#define IDC_RULE 202
#define IDC_PRODUCTS_CAPTION 203
#define IDC_PRODUCTS 1002
#define IDC_INFO 1003
#define IDC_NOTICE 1005
