// CCmdLine: the file translator's command line. Any argument longer than one character is the
// document to translate (the last such argument wins); a leading '-' or '/' is not a switch here.
#pragma once
#include "classlib/app.h"

class CCmdLine : public CCommandLineInfo {
public:
    void ParseParam(const TCHAR* param, BOOL isSwitch, BOOL isLast) override;

    BOOL m_bHasFile = FALSE;
};

// TRUE for the document types the translator opens from the command line (by extension).
BOOL IsSupportedDocument(const CString& path);
