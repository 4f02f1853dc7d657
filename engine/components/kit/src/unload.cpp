// Every component library's unload test, exported by its .def file.
#include "componentkit/com.h"

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return componentkit::ModuleInUse() ? S_FALSE : S_OK; }
