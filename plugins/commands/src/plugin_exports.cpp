// The exports through which the plug-in service drives a host plug-in: each hands over to the
// attachment (plugin_attach) after switching to the plug-in's own module state. A plug-in's .def
// file says which of them it exports.
#include <windows.h>

#include "attach/host_attach.h"
#include "classlib/module.h"

extern "C" int GetFindData(CString* windowClass, CString* windowTitle) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HostFindRecord record;
    if (windowClass) *windowClass = record.windowClass;
    if (windowTitle) *windowTitle = record.windowTitle;
    if (g_hostPluginValues.releaseHeld) g_hostPluginValues.releaseHeld();
    return 1;
}

extern "C" int Integrate(HWND host) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return IntegrateHost(host);
}

extern "C" int Check() { return 0; }

extern "C" int DeIntegrate() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return DeIntegrateHosts();
}
