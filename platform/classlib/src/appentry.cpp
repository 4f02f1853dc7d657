// The program entry of a program with an application object.
//
// It sits beside the application object's constructor, so the linker takes it from the library
// exactly for the modules that have an application object (in a library it is never called),
// and a program with its own WinMain and no application object keeps its own.
#include "classlib/app.h"

CLASSLIB_WIDTH_BEGIN

CWinApp::CWinApp(LPCTSTR appName) {
    if (appName) m_appName = appName;
    m_pszAppName = appName ? m_appName.GetString() : nullptr;
    AfxGetStaticModuleState()->app[kAppSlot] = this;
}

CLASSLIB_WIDTH_END

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return classlib::RunProgram(instance, GetCommandLine(), showCommand);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    return classlib::RunProgram(instance, GetCommandLine(), showCommand);
}
