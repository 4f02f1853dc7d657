// The pieces of one translation: the engine's output sink and the worker thread.
#pragma once
#include <windows.h>

#include <engine/interfaces.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bytetext.h"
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
    virtual ~VrdoTrdCallBack() = default;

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
    bool m_bRaised = false;

private:
    HRESULT AppendOutput(int length, const char* text);
    // m_spans = where the untranslated words stand in `bytes`: each word's occurrences, ignoring
    // case, one after another; then only the spans no other span holds, once each, by position.
    void FindWordSpans(const char* bytes, int count);

    // The untranslated words, upper-cased as the C library upper-cases 8-bit text, each once (two
    // words that differ only in case stand in the same places), with where the search of the
    // current output may go on for each; and the lengths they come in, ascending. Looking each
    // position of an output up by length keeps the cost linear in the output however many words
    // a line leaves untranslated.
    struct WordSearch {
        unsigned output = 0;  // the output the search is in
        int from = 0;
    };
    std::deque<std::string> m_words;
    std::unordered_map<std::string_view, WordSearch> m_wordIndex;
    // A first test of a position, one bit per word's length and rolling hash, small enough to stay
    // in the processor's cache when the index is not: only where its bit is set is the index asked.
    void AddToFilter(const std::string& word);
    std::vector<unsigned long long> m_filter;
    int m_nFilterBits = 0;  // the filter holds 2^m_nFilterBits bits
    std::vector<int> m_wordLengths;
    std::vector<WordSpan> m_spans;
    std::string m_upper;     // the output being searched, upper-cased
    unsigned m_nOutputs = 0;
};

// One translation's 8-bit runs, handed to one worker thread (1 MB of stack) that translates them
// one after another while the calling thread waits. Shared by the two: the last to let go frees
// it. A worker abandoned by a break finishes the call it is in inside the engine on its own copy
// of everything it uses, and stops there. (Killing it instead could leave the engine, or a heap
// it was allocating from, locked for good.)
class TranslateThreadParams {
public:
    TranslateThreadParams(engine::IEngineTranslator* engine, const CString& source, const wchar_t* separators, int mode,
                          DWORD dirId, PFNTRANSLATEPROGRESS progress, int* breakVar, HRESULT lastResult);
    ~TranslateThreadParams();
    TranslateThreadParams(const TranslateThreadParams&) = delete;
    TranslateThreadParams& operator=(const TranslateThreadParams&) = delete;
    void AddRef() { InterlockedIncrement(&m_refs); }
    void Release() {
        if (InterlockedDecrement(&m_refs) == 0) delete this;
    }

    // The worker's part: translates the runs; FALSE when an error was raised.
    BOOL Run();
    // The caller's part, once the worker has left the engine (`abandoned` FALSE) or when it stops
    // waiting for it (TRUE): the output of the runs completed, and the separators of the rest,
    // whose runs are skipped. `lastResult` = the result of the last run that completed. An error
    // raised in the worker is raised again here.
    CString TakeResult(bool abandoned, HRESULT& lastResult);

    HANDLE m_hEngineFree = nullptr;  // the direction's: set when the worker has left the engine
    HMODULE m_hGateway = nullptr;    // this library, held while the worker runs

private:
    bool Continues();
    // The output of the source up to `covered`, when the caller still waits for it.
    bool Publish(VrdoTrdCallBack& sink, int covered, HRESULT result);
    void Progress(int done, int total);
    HRESULT TranslateRun(const CString& run, VrdoTrdCallBack& sink);
    HRESULT TranslateSegmented(const CString& run, VrdoTrdCallBack& sink, int covered);

    // Given.
    engine::IEngineTranslator* m_pEngine;
    const CString m_strSource;
    const wchar_t* m_pszSeparators;
    const int m_nMode;
    const DWORD m_dwDirID;
    const PFNTRANSLATEPROGRESS m_pfnProgress;
    int* const m_pBreakVar;
    LONG m_refs = 2;

    // Shared, under m_lock.
    CRITICAL_SECTION m_lock;
    CString m_strOutput;  // of the source up to m_nCovered
    int m_nCovered = 0;
    HRESULT m_lastResult;
    bool m_bAbandoned = false;
    bool m_bRaised = false;
};

DWORD WINAPI TranslateThreadProc(LPVOID params);

// The caller's break variable, written by another thread: every access is a real memory access.
inline bool BreakRequested(int* breakVar) {
    return breakVar && InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(breakVar), 0, 0) != 0;
}
inline void ClearBreak(int* breakVar) {
    if (breakVar) InterlockedExchange(reinterpret_cast<volatile LONG*>(breakVar), 0);
}
