// The wait window: shown on a thread of its own while the caller's thread translates; it
// registers its progress function and its cancel flag with the gateway through the caller's
// gateway client, and closing it cancels the translation.
#pragma once
#include "classlib/controls.h"
#include "classlib/dialog.h"
#include "gateway/lingate.h"

class CWaitDialog : public CDialog {
public:
    CWaitDialog(HMODULE gateway, BOOL showProgress);

    CString m_strText;
    CString m_strCaption;
    HMODULE m_hGateway;     // the caller's gateway library, held while the window lives
    int* m_pCancelFlag;     // the gateway's break variable; lives as long as notelift
    BOOL m_bShowProgress;
    // WaitMessage's record of the set-up: the window writes its handle there and signals, once
    // it is registered, and never touches the record again.
    struct SetUp {
        HANDLE done;
        HWND window;
    };
    SetUp* m_pSetUp;

    afx_msg void OnSize(UINT, int, int) {}
    afx_msg void OnSettingChange(UINT, LPCTSTR) {}

    // After the modal loop: remove the registrations (when still ours) and stop being current.
    void Unregister();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()
};

void OnEngineProgress(int done, int total);
DWORD WINAPI WaitDialogThread(LPVOID dialog);
