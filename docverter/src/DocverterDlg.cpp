/*
 * Keeps the dialog's labels in step with the source path, the target path and the engine's current
 * direction. Clicks on the underlined labels reach static callbacks, which open a file picker or
 * run another program and then call the matching update method. An empty target path means that no
 * name is set yet: UpdateFileLabels derives one from the source and stores it, and from then on
 * treats it like a name the user picked.
 */
#include "DocverterDlg.h"

#include <initializer_list>

#include "classlib/filedialog.h"
#include "classlib/module.h"
#include "common/paths.h"
#include "common/starters.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDocverterDlg, CDialog)
    ON_WM_SETTINGCHANGE()
    ON_WM_SETFOCUS()
    ON_COMMAND(IDC_EXIT, &CDocverterDlg::OnExit)
    ON_COMMAND(IDC_TRANSLATE, &CDocverterDlg::OnTranslate)
END_MESSAGE_MAP()

namespace {

// A COLORREF holds its bytes as 0x00BBGGRR, so this is blue at 240, not red.
constexpr COLORREF kLinkColor = 0xF00000;
constexpr int kShownTitle = 26;    // longest file title a label shows whole
constexpr int kShortTitle = 20;    // what is left of a longer one
constexpr DWORD kPickerFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;

// Pairs of description and pattern, each closed by a NUL, the list by an empty text.
constexpr wchar_t kOpenFilter[] =
    L"Plain Text (*.txt)\0  *.txt\0Rich Text Format (*.rtf)\0  *.rtf\0"
    L"Pocket Word Ink (*.pwi)\0  *.pwi\0Pocket Word (*.psw)\0  *.psw\0";
constexpr wchar_t kSaveFilter[] = L"Plain Text (*.txt)\0  *.txt\0Rich Text Format (*.rtf)\0  *.rtf\0";

CString Upper(CString text) { return text.MakeUpper(); }

// The filter entry (1-based) that matches an extension exactly, else the first.
DWORD FilterIndex(const CString& extension, std::initializer_list<LPCWSTR> extensions) {
    // Entry 1 is the fallback, so the listed extensions count from 2: with {rtf, pwi, psw}, "pwi"
    // gives 3, while "txt" or an empty extension gives 1. Case matters here, so "RTF" gives 1 as
    // well.
    DWORD index = 1;
    for (LPCWSTR known : extensions) {
        ++index;
        if (extension == known) return index;
    }
    return 1;
}

// The dialog pointer comes back as the callback's untyped context, so it must be the CDocverterDlg
// that the click handlers cast it to.
void MakeLink(CLabel& label, PFNLABELCLICK click, void* dialog) {
    label.SetClickCallback(click, dialog).SetFontUnderline(TRUE).SetTextColor(kLinkColor);
}

}  // namespace

CString DefaultTargetPath(const CString& source) {
    CString target = GetFolderFromPath(source) + L"Trans-" + GetFileNameFromPath(source);
    // The control writes word-processor documents as Rich Text: the name says so too.
    CString ending = Upper(target.Right(3));
    if (ending == L"PWI" || ending == L"PSW" || ending == L"DOC") target = target.Left(target.GetLength() - 3) + L"rtf";
    return target;
}

// An icon width of exactly 32 does not count as high, and OnInitDialog then takes the 16-pixel
// button images.
BOOL IsHighResolution() { return static_cast<unsigned>(GetSystemMetrics(SM_CXICON)) > 32; }

CDocverterDlg::CDocverterDlg(CWnd* parent)
    : CDialog(IDD_DOCVERTER, parent), m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

CDocverterDlg::~CDocverterDlg() = default;

void CDocverterDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DIALOG_ICON, m_stcIcon);
    DDX_Control(dx, IDC_EXIT, m_btnExit);
    DDX_Control(dx, IDC_TITLE, m_lblTitle);
    DDX_Control(dx, IDC_TRANSLATE, m_btnTranslate);
    DDX_Control(dx, IDC_SOURCE_NAME, m_lblSourceName);
    DDX_Control(dx, IDC_TARGET_NAME, m_lblTargetName);
    DDX_Control(dx, IDC_FILE_CAPTION, m_lblFileCaption);
    DDX_Control(dx, IDC_SOURCE_FORMAT_CAPTION, m_lblSourceFormatCaption);
    DDX_Control(dx, IDC_SOURCE_FORMAT, m_lblSourceFormat);
    DDX_Control(dx, IDC_SAVE_AS_CAPTION, m_lblSaveAsCaption);
    DDX_Control(dx, IDC_TARGET_FORMAT_CAPTION, m_lblTargetFormatCaption);
    DDX_Control(dx, IDC_TARGET_FORMAT, m_lblTargetFormat);
    DDX_Control(dx, IDC_DIRECTION_CAPTION, m_lblDirectionCaption);
    DDX_Control(dx, IDC_DIRECTION, m_lblDirection);
}

