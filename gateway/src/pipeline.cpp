// The translation pipeline: runs, their 8-bit text, the worker thread, the segmented mode and
// the output sink.
#include "pipeline.h"

#include "components.h"
#include "direction.h"
#include "glotta.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr SIZE_T kWorkerStack = 1048576;
constexpr DWORD kBreakPollMs = 1000;

bool IsBetween(wchar_t c, wchar_t low, wchar_t high) { return c >= low && c <= high; }

// A text of the system code page as UTF-16.
CString FromSystemCodePage(const char* bytes, int count) {
    CString text;
    if (count <= 0) return text;
    int n = MultiByteToWideChar(CP_ACP, 0, bytes, count, nullptr, 0);
    wchar_t* p = text.GetBufferSetLength(n);
    MultiByteToWideChar(CP_ACP, 0, bytes, count, p, n);
    text.ReleaseBuffer(n);
    return text;
}

// The run as the engine reads it: the 8-bit code, with the few characters the engine knows by
// a fixed byte, and every other byte in the engine code of its character's language.
CAsciiString EngineText(const CString& run, DWORD dirId) {
    CAsciiString text(run);
    char* bytes = text.GetBuffer();
    for (int i = 0; i < run.GetLength(); ++i) {
        wchar_t c = run[i];
        if (c == 0x2026)
            bytes[i] = static_cast<char>(0xC1);
        else if (c == 0x2116)
            bytes[i] = static_cast<char>(0xFC);
        else if (c == 0x00A3 && engine::DirSource(dirId) == engine::TLANG_ENGLISH)
            bytes[i] = 0x18;
        else
            glotta::ByteToEngine(IsBetween(c, 0x0400, 0x04FF) ? engine::TLANG_RUSSIAN : engine::TLANG_ENGLISH,
                                 bytes + i, bytes + i, 1);
    }
    return text;
}

// The engine reads C strings, so a NUL inside a text would end what it reads: the text goes to it
// stretch by stretch, and each NUL stands in the output where it stood in the text. The result is
// the first failure of a stretch, else the last stretch's.
template <class Ch, class Call>
HRESULT ByStretches(const Ch* text, int length, VrdoTrdCallBack& sink, Call translate) {
    HRESULT result = S_OK;
    bool failed = false;
    for (int start = 0;;) {
        int end = start;
        while (end < length && text[end]) ++end;
        if (end > start) {
            HRESULT stretch = translate(text + start);
            if (!failed) result = stretch;
            failed = FAILED(result);
        }
        if (end >= length) break;
        sink.m_strText += L'\0';
        start = end + 1;
    }
    return result;
}

HRESULT TranslateA(engine::IEngineTranslator* engine, const char* text, int length, VrdoTrdCallBack& sink) {
    return ByStretches(text, length, sink, [&](const char* stretch) { return engine->TranslateA(stretch, &sink); });
}

HRESULT TranslateSegmented(TranslateThreadParams& p) {
    const CByteString text(p.text, p.length);
    int total = 0;
    for (int i = 0; i < text.GetLength(); ++i) total += text.GetAt(i) == '$';
    int done = 0;
    HRESULT result = p.result;
    for (int position = 0;;) {
        int b = text.Find('$', position);
        int c = b + 1;
        while (c < text.GetLength() && text.GetAt(c) == '$') ++c;
        int a = text.Find('$', c);
        CStringA piece = text.Mid(b + 1, a - b - 1);

        p.sink->m_strText += L'$';
        CString before = p.sink->m_strText;
        CString readable = FromSystemCodePage(piece.GetString(), piece.GetLength());
        if (!CString(readable).Trim().IsEmpty()) {
            result = TranslateA(p.engine, piece.GetString(), piece.GetLength(), *p.sink);
            p.result = result;
        } else {
            p.sink->m_strText += readable;
        }
        ++done;
        if (p.progress && !InterlockedCompareExchange(&p.abandoned, 0, 0)) p.progress(done, total);
        if (p.sink->m_strText == before) p.sink->m_strText += L"\r\n";

        if (a < 0) break;
        position = a;
    }
    return result;
}

}  // namespace

// ---- the sink ----

VrdoTrdCallBack::~VrdoTrdCallBack() {
    for (INT_PTR i = 0; i < m_words.GetSize(); ++i) delete m_words[i];
    ClearSpans();
}

void VrdoTrdCallBack::ClearSpans() {
    for (INT_PTR i = 0; i < m_spans.GetSize(); ++i) delete m_spans[i];
    m_spans.RemoveAll();
}

HRESULT VrdoTrdCallBack::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_FAIL;
}

