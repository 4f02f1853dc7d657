/*
 * Notes the document argument before the base parser handles it, and judges document types by
 * upper-cased extension alone, so "a.Txt" passes.
 */
#include "CmdLine.h"

#include "common/paths.h"

void CCmdLine::ParseParam(const TCHAR* param, BOOL isSwitch, BOOL isLast) {
    CString argument = param;
    argument.Trim();
    // Measured after trimming, so blanks or a lone character set nothing.
    if (argument.GetLength() > 1) {
        m_bHasFile = TRUE;
        m_strFileName = argument;
    }
    CCommandLineInfo::ParseParam(param, isSwitch, isLast);
}

BOOL IsSupportedDocument(const CString& path) {
    CString extension = GetFileExtension(path);
    extension.MakeUpper();
    for (LPCWSTR known : {L"PWI", L"RTF", L"TXT", L"DOC", L"PSW"})
        if (extension == known) return TRUE;
    return FALSE;
}
