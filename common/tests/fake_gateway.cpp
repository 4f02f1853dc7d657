// A gateway with three fixed directions (English to Russian, German to Russian, Russian to
// English) and no subject export, for the client's tests. TranslateText upper-cases the source.
#include <windows.h>

#include "gateway/lingate.h"

namespace {
// DirIDs: source language in the low half, target in the high (English 1, Russian 2, German 4).
const DWORD kIds[] = {0x00020001, 0x00020004, 0x00010002};
const wchar_t* const kNames[] = {L"Англо-русский", L"Немецко-русский", L"Русско-английский"};
int Index(int direction) {
    short d = static_cast<short>(direction);
    return d >= 0 && d < 3 ? d : -1;
}
}  // namespace

extern "C" __declspec(dllexport) int GetDirCount() { return 3; }
extern "C" __declspec(dllexport) DWORD GetDirID(int direction) {
    int i = Index(direction);
    return i < 0 ? 0 : kIds[i];
}
extern "C" __declspec(dllexport) BOOL GetDirNameA(int direction, CString* name) {
    int i = Index(direction);
    *name = i < 0 ? L"" : kNames[i];
    return TRUE;
}
extern "C" __declspec(dllexport) BOOL TranslateText(int direction, const CString* source, CString* result, int mode) {
    if (Index(direction) < 0) return FALSE;
    CString text = *source;
    text.MakeUpper();
    result->Format(L"%d:%d:%s", direction, mode, static_cast<LPCWSTR>(text));
    return TRUE;
}
