// Resource ids of the integration settings program.
#pragma once
#define IDD_PVERDOQUINTAR 102
#define IDR_MAINFRAME 128

// Button icons.
#define IDI_CANCEL16 129
#define IDI_APPLY16 130
#define IDI_CANCEL32 135
#define IDI_APPLY32 136

// The list's images, in the order of the "icon" numbers 0, 1, 2.
#define IDB_ENTRY0_16 134
#define IDB_ENTRY1_16 136
#define IDB_ENTRY2_16 135
#define IDB_ENTRY0_32 137
#define IDB_ENTRY1_32 139
#define IDB_ENTRY2_32 138

#define IDC_APPLY 1000
#define IDC_CANCEL_BUTTON 1001
#define IDC_INTEGRATIONS 1006
