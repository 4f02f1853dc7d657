// CDirection: one translation direction read from the registry, its engine and its subjects.
#include "direction.h"

#include <cstring>
#include <new>

#include "common/paths.h"
#include "components.h"
#include "glotta.h"

namespace {

// An 8-bit copy of a text for the engine.
CStringA ToBytes(const CString& text) {
    // One byte is set aside for each UTF-16 unit, so the text's length is also the buffer's. Load
    // calls glotta::Load before anything gets here.
    CStringA bytes;
    char* p = bytes.GetBufferSetLength(text.GetLength());
    glotta::WideToByte(text.GetString(), p, text.GetLength());
    return bytes;
}

// A string value of an open key; "" when it is missing or not text.
CString ReadText(HKEY key, LPCWSTR name, DWORD maxBytes = 0) {
    // The first query asks only for type and size, so a value that is not text, or is too short
    // for one character, is turned away before a buffer is made.
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size < sizeof(wchar_t))
        return CString();
    // The limit is in bytes and counts a stored terminator; 0 means no limit.
    if (maxBytes && size > maxBytes) return CString();
    CString text;
    // "ER" stored with its terminator takes 6 bytes, so the buffer gets 3 characters;
    // ReleaseBuffer then cuts the text at the first NUL, back to 2.
    wchar_t* p = text.GetBufferSetLength(static_cast<int>(size / sizeof(wchar_t)));
    // The size from the first query is the limit here: a value that has grown since then fails and
    // reads as empty.
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(p), &size) != ERROR_SUCCESS)
        return CString();
    text.ReleaseBuffer();
    return text;
}

// Data longer than four bytes fails the query and gives the default, as a missing value does;
// shorter data fills the low bytes over the zero.
DWORD ReadNumber(HKEY key, LPCWSTR name, DWORD defaultValue) {
    DWORD value = 0, size = sizeof(value);
    return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS
               ? value
               : defaultValue;
}

}  // namespace

