// CpverdoAboutDlg: the suite's information. The product's title, the installed products of the
// catalogue, and an information text made of the first product's publisher text and the
// information text of every installed direction, all from the gateway. Nothing is written.
#pragma once
#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "common/engine_client.h"
#include "kits/label.h"

class CpverdoAboutDlg : public CDialog {
public:
    // `engine` is the program's gateway client; it outlives the dialog.
    CpverdoAboutDlg(CEngineClient& engine, CWnd* parent = nullptr);
    ~CpverdoAboutDlg() override;

    // The information text: the publisher text with CR LF line ends, an empty line, then each
    // direction's information text on lines of its own; "" when there is no direction.
    static CString ComposeInfo(const CString& publisher, const CStringArray& directions);

    afx_msg void OnSize(UINT type, int cx, int cy);

    CLabel m_lblTitle;
    CEdit m_editInfo;
    CListBox m_lbProducts;
    CLabel m_lblInfoCaption;
    CLabel m_lblProductsCaption;
    CLabel m_lblNotice;
    HICON m_hIcon;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    CEngineClient& m_engine;
};
