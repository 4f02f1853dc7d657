// The engine's 8-bit codes, from glottacore.dll in the install folder.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "classlib/string.h"

namespace glotta {
// Loads the conversions from the install folder once; FALSE (and the system error) when absent.
BOOL Load(const CString& installPath);
int WideToByte(const wchar_t* text, char* buffer, int count);
int ByteToEngine(unsigned language, const char* source, char* target, int count);
int EngineToByte(unsigned language, const char* source, char* target, int count);
int EngineToByteZ(unsigned language, const char* source, char* target);
int ByteToWide(unsigned language, const char* text, wchar_t* buffer, int count);
int ByteToWideZ(unsigned language, const char* text, wchar_t* buffer);
// An 8-bit text of the system code page (a BSTR whose characters carry bytes) in UTF-16, language 2.
CString ByteTextToWide(BSTR text);
}  // namespace glotta
