// CEngineClient: a program's handle on the translation gateway lingate.dll, loaded from the
// install folder; every gateway call looks its export up by name at the moment of the call and
// gives a fixed neutral result when the library or the export is missing. It also carries the
// suite's settings operations and the conveniences that translate with the current direction.
//
// The wait window library reads m_hModule from the object a program hands it: the two members,
// their order and their types are a contract between deliverables.
#pragma once
#include <windows.h>

#include "classlib/collections.h"
#include "classlib/string.h"
#include "gateway/lingate.h"

class CEngineClient {
public:
    CEngineClient();
    explicit CEngineClient(LPCWSTR libraryPath);
    ~CEngineClient();
    CEngineClient(const CEngineClient&) = delete;
    CEngineClient& operator=(const CEngineClient&) = delete;

    static CString GetLibraryPath();
    HMODULE Reload();
    void Unload();
    BOOL IsLoaded() const { return m_hModule != nullptr; }

    // Gateway calls.
    BOOL TranslateText(int direction, const CString& source, CString& result, int mode);
    BOOL TranslateThematicText(int direction, int subject, const CString& source, CString& result);
    int GetDirCount();  // loads the library again when it was released
    BOOL GetDirNameA(int direction, CString& name);
    CString GetDirNameString(int direction);
    DWORD GetDirID(int direction);
    int GetThematicCount(int direction);
    BOOL GetThematicName(int direction, int subject, CString& name);
    int GetProductCount();
    CString GetProductName(int product);
    CString GetProductPublisherInfo(int product);
    CString GetDirCopyright(int direction);
    BOOL RegisterBreakVar(int* breakVariable);
    BOOL RegisterCallBack(PFNTRANSLATEPROGRESS progress);
    DWORD GetLastTransError();

    // With the current direction and subject from the settings.
    BOOL TranslateTextCurrent(const CString& source, CString& result, int mode);
    BOOL TranslateThematicTextCurrent(const CString& source, CString& result);
    BOOL GetDirNames(CStringArray& names);
    BOOL GetThematicNames(int direction, CStringArray& names);
    int FindReverseDirection(int direction);

    // Settings: they need no gateway (nor an object).
    static CString ReadSetting(CString section, CString key);
    static int ReadSettingInt(CString section, CString key);
    static BOOL WriteSetting(CString section, CString key, CString value);
    static BOOL WriteSettingInt(CString section, CString key, int value);
    static int GetCurrentDirection();
    static int GetCurrentThematic();
    static BOOL SetCurrentDirection(int direction);
    static BOOL SetCurrentThematic(int subject);

    CString m_strLibraryPath;
    HMODULE m_hModule;

private:
    template <typename F>
    F Export(LPCWSTR name) const;
};
