// What the plug-in service keeps: the host plug-ins it loaded, the host window each one looks
// for, and the host windows they were attached to.
#pragma once
#include <windows.h>

#include <functional>

#include "classlib/collections.h"
#include "classlib/string.h"

// One host plug-in and the host window it looks for (empty class or title: any).
struct PluginDescription {
    CString m_strName;  // the library's base name: "browsix", "quillink", "postlet"
    CString m_strWindowClass;
    CString m_strWindowTitle;
};

// A host window that a plug-in was attached to, with the library reference held for it. A
// cleared entry (both null) is skipped.
struct ActivePlugin {
    HMODULE m_hModule = nullptr;
    HWND m_hWnd = nullptr;
};

// The plug-ins of the suite, in order; "postlet" only on systems below 5.0, where the mail
// client has no mail extension of its own.
void ServicePluginNames(CStringArray& names);

class PluginManager {
public:
    // Gathers the descriptions of the service's plug-ins from the install folder.
    PluginManager();
    // Gathers the descriptions of `names` from the folder `installPath` gives (asked again at
    // every attempt).
    PluginManager(const CStringArray& names, std::function<CString()> installPath);
    ~PluginManager();
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // One pass: every host window found that no plug-in holds is offered to its plug-in.
    void PollHostWindows();
    // Releases the library reference of every attachment and forgets them all.
    void ReleaseActivePlugins();
    // Asks every plug-in that can to take its commands out of the host windows (before the
    // service ends).
    void DetachPlugins();

    // The library of plug-in `name`: the install folder, a backslash, the name and ".dll";
    // empty when the folder is not an absolute path (so nothing is ever searched for by name).
    CString PluginPath(const CString& name) const;
    BOOL QueryPluginFindData(const CString& name, CString* windowClass, CString* windowTitle);
    HMODULE LoadPluginAndIntegrate(const CString& name, HWND hostWindow);

    // Gathering gives up after this many attempts and goes on with the plug-ins that answered.
    static constexpr int kGatherAttempts = 10;
    static constexpr DWORD kGatherRetryMs = 100;
    // The wait before a found host window is offered to its plug-in.
    static constexpr DWORD kOfferDelayMs = 100;

    CString m_strInstallPath;
    CArray<PluginDescription> m_descriptions;
    CArray<ActivePlugin> m_activePlugins;

private:
    void Gather(const CStringArray& names, const std::function<CString()>& installPath);
    CArray<HMODULE> m_gathered;  // the gathering's references, held for the service's life
};
