// "Перевести": read the source document, translate its text in the current direction while the
// wait window is up, write the translation into the target file and say how it went.
#include "DocverterDlg.h"
#include "RichInkCtrl.h"
#include "classlib/msgbox.h"
#include "common/paths.h"
#include "common/starters.h"
#include "kits/textfile.h"
#include "resource.h"

namespace {

constexpr UINT kErrorBox = MB_TOPMOST | MB_ICONHAND;
constexpr UINT kDoneBox = MB_TOPMOST | MB_ICONASTERISK;

bool IsPlainText(const CString& path) { return GetFileExtension(path).CompareNoCase(L"TXT") == 0; }

// The full form of a path, of any length; empty when it has none.
CString FullPath(const CString& path) {
    DWORD needed = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (!needed) return CString();
    CString full;
    DWORD got = GetFullPathNameW(path, needed, full.GetBuffer(static_cast<int>(needed)), nullptr);
    full.ReleaseBuffer(got && got < needed ? static_cast<int>(got) : 0);
    return full;
}

// Both names lead to the same file (the device's file names ignore case).
bool SameFile(const CString& a, const CString& b) {
    CString fullA = FullPath(a), fullB = FullPath(b);
    if (fullA.IsEmpty() || fullB.IsEmpty()) return a.CompareNoCase(b) == 0;
    return fullA.CompareNoCase(fullB) == 0;
}

// The whole text of a plain-text file; FALSE when it cannot be opened or read.
BOOL ReadPlainText(const CString& path, CString& text) {
    CTextFileRead reader;
    return reader.Open(path) && reader.Read(text);
}

// The text as UTF-16 with its byte-order mark; FALSE when any part of it did not reach the file.
BOOL WritePlainText(const CString& path, const CString& text) {
    CTextFileWrite writer;
    if (!writer.Open(path, TextEncoding::Utf16LE)) return FALSE;
    BOOL written = writer.Write(text);
    return writer.Close() && written;
}

}  // namespace

void CDocverterDlg::OnTranslate() {
    if (m_strSourcePath.IsEmpty()) {
        AfxMessageBox(IDS_NO_SOURCE, kErrorBox);
        return;
    }
    CString source = m_strSourcePath, target = m_strTargetPath;
    DWORD sourceFormat = CRichInkCtrl::GetStreamFormat(GetFileExtension(source));
    DWORD targetFormat = CRichInkCtrl::GetStreamFormat(GetFileExtension(target));
    if (!sourceFormat || !targetFormat) {
        AfxMessageBox(IDS_BAD_FORMAT, kErrorBox);
        return;
    }
    // Writing the translation over its own source would destroy the document.
    if (SameFile(source, target)) {
        AfxMessageBox(IDS_TARGET_IS_SOURCE, kErrorBox);
        return;
    }

    CWaitMessageClient wait;
    wait.m_strText.LoadString(IDS_WAIT_TEXT);
    wait.m_strCaption.LoadString(IDS_WAIT_CAPTION);
    // WaitMessage returns once the window has registered its cancel flag and progress function
    // with the gateway (or when there is no window), so the translation may start at once: a
    // fixed pause here would only add to every document's time.
    wait.WaitMessage(&m_engine, FALSE);

    CString text;
    if (IsPlainText(source)) {
        if (!ReadPlainText(source, text)) {
            wait.Close();
            AfxMessageBox(IDS_OPEN_FAILED, kErrorBox);
            return;
        }
    } else {
        // Without the control (its library missing) there is no text to read: that is a
        // failure, not an empty document.
        CRichInkCtrl reader;
        if (!reader.StreamIn(sourceFormat, source)) {
            wait.Close();
            AfxMessageBox(IDS_READ_FAILED, kErrorBox);
            return;
        }
        reader.GetText(text);
    }

    CString result;
    BOOL translated = m_engine.TranslateTextCurrent(text, result, TRANSLATE_PLAIN);
    wait.Close();
    if (!translated) {
        AfxMessageBox(IDS_TRANSLATE_FAILED, kErrorBox);
        return;
    }

    BOOL written;
    if (IsPlainText(target) || GetOSVersionNumber() < 5.0f) {
        written = WritePlainText(target, result);
    } else {
        // A control of its own: emptying the one that read the source would cost more than the
        // rest of the writing (the control takes a document apart paragraph by paragraph).
        CRichInkCtrl writer;
        writer.SetText(result);
        written = writer.StreamOut(kStreamRichText, target);
    }
    AfxMessageBox(written ? IDS_DONE : IDS_WRITE_FAILED, written ? kDoneBox : kErrorBox);
}
