// The pieces of one translation: the engine's output sink and the worker thread.
#pragma once
#include <windows.h>

#include <engine/interfaces.h>

#include "bytetext.h"
#include "classlib/collections.h"
#include "classlib/string.h"
#include "gateway/lingate.h"

struct WordSpan {
    int position;
    int length;
};

// The engine's output for one run, gathered as UTF-16. Untranslated words keep their source
// language when the output is converted. Not reference-counted: it lives for one run. An error
// raised while it takes the engine's output stays inside (the engine is told E_OUTOFMEMORY) and
// is remembered: the translation then fails.
class VrdoTrdCallBack : public engine::IVerdoTranslateCallBack2 {
public:
    explicit VrdoTrdCallBack(DWORD dirId) : m_dwDirID(dirId) {}
    virtual ~VrdoTrdCallBack();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnTranslatedText(int length, const char* text) override;
    HRESULT STDMETHODCALLTYPE OnUnknownWord(const char* word) override;
    HRESULT STDMETHODCALLTYPE OnReserved1(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved2(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved3(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved4(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTranslatedTextW(int length, const wchar_t* text) override;
    HRESULT STDMETHODCALLTYPE OnReserved5(int) override { return S_OK; }

    CString m_strText;
    DWORD m_dwDirID;
    CArray<CStringA*, CStringA*> m_words;
    CArray<WordSpan*, WordSpan*> m_spans;
    bool m_bRaised = false;

private:
    void ClearSpans();
    HRESULT AppendOutput(int length, const char* text);
};

// What the worker thread is given for one 8-bit run.
struct TranslateThreadParams {
    engine::IEngineTranslator* engine;
    const char* text;
    int length;
    VrdoTrdCallBack* sink;
    PFNTRANSLATEPROGRESS progress;
    int mode;
    HRESULT result;                // written by the worker when its engine call completes
    volatile LONG abandoned = 0;   // set when the caller stopped waiting: report nothing more
    bool raised = false;           // an error was raised in the run: the translation fails
};

DWORD WINAPI TranslateThreadProc(LPVOID params);

// The caller's break variable, written by another thread: every access is a real memory access.
inline bool BreakRequested(int* breakVar) {
    return breakVar && InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(breakVar), 0, 0) != 0;
}
inline void ClearBreak(int* breakVar) {
    if (breakVar) InterlockedExchange(reinterpret_cast<volatile LONG*>(breakVar), 0);
}
