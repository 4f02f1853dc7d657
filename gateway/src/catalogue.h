// The product catalogue (vrdopro) and the direction information (tovrin) from the install folder,
// with their Russian texts in UTF-16.
#pragma once
#include <windows.h>

#include <engine/interfaces.h>

#include "classlib/collections.h"
#include "classlib/string.h"

class CCatalogue {
public:
    CCatalogue() = default;
    virtual ~CCatalogue();
    CCatalogue(const CCatalogue&) = delete;
    CCatalogue& operator=(const CCatalogue&) = delete;

    // Direction information: opened with the direction list, kept while the library is loaded.
    BOOL OpenInfoStore(const CString& installPath);
    CString GetDirInfoText(DWORD dirId);
    // The information text with CR inserted before its first LF only.
    CString GetDirCopyright(DWORD dirId);

    // The product catalogue: opened by the first call that needs it; a failure is tried again.
    BOOL OpenProductCatalog(const CString& installPath);
    int GetProductCount();
    CString GetProductName(int product);
    CString GetProductPublisherInfo(int product);
    // The information texts of a product's directions; without `all`, only of the installed ones.
    int GetProductDirs(int product, CStringArray& texts, BOOL all);

    engine::IDirInfoStore* m_pInfoStore = nullptr;
    engine::IProductCatalog* m_pCatalog = nullptr;
    engine::IProductCollection* m_pProducts = nullptr;

protected:
    virtual BOOL IsInstalled(DWORD dirId) const = 0;

private:
    void ReleaseCatalog();
};
