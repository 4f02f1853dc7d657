// One translation direction read from the registry: its subjects, its engine while it is loaded,
// and the translation members of one export call.
#pragma once
#include <windows.h>

#include <engine/interfaces.h>

#include "classlib/collections.h"
#include "classlib/string.h"
#include "gateway/lingate.h"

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
    // `installPath` is the install folder with its backslash.
    BOOL Init(HKEY directionsKey, LPCWSTR keyName, const CString& installPath);

    BOOL Load();
    // FALSE, with the direction still loaded, when the break variable is set while an abandoned
    // run is still inside the engine.
    BOOL Unload(int* breakVar = nullptr);
    // Waits until a run abandoned by a break has left the engine; FALSE when the break variable is
    // set again before that (without one, the wait has no limit). The engine and its dictionaries
    // are not touched while such a run is inside.
    BOOL WaitForEngine(int* breakVar);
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
    CString m_strInstallPath;  // the install folder
    CArray<CSubjectInfo*, CSubjectInfo*> m_subjects;

    // The engine.
    IUnknown* m_pDictionary = nullptr;  // IDictionaryBase2, or IDictionaryBase when m_bOldDictionary
    BOOL m_bOldDictionary = FALSE;
    engine::IEngineTranslator* m_pEngine = nullptr;
    BOOL m_bLoaded = FALSE;
    short m_nSubject = -1;

    // One translation: the caller's registrations.
    PFNTRANSLATEPROGRESS m_pfnProgress = nullptr;
    int* m_pBreakVar = nullptr;

    // Set while no worker is inside the engine; reset while one is. The worker sets it when it
    // leaves the engine, before it lets go of the gateway's library, so waiting for it never waits
    // for the worker's thread to end (which needs the loader lock that the library's unloading
    // holds).
    HANDLE m_hEngineFree = nullptr;
    bool m_bStraggler = false;  // a worker abandoned by a break may still be inside the engine

private:
    CString EngineLibraryPath() const { return m_strPath + m_strPrefix + L"NOVTA32.DLL"; }
    engine::IDictionaryBase* Dictionary() const { return static_cast<engine::IDictionaryBase*>(m_pDictionary); }
    BOOL OpenSubjectDictionaries(IUnknown* database);
    // The 8-bit runs of `source`, on a worker thread, while this thread waits.
    CString TranslateOnWorker(const CString& source, const wchar_t* separators, int mode, HRESULT& lastResult);
};