DWORD ReadDirId(HKEY directionKey) {
    DWORD size = 0;
    if (RegQueryValueExW(directionKey, L"DirID", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size < sizeof(DWORD))
        return 0;
    // The data may be longer than four bytes, and a query with a four-byte buffer would fail on
    // it, so all of it is fetched and the rest ignored.
    CArray<BYTE, BYTE> data;
    data.InsertAt(0, 0, size);
    if (RegQueryValueExW(directionKey, L"DirID", nullptr, nullptr, data.GetData(), &size) != ERROR_SUCCESS ||
        size < sizeof(DWORD))
        return 0;
    DWORD dirId;
    memcpy(&dirId, data.GetData(), sizeof(dirId));
    return dirId;
}

namespace {

// The caller owns the returned subject; null means the key could not be opened.
CSubjectInfo* ReadSubject(HKEY templates, const CString& keyName) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(templates, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    auto* subject = new CSubjectInfo;
    // The name is read into a 260-byte buffer: a longer one gives way to the key's name.
    subject->m_strName = ReadText(key, nullptr, 260);
    if (subject->m_strName.IsEmpty()) subject->m_strName = keyName;
    // Template names are the values "0", "1", "2" and so on, up to the first one missing or empty:
    // with "0", "1" and "3" present, only two names are taken.
    for (unsigned i = 0;; ++i) {
        CString valueName;
        valueName.Format(L"%u", i);
        CString name = ReadText(key, valueName);
        if (name.IsEmpty()) break;
        subject->Add(name);
    }
    RegCloseKey(key);
    return subject;
}

}  // namespace

CDirection::CDirection() = default;

// Frees the subjects, which the direction owns, and the event made by the first worker run.
// Releasing the engine and the dictionary is the work of Unload.
CDirection::~CDirection() {
    for (INT_PTR i = 0; i < m_subjects.GetSize(); ++i) delete m_subjects[i];
    if (m_hEngineFree) CloseHandle(m_hEngineFree);
}

BOOL CDirection::Init(HKEY directionsKey, LPCWSTR keyName, const CString& installPath) {
    if (!directionsKey || !keyName || !*keyName) return FALSE;
    m_strKeyName = keyName;
    HKEY key = nullptr;
    if (RegOpenKeyExW(directionsKey, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    // Closes the direction's key on every way out below, the early failures included.
    struct KeyCloser {
        HKEY key;
        ~KeyCloser() { RegCloseKey(key); }
    } closer{key};

    m_dwDirID = ReadDirId(key);
    // 0 is also what ReadDirId gives for a missing id, so it cannot serve as one.
    if (m_dwDirID == 0) return FALSE;
    m_strPrefix = ReadText(key, L"Prefix");
    if (m_strPrefix.IsEmpty()) return FALSE;
    m_strPath = ReadText(key, L"Path");
    if (m_strPath.IsEmpty()) m_strPath = installPath + m_strPrefix;
    if (m_strPath.IsEmpty()) return FALSE;
    AddBackslash(m_strPath);
    m_strName = ReadText(key, L"Name");
    if (m_strName.IsEmpty()) m_strName = m_strKeyName;
    // Non-zero lets Translate ask the engine for its UTF-16 interface and run on the calling
    // thread; with 0 each text goes through the worker.
    m_dwTrans3 = ReadNumber(key, L"Trans3", 0);

    HKEY templates = nullptr;
    if (RegOpenKeyExW(key, L"Templates", 0, KEY_READ, &templates) == ERROR_SUCCESS) {
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            // The call overwrites the length with that of the name it found, so it is set again
            // for each key.
            DWORD length = ARRAYSIZE(name);
            LONG r = RegEnumKeyExW(templates, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (r == ERROR_MORE_DATA) continue;
            if (r != ERROR_SUCCESS) break;
            if (CSubjectInfo* subject = ReadSubject(templates, name)) m_subjects.Add(subject);
        }
        RegCloseKey(templates);
        // The general subject (the last one without templates) comes first.
        for (INT_PTR i = m_subjects.GetSize() - 1; i >= 0; --i) {
            // With template counts 2, 0, 1, 0 the last subject moves to the front, giving 0, 2, 0,
            // 1; the other empty one stays until OpenSubjectDictionaries drops it. When every
            // subject has templates, the order is left as read.
            if (m_subjects[i]->GetSize() != 0) continue;
            if (i > 0) {
                CSubjectInfo* general = m_subjects[i];
                m_subjects.RemoveAt(i);
                m_subjects.InsertAt(0, general);
            }
            break;
        }
    }

    m_strInstallPath = installPath;
    return !m_strInstallPath.IsEmpty();
}

CString CDirection::GetSubjectName(short subject) const {
    return subject >= 0 && subject < m_subjects.GetSize() ? m_subjects[subject]->m_strName : CString();
}

// Needs m_pDictionary and m_pEngine already set by Load, which unloads everything again when this
// gives FALSE.
BOOL CDirection::OpenSubjectDictionaries(IUnknown* database) {
    if (m_subjects.GetSize() == 0) AfxThrowInvalidArgException();  // not even the general subject
    // Only the general subject goes without a dictionary: another subject without one has nothing
    // to switch on, so it is left out rather than costing the direction its engine.
    for (INT_PTR k = m_subjects.GetSize() - 1; k >= 1; --k) {
        if (m_subjects[k]->GetSize() != 0) continue;
        delete m_subjects[k];
        m_subjects.RemoveAt(k);
    }
    // Subject 0 has no dictionary, so subject k goes with entry k - 1 of the arrays below: four
    // subjects make n = 3.
    const int n = static_cast<short>(m_subjects.GetSize() - 1);
    CStringA prefix = ToBytes(m_strPrefix), path = ToBytes(m_strPath);
    CArray<CStringA> names;
    CArray<const char*, const char*> pointers;
    CArray<HRESULT, HRESULT> statuses;
    for (int k = 1; k <= n; ++k) {
        names.Add(ToBytes(m_subjects[k]->GetAt(0)));
        // Preset to failure, so an entry the library leaves unfilled does not count as an opened
        // dictionary.
        statuses.Add(E_FAIL);
    }
    // The pointers are taken only when the list of names is complete, so no later Add can move
    // what they point to.
    for (int k = 0; k < n; ++k) pointers.Add(names[k].GetString());
    const char* const* namePointers = n > 0 ? pointers.GetData() : nullptr;
    HRESULT* statusData = n > 0 ? statuses.GetData() : nullptr;

    HRESULT hr = E_FAIL;
    if (!m_bOldDictionary)
        hr = static_cast<engine::IDictionaryBase2*>(Dictionary())
                 ->OpenDictionariesEx(engine::kDictionaryBaseVersion, prefix, path, path, "GUEST", 0, n,
                                      namePointers, statusData);
    // The older call serves both a library without the newer interface and one whose newer call
    // failed.
    if (m_bOldDictionary || FAILED(hr))
        hr = Dictionary()->OpenDictionaries(prefix, path, path, "GUEST", 0, n, namePointers, statusData);
    if (FAILED(hr)) return FALSE;

    // Going from the last to the first keeps the lower indices valid: if entries 0 and 2 of three
    // failed, subject 3 is removed, then subject 1, and the former subject 2 becomes subject 1.
    for (int k = n - 1; k >= 0; --k) {
        if (statuses[k] >= 0) continue;
        delete m_subjects[k + 1];
        m_subjects.RemoveAt(k + 1);
    }
    return SUCCEEDED(m_pEngine->Init(path, prefix, database));
}

BOOL CDirection::Load() {
    if (m_bLoaded) return TRUE;
    BOOL loaded = FALSE;
    IUnknown* database = nullptr;
    try {
        CString library = m_strInstallPath;
        AppendToPath(library, L"vrdoldb.dll");
        CLSID clsid;
        // The order matters: the conversions must be there before OpenSubjectDictionaries makes
        // its 8-bit texts, and the dictionary before the engine, whose Init receives it. The first
        // step that fails skips the rest.
        if (glotta::Load(m_strInstallPath) &&
            SUCCEEDED(CreateObjectFromDll(library, engine::CLSID_DictionaryBase, engine::IID_IDictionaryBase,
                                          reinterpret_cast<void**>(&database), FALSE, IID_IClassFactory)) &&
            database) {
            m_bOldDictionary = FALSE;
            // The newer interface is tried first; m_bOldDictionary records which one m_pDictionary
            // holds, and OpenSubjectDictionaries casts the pointer by it.
            if (FAILED(database->QueryInterface(engine::IID_IDictionaryBase2, reinterpret_cast<void**>(&m_pDictionary)))) {
                m_pDictionary = nullptr;
                m_bOldDictionary = TRUE;
                if (FAILED(database->QueryInterface(engine::IID_IDictionaryBase, reinterpret_cast<void**>(&m_pDictionary))))
                    m_pDictionary = nullptr;
            }
            if (m_pDictionary && GetEngineClsid(m_strPrefix, &clsid) &&
                SUCCEEDED(CreateObjectFromDll(EngineLibraryPath(), clsid, engine::IID_IEngineTranslator,
                                              reinterpret_cast<void**>(&m_pEngine), FALSE, IID_IClassFactory)) &&
                m_pEngine)
                loaded = OpenSubjectDictionaries(database);
        }
    } catch (CException* e) {
        e->Delete();
        g_dwLastError = kLoadRaisedError;
        loaded = FALSE;
    } catch (const std::bad_alloc&) {
        g_dwLastError = kLoadRaisedError;
        loaded = FALSE;
    }
    if (database) database->Release();  // m_pDictionary holds its own reference
    m_bLoaded = loaded;
    // A load that stopped halfway may have left a dictionary or an engine behind; Unload lets go
    // of whichever was made.
    if (!m_bLoaded) Unload();
    return m_bLoaded;
}

BOOL CDirection::Unload(int* breakVar) {
    // Nothing may be released while an abandoned run is still executing engine code, so the wait
    // comes before everything else.
    if (!WaitForEngine(breakVar)) return FALSE;
    // The engine's library was loaded exactly when its object was made.
    if (m_pEngine) {
        m_pEngine->Release();
        m_pEngine = nullptr;
        // GetModuleHandleW adds no reference, so this gives back the one taken by
        // CreateObjectFromDll. It follows Release because the object's code lives in that library.
        if (HMODULE library = GetModuleHandleW(EngineLibraryPath())) FreeLibrary(library);
    }
    if (m_pDictionary) m_pDictionary->Release();
    m_pDictionary = nullptr;
    m_bLoaded = FALSE;
    // A freshly loaded engine has no subject dictionary switched on.
    m_nSubject = 0;
    return TRUE;
}

BOOL CDirection::SetSubject(short subject) {
    if (subject < 0 || subject >= m_subjects.GetSize()) return FALSE;
    if (subject == m_nSubject) return TRUE;
    // Going from subject 1 to 3 switches dictionary 0 off and then dictionary 2 on. Subject 0 has
    // none, so going to it only switches the old one off, and coming from it only switches the new
    // one on.
    if (m_nSubject >= 1 && (!m_pDictionary || FAILED(Dictionary()->EnableDictionary(m_nSubject - 1, FALSE))))
        return FALSE;
    if (subject >= 1 && (!m_pDictionary || FAILED(Dictionary()->EnableDictionary(subject - 1, TRUE))))
        return FALSE;
    m_nSubject = subject;
    return TRUE;
}