HRESULT VrdoTrdCallBack::OnUnknownWord(const char* word) {
    if (!word) return S_OK;
    for (INT_PTR i = 0; i < m_words.GetSize(); ++i)
        if (strcmp(m_words[i]->GetString(), word) == 0) return S_OK;
    try {
        m_words.Add(new CStringA(word));
    } catch (...) {
        m_bRaised = true;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT VrdoTrdCallBack::OnTranslatedText(int length, const char* text) {
    try {
        return AppendOutput(length, text);
    } catch (...) {
        m_bRaised = true;
        return E_OUTOFMEMORY;
    }
}

HRESULT VrdoTrdCallBack::AppendOutput(int length, const char* text) {
    if (!text || length <= 0) return S_OK;
    CAsciiString output(text, length);
    const int n = output.GetLength();
    if (n == 0) return S_OK;
    CString wide;
    wchar_t* buffer = wide.GetBufferSetLength(n + 1);
    std::fill(buffer, buffer + n + 1, L'\0');
    const unsigned source = engine::DirSource(m_dwDirID), target = engine::DirTarget(m_dwDirID);
    char* bytes = output.GetBuffer();

    if (m_words.IsEmpty()) {
        glotta::EngineToByteZ(target, bytes, bytes);
        glotta::ByteToWideZ(target, bytes, buffer);
    } else {
        for (INT_PTR w = 0; w < m_words.GetSize(); ++w) {
            const CStringA& word = *m_words[w];
            if (word.IsEmpty()) continue;
            for (int hit = output.FindNoCase(word, 0); hit >= 0; hit = output.FindNoCase(word, hit + word.GetLength()))
                m_spans.Add(new WordSpan{hit, word.GetLength()});
        }
        auto within = [](const WordSpan* inner, const WordSpan* outer) {
            return inner->position >= outer->position &&
                   inner->position + inner->length <= outer->position + outer->length;
        };
        for (INT_PTR i = m_spans.GetSize() - 1; i >= 0; --i) {
            for (INT_PTR j = 0; j < m_spans.GetSize(); ++j) {
                if (j != i && within(m_spans[i], m_spans[j])) {
                    delete m_spans[i];
                    m_spans.RemoveAt(i);
                    break;
                }
            }
        }
        std::stable_sort(m_spans.GetData(), m_spans.GetData() + m_spans.GetSize(),
                         [](const WordSpan* a, const WordSpan* b) { return a->position < b->position; });
        // Two passes over the same pieces: gaps in the target language, the words in the source
        // language. Where two words overlap, the shared bytes are converted once, with the first.
        auto walk = [&](auto convert) {
            int end = 0;
            for (INT_PTR i = 0; i < m_spans.GetSize(); ++i) {
                int start = m_spans[i]->position, stop = start + m_spans[i]->length;
                if (start > end) convert(target, end, start - end);
                if (stop > end) {
                    int from = start > end ? start : end;
                    convert(source, from, stop - from);
                    end = stop;
                }
            }
            if (n > end) convert(target, end, n - end);
        };
        walk([&](unsigned language, int at, int count) { glotta::EngineToByte(language, bytes + at, bytes + at, count); });
        walk([&](unsigned language, int at, int count) { glotta::ByteToWide(language, bytes + at, buffer + at, count); });
        ClearSpans();
    }
    wide.ReleaseBuffer();
    m_strText += wide;
    return S_OK;
}

HRESULT VrdoTrdCallBack::OnTranslatedTextW(int length, const wchar_t* text) {
    try {
        if (text && length > 0) m_strText.Append(text, length);
    } catch (...) {
        m_bRaised = true;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// ---- the worker ----

DWORD WINAPI TranslateThreadProc(LPVOID parameter) {
    auto& p = *static_cast<TranslateThreadParams*>(parameter);
    try {
        if (p.mode == TRANSLATE_SEGMENTED)
            TranslateSegmented(p);
        else
            p.result = TranslateA(p.engine, p.text, p.length, *p.sink);
        if (!p.sink->m_bRaised) return 1;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    p.raised = true;
    return 0;
}

// ---- one translation ----

namespace {

// One 8-bit run handed to a worker. The block is shared by the caller and the worker, and the
// last of the two to let go of it frees it: a worker abandoned by a break keeps running inside
// the engine on its own copy of everything it uses. (Killing it instead could leave the engine,
// or a heap it was allocating from, locked for good.)
struct WorkerRun {
    WorkerRun(const CString& run, DWORD dirId) : text(EngineText(run, dirId)), sink(dirId) {}
    void Release() {
        if (InterlockedDecrement(&refs) == 0) delete this;
    }
    CAsciiString text;
    VrdoTrdCallBack sink;
    TranslateThreadParams params{};
    LONG refs = 2;
    HMODULE gateway = nullptr;  // this library, held for as long as the worker runs
    HANDLE engineFree = nullptr;  // the direction's: set when the worker has left the engine
};

DWORD WINAPI WorkerEntry(LPVOID parameter) {
    auto* run = static_cast<WorkerRun*>(parameter);
    DWORD code = TranslateThreadProc(&run->params);
    SetEvent(run->engineFree);
    HMODULE gateway = run->gateway;
    run->Release();
    // A worker may outlive the caller's hold on the library (a cancelled run while the program
    // unloads the gateway): the library goes only when its last worker has left its code.
    FreeLibraryAndExitThread(gateway, code);
}

// Waits for `object`; with a break variable, in steps, giving up (FALSE) once it is set.
BOOL WaitUnlessBroken(HANDLE object, int* breakVar) {
    if (!breakVar) return WaitForSingleObject(object, INFINITE) == WAIT_OBJECT_0;
    while (WaitForSingleObject(object, kBreakPollMs) == WAIT_TIMEOUT)
        if (BreakRequested(breakVar)) return FALSE;
    return TRUE;
}

}  // namespace

BOOL CDirection::WaitForEngine(int* breakVar) {
    if (!m_bStraggler) return TRUE;
    if (!WaitUnlessBroken(m_hEngineFree, breakVar)) return FALSE;
    m_bStraggler = false;
    return TRUE;
}

HRESULT CDirection::RunOnWorker(const CString& run, int mode, HRESULT lastResult) {
    if (BreakRequested(m_pBreakVar)) return lastResult;  // the rest of a cancelled translation
    if (!m_hEngineFree && !(m_hEngineFree = CreateEventW(nullptr, TRUE, TRUE, nullptr)))
        return HRESULT_FROM_WIN32(GetLastError());
    auto* work = new WorkerRun(run, m_dwDirID);
    work->engineFree = m_hEngineFree;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&WorkerEntry), &work->gateway);
    work->params.engine = m_pEngine;
    work->params.text = work->text.GetString();
    work->params.length = run.GetLength();
    work->params.sink = &work->sink;
    work->params.progress = m_pfnProgress;
    work->params.mode = mode;
    work->params.result = lastResult;
    ResetEvent(m_hEngineFree);
    HANDLE thread = CreateThread(nullptr, kWorkerStack, WorkerEntry, work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        HRESULT failure = HRESULT_FROM_WIN32(GetLastError());
        SetEvent(m_hEngineFree);
        FreeLibrary(work->gateway);
        delete work;
        return failure;
    }
    CloseHandle(thread);
    HRESULT result = lastResult;
    if (WaitUnlessBroken(m_hEngineFree, m_pBreakVar)) {
        if (work->params.raised) {
            work->Release();
            AfxThrowMemoryException();
        }
        m_strOutput += work->sink.m_strText;
        result = work->params.result;
    } else {
        // Abandoned: what the run gives from now on is dropped, and the engine waits for it.
        InterlockedExchange(&work->params.abandoned, 1);
        m_bStraggler = true;
    }
    work->Release();
    return result;
}

HRESULT CDirection::TranslateRun(const CString& run, engine::IEngineTranslatorW* wide, int mode, HRESULT lastResult) {
    if (!(wide && m_dwTrans3)) return RunOnWorker(run, mode, lastResult);
    VrdoTrdCallBack sink(m_dwDirID);
    HRESULT result = ByStretches(run.GetString(), run.GetLength(), sink,
                                 [&](const wchar_t* stretch) { return wide->TranslateW(stretch, &sink); });
    if (sink.m_bRaised) AfxThrowMemoryException();
    m_strOutput += sink.m_strText;
    return result;
}

CString CDirection::Translate(const CString& source, HRESULT& lastResult, int mode) {
    const wchar_t* separators = mode == TRANSLATE_SEGMENTED ? L"" : L"\r\n\f";
    // The engine reads a run as a C string: a NUL inside a line ends a run and passes through as
    // it stands, like a line break, so that the rest of the line is translated too.
    const bool nulBreaksRuns = mode != TRANSLATE_SEGMENTED;
    auto isBreak = [&](wchar_t c) { return c ? wcschr(separators, c) != nullptr : nulBreaksRuns; };
    if (source.IsEmpty()) return CString();
    if (!WaitForEngine(m_pBreakVar)) return CString();  // the caller waits first: see the exports
    m_strOutput.Empty();
    engine::IEngineTranslatorW* wide = nullptr;
    if (FAILED(m_pEngine->QueryInterface(engine::IID_IEngineTranslatorW, reinterpret_cast<void**>(&wide))))
        wide = nullptr;
    // An error raised on the way leaves nothing of this translation behind.
    struct Cleanup {
        CDirection& direction;
        engine::IEngineTranslatorW*& wide;
        ~Cleanup() {
            ReleaseInterface(wide);
            direction.m_strOutput.Empty();
        }
    } cleanup{*this, wide};

    // Runs are counted in full: a run longer than 65535 characters stays one run.
    const int length = source.GetLength();
    for (int i = 0; i < length;) {
        if (isBreak(source[i])) {
            m_strOutput += source[i++];
            continue;
        }
        int end = i;
        while (end < length && !isBreak(source[end])) ++end;
        lastResult = TranslateRun(source.Mid(i, end - i), wide, mode, lastResult);
        i = end;
    }

    CString result(std::move(m_strOutput));
    return result;
}
