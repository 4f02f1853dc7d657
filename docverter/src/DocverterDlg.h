// CDocverterDlg: the file translator's window. It shows the source file, the name the
// translation is saved under and the translation direction; the underlined names choose them,
// "Перевести" translates and "Выход" ends the program.
#pragma once
#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "common/engine_client.h"
#include "kits/label.h"
#include "kits/cebutton.h"

// TRUE on a screen whose system icons are wider than 32 pixels.
BOOL IsHighResolution();

// Where the translation of `source` is saved unless the user names another file: "Trans-" and
// the source's name in the source's folder, word-processor documents as Rich Text (".rtf").
CString DefaultTargetPath(const CString& source);

class CDocverterDlg : public CDialog {
public:
    explicit CDocverterDlg(CWnd* parent = nullptr);
    ~CDocverterDlg() override;

    void SetSourcePath(const CString& path) { m_strSourcePath = path; }
    void SetTargetPath(const CString& path) { m_strTargetPath = path; }
    CString GetSourcePath() const { return m_strSourcePath; }
    CString GetTargetPath() const { return m_strTargetPath; }

    // Refresh the file names and formats (computing the default target name when none is set),
    // and the direction.
    void UpdateFileLabels();
    void UpdateDirectionLabel();
    // The open picker; TRUE (and a new source path) when the user chose a file.
    BOOL PickSourceFile();

    // The label clicks (context: the dialog).
    static void OnSourceLabelClick(void* dialog);
    static void OnTargetLabelClick(void* dialog);
    static void OnDirectionLabelClick(void* dialog);

    afx_msg void OnSettingChange(UINT, LPCTSTR) {}
    afx_msg void OnSetFocus(CWnd*) {}
    afx_msg void OnExit();
    afx_msg void OnTranslate();

    CEngineClient m_engine;
    CCeButtonST m_btnExit;
    CCeButtonST m_btnTranslate;
    CLabel m_lblTitle;
    CLabel m_lblFileCaption;
    CLabel m_lblSourceFormatCaption;
    CLabel m_lblSaveAsCaption;
    CLabel m_lblTargetFormatCaption;
    CLabel m_lblDirectionCaption;
    CLabel m_lblTargetFormat;
    CLabel m_lblSourceFormat;
    CLabel m_lblDirection;
    CLabel m_lblSourceName;
    CLabel m_lblTargetName;
    CStatic m_stcIcon;
    HICON m_hIcon;
    CString m_strSourcePath;
    CString m_strTargetPath;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
