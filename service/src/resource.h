/*
 * Holds the ids of the service's dialog template and a control.
 */
#pragma once
#define IDD_SERVICE 102
#define IDC_LOADING 1000
