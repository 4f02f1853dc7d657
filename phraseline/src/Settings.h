// The dialog translator's settings: section "pphraseline" of the settings store, every value a
// text (numbers written with "%d"). A value that is missing or cannot be read reads as "" or 0;
// a write that fails is ignored.
#pragma once
#include "common/settings_access.h"

inline constexpr wchar_t kSettingsSection[] = L"pphraseline";

int ReadName1Save(CSettingsAccess& settings);   // keep participant 1's name
int ReadName2Save(CSettingsAccess& settings);
CString ReadColor1(CSettingsAccess& settings);  // html colour name of participant 1
CString ReadColor2(CSettingsAccess& settings);
int ReadLayout(CSettingsAccess& settings);      // tap the input panel's language key after each message
int ReadShowDate(CSettingsAccess& settings);
int ReadShowTime(CSettingsAccess& settings);
CString ReadName1(CSettingsAccess& settings);
CString ReadName2(CSettingsAccess& settings);

void WriteName1Save(CSettingsAccess& settings, int keep);
void WriteName2Save(CSettingsAccess& settings, int keep);
void WriteColor1(CSettingsAccess& settings, const CString& color);
void WriteColor2(CSettingsAccess& settings, const CString& color);
void WriteLayout(CSettingsAccess& settings, int layout);
void WriteShowDate(CSettingsAccess& settings, int show);
void WriteShowTime(CSettingsAccess& settings, int show);
void WriteName1(CSettingsAccess& settings, const CString& name);
void WriteName2(CSettingsAccess& settings, const CString& name);

// A participant's name as typed in the start dialog: kept only while the participant's keep
// setting is on (the user chose not to have it stored otherwise).
void StoreName1IfKept(CSettingsAccess& settings, const CString& name);
void StoreName2IfKept(CSettingsAccess& settings, const CString& name);
