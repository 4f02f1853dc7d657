// The exports of lingate.dll.
//
// The library serves several threads of one process: a program's user-interface thread, and in
// the hosted plug-ins and menu extensions threads of their own. One gateway-wide lock keeps the
// exports that use the directions apart. The three exports the wait window calls from its own
// thread while a translation runs (RegisterCallBack, RegisterBreakVar, GetLastTransError) take
// no lock: they touch only single words, each accessed atomically.
//
// Nothing raised inside the gateway (memory running out, above all) leaves an export: the call
// gives the neutral result of its table instead.
#include <atomic>
#include <type_traits>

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

// Runs an export's body; an error raised in it gives `failure`.
template <class Body>
auto Guarded(std::invoke_result_t<Body> failure, Body body) {
    try {
        return body();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return failure;
}
template <class Body>
void GuardedVoid(Body body) {
    try {
        body();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

short Index(int argument) { return static_cast<short>(argument); }

// The registrations a translation takes, given back when it ends however it ends: the break
// variable cleared, the direction's copies dropped.
class TranslationScope {
public:
    TranslationScope(CDirection& direction, int* breakVar) : m_direction(direction), m_pBreakVar(breakVar) {
        m_direction.m_pfnProgress = g_pfnProgress.load();
        m_direction.m_pBreakVar = breakVar;
    }
    ~TranslationScope() {
        ClearBreak(m_pBreakVar);
        m_direction.m_pfnProgress = nullptr;
        m_direction.m_pBreakVar = nullptr;
    }
    TranslationScope(const TranslationScope&) = delete;
    TranslationScope& operator=(const TranslationScope&) = delete;

private:
    CDirection& m_direction;
    int* m_pBreakVar;
};

// A translation cancelled before it began: the variable cleared, success, the result untouched.
BOOL Skipped(int* breakVar) {
    ClearBreak(breakVar);
    return TRUE;
}

BOOL Translate(int direction, int subject, bool thematic, const CString* source, CString* result, int mode) {
    int* breakVar = g_pBreakVar.load();
    if (BreakRequested(breakVar)) return Skipped(breakVar);
    // Selecting and switching the subject may first wait for a run abandoned by an earlier cancel
    // to leave the engine; a cancel meanwhile ends that wait and skips this translation.
    if (!g_translator.SelectDirection(Index(direction), breakVar)) return BreakRequested(breakVar) ? Skipped(breakVar) : FALSE;
    CDirection* current = g_translator.GetCurrentDirection();
    if (!current || !source || !result) return FALSE;
    if (!current->WaitForEngine(breakVar)) return Skipped(breakVar);
    TranslationScope scope(*current, breakVar);
    if (thematic) current->SetSubject(Index(subject));
    HRESULT last = S_OK;
    *result = current->Translate(*source, last, thematic ? TRANSLATE_PLAIN : mode);
    return last == S_OK;
}

}  // namespace

extern "C" {

int GetDirCount() {
    return Guarded(0, [&] {
        GATEWAY_ENTRY();
        return initialised_ ? g_translator.GetDirCount() : 0;
    });
}

DWORD GetDirID(int direction) {
    return Guarded(DWORD{0}, [&] {
        GATEWAY_ENTRY();
        return g_translator.GetDirID(Index(direction));
    });
}

BOOL GetDirNameA(int direction, CString* name) {
    return Guarded(BOOL{TRUE}, [&] {
        GATEWAY_ENTRY();
        if (name) *name = g_translator.GetDirName(Index(direction));
        return TRUE;
    });
}

CString GetDirName(int direction) {
    return Guarded(CString(), [&] {
        GATEWAY_ENTRY();
        return g_translator.GetDirName(Index(direction));
    });
}

int GetThematicCount(int direction) {
    return Guarded(0, [&] {
        GATEWAY_ENTRY();
        if (!initialised_ || !g_translator.SelectDirection(Index(direction))) return 0;
        CDirection* current = g_translator.GetCurrentDirection();
        return current ? current->GetSubjectCount() : 0;
    });
}

BOOL GetThematicName(int direction, int subject, CString* name) {
    return Guarded(BOOL{TRUE}, [&] {
        GATEWAY_ENTRY();
        // A direction that cannot be selected has no subjects: the still-current one's are not its own.
        CDirection* current = g_translator.SelectDirection(Index(direction)) ? g_translator.GetCurrentDirection() : nullptr;
        if (name) *name = current ? current->GetSubjectName(Index(subject)) : CString();
        return TRUE;
    });
}

BOOL TranslateText(int direction, const CString* source, CString* result, int mode) {
    return Guarded(BOOL{FALSE}, [&] {
        GATEWAY_ENTRY();
        return initialised_ && Translate(direction, 0, false, source, result, mode);
    });
}

BOOL TranslateThematicText(int direction, int subject, const CString* source, CString* result) {
    return Guarded(BOOL{FALSE}, [&] {
        GATEWAY_ENTRY();
        return initialised_ && Translate(direction, subject, true, source, result, TRANSLATE_PLAIN);
    });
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
    return Guarded(BOOL{FALSE}, [&] {
        GATEWAY_ENTRY();
        return initialised_;
    });
}

void GetDirCopyright(int direction, CString* text) {
    GuardedVoid([&] {
        GATEWAY_ENTRY();
        if (!text) return;
        *text = CString();
        if (g_translator.OpenProductCatalog()) *text = g_translator.GetDirCopyright(g_translator.GetDirID(Index(direction)));
    });
}

int GetProductCount() {
    return Guarded(0, [&] {
        GATEWAY_ENTRY();
        return g_translator.OpenProductCatalog() ? g_translator.GetProductCount() : 0;
    });
}

void GetProductName(int product, CString* name) {
    GuardedVoid([&] {
        GATEWAY_ENTRY();
        if (!name) return;
        *name = CString();
        if (g_translator.OpenProductCatalog()) *name = g_translator.GetProductName(product);
    });
}

BOOL GetProductPublisherInfo(int product, CString* text) {
    return Guarded(BOOL{FALSE}, [&] {
        GATEWAY_ENTRY();
        if (!g_translator.OpenProductCatalog()) return FALSE;
        if (text) *text = g_translator.GetProductPublisherInfo(product);
        return TRUE;
    });
}

int GetProductDirs(int product, CStringArray* texts, BOOL all) {
    return Guarded(0, [&] {
        GATEWAY_ENTRY();
        if (!texts) return 0;
        texts->RemoveAll();
        return g_translator.OpenProductCatalog() ? g_translator.GetProductDirs(product, *texts, all) : 0;
    });
}

}  // extern "C"
