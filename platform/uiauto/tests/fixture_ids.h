// Resource ids shared by the test fixtures and the tests that drive them.
#pragma once
#define IDD_DEMO 100
#define IDC_DEMO_LABEL 1000
#define IDC_DEMO_EDIT 1003
#define IDC_DEMO_ASK 1004
#define IDS_DEMO_QUESTION 2000
#define IDS_DEMO_CAPTION 2001
