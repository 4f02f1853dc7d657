// The gateway's engine host: the installed translation directions in DirID order, the current
// one, and the product and direction information (CCatalogue).
#pragma once
#include <windows.h>

#include "catalogue.h"
#include "classlib/collections.h"
#include "classlib/string.h"
#include "direction.h"

// One entry of the directions found in the registry, before they are read.
struct DirRegInfo {
    CString m_strKeyName;
    HKEY m_hDirectionsKey = nullptr;
    DWORD m_dwDirID = 0;
};

class CTranslator : public CCatalogue {
public:
    CTranslator() = default;
    ~CTranslator() override;

    // Builds the direction list once; TRUE when it holds at least one direction.
    BOOL Init();

    short GetDirCount() const { return static_cast<short>(m_directions.GetSize()); }
    DWORD GetDirID(short direction) const;
    CString GetDirName(short direction) const;
    CDirection* GetCurrentDirection() const;
    // Makes `direction` the loaded, current one. A break variable set while an abandoned run of the
    // loaded direction is still inside its engine ends the wait: FALSE, nothing changed.
    BOOL SelectDirection(short direction, int* breakVar = nullptr);

    // The order of the list: -1 when `a` comes before `b`, 1 after, 0 for the same place.
    static int CompareDirIds(DWORD a, DWORD b, BOOL tiePass);
    static INT_PTR DirIdInsertPos(const CArray<DirRegInfo>& list, DWORD dirId);

    // The product catalogue from the install folder.
    BOOL OpenProductCatalog() { return CCatalogue::OpenProductCatalog(m_strInstallPath); }

    CString m_strInstallPath;  // the suite key's "Path", with its backslash
    CArray<CDirection*, CDirection*> m_directions;
    short m_nCurrent = -1;

protected:
    BOOL IsInstalled(DWORD dirId) const override;
};
