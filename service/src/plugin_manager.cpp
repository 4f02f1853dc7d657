/*
 * Loads each named plug-in library, asks it which host window it looks for, and on every poll
 * offers a matching window that is not yet attached to that library. Gathering runs inside the
 * constructors, so the descriptions are complete before the first poll. Two sets of library
 * references are kept apart: one per library from gathering, which the destructor leaves in place,
 * and one per attached window, which it releases. Detaching walks the gathered libraries, so it
 * has to be called while the manager still exists.
 */
#include "plugin_manager.h"

#include "common/paths.h"
#include "service/host_plugin.h"

namespace {

// A folder the service may load code from: an absolute device path ("\Program Files\...") or a
// path with a drive; a relative one would make the system search for the library by name.
bool IsAbsoluteFolder(const CString& folder) {
    if (folder.GetLength() >= 2 && folder[0] == L'\\') return true;
    // "C:" and "C:x" fail here: without a separator after the colon, Windows resolves them against
    // the drive's current folder.
    return folder.GetLength() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/');
}

}  // namespace

void ServicePluginNames(CStringArray& names) {
    names.RemoveAll();
    names.Add(L"browsix");
    names.Add(L"quillink");
    // The comparison is strict: 4.99 adds the third name, 5.0 does not.
    if (GetOSVersionNumber() < 5.0f) names.Add(L"postlet");
}

PluginManager::PluginManager() {
    CStringArray names;
    ServicePluginNames(names);
    Gather(names, [] { return GetInstallPath(); });
}

PluginManager::PluginManager(const CStringArray& names, std::function<CString()> installPath) {
    Gather(names, installPath);
}

PluginManager::~PluginManager() { ReleaseActivePlugins(); }

void PluginManager::Gather(const CStringArray& names, const std::function<CString()>& installPath) {
    // A plug-in that does not answer (its library missing or broken) is asked again with the
    // others a few times, in case the install is still being written; then the service goes on
    // with those that answered, so it never hangs before its window serves messages.
    for (int attempt = 1;; ++attempt) {
        // PluginPath builds on this member, so it is set before the queries; asking again at each
        // attempt picks up a folder that changed meanwhile.
        m_strInstallPath = installPath();
        bool all = true;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            PluginDescription description;
            description.m_strName = names[i];
            if (QueryPluginFindData(names[i], &description.m_strWindowClass, &description.m_strWindowTitle))
                m_descriptions.Add(description);
            else all = false;
        }
        // The last attempt returns before the clean-up below, which keeps its partial list. Ten
        // attempts therefore sleep at most nine times, 900 ms in all.
        if (all || attempt == kGatherAttempts) return;
        ReleaseActivePlugins();
        // Without this, a plug-in that answered in two attempts would be listed twice. The
        // libraries in m_gathered stay loaded between attempts.
        m_descriptions.RemoveAll();
        Sleep(kGatherRetryMs);
    }
}

CString PluginManager::PluginPath(const CString& name) const {
    if (!IsAbsoluteFolder(m_strInstallPath)) return CString();
    return m_strInstallPath + L"\\" + name + L".dll";
}

BOOL PluginManager::QueryPluginFindData(const CString& name, CString* windowClass, CString* windowTitle) {
    CString path = PluginPath(name);
    HMODULE module = path.IsEmpty() ? nullptr : LoadLibraryW(path);
    if (!module) return FALSE;
    bool known = false;
    // Loading a library that is already loaded gives the same handle and raises its count, so
    // comparing handles finds the repeats.
    for (INT_PTR i = 0; i < m_gathered.GetSize(); ++i) known = known || m_gathered[i] == module;
    if (known) FreeLibrary(module);  // one reference per library is enough to keep it
    else m_gathered.Add(module);
    // The handle is still valid after the FreeLibrary above, because m_gathered holds a reference.
    // A library without the export stays loaded but counts as not answering.
    auto getFindData = reinterpret_cast<GetFindDataFunc>(reinterpret_cast<void*>(GetProcAddress(module, kGetFindDataExport)));
    if (!getFindData) return FALSE;
    getFindData(windowClass, windowTitle);
    return TRUE;
}

// On success the new library reference passes to the caller with the returned handle; on refusal
// it is dropped here.
HMODULE PluginManager::LoadPluginAndIntegrate(const CString& name, HWND hostWindow) {
    CString path = PluginPath(name);
    HMODULE module = path.IsEmpty() ? nullptr : LoadLibraryW(path);
    if (!module) return nullptr;
    auto integrate = reinterpret_cast<IntegrateFunc>(reinterpret_cast<void*>(GetProcAddress(module, kIntegrateExport)));
    if (!integrate || !integrate(hostWindow)) {
        FreeLibrary(module);
        return nullptr;
    }
    return module;
}

void PluginManager::PollHostWindows() {
    for (INT_PTR d = 0; d < m_descriptions.GetSize(); ++d) {
        PluginDescription description = m_descriptions[d];
        // A null argument matches any class or title, whereas an empty title string would match
        // only untitled windows.
        HWND found = FindWindowW(description.m_strWindowClass.IsEmpty() ? nullptr : description.m_strWindowClass.GetString(),
                                 description.m_strWindowTitle.IsEmpty() ? nullptr : description.m_strWindowTitle.GetString());
        if (!IsWindow(found)) continue;
        bool attached = false;
        for (INT_PTR i = 0; i < m_activePlugins.GetSize(); ++i) {
            ActivePlugin& entry = m_activePlugins[i];
            if (!entry.m_hModule && !entry.m_hWnd) continue;
            // Entries whose window has gone are emptied in place while looking for the found
            // window. This happens only in a pass that finds some host window, and stops at a
            // match.
            if (!IsWindow(entry.m_hWnd) || !entry.m_hModule) {
                if (entry.m_hModule) FreeLibrary(entry.m_hModule);
                entry = ActivePlugin{};
                continue;
            }
            if (entry.m_hWnd == found) {
                attached = true;
                break;
            }
        }
        if (attached) continue;
        Sleep(kOfferDelayMs);
        if (HMODULE module = LoadPluginAndIntegrate(description.m_strName, found)) {
            // This entry keeps the next pass from offering the window again; a refused window gets
            // none and is offered anew.
            ActivePlugin entry;
            entry.m_hModule = module;
            entry.m_hWnd = found;
            m_activePlugins.Add(entry);
        }
    }
}

// Gives back references only; the plug-ins are not asked to leave their windows, which is the work
// of DetachPlugins.
void PluginManager::ReleaseActivePlugins() {
    for (INT_PTR i = 0; i < m_activePlugins.GetSize(); ++i)
        if (m_activePlugins[i].m_hModule) FreeLibrary(m_activePlugins[i].m_hModule);
    m_activePlugins.RemoveAll();
}

void PluginManager::DetachPlugins() {
    // Each library is in this list once, so a plug-in attached to several windows gets a single
    // call, and one attached to none is called too.
    for (INT_PTR i = 0; i < m_gathered.GetSize(); ++i) {
        auto deIntegrate =
            reinterpret_cast<DeIntegrateFunc>(reinterpret_cast<void*>(GetProcAddress(m_gathered[i], kDeIntegrateExport)));
        if (deIntegrate) deIntegrate();
    }
}
