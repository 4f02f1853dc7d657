/*
 * Ties each setting to its key and converts between stored text and numbers. The public functions
 * go through four small helpers that share one section name. A setting's reader and writer each
 * spell out the key, so a renamed key has to change in both. No value is cached here, so each read
 * asks the settings object again.
 */
#include "Settings.h"

#include <cstdlib>

namespace {

CString ReadText(CSettingsAccess& settings, LPCWSTR key) { return settings.GetValue(kSettingsSection, key); }

// _wtol gives 0 for empty text or text that does not start with a number, which is how a missing
// setting comes to read as off.
int ReadNumber(CSettingsAccess& settings, LPCWSTR key) {
    return static_cast<int>(_wtol(settings.GetValue(kSettingsSection, key)));
}

void WriteText(CSettingsAccess& settings, LPCWSTR key, const CString& value) {
    settings.Write(kSettingsSection, key, value);
}

void WriteNumber(CSettingsAccess& settings, LPCWSTR key, int value) {
    CString text;
    text.Format(L"%d", value);
    settings.Write(kSettingsSection, key, text);
}

}  // namespace

// The number is returned as stored; the callers here test it for non-zero, so 2 counts as on just
// like 1.
int ReadName1Save(CSettingsAccess& settings) { return ReadNumber(settings, L"name1Save"); }
int ReadName2Save(CSettingsAccess& settings) { return ReadNumber(settings, L"name2Save"); }
CString ReadColor1(CSettingsAccess& settings) { return ReadText(settings, L"color1"); }
CString ReadColor2(CSettingsAccess& settings) { return ReadText(settings, L"color2"); }
int ReadLayout(CSettingsAccess& settings) { return ReadNumber(settings, L"layout"); }
int ReadShowDate(CSettingsAccess& settings) { return ReadNumber(settings, L"date"); }
int ReadShowTime(CSettingsAccess& settings) { return ReadNumber(settings, L"time"); }
CString ReadName1(CSettingsAccess& settings) { return ReadText(settings, L"name1"); }
CString ReadName2(CSettingsAccess& settings) { return ReadText(settings, L"name2"); }

void WriteName1Save(CSettingsAccess& settings, int keep) { WriteNumber(settings, L"name1Save", keep); }
void WriteName2Save(CSettingsAccess& settings, int keep) { WriteNumber(settings, L"name2Save", keep); }
void WriteColor1(CSettingsAccess& settings, const CString& color) { WriteText(settings, L"color1", color); }
void WriteColor2(CSettingsAccess& settings, const CString& color) { WriteText(settings, L"color2", color); }
void WriteLayout(CSettingsAccess& settings, int layout) { WriteNumber(settings, L"layout", layout); }
void WriteShowDate(CSettingsAccess& settings, int show) { WriteNumber(settings, L"date", show); }
void WriteShowTime(CSettingsAccess& settings, int show) { WriteNumber(settings, L"time", show); }
void WriteName1(CSettingsAccess& settings, const CString& name) { WriteText(settings, L"name1", name); }
void WriteName2(CSettingsAccess& settings, const CString& name) { WriteText(settings, L"name2", name); }

// With the keep setting off nothing is written, and a name stored earlier is left as it is. With
// it on, an empty name overwrites the old one.
void StoreName1IfKept(CSettingsAccess& settings, const CString& name) {
    if (ReadName1Save(settings)) WriteName1(settings, name);
}

// Depends on participant 2's own setting, so one name can be kept without the other.
void StoreName2IfKept(CSettingsAccess& settings, const CString& name) {
    if (ReadName2Save(settings)) WriteName2(settings, name);
}
