// The translation gateway lingate.dll as its callers see it: the exports, looked up by name, and
// the types they share with their callers. Strings cross the boundary as the caller's CString
// objects passed by address; the gateway reads them and assigns results into them.
#pragma once
#include <windows.h>

#include "classlib/collections.h"
#include "classlib/string.h"

// Translation modes, the last argument of TranslateText.
enum : int {
    TRANSLATE_PLAIN = 0,      // runs between line breaks (CR, LF, FF); any value but 1
    TRANSLATE_SEGMENTED = 1,  // '$'-led pieces, each reported to the progress function
};

// Progress of a segmented translation: `done` pieces of `total` ('$' characters in the text).
// Called on the gateway's worker thread.
typedef void (*PFNTRANSLATEPROGRESS)(int done, int total);

// The exports. A direction or subject argument is taken as a 16-bit signed number.
extern "C" {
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
}
