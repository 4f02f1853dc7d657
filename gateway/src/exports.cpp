// The exports of lingate.dll.
//
// The library serves several threads of one process: a program's user-interface thread, and in
// the hosted plug-ins and menu extensions threads of their own. One gateway-wide lock keeps the
// exports that use the directions apart. The three exports the wait window calls from its own
// thread while a translation runs (RegisterCallBack, RegisterBreakVar, GetLastTransError) take
// no lock: they touch only single words, each accessed atomically.
#include <atomic>

#include "classlib/module.h"
#include "components.h"
#include "pipeline.h"
#include "translator.h"

namespace {

CTranslator g_translator;
std::atomic<PFNTRANSLATEPROGRESS> g_pfnProgress{nullptr};
std::atomic<int*> g_pBreakVar{nullptr};

class GatewayLock {
public:
    GatewayLock() { EnterCriticalSection(&Section()); }
    ~GatewayLock() { LeaveCriticalSection(&Section()); }
    GatewayLock(const GatewayLock&) = delete;
    GatewayLock& operator=(const GatewayLock&) = delete;

private:
    static CRITICAL_SECTION& Section() {
        static struct Holder {
            CRITICAL_SECTION section;
            Holder() { InitializeCriticalSection(&section); }
            ~Holder() { DeleteCriticalSection(&section); }
        } holder;
        return holder.section;
    }
};

// What every direction export does first: this library's module state, the lock, the list.
#define GATEWAY_ENTRY()                                  \
    AFX_MANAGE_STATE(AfxGetStaticModuleState());         \
    GatewayLock gatewayLock_;                            \
    const BOOL initialised_ = g_translator.Init();       \
    (void)initialised_

short Index(int argument) { return static_cast<short>(argument); }

BOOL Translate(int direction, int subject, bool thematic, const CString* source, CString* result, int mode) {
    if (int* breakVar = g_pBreakVar.load(); BreakRequested(breakVar)) {
        ClearBreak(breakVar);
        return TRUE;
    }
    if (!g_translator.SelectDirection(Index(direction))) return FALSE;
    CDirection* current = g_translator.GetCurrentDirection();
    if (!current || !source || !result) return FALSE;
    current->m_pfnProgress = g_pfnProgress.load();
    current->m_pBreakVar = g_pBreakVar.load();
    if (thematic) current->SetSubject(Index(subject));
    HRESULT last = S_OK;
    *result = current->Translate(*source, last, thematic ? TRANSLATE_PLAIN : mode);
    ClearBreak(g_pBreakVar.load());
    current->m_pfnProgress = nullptr;
    current->m_pBreakVar = nullptr;
    return last == S_OK;
}

}  // namespace

extern "C" {

int GetDirCount() {
    GATEWAY_ENTRY();
    return initialised_ ? g_translator.GetDirCount() : 0;
}

DWORD GetDirID(int direction) {
    GATEWAY_ENTRY();
    return g_translator.GetDirID(Index(direction));
}

BOOL GetDirNameA(int direction, CString* name) {
    GATEWAY_ENTRY();
    if (name) *name = g_translator.GetDirName(Index(direction));
    return TRUE;
}

CString GetDirName(int direction) {
    GATEWAY_ENTRY();
    return g_translator.GetDirName(Index(direction));
}

int GetThematicCount(int direction) {
    GATEWAY_ENTRY();
    if (!initialised_ || !g_translator.SelectDirection(Index(direction))) return 0;
    CDirection* current = g_translator.GetCurrentDirection();
    return current ? current->GetSubjectCount() : 0;
}

BOOL GetThematicName(int direction, int subject, CString* name) {
    GATEWAY_ENTRY();
    g_translator.SelectDirection(Index(direction));
    CDirection* current = g_translator.GetCurrentDirection();
    if (name) *name = current ? current->GetSubjectName(Index(subject)) : CString();
    return TRUE;
}

BOOL TranslateText(int direction, const CString* source, CString* result, int mode) {
    GATEWAY_ENTRY();
    return initialised_ && Translate(direction, 0, false, source, result, mode);
}

BOOL TranslateThematicText(int direction, int subject, const CString* source, CString* result) {
    GATEWAY_ENTRY();
    return initialised_ && Translate(direction, subject, true, source, result, TRANSLATE_PLAIN);
}

PFNTRANSLATEPROGRESS RegisterCallBack(PFNTRANSLATEPROGRESS progress) {
    g_pfnProgress.store(progress);
    return progress;
}

int* RegisterBreakVar(int* breakVariable) {
    ClearBreak(breakVariable);
    g_pBreakVar.store(breakVariable);
    return breakVariable;
}

DWORD GetLastTransError() { return g_dwLastError.exchange(0); }

BOOL InitVerdoPro() {
    GATEWAY_ENTRY();
    return initialised_;
}

void GetDirCopyright(int direction, CString* text) {
    GATEWAY_ENTRY();
    if (!text) return;
    *text = CString();
    if (g_translator.OpenProductCatalog()) *text = g_translator.GetDirCopyright(g_translator.GetDirID(Index(direction)));
}

int GetProductCount() {
    GATEWAY_ENTRY();
    return g_translator.OpenProductCatalog() ? g_translator.GetProductCount() : 0;
}

void GetProductName(int product, CString* name) {
    GATEWAY_ENTRY();
    if (!name) return;
    *name = CString();
    if (g_translator.OpenProductCatalog()) *name = g_translator.GetProductName(product);
}

BOOL GetProductPublisherInfo(int product, CString* text) {
    GATEWAY_ENTRY();
    if (!g_translator.OpenProductCatalog()) return FALSE;
    if (text) *text = g_translator.GetProductPublisherInfo(product);
    return TRUE;
}

int GetProductDirs(int product, CStringArray* texts, BOOL all) {
    GATEWAY_ENTRY();
    if (!texts) return 0;
    texts->RemoveAll();
    return g_translator.OpenProductCatalog() ? g_translator.GetProductDirs(product, *texts, all) : 0;
}

}  // extern "C"
