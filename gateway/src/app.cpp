// The library's application object: the class library starts it when lingate.dll loads.
#include "classlib/app.h"

class ClingateApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CWinApp::InitInstance();
        return TRUE;
    }
};

ClingateApp theApp;
