// Module state: the module (program or library) whose resources and application object the
// library's code uses. Each module links its own copy of the library and so has its own state;
// an export of a library therefore loads strings and dialogs from that library, not from the
// program that called it. AFX_MANAGE_STATE at the top of an export says so explicitly and puts
// back any resource handle the export changes.
#pragma once
#include <windows.h>


struct AFX_MODULE_STATE {
    HINSTANCE instance;   // the module holding this copy of the library
    HINSTANCE resources;  // where strings, dialogs, menus and icons are loaded from
    // The module's application object, if it has one: a CWinApp of the UTF-16 library ([0]) or
    // of the 8-bit one ([1]); AfxGetApp of each width reads its own.
    void* app[2];
};

AFX_MODULE_STATE* AfxGetStaticModuleState();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);

// Keeps the module's resource handle for a scope: whatever an export sets with
// AfxSetResourceHandle is put back when it returns.
class AFX_MAINTAIN_STATE {
public:
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : m_state(state), m_resources(state->resources) {}
    ~AFX_MAINTAIN_STATE() { m_state->resources = m_resources; }
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_state;
    HINSTANCE m_resources;
};
#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE afxManageState_(state)
