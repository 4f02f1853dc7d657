#include "ConfirmDlg.h"

#include "resource.h"

CConfirmDlg::CConfirmDlg() : CBasePage(IDD_CONFIRM) {}
