#include "classlib/filedialog.h"

#include "classlib/window.h"
#include "device/system.h"

CLASSLIB_WIDTH_BEGIN

namespace {

FileDialogAnswer& Answer() {
    static FileDialogAnswer answer;
    return answer;
}

// The answer of a test that started this program, if it left one.
bool AnswerFromEnvironment(CString& path, INT_PTR& result) {
    DWORD length = GetEnvironmentVariable(_T("SUITE_FILE_DIALOG_ANSWER"), nullptr, 0);
    if (length == 0) return false;
    GetEnvironmentVariable(_T("SUITE_FILE_DIALOG_ANSWER"), path.GetBufferSetLength(static_cast<int>(length)), length);
    path.ReleaseBuffer();
    result = path.CompareNoCase(_T("cancel")) == 0 ? IDCANCEL : IDOK;
    return true;
}

// The platform's dialog, from its library at the moment one is shown rather than at the program's
// start: loading that library brings the printing stack with it (under Wine most of a second
// each time a program starts), and most runs of a program never show a file dialog.
BOOL ShowPlatformDialog(OPENFILENAME& ofn, bool open) {
    static const HMODULE library = LoadLibraryW(L"comdlg32.dll");
    if (!library) return FALSE;
#ifdef UNICODE
    const char* name = open ? "GetOpenFileNameW" : "GetSaveFileNameW";
#else
    const char* name = open ? "GetOpenFileNameA" : "GetSaveFileNameA";
#endif
    auto show = ExportAs<BOOL(WINAPI*)(OPENFILENAME*)>(GetProcAddress(library, name));
    return show && show(&ofn);
}

}  // namespace

void AfxSetFileDialogAnswer(FileDialogAnswer answer) { Answer() = std::move(answer); }

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : m_ofn{}, m_open(openFileDialog) {
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.Flags = flags | OFN_EXPLORER;
    if (defaultExt) {
        m_defaultExt = defaultExt;
        m_ofn.lpstrDefExt = m_defaultExt;
    }
    if (fileName) lstrcpyn(m_file, fileName, MAX_PATH);
    if (filter) {
        // "a|b|" becomes the platform's "a\0b\0\0".
        m_filter = filter;
        m_filter.Replace(_T('|'), _T('\0'));
        m_ofn.lpstrFilter = m_filter;
    }
}

INT_PTR CFileDialog::DoModal() {
    if (!m_ofn.hwndOwner) m_ofn.hwndOwner = GetActiveWindow();
    CString path;
    INT_PTR result;
    bool answered = Answer() ? (result = Answer()(m_ofn, m_open, path), true) : AnswerFromEnvironment(path, result);
    if (!answered) {
        return ShowPlatformDialog(m_ofn, m_open) ? IDOK : IDCANCEL;
    }
    if (result != IDOK) return IDCANCEL;
    int name = path.ReverseFind(_T('\\')) + 1;
    if (path.Find(_T('.'), name) < 0 && !m_defaultExt.IsEmpty()) path += _T(".") + m_defaultExt;
    lstrcpyn(m_file, path, MAX_PATH);
    int dot = path.ReverseFind(_T('.'));
    m_ofn.nFileOffset = static_cast<WORD>(name);
    m_ofn.nFileExtension = static_cast<WORD>(dot >= name ? dot + 1 : path.GetLength());
    return IDOK;
}

CString CFileDialog::GetFileName() const {
    CString path = m_file;
    return path.Mid(path.ReverseFind(_T('\\')) + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(_T('.'));
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CLASSLIB_WIDTH_END
