// The translation gateway's exports (lingate.dll) as its callers and the gateway itself declare
// them: plain C functions found by name; strings are the caller's CString objects passed by
// address, results assigned into them. Direction and subject arguments are taken as 16-bit
// signed numbers by the gateway.
#pragma once
#include <windows.h>

#include "classlib/collections.h"
#include "classlib/string.h"

// Progress of a segmented translation: piece `done` of `total`, called on the gateway's worker.
typedef void (*PFNTRANSLATEPROGRESS)(int done, int total);

// The last argument of TranslateText.
enum { TRANSLATE_PLAIN = 0, TRANSLATE_SEGMENTED = 1 };

// Language codes: the two halves of a DirID (low = source, high = target).
enum {
    TLANG_ENGLISH = 1,
    TLANG_RUSSIAN = 2,
    TLANG_GERMAN = 4,
    TLANG_FRENCH = 8,
    TLANG_ITALIAN = 16,
    TLANG_SPANISH = 32,
    TLANG_PORTUGUESE = 64,
};

typedef int (*PFNGETDIRCOUNT)();
typedef DWORD (*PFNGETDIRID)(int direction);
typedef BOOL (*PFNGETDIRNAMEA)(int direction, CString* name);
typedef CString (*PFNGETDIRNAME)(int direction);
typedef int (*PFNGETTHEMATICCOUNT)(int direction);
typedef BOOL (*PFNGETTHEMATICNAME)(int direction, int subject, CString* name);
typedef BOOL (*PFNTRANSLATETEXT)(int direction, const CString* source, CString* result, int mode);
typedef BOOL (*PFNTRANSLATETHEMATICTEXT)(int direction, int subject, const CString* source, CString* result);
typedef PFNTRANSLATEPROGRESS (*PFNREGISTERCALLBACK)(PFNTRANSLATEPROGRESS progress);
typedef int* (*PFNREGISTERBREAKVAR)(int* breakVariable);
typedef DWORD (*PFNGETLASTTRANSERROR)();
typedef BOOL (*PFNINITVERDOPRO)();
typedef void (*PFNGETDIRCOPYRIGHT)(int direction, CString* text);
typedef int (*PFNGETPRODUCTCOUNT)();
typedef void (*PFNGETPRODUCTNAME)(int product, CString* name);
typedef BOOL (*PFNGETPRODUCTPUBLISHERINFO)(int product, CString* text);
typedef int (*PFNGETPRODUCTDIRS)(int product, CStringArray* texts, BOOL all);
