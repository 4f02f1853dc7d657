// The component interfaces between the translation gateway and the engine libraries: the
// direction engines ("<Prefix>NOVTA32.DLL"), the dictionary database (vrdoldb.dll), the product
// catalogue (vrdopro.dll) and the direction information (tovrin.dll). The components are made
// without registration: the caller loads the library by path and calls DllGetClassObject.
//
// Conventions: results are HRESULTs (negative = failure); texts handed out are BSTRs that the
// caller frees with SysFreeString; 8-bit texts are in the 8-bit code of glottacore.h (engine
// texts in its engine code). Slot order matters: callers on the other side of a library
// boundary reach each method by its position, so methods are never reordered.
#pragma once
#include <objbase.h>
#include <oleauto.h>

namespace engine {

// ---- language codes: the halves of a direction id (low half source, high half target) ----
enum : unsigned {
    TLANG_ENGLISH = 1,
    TLANG_RUSSIAN = 2,
    TLANG_GERMAN = 4,
    TLANG_FRENCH = 8,
    TLANG_ITALIAN = 16,
    TLANG_SPANISH = 32,
    TLANG_PORTUGUESE = 64,
};
constexpr DWORD MakeDirID(unsigned source, unsigned target) { return DWORD(source) | (DWORD(target) << 16); }
constexpr unsigned DirSource(DWORD dirId) { return dirId & 0xFFFF; }
constexpr unsigned DirTarget(DWORD dirId) { return dirId >> 16; }

// ---- class ids ----
// Direction engines, one per Prefix (two letters, source then target).
inline constexpr CLSID CLSID_EngineER = {0xF336AF50, 0xA73A, 0x42E1, {0xA9, 0x2E, 0x94, 0xE7, 0x09, 0xB3, 0x8D, 0x15}};
inline constexpr CLSID CLSID_EngineFR = {0x00470DCA, 0xE887, 0x47C7, {0x8C, 0x8E, 0x33, 0x3F, 0xC7, 0x56, 0xA9, 0x6C}};
inline constexpr CLSID CLSID_EngineGR = {0xBCBD341E, 0xEE02, 0x4DB7, {0x95, 0x10, 0x32, 0xE3, 0x6B, 0x6B, 0x8E, 0xA1}};
inline constexpr CLSID CLSID_EngineRE = {0xF680BD90, 0x095C, 0x4F47, {0xB1, 0xAC, 0xB3, 0x26, 0x8B, 0xF1, 0x93, 0x76}};
inline constexpr CLSID CLSID_EngineRF = {0xD64C405E, 0xDDA5, 0x4FA1, {0x87, 0x76, 0xD2, 0x74, 0x83, 0xD3, 0x28, 0x04}};
inline constexpr CLSID CLSID_EngineRG = {0x2B444723, 0x5CDC, 0x4A79, {0xB9, 0x51, 0xA5, 0xA8, 0xEB, 0x51, 0x60, 0x57}};
// Dictionary database "vrdoldb.dll" (through its class factory).
inline constexpr CLSID CLSID_DictionaryBase = {0x822912BD, 0x53CE, 0x40EB, {0x9E, 0xCF, 0x4C, 0xFD, 0x5C, 0xA0, 0x04, 0xBB}};
// Direction information "tovrin.dll": its class object is itself the IDirInfoSource.
inline constexpr CLSID CLSID_DirInfoSource = {0xD6D1F521, 0x6D3C, 0x426C, {0x96, 0xFC, 0x86, 0xDC, 0x2F, 0x76, 0xB5, 0xA0}};
// Product catalogue "vrdopro.dll" (through its class factory).
inline constexpr CLSID CLSID_ProductCatalog = {0xC427A52E, 0x3F65, 0x4296, {0x9B, 0xBD, 0x5E, 0x2A, 0x43, 0x32, 0xFD, 0xF2}};

// ---- interface ids ----
inline constexpr IID IID_IEngineTranslator = {0x47E6C40F, 0xC286, 0x40C7, {0xB8, 0xB9, 0xF4, 0x72, 0xE3, 0xDA, 0xF2, 0xCE}};
inline constexpr IID IID_IEngineTranslatorW = {0x4743224F, 0xA734, 0x4311, {0x8E, 0x4A, 0x35, 0x84, 0x1D, 0x1E, 0x3F, 0x16}};
inline constexpr IID IID_IVerdoTranslateCallBack = {0x8868AA34, 0x5AC2, 0x4860, {0xB0, 0xBB, 0x6A, 0xBA, 0x08, 0xC2, 0x14, 0xC5}};
inline constexpr IID IID_IVerdoTranslateCallBack2 = {0x40FE391C, 0x7FD1, 0x43B9, {0x8C, 0xF0, 0xB6, 0x11, 0x92, 0x11, 0x5B, 0xDC}};
inline constexpr IID IID_IDictionaryBase = {0x3725415C, 0x3B44, 0x4B57, {0xBC, 0xF5, 0xF6, 0xC3, 0x12, 0x5C, 0x95, 0x1E}};
inline constexpr IID IID_IDictionaryBase2 = {0x51E446FD, 0x4804, 0x4246, {0x85, 0x09, 0xD8, 0xEB, 0xFD, 0x26, 0xB6, 0xF6}};
inline constexpr IID IID_IDictionarySelection = {0x675EBC16, 0xD7BF, 0x4A21, {0x95, 0xC1, 0x0B, 0x1E, 0x9D, 0x29, 0xE4, 0x73}};
inline constexpr IID IID_IProductCatalog = {0x41BE472E, 0xF185, 0x4BE6, {0xB6, 0x5F, 0xA5, 0xE5, 0xE3, 0x38, 0xB6, 0xC9}};
inline constexpr IID IID_IProductCollection = {0x2936D8A6, 0x5DC2, 0x46FB, {0x85, 0x63, 0x0E, 0x14, 0xC6, 0xE0, 0x9A, 0x3F}};
inline constexpr IID IID_IProduct = {0x61471CFD, 0x24E4, 0x4DB3, {0x83, 0x25, 0xFA, 0x21, 0x69, 0x2D, 0x61, 0x0E}};
inline constexpr IID IID_IProductDirections = {0x38BC741E, 0x1D18, 0x43D9, {0xA1, 0x35, 0x1B, 0x26, 0x75, 0xC4, 0xD8, 0x14}};
inline constexpr IID IID_IDirIdList = {0xFC292B89, 0xB18B, 0x47D4, {0xA9, 0x29, 0x44, 0xB6, 0xB7, 0xE3, 0x77, 0x91}};
inline constexpr IID IID_IProductPublisher = {0x46B92CA1, 0x3EBF, 0x41D9, {0xAF, 0xD1, 0x94, 0xDB, 0x77, 0x98, 0x9B, 0x38}};
inline constexpr IID IID_IDirInfoSource = {0x5AE4F7AA, 0x2C4C, 0x11D6, {0xB3, 0x92, 0x00, 0xE0, 0x29, 0x42, 0x4B, 0x73}};
inline constexpr IID IID_IDirInfoStore = {0x8A03FA5E, 0xEB96, 0x4675, {0x96, 0x85, 0xE9, 0x12, 0xC3, 0x33, 0x7F, 0x90}};
inline constexpr IID IID_IDirInfoCollection = {0x2F859089, 0x79AC, 0x4A3E, {0x8A, 0x0B, 0x1D, 0x63, 0x93, 0xF9, 0x86, 0x21}};
inline constexpr IID IID_IDirInfoItem = {0x98A1826C, 0x49E0, 0x4F12, {0xA5, 0xE0, 0x6C, 0x62, 0x39, 0x20, 0x16, 0xE4}};

// ---- the output sink, implemented by the gateway ----
// The engine calls it on the translating thread, in output order. The gateway's sink is not
// reference-counted and answers QueryInterface with E_FAIL: the engine takes it as it is given.
struct IVerdoTranslateCallBack : IUnknown {
    // Output in engine code; `length` bytes (the text need not end in NUL).
    virtual HRESULT STDMETHODCALLTYPE OnTranslatedText(int length, const char* text) = 0;
    // A source word left untranslated, in engine code, NUL-terminated; before the output holding it.
    virtual HRESULT STDMETHODCALLTYPE OnUnknownWord(const char* word) = 0;
    // Notifications kept for later use; a sink answers S_OK and ignores them.
    virtual HRESULT STDMETHODCALLTYPE OnReserved1(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnReserved2(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnReserved3(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnReserved4(int value) = 0;
};
struct IVerdoTranslateCallBack2 : IVerdoTranslateCallBack {
    // Output as UTF-16; `length` characters.
    virtual HRESULT STDMETHODCALLTYPE OnTranslatedTextW(int length, const wchar_t* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnReserved5(int value) = 0;
};

// ---- the direction engine ----
struct IEngineTranslator : IUnknown {
    // `path`: the direction's folder (8-bit, with or without a trailing backslash); `prefix`: its
    // two letters; `dictionaryBase`: the opened dictionary database (kept by the engine).
    virtual HRESULT STDMETHODCALLTYPE Init(const char* path, const char* prefix, IUnknown* dictionaryBase) = 0;
    // Translates one run of NUL-terminated text in engine code.
    virtual HRESULT STDMETHODCALLTYPE TranslateA(const char* text, IVerdoTranslateCallBack2* sink) = 0;
};
struct IEngineTranslatorW : IUnknown {
    // Translates one run of NUL-terminated UTF-16 text; output through OnTranslatedTextW.
    virtual HRESULT STDMETHODCALLTYPE TranslateW(const wchar_t* text, IVerdoTranslateCallBack2* sink) = 0;
};

// ---- the dictionary database ----
struct IDictionaryBase : IUnknown {
    // Opens `count` subject dictionaries of the direction by template name (8-bit). statuses[k]
    // receives S_OK or a negative result for a dictionary that is missing. `user` and `reserved`
    // are accepted as given. The opened dictionaries are numbered 0, 1, ... in order, leaving
    // out those that failed (as the caller's subject list does).
    virtual HRESULT STDMETHODCALLTYPE OpenDictionaries(const char* prefix, const char* path, const char* userPath,
                                                       const char* user, int reserved, int count,
                                                       const char* const* names, HRESULT* statuses) = 0;
    // Switches opened dictionary `index` on or off; its senses then win over the general ones.
    virtual HRESULT STDMETHODCALLTYPE EnableDictionary(int index, BOOL on) = 0;
};
// The version the database understands in OpenDictionariesEx.
constexpr int kDictionaryBaseVersion = 49;
struct IDictionaryBase2 : IDictionaryBase {
    virtual HRESULT STDMETHODCALLTYPE OpenDictionariesEx(int version, const char* prefix, const char* path,
                                                         const char* userPath, const char* user, int reserved,
                                                         int count, const char* const* names,
                                                         HRESULT* statuses) = 0;
};
// How the engine learns which subject dictionaries are on (the database and the engine only).
struct IDictionarySelection : IUnknown {
    // A number that changes whenever the set of enabled dictionaries changes.
    virtual HRESULT STDMETHODCALLTYPE GetGeneration(ULONG* generation) = 0;
    // The enabled dictionaries' template names, in dictionary order, each ended by '\n'.
    virtual HRESULT STDMETHODCALLTYPE GetEnabledNames(BSTR* names) = 0;
};

// ---- the product catalogue ----
struct IDirIdList : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItem(long index, DWORD* dirId) = 0;
};
struct IProductDirections : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItem(long index, IDirIdList** ids) = 0;
};
struct IProduct : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;  // UTF-16, as shown
    virtual HRESULT STDMETHODCALLTYPE GetDirections(IProductDirections** directions) = 0;
};
struct IProductPublisher : IUnknown {
    // The publisher's name, and the publisher text as 8-bit Russian (each character one byte
    // of the 8-bit code, read in the system code page).
    virtual HRESULT STDMETHODCALLTYPE GetPublisherInfo(BSTR* name, BSTR* text) = 0;
};
struct IProductCollection : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItem(long index, IProduct** product) = 0;
};
struct IProductCatalog : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Open(BSTR dataFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProducts(IProductCollection** products) = 0;
};

// ---- the direction information ----
struct IDirInfoItem : IUnknown {
    // The direction's information text as 8-bit Russian (as the publisher text), lines ended by LF.
    virtual HRESULT STDMETHODCALLTYPE GetText(BSTR* text) = 0;
};
struct IDirInfoCollection : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItem(DWORD dirId, IDirInfoItem** item) = 0;
};
struct IDirInfoStore : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCollection(IDirInfoCollection** collection) = 0;
};
struct IDirInfoSource : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Open(BSTR dataFile, long reserved, IDirInfoStore** store) = 0;
};

}  // namespace engine
