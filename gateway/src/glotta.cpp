// The 8-bit codes of the engine, from glottacore in the install folder.
#include <engine/glottacore.h>
#include <engine/interfaces.h>

#include "common/paths.h"
#include "device/system.h"
#include "components.h"
#include "glotta.h"

namespace glotta {
namespace {

// The function table together with the module it points into; a non-null library marks the table
// as filled.
struct Functions : GlottacoreFunctions {
    HMODULE library = nullptr;
};
Functions g_functions;

}  // namespace

BOOL Load(const CString& installPath) {
    // The first successful load serves the whole process: later calls succeed at once, whatever
    // folder they name.
    if (g_functions.library) return TRUE;
    CString path = installPath;
    HMODULE library = LoadLibraryByFullPath(AppendToPath(path, L"glottacore.dll"));
    if (!library) {
        g_dwLastError = GetLastError();
        return FALSE;
    }
    // The functions are bound in a local copy that replaces g_functions only when Bind succeeds,
    // so the wrappers never see pointers into a library that was freed again.
    Functions f;
    f.library = library;
    if (!f.Bind(library)) {
        FreeLibrary(library);
        g_dwLastError = ERROR_PROC_NOT_FOUND;
        return FALSE;
    }
    g_functions = f;
    return TRUE;
}

// Without the library every conversion writes nothing: callers then see empty texts.
int WideToByte(const wchar_t* text, char* buffer, int count) {
    return g_functions.wideToByte ? g_functions.wideToByte(text, buffer, count) : 0;
}
// The pipeline passes the same address as source and target, converting one byte in place.
int ByteToEngine(unsigned language, const char* source, char* target, int count) {
    return g_functions.byteToEngine ? g_functions.byteToEngine(language, source, target, count) : 0;
}
int EngineToByte(unsigned language, const char* source, char* target, int count) {
    return g_functions.engineToByte ? g_functions.engineToByte(language, source, target, count) : 0;
}
// The Z forms take no count and rely on the terminating NUL. AppendOutput uses them when no
// unknown words were reported, and the counted forms piece by piece otherwise.
int EngineToByteZ(unsigned language, const char* source, char* target) {
    return g_functions.engineToByteZ ? g_functions.engineToByteZ(language, source, target) : 0;
}
int ByteToWide(unsigned language, const char* text, wchar_t* buffer, int count) {
    return g_functions.byteToWide ? g_functions.byteToWide(language, text, buffer, count) : 0;
}
int ByteToWideZ(unsigned language, const char* text, wchar_t* buffer) {
    return g_functions.byteToWideZ ? g_functions.byteToWideZ(language, text, buffer) : 0;
}

CString ByteTextToWide(BSTR text) {
    if (!text) return CString();
    int wide = static_cast<int>(SysStringLen(text));
    if (wide == 0) return CString();
    // The byte count is measured first, since a multi-byte code page can need more than one byte
    // for a character.
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, wide, nullptr, 0, nullptr, nullptr);
    CStringA narrow;
    char* p = narrow.GetBufferSetLength(bytes);
    WideCharToMultiByte(CP_ACP, 0, text, wide, p, bytes, nullptr, nullptr);
    CString result;
    // One UTF-16 unit is reserved for each byte, and the result is then cut to the count the
    // conversion reports; a negative count gives an empty text.
    wchar_t* out = result.GetBufferSetLength(bytes);
    int n = ByteToWide(engine::TLANG_RUSSIAN, narrow.GetString(), out, bytes);
    result.ReleaseBuffer(n < 0 ? 0 : n);
    return result;
}

}  // namespace glotta
