// The library is built in both character widths: UTF-16 (UNICODE, every device module) and
// 8-bit (the desktop installer, texts in the system's ANSI code page). Everything whose meaning
// depends on the width (windows, dialogs, the application object, TCHAR texts) is declared
// between these two macros, inside an inline namespace named after the width: the code reads the
// same in both builds, and a program that links both (a test that drives an 8-bit window from a
// UTF-16 test harness) holds two separate copies instead of one mixed up.
#pragma once

#ifdef UNICODE
#define CLASSLIB_WIDTH_BEGIN inline namespace wide {
#else
#define CLASSLIB_WIDTH_BEGIN inline namespace narrow {
#endif
#define CLASSLIB_WIDTH_END }
