// setup.exe: the desktop installer of the suite.
#include "InstallerApp.h"

CInstallerApp theApp;
