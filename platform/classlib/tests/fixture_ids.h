// Resource ids of the class library's test program and test library.
#pragma once

#define IDS_GREETING 101   // in both the program's and the library's string table, different texts
#define IDS_LONG 102       // program only: longer than any fixed buffer
#define IDS_ONLY_LIBRARY 103
#define IDS_QUESTION 104   // program only: a message box text

// The probe dialog (probe_dialog.rc).
#define IDD_PROBE 200
#define IDC_LABEL 201
#define IDC_NAME 202
#define IDC_LANGUAGE 203
#define IDC_CHECK 204
#define IDC_RADIO1 205
#define IDC_RADIO2 206
#define IDC_RADIO3 207
#define IDC_LIST 208
#define IDC_GO 209
#define IDC_SELF 210
#define IDC_PROBE_FOCUS 211   // a command without a control: records where the focus is
#define IDS_PROBE_GREETING 212

// The wizard pages (wizard_pages.rc).
#define IDD_WIZARD_A 300
#define IDD_WIZARD_B 301
#define IDD_WIZARD_C 302
#define IDC_WIZARD_NAME 310  // the page's name, "A", "B" or "C"
#define IDC_WIZARD_EDIT 311
