// CTranslator: the direction list in DirID order, the current direction, and the product and
// direction information.
#include "translator.h"

#include "common/paths.h"
#include "common/registry.h"
#include "device/registry.h"

namespace {

const wchar_t kSuiteKey[] = L"\\Software\\Korvalen\\Pocket VERDO";

template <class T>
void ReleaseInterface(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// When the process is ending, the component libraries may already have been shut down: their
// objects are then left alone.
bool ProcessEnding() {
    using PFNSHUTDOWN = BOOLEAN(WINAPI*)();
    static auto shutdown = reinterpret_cast<PFNSHUTDOWN>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlDllShutdownInProgress")));
    return shutdown && shutdown();
}

DWORD DirIdSortKey(DWORD dirId) {
    DWORD source = engine::DirSource(dirId), target = engine::DirTarget(dirId);
    DWORD key = source + target;
    if (source != engine::TLANG_RUSSIAN && target != engine::TLANG_RUSSIAN) key += 0x10000;
    return key;
}

BSTR InstallFile(const CString& installPath, LPCWSTR name) {
    CString path = installPath;
    return SysAllocString(AppendToPath(path, name));
}

}  // namespace

CTranslator::~CTranslator() {
    if (ProcessEnding()) return;
    for (INT_PTR i = 0; i < m_directions.GetSize(); ++i) {
        m_directions[i]->Unload();
        delete m_directions[i];
    }
    m_directions.RemoveAll();
    ReleaseInterface(m_pInfoStore);
    ReleaseCatalog();
}

// ---- the direction list ----

BOOL CTranslator::Init() {
    if (m_directions.GetSize() > 0) return TRUE;

    CRegistry suite;
    if (!suite.Open(HKEY_CURRENT_USER, kSuiteKey, FALSE)) return FALSE;
    CString path = suite.ReadString(L"Path", L"");
    if (path.IsEmpty()) return FALSE;
    m_strInstallPath = path;
    AddBackslash(m_strInstallPath);
    // The information texts need the 8-bit codes too; without them they read empty.
    glotta::Load(m_strInstallPath);

    if (!OpenInfoStore()) return FALSE;

    CRegistry directions;
    CString directionsPath = CString(kSuiteKey) + L"\\Directions";
    if (directions.OpenWithAccess(HKEY_CURRENT_USER, directionsPath, KEY_READ, FALSE)) {
        CArray<DirRegInfo> sorted;
        CString name;
        directions.ResetSubKeyEnum();
        while (directions.EnumSubKey(name)) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(directions.GetKeyHandle(), name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
            const DWORD dirId = ReadDirId(key);
            RegCloseKey(key);
            if (dirId == 0) continue;
            DirRegInfo info;
            info.m_strKeyName = name;
            info.m_hDirectionsKey = directions.GetKeyHandle();
            info.m_dwDirID = dirId;
            sorted.InsertAt(DirIdInsertPos(sorted, info.m_dwDirID), info);
        }
        for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
            auto* direction = new CDirection;
            if (direction->Init(sorted[i].m_hDirectionsKey, sorted[i].m_strKeyName, m_strInstallPath))
                m_directions.Add(direction);
            else
                delete direction;
        }
    }
    return m_directions.GetSize() > 0;
}

int CTranslator::CompareDirIds(DWORD a, DWORD b, BOOL tiePass) {
    DWORD ka = DirIdSortKey(a), kb = DirIdSortKey(b);
    if (ka != kb) return ka < kb ? -1 : 1;
    if (!tiePass) return 0;
    DWORD sa = engine::DirSource(a), sb = engine::DirSource(b);
    if (sa == engine::TLANG_RUSSIAN) return 1;
    if (sb == engine::TLANG_RUSSIAN) return -1;
    if (sa != sb) return sa < sb ? -1 : 1;
    return 0;
}

INT_PTR CTranslator::DirIdInsertPos(const CArray<DirRegInfo>& list, DWORD dirId) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        int order = CompareDirIds(dirId, list[i].m_dwDirID, FALSE);
        if (order == -1) return i;
        if (order == 0) return CompareDirIds(dirId, list[i].m_dwDirID, TRUE) >= 0 ? i + 1 : i;
    }
    return list.GetSize();
}

DWORD CTranslator::GetDirID(short direction) const {
    return direction >= 0 && direction < m_directions.GetSize() ? m_directions[direction]->m_dwDirID : 0;
}

CString CTranslator::GetDirName(short direction) const {
    return direction >= 0 && direction < m_directions.GetSize() ? m_directions[direction]->m_strName : CString();
}

CDirection* CTranslator::GetCurrentDirection() const {
    return m_nCurrent >= 0 && m_nCurrent < m_directions.GetSize() ? m_directions[m_nCurrent] : nullptr;
}

BOOL CTranslator::SelectDirection(short direction) {
    if (direction < 0 || direction >= m_directions.GetSize()) return FALSE;
    if (m_directions[direction]->IsLoaded()) return TRUE;
    for (INT_PTR i = 0; i < m_directions.GetSize(); ++i) m_directions[i]->Unload();
    if (!m_directions[direction]->Load()) return FALSE;
    m_nCurrent = direction;
    return TRUE;
}

// ---- direction information ----

