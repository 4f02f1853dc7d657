// A library with its own copy of the class library: it writes into the caller's objects.
#include "test_library.h"

#include "fixture_ids.h"

// The library's application object: it starts when the library loads.
class CTestLibraryApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_initRan = TRUE;
        m_loaded.LoadString(IDS_GREETING);
        return TRUE;
    }
    BOOL m_initRan = FALSE;
    CString m_loaded;
};
CTestLibraryApp theApp;

extern "C" __declspec(dllexport) BOOL LibraryAppState(CString* title, CString* loaded) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    *title = AfxGetAppName();
    *loaded = static_cast<CTestLibraryApp*>(AfxGetApp())->m_loaded;
    return theApp.m_initRan;
}

extern "C" __declspec(dllexport) void FillText(CString* text) {
    *text = L"Текст, выделенный библиотекой: ";
    for (int i = 0; i < 200; ++i) text->AppendFormat(L"%d;", i);
}

extern "C" __declspec(dllexport) void FillList(CStringArray* list, int count) {
    for (int i = 0; i < count; ++i) {
        CString item;
        item.Format(L"элемент %d", i);
        list->Add(item);
    }
}

extern "C" __declspec(dllexport) BOOL LoadOwnString(UINT id, CString* text) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return text->LoadString(id);
}
