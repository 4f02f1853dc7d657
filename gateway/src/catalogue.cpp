// CCatalogue: the product catalogue and the direction information.
#include "catalogue.h"

#include "common/paths.h"
#include "components.h"
#include "glotta.h"

namespace {

// The caller frees the result with SysFreeString. The path is copied first because AppendToPath
// changes its argument.
BSTR InstallFile(const CString& installPath, LPCWSTR name) {
    CString path = installPath;
    return SysAllocString(AppendToPath(path, name));
}

}  // namespace

CCatalogue::~CCatalogue() {
    // While the process ends, the libraries behind these interfaces may already be unloaded, and a
    // release would call into them. The references are then left to the system.
    if (ProcessEnding()) return;
    ReleaseInterface(m_pInfoStore);
    ReleaseCatalog();
}

// ---- direction information ----

BOOL CCatalogue::OpenInfoStore(const CString& installPath) {
    // Opening again replaces the store, so the old one is released first.
    ReleaseInterface(m_pInfoStore);
    CString library = installPath;
    AppendToPath(library, L"tovrin.dll");
    engine::IDirInfoSource* source = nullptr;
    if (FAILED(CreateObjectFromDll(library, engine::CLSID_DirInfoSource, engine::IID_IDirInfoSource,
                                   reinterpret_cast<void**>(&source), TRUE, engine::IID_IDirInfoSource)) ||
        !source)
        return FALSE;
    BSTR dataFile = InstallFile(installPath, L"tovrin.dat");
    HRESULT hr = source->Open(dataFile, 0, &m_pInfoStore);
    SysFreeString(dataFile);
    // The source is needed only to open the store, which holds its own reference from here on.
    source->Release();
    if (FAILED(hr) || !m_pInfoStore) {
        // GetDirInfoText tests this pointer, so a failed open must leave it null.
        m_pInfoStore = nullptr;
        return FALSE;
    }
    return TRUE;
}

// Walks from the store to the collection, the item and its text. The first step that fails ends
// the chain, and the result is then an empty text.
CString CCatalogue::GetDirInfoText(DWORD dirId) {
    CString text;
    if (!m_pInfoStore) return text;
    engine::IDirInfoCollection* collection = nullptr;
    engine::IDirInfoItem* item = nullptr;
    BSTR raw = nullptr;
    if (SUCCEEDED(m_pInfoStore->GetCollection(&collection)) && collection &&
        SUCCEEDED(collection->GetItem(dirId, &item)) && item && SUCCEEDED(item->GetText(&raw)))
        text = glotta::ByteTextToWide(raw);
    // Reached on success and failure alike: SysFreeString accepts null, and raw starts as null.
    SysFreeString(raw);
    ReleaseInterface(item);
    ReleaseInterface(collection);
    return text;
}

CString CCatalogue::GetDirCopyright(DWORD dirId) {
    CString text = GetDirInfoText(dirId);
    int lf = text.Find(L'\n');
    // "a\nb\nc" becomes "a\r\nb\nc". A text without LF is returned unchanged.
    if (lf >= 0) text.Insert(lf, L'\r');
    return text;
}

// ---- the product catalogue ----

void CCatalogue::ReleaseCatalog() {
    // The collection came from the catalogue, so it is released before it.
    ReleaseInterface(m_pProducts);
    ReleaseInterface(m_pCatalog);
}

BOOL CCatalogue::OpenProductCatalog(const CString& installPath) {
    // The collection is set last, so it stands for a complete opening, and later calls cost
    // nothing.
    if (m_pProducts) return TRUE;
    CString library = installPath;
    AppendToPath(library, L"vrdopro.dll");
    if (FAILED(CreateObjectFromDll(library, engine::CLSID_ProductCatalog, engine::IID_IProductCatalog,
                                   reinterpret_cast<void**>(&m_pCatalog), FALSE, IID_IClassFactory)) ||
        !m_pCatalog) {
        m_pCatalog = nullptr;
        return FALSE;
    }
    BSTR dataFile = InstallFile(installPath, L"vrdopro.dat");
    HRESULT hr = m_pCatalog->Open(dataFile);
    SysFreeString(dataFile);
    if (FAILED(hr) || FAILED(m_pCatalog->GetProducts(&m_pProducts)) || !m_pProducts) {
        // Cleared so that ReleaseCatalog does not release an output of the failed call. The
        // catalogue goes as well, and the next call starts from the beginning.
        m_pProducts = nullptr;
        ReleaseCatalog();
        return FALSE;
    }
    return TRUE;
}

int CCatalogue::GetProductCount() {
    long count = 0;
    // A catalogue that is not open counts as having no products.
    if (!m_pProducts || FAILED(m_pProducts->GetCount(&count))) return 0;
    return static_cast<int>(count);
}

CString CCatalogue::GetProductName(int product) {
    CString name;
    engine::IProduct* item = nullptr;
    if (m_pProducts && SUCCEEDED(m_pProducts->GetItem(product, &item)) && item) {
        BSTR text = nullptr;
        // The length comes from the BSTR itself, so a NUL inside the name does not cut it short.
        if (SUCCEEDED(item->GetName(&text)) && text) name = CString(text, static_cast<int>(SysStringLen(text)));
        SysFreeString(text);
    }
    ReleaseInterface(item);
    return name;
}

CString CCatalogue::GetProductPublisherInfo(int product) {
    CString info;
    engine::IProduct* item = nullptr;
    engine::IProductPublisher* publisher = nullptr;
    BSTR name = nullptr, text = nullptr;
    if (m_pProducts && SUCCEEDED(m_pProducts->GetItem(product, &item)) && item &&
        SUCCEEDED(item->QueryInterface(engine::IID_IProductPublisher, reinterpret_cast<void**>(&publisher))) &&
        publisher && SUCCEEDED(publisher->GetPublisherInfo(&name, &text)))
        info = glotta::ByteTextToWide(text);
    // The name comes with the information in one call and is not used, but it is still ours to
    // free.
    SysFreeString(name);
    SysFreeString(text);
    ReleaseInterface(publisher);
    ReleaseInterface(item);
    return info;
}

int CCatalogue::GetProductDirs(int product, CStringArray& texts, BOOL all) {
    // Emptied before anything can fail, so the caller does not see texts of an earlier call.
    texts.RemoveAll();
    int added = 0;
    engine::IProduct* item = nullptr;
    engine::IProductDirections* directions = nullptr;
    engine::IDirIdList* ids = nullptr;
    long count = 0;
    // Uses just the first of the product's direction lists, the one at index 0.
    if (m_pProducts && SUCCEEDED(m_pProducts->GetItem(product, &item)) && item &&
        SUCCEEDED(item->GetDirections(&directions)) && directions && SUCCEEDED(directions->GetItem(0, &ids)) &&
        ids && SUCCEEDED(ids->GetCount(&count))) {
        for (long k = 0; k < count; ++k) {
            DWORD dirId = 0;
            // An unreadable entry is skipped and the rest still listed, so the result may be
            // smaller than count.
            if (FAILED(ids->GetItem(k, &dirId))) continue;
            // With three directions of which two are installed, the result is 2 without `all` and
            // 3 with it.
            if (!all && !IsInstalled(dirId)) continue;
            // A direction without information adds an empty text and is counted too, so the return
            // value matches the size of the array.
            texts.Add(GetDirCopyright(dirId));
            ++added;
        }
    }
    ReleaseInterface(ids);
    ReleaseInterface(directions);
    ReleaseInterface(item);
    return added;
}
