// CSignWM5Dlg: waits while the user confirms the security certificate on the device; "Next >>"
// passes only once the device reports the certificate, Cancel asks first.
#pragma once
#include <classlib/classlib.h>
#include <setup/deviceinfo.h>  // IsDeviceCertificateInstalled, the test of "Next >>"

class CSignWM5Dlg : public CDialog {
public:
    explicit CSignWM5Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);

    HICON m_hIcon;

    DECLARE_MESSAGE_MAP()
};