BOOL CDocverterDlg::OnInitDialog() {
    m_bFullScreen = FALSE;
    // The base call runs DoDataExchange, which binds the label members to their controls. The
    // updates below write to those labels, so they must come after it.
    CDialog::OnInitDialog();
    UpdateFileLabels();
    UpdateDirectionLabel();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    BOOL high = IsHighResolution();
    int size = high ? 32 : 16;
    m_btnExit.SetFlat(FALSE, TRUE);
    m_btnExit.SetIcon(high ? IDI_EXIT32 : IDI_EXIT16, size, size);
    m_lblTitle.SetFontBold(TRUE);
    m_btnTranslate.SetFlat(FALSE, TRUE);
    m_btnTranslate.SetIcon(high ? IDI_TRANSLATE32 : IDI_TRANSLATE16, size, size);
    ::SetWindowPos(m_stcIcon.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The title and the icon overlap the separator line below them. The handheld clips every
    // control by the ones above it; here the line would paint over their lower edge (cutting the
    // title's second line and the large icon) unless it clips itself.
    if (HWND line = ::GetDlgItem(m_hWnd, IDC_STATIC_LINE))
        ::SetWindowLongW(line, GWL_STYLE, ::GetWindowLongW(line, GWL_STYLE) | WS_CLIPSIBLINGS);
    return TRUE;
}

void CDocverterDlg::UpdateFileLabels() {
    CString source = m_strSourcePath;
    // A starting value only, replaced below once there is a target path. With neither path set it
    // stays empty, and the format label gets the extension of an empty path.
    CString target = m_strSourcePath;
    MakeLink(m_lblTargetName, &CDocverterDlg::OnTargetLabelClick, this);
    if (m_strTargetPath.IsEmpty()) {
        if (!source.IsEmpty()) {
            // "Trans-" is 6 characters, so with at most 20 of the title the label stays within the
            // 26 that the branch for a stored target shows.
            m_lblTargetName.SetText(L"Trans-" + GetFileTitleFromPath(source).Left(kShortTitle));
            m_strTargetPath = DefaultTargetPath(source);
            target = m_strTargetPath;
        } else {
            m_lblTargetName.SetText(L"...");
        }
    } else {
        target = m_strTargetPath;
        m_lblTargetName.SetText(GetFileTitleFromPath(target).Left(kShownTitle));
    }
    m_lblTargetFormat.SetText(Upper(GetFileExtension(target)));

    MakeLink(m_lblSourceName, &CDocverterDlg::OnSourceLabelClick, this);
    if (!source.IsEmpty()) {
        CString title = GetFileTitleFromPath(source);
        // A title of 26 characters is shown whole; one of 27 becomes its first 20 and three dots,
        // 23 in all.
        m_lblSourceName.SetText(title.GetLength() > kShownTitle ? title.Left(kShortTitle) + L"..." : title);
    } else {
        CString choose;
        choose.LoadString(IDS_CHOOSE_FILE);
        m_lblSourceName.SetText(choose);
    }
    for (CLabel* caption : {&m_lblFileCaption, &m_lblSourceFormatCaption, &m_lblSaveAsCaption,
                            &m_lblTargetFormatCaption, &m_lblDirectionCaption})
        caption->SetFontBold(TRUE);
    m_lblSourceFormat.SetText(Upper(GetFileExtension(source)));
    MakeLink(m_lblDirection, &CDocverterDlg::OnDirectionLabelClick, this);
}

void CDocverterDlg::UpdateDirectionLabel() {
    int current = m_engine.GetCurrentDirection();
    int count = m_engine.GetDirCount();
    // A stored direction that is not installed shows no name rather than the template's text.
    m_lblDirection.SetText(count > 0 && current >= 0 && current < count ? m_engine.GetDirNameString(current) : CString());
}

// Changes nothing but the source path and leaves the target and the labels to the caller.
// Cancelling keeps the old path.
BOOL CDocverterDlg::PickSourceFile() {
    CFileDialog picker(TRUE, nullptr, nullptr, kPickerFlags, nullptr, this);
    picker.m_ofn.lpstrFilter = kOpenFilter;
    picker.m_ofn.nFilterIndex = FilterIndex(GetFileExtension(m_strSourcePath), {L"rtf", L"pwi", L"psw"});
    if (picker.DoModal() != IDOK) return FALSE;
    m_strSourcePath = picker.GetPathName();
    return TRUE;
}

void CDocverterDlg::OnSourceLabelClick(void* context) {
    auto* dialog = static_cast<CDocverterDlg*>(context);
    if (!dialog->PickSourceFile()) return;
    // Without this the name derived from the previous source would stay, and the new document's
    // translation would be given that name.
    dialog->m_strTargetPath.Empty();
    dialog->UpdateFileLabels();
}

void CDocverterDlg::OnTargetLabelClick(void* context) {
    auto* dialog = static_cast<CDocverterDlg*>(context);
    CString title = GetFileTitleFromPath(dialog->m_strTargetPath);
    // The user names the file to be written: the picker asks before replacing an existing one.
    CFileDialog picker(FALSE, nullptr, title, kPickerFlags | OFN_OVERWRITEPROMPT, nullptr, dialog);
    picker.m_ofn.lpstrFilter = kSaveFilter;
    picker.m_ofn.nFilterIndex = FilterIndex(GetFileExtension(dialog->m_strTargetPath), {L"rtf", L"pwi"});
    // Cancelling returns before the path is touched, so the default or the earlier choice stays.
    if (picker.DoModal() != IDOK) return;
    dialog->m_strTargetPath = picker.GetPathName();
    dialog->UpdateFileLabels();
}

void CDocverterDlg::OnDirectionLabelClick(void* context) {
    auto* dialog = static_cast<CDocverterDlg*>(context);
    // No result is taken from this call; the label is refreshed either way by reading the current
    // direction again.
    RunTunedeskAndWait();
    dialog->UpdateDirectionLabel();
}

// Posts WM_QUIT with exit code 0 and returns at once; the quit takes effect when a message loop
// retrieves it.
void CDocverterDlg::OnExit() { PostQuitMessage(0); }