BOOL CTranslator::OpenInfoStore() {
    ReleaseInterface(m_pInfoStore);
    CString library = m_strInstallPath;
    AppendToPath(library, L"tovrin.dll");
    engine::IDirInfoSource* source = nullptr;
    if (FAILED(CreateObjectFromDll(library, engine::CLSID_DirInfoSource, engine::IID_IDirInfoSource,
                                   reinterpret_cast<void**>(&source), TRUE, engine::IID_IDirInfoSource)) ||
        !source)
        return FALSE;
    BSTR dataFile = InstallFile(m_strInstallPath, L"tovrin.dat");
    HRESULT hr = source->Open(dataFile, 0, &m_pInfoStore);
    SysFreeString(dataFile);
    source->Release();
    if (FAILED(hr) || !m_pInfoStore) {
        m_pInfoStore = nullptr;
        return FALSE;
    }
    return TRUE;
}

CString CTranslator::GetDirInfoText(DWORD dirId) {
    CString text;
    if (!m_pInfoStore) return text;
    engine::IDirInfoCollection* collection = nullptr;
    engine::IDirInfoItem* item = nullptr;
    BSTR raw = nullptr;
    if (SUCCEEDED(m_pInfoStore->GetCollection(&collection)) && collection &&
        SUCCEEDED(collection->GetItem(dirId, &item)) && item && SUCCEEDED(item->GetText(&raw)))
        text = glotta::ByteTextToWide(raw);
    SysFreeString(raw);
    ReleaseInterface(item);
    ReleaseInterface(collection);
    return text;
}

CString CTranslator::GetDirCopyright(DWORD dirId) {
    CString text = GetDirInfoText(dirId);
    int lf = text.Find(L'\n');
    if (lf >= 0) text.Insert(lf, L'\r');
    return text;
}

// ---- the product catalogue ----

void CTranslator::ReleaseCatalog() {
    ReleaseInterface(m_pProducts);
    ReleaseInterface(m_pCatalog);
}

BOOL CTranslator::OpenProductCatalog() {
    if (m_pProducts) return TRUE;
    CRegistry suite;
    if (!suite.Open(HKEY_CURRENT_USER, kSuiteKey, FALSE)) return FALSE;
    CString path = suite.ReadString(L"Path", L"");
    CString library = path;
    AppendToPath(library, L"vrdopro.dll");
    if (FAILED(CreateObjectFromDll(library, engine::CLSID_ProductCatalog, engine::IID_IProductCatalog,
                                   reinterpret_cast<void**>(&m_pCatalog), FALSE, IID_IClassFactory)) ||
        !m_pCatalog) {
        m_pCatalog = nullptr;
        return FALSE;
    }
    BSTR dataFile = InstallFile(path, L"vrdopro.dat");
    HRESULT hr = m_pCatalog->Open(dataFile);
    SysFreeString(dataFile);
    if (FAILED(hr) || FAILED(m_pCatalog->GetProducts(&m_pProducts)) || !m_pProducts) {
        m_pProducts = nullptr;
        ReleaseCatalog();
        return FALSE;
    }
    return TRUE;
}

int CTranslator::GetProductCount() {
    long count = 0;
    if (!m_pProducts || FAILED(m_pProducts->GetCount(&count))) return 0;
    return static_cast<int>(count);
}

CString CTranslator::GetProductName(int product) {
    CString name;
    engine::IProduct* item = nullptr;
    if (m_pProducts && SUCCEEDED(m_pProducts->GetItem(product, &item)) && item) {
        BSTR text = nullptr;
        if (SUCCEEDED(item->GetName(&text)) && text) name = CString(text, static_cast<int>(SysStringLen(text)));
        SysFreeString(text);
    }
    ReleaseInterface(item);
    return name;
}

CString CTranslator::GetProductPublisherInfo(int product) {
    CString info;
    engine::IProduct* item = nullptr;
    engine::IProductPublisher* publisher = nullptr;
    BSTR name = nullptr, text = nullptr;
    if (m_pProducts && SUCCEEDED(m_pProducts->GetItem(product, &item)) && item &&
        SUCCEEDED(item->QueryInterface(engine::IID_IProductPublisher, reinterpret_cast<void**>(&publisher))) &&
        publisher && SUCCEEDED(publisher->GetPublisherInfo(&name, &text)))
        info = glotta::ByteTextToWide(text);
    SysFreeString(name);
    SysFreeString(text);
    ReleaseInterface(publisher);
    ReleaseInterface(item);
    return info;
}

int CTranslator::GetProductDirs(int product, CStringArray& texts, BOOL all) {
    texts.RemoveAll();
    int added = 0;
    engine::IProduct* item = nullptr;
    engine::IProductDirections* directions = nullptr;
    engine::IDirIdList* ids = nullptr;
    long count = 0;
    if (m_pProducts && SUCCEEDED(m_pProducts->GetItem(product, &item)) && item &&
        SUCCEEDED(item->GetDirections(&directions)) && directions && SUCCEEDED(directions->GetItem(0, &ids)) &&
        ids && SUCCEEDED(ids->GetCount(&count))) {
        for (long k = 0; k < count; ++k) {
            DWORD dirId = 0;
            if (FAILED(ids->GetItem(k, &dirId))) continue;
            bool installed = all;
            for (INT_PTR i = 0; !installed && i < m_directions.GetSize(); ++i)
                installed = m_directions[i]->m_dwDirID == dirId;
            if (!installed) continue;
            texts.Add(GetDirCopyright(dirId));
            ++added;
        }
    }
    ReleaseInterface(ids);
    ReleaseInterface(directions);
    ReleaseInterface(item);
    return added;
}
