// The gateway's engine host: the installed translation directions, their engines and subjects,
// the translation pipeline, and the product and direction information.
#pragma once
#include <windows.h>

#include <atomic>

#include <engine/interfaces.h>

#include "classlib/collections.h"
#include "classlib/string.h"
#include "gateway/lingate.h"

// ---- component objects ----

// The last-error value GetLastTransError reports: 0 after a component library loaded, the
// system error of the last one that failed to load, 14 when loading a direction raised an error.
extern std::atomic<DWORD> g_dwLastError;
constexpr DWORD kLoadRaisedError = 14;  // ERROR_OUTOFMEMORY

// Makes a component object from a library given by full path, without registration: `direct`
// takes the class object itself (asked for as `classObjectIid`), otherwise the class object is
// a class factory that creates the object as `iid`.
HRESULT CreateObjectFromDll(LPCWSTR libraryPath, REFCLSID clsid, REFIID iid, void** object, BOOL direct,
                            REFIID classObjectIid);

// The engine class of a direction Prefix (compared without regard to case); FALSE and a zero id
// for a Prefix no engine serves.
BOOL GetEngineClsid(const CString& prefix, CLSID* clsid);

// ---- the direction list ----

// A direction key's "DirID": the first four bytes of its data, whatever its type; 0 without.
DWORD ReadDirId(HKEY directionKey);

// One subject (thematic dictionary) of a direction: its template names, in value order.
class CSubjectInfo : public CArray<CString, const CString&> {
public:
    CString m_strName;
};

// A translation direction: its registry data, and its engine while it is loaded.
class CDirection {
public:
    CDirection();
    virtual ~CDirection();
    CDirection(const CDirection&) = delete;
    CDirection& operator=(const CDirection&) = delete;

    // Reads the direction below the open "Directions" key; FALSE when it is not usable.
    BOOL Init(HKEY directionsKey, LPCWSTR keyName, const CString& installPath);

    BOOL Load();
    void Unload();
    BOOL IsLoaded() const { return m_bLoaded; }
    BOOL SetSubject(short subject);
    short GetSubjectCount() const { return static_cast<short>(m_subjects.GetSize()); }
    CString GetSubjectName(short subject) const;

    // Translates `source`; `lastResult` receives the result of the last engine call that completed.
    CString Translate(const CString& source, HRESULT& lastResult, int mode);

    // Registry data.
    CString m_strKeyName;
    DWORD m_dwDirID = 0;
    CString m_strPrefix;
    CString m_strPath;  // the engine library's folder, with its backslash
    CString m_strName;
    DWORD m_dwTrans3 = 0;
    CString m_strInstallPath;
    CArray<CSubjectInfo*, CSubjectInfo*> m_subjects;

    // The engine.
    IUnknown* m_pDictionary = nullptr;  // IDictionaryBase2, or IDictionaryBase when m_bOldDictionary
    BOOL m_bOldDictionary = FALSE;
    engine::IEngineTranslator* m_pEngine = nullptr;
    BOOL m_bLoaded = FALSE;
    short m_nSubject = -1;

    // One translation: the caller's registrations, and the output gathered so far.
    PFNTRANSLATEPROGRESS m_pfnProgress = nullptr;
    int* m_pBreakVar = nullptr;
    CString m_strOutput;

    // A worker abandoned by a break that is still inside the engine: the engine is not used again
    // until it has finished.
    HANDLE m_hStraggler = nullptr;

private:
    CString EngineLibraryPath() const { return m_strPath + m_strPrefix + L"NOVTA32.DLL"; }
    engine::IDictionaryBase* Dictionary() const { return static_cast<engine::IDictionaryBase*>(m_pDictionary); }
    BOOL OpenSubjectDictionaries(IUnknown* database);
    HRESULT TranslateRun(const CString& run, engine::IEngineTranslatorW* wide, int mode, HRESULT lastResult);
    HRESULT RunOnWorker(const CString& run, int mode, HRESULT lastResult);
    // FALSE when the break variable was set before the abandoned worker finished.
    BOOL WaitForStraggler(int* breakVar);
};

// One entry of the directions found in the registry, before they are read.
struct DirRegInfo {
    CString m_strKeyName;
    HKEY m_hDirectionsKey = nullptr;
    DWORD m_dwDirID = 0;
};

class CTranslator {
public:
    CTranslator() = default;
    virtual ~CTranslator();
    CTranslator(const CTranslator&) = delete;
    CTranslator& operator=(const CTranslator&) = delete;

    // Builds the direction list once; TRUE when it holds at least one direction.
    BOOL Init();

    short GetDirCount() const { return static_cast<short>(m_directions.GetSize()); }
    DWORD GetDirID(short direction) const;
    CString GetDirName(short direction) const;
    CDirection* GetCurrentDirection() const;
    BOOL SelectDirection(short direction);

    // The order of the list: -1 when `a` comes before `b`, 1 after, 0 for the same place.
    static int CompareDirIds(DWORD a, DWORD b, BOOL tiePass);
    static INT_PTR DirIdInsertPos(const CArray<DirRegInfo>& list, DWORD dirId);

    // Products and direction information.
    BOOL OpenProductCatalog();
    int GetProductCount();
    CString GetProductName(int product);
    CString GetProductPublisherInfo(int product);
    int GetProductDirs(int product, CStringArray& texts, BOOL all);
    CString GetDirInfoText(DWORD dirId);
    CString GetDirCopyright(DWORD dirId);

    CString m_strInstallPath;
    CArray<CDirection*, CDirection*> m_directions;
    short m_nCurrent = -1;
    engine::IDirInfoStore* m_pInfoStore = nullptr;
    engine::IProductCatalog* m_pCatalog = nullptr;
    engine::IProductCollection* m_pProducts = nullptr;

private:
    BOOL OpenInfoStore();
    void ReleaseCatalog();
};

// ---- the 8-bit codes (glottacore, from the install folder) ----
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
