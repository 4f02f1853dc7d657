// CTranslator: the direction list in DirID order and the current direction.
#include "translator.h"

#include <engine/direction_order.h>
#include <engine/registry.h>

#include "common/paths.h"
#include "common/registry.h"
#include "components.h"
#include "glotta.h"


// When the process is ending, the directions are neither unloaded nor deleted. Otherwise the list
// owns its CDirection objects, so each is unloaded and then freed here.
CTranslator::~CTranslator() {
    if (ProcessEnding()) return;
    for (INT_PTR i = 0; i < m_directions.GetSize(); ++i) {
        m_directions[i]->Unload();
        delete m_directions[i];
    }
    m_directions.RemoveAll();
}

// ---- the direction list ----

BOOL CTranslator::Init() {
    // A filled list is never rebuilt, so direction indexes stay valid across repeated calls. After
    // a failed call the list is still empty, and the next call goes through every step again.
    if (m_directions.GetSize() > 0) return TRUE;

    CRegistry suite;
    if (!suite.Open(HKEY_CURRENT_USER, engine::kSuiteKey, FALSE)) return FALSE;
    CString path = suite.ReadString(engine::kInstallPathValue, L"");
    if (path.IsEmpty()) return FALSE;
    m_strInstallPath = path;
    AddBackslash(m_strInstallPath);
    // The information texts need the 8-bit codes too; without them they read empty.
    glotta::Load(m_strInstallPath);

    if (!OpenInfoStore(m_strInstallPath)) return FALSE;

    CRegistry directions;
    if (directions.OpenWithAccess(HKEY_CURRENT_USER, engine::kDirectionsKey, KEY_READ, FALSE)) {
        CArray<DirRegInfo> sorted;
        CString name;
        directions.ResetSubKeyEnum();
        while (directions.EnumSubKey(name)) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(directions.GetKeyHandle(), name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
            const DWORD dirId = ReadDirId(key);
            RegCloseKey(key);
            // An ID of 0 drops the subkey. GetDirID also returns 0 for an index outside the list,
            // so 0 can't stand for a listed direction.
            if (dirId == 0) continue;
            DirRegInfo info;
            info.m_strKeyName = name;
            // Borrowed, not duplicated: the handle belongs to `directions`, so the entries in
            // `sorted` must be used before that object goes out of scope.
            info.m_hDirectionsKey = directions.GetKeyHandle();
            info.m_dwDirID = dirId;
            // Inserting each entry at its place keeps `sorted` in order throughout, whatever order
            // the registry enumerates the subkeys in.
            sorted.InsertAt(DirIdInsertPos(sorted, info.m_dwDirID), info);
        }
        for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
            auto* direction = new CDirection;
            // A direction that fails to initialise is left out and the later ones move up: if the
            // second of three fails, the third gets index 1.
            if (direction->Init(sorted[i].m_hDirectionsKey, sorted[i].m_strKeyName, m_strInstallPath))
                m_directions.Add(direction);
            else
                delete direction;
        }
    }
    return m_directions.GetSize() > 0;
}

int CTranslator::CompareDirIds(DWORD a, DWORD b, BOOL tiePass) { return engine::CompareDirIds(a, b, tiePass != FALSE); }

INT_PTR CTranslator::DirIdInsertPos(const CArray<DirRegInfo>& list, DWORD dirId) {
    return static_cast<INT_PTR>(engine::DirIdInsertPos(
        static_cast<size_t>(list.GetSize()), [&](size_t i) { return list[static_cast<INT_PTR>(i)].m_dwDirID; }, dirId));
}

DWORD CTranslator::GetDirID(short direction) const {
    return direction >= 0 && direction < m_directions.GetSize() ? m_directions[direction]->m_dwDirID : 0;
}

CString CTranslator::GetDirName(short direction) const {
    return direction >= 0 && direction < m_directions.GetSize() ? m_directions[direction]->m_strName : CString();
}

// Gives nullptr until a first SelectDirection succeeds, because m_nCurrent starts at -1.
CDirection* CTranslator::GetCurrentDirection() const {
    return m_nCurrent >= 0 && m_nCurrent < m_directions.GetSize() ? m_directions[m_nCurrent] : nullptr;
}

BOOL CTranslator::SelectDirection(short direction, int* breakVar) {
    if (direction < 0 || direction >= m_directions.GetSize()) return FALSE;
    if (m_directions[direction]->IsLoaded()) return TRUE;
    // Every direction is unloaded before the new one is loaded, so two are not loaded at once
    // through this method. m_nCurrent changes only after Load succeeds.
    for (INT_PTR i = 0; i < m_directions.GetSize(); ++i)
        if (!m_directions[i]->Unload(breakVar)) return FALSE;
    if (!m_directions[direction]->Load()) return FALSE;
    m_nCurrent = direction;
    return TRUE;
}

BOOL CTranslator::IsInstalled(DWORD dirId) const {
    for (INT_PTR i = 0; i < m_directions.GetSize(); ++i)
        if (m_directions[i]->m_dwDirID == dirId) return TRUE;
    return FALSE;
}
