// CFileDialog: the platform's open and save dialogs.
//
// Tests answer DoModal without the real dialog: AfxSetFileDialogAnswer in the same process, or,
// for a program started by a test, the environment variable SUITE_FILE_DIALOG_ANSWER ("cancel",
// or the path the user picks). The answer is taken as the user's typed name: without an
// extension it gets the default one, as in the real dialog.
#pragma once
#include "classlib/width.h"
#include <windows.h>
#include <commdlg.h>

#include <functional>

#include "classlib/string.h"

CLASSLIB_WIDTH_BEGIN

class CWnd;

class CFileDialog {
public:
    // `filter`: pairs of "description|pattern|", ending with "|" (or set m_ofn.lpstrFilter directly).
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                         CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with a file chosen, else IDCANCEL.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_file; }
    CString GetFileName() const;
    // The extension of the chosen file, without the dot ("" when it has none).
    CString GetFileExt() const;

    OPENFILENAME m_ofn;  // the settings; callers may set the filter and filter index directly

private:
    BOOL m_open;
    TCHAR m_file[MAX_PATH] = {};
    CString m_defaultExt, m_filter;
};

// How a test answers file dialogs: given the dialog's settings and whether it opens, it returns
// IDOK with `path` set, or IDCANCEL. An empty function brings the real dialog back.
using FileDialogAnswer = std::function<INT_PTR(const OPENFILENAME& settings, BOOL open, CString& path)>;
void AfxSetFileDialogAnswer(FileDialogAnswer answer);

CLASSLIB_WIDTH_END
