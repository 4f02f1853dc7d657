// The translation pipeline: runs, their 8-bit text, the worker thread, the segmented mode and
// the output sink.
#include "pipeline.h"

#include "components.h"
#include "direction.h"
#include "glotta.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>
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

}  // namespace

// ---- the sink ----

namespace {

// The C library's 8-bit upper-casing, as a table.
const unsigned char* UpperTable() {
    static const auto table = [] {
        struct Table {
            unsigned char c[256];
        } t;
        for (int i = 0; i < 256; ++i) t.c[i] = static_cast<unsigned char>(toupper(i));
        return t;
    }();
    return table.c;
}

// The words' rolling hash: a window of an output moves on by one byte in constant time.
constexpr unsigned long long kRollBase = 0x100000001B3ull;

unsigned long long RollingHash(const char* bytes, int count) {
    unsigned long long hash = 0;
    for (int i = 0; i < count; ++i) hash = hash * kRollBase + static_cast<unsigned char>(bytes[i]);
    return hash;
}

// The filter's bit for a word of `length` bytes with the rolling hash `hash`.
size_t FilterBit(unsigned long long hash, int length, int bits) {
    return static_cast<size_t>(((hash + static_cast<unsigned long long>(length) * 0x9E3779B97F4A7C15ull) *
                                0xD6E8FEB86659FD93ull) >>
                               (64 - bits));
}

bool TestBit(const std::vector<unsigned long long>& bits, size_t bit) { return (bits[bit >> 6] >> (bit & 63)) & 1; }
void SetBit(std::vector<unsigned long long>& bits, size_t bit) { bits[bit >> 6] |= 1ull << (bit & 63); }

}  // namespace

HRESULT VrdoTrdCallBack::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_FAIL;
}

HRESULT VrdoTrdCallBack::OnUnknownWord(const char* word) {
    if (!word || !*word) return S_OK;
    try {
        std::string upper(word);
        const unsigned char* table = UpperTable();
        for (char& c : upper) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
        if (m_wordIndex.count(upper)) return S_OK;
        const std::string& kept = m_words.emplace_back(std::move(upper));
        m_wordIndex.emplace(kept, WordSearch{});
        AddToFilter(kept);
        const int length = static_cast<int>(kept.size());
        auto at = std::lower_bound(m_wordLengths.begin(), m_wordLengths.end(), length);
        if (at == m_wordLengths.end() || *at != length) m_wordLengths.insert(at, length);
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

void VrdoTrdCallBack::AddToFilter(const std::string& word) {
    // About one bit in sixteen set: few positions pass the filter that start no word. The filter
    // doubles as the words grow, so adding a word costs constant time on average.
    int bits = 12;
    while ((size_t(1) << bits) < m_words.size() * 16) ++bits;
    if (bits != m_nFilterBits) {
        m_nFilterBits = bits;
        m_filter.assign((size_t(1) << bits) / 64, 0);
        for (const std::string& kept : m_words)
            SetBit(m_filter, FilterBit(RollingHash(kept.data(), int(kept.size())), int(kept.size()), bits));
        return;
    }
    SetBit(m_filter, FilterBit(RollingHash(word.data(), int(word.size())), int(word.size()), bits));
}

void VrdoTrdCallBack::FindWordSpans(const char* bytes, int n) {
    const unsigned output = ++m_nOutputs;
    m_spans.clear();
    m_upper.assign(bytes, n);
    const unsigned char* table = UpperTable();
    for (char& c : m_upper) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    for (int length : m_wordLengths) {
        if (length > n) break;
        const char* upper = m_upper.data();
        unsigned long long power = 1;  // what the byte leaving the window weighs
        for (int k = 0; k < length; ++k) power *= kRollBase;
        unsigned long long hash = RollingHash(upper, length);
        for (int i = 0; i + length <= n; ++i) {
            if (i > 0)
                hash = hash * kRollBase + static_cast<unsigned char>(upper[i + length - 1]) -
                       static_cast<unsigned char>(upper[i - 1]) * power;
            if (!TestBit(m_filter, FilterBit(hash, length, m_nFilterBits))) continue;
            auto found = m_wordIndex.find(std::string_view(upper + i, length));
            if (found == m_wordIndex.end()) continue;
            WordSearch& search = found->second;
            if (search.output != output) search = WordSearch{output, 0};
            if (i < search.from) continue;  // inside this word's previous occurrence
            m_spans.push_back({i, length});
            search.from = i + length;
        }
    }
    // By position, the longer first at one position: a span is held by another exactly when one
    // before it reaches as far or further.
    std::sort(m_spans.begin(), m_spans.end(), [](const WordSpan& a, const WordSpan& b) {
        return a.position != b.position ? a.position < b.position : a.length > b.length;
    });
    size_t kept = 0;
    int reach = 0;
    for (const WordSpan& span : m_spans) {
        const int end = span.position + span.length;
        if (kept > 0 && end <= reach) continue;
        m_spans[kept++] = span;
        reach = end;
    }
    m_spans.resize(kept);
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

    if (m_words.empty()) {
        glotta::EngineToByteZ(target, bytes, bytes);
        glotta::ByteToWideZ(target, bytes, buffer);
    } else {
        FindWordSpans(bytes, n);
        // Two passes over the same pieces: gaps in the target language, the words in the source
        // language. Where two words overlap, the shared bytes are converted once, with the first.
        auto walk = [&](auto convert) {
            int end = 0;
            for (const WordSpan& span : m_spans) {
                int start = span.position, stop = start + span.length;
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
        m_spans.clear();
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

TranslateThreadParams::TranslateThreadParams(engine::IEngineTranslator* engine, const CString& source,
                                             const wchar_t* separators, int mode, DWORD dirId,
                                             PFNTRANSLATEPROGRESS progress, int* breakVar, HRESULT lastResult)
    : m_pEngine(engine),
      m_strSource(source),
      m_pszSeparators(separators),
      m_nMode(mode),
      m_dwDirID(dirId),
      m_pfnProgress(progress),
      m_pBreakVar(breakVar),
      m_lastResult(lastResult) {
    InitializeCriticalSection(&m_lock);
}

TranslateThreadParams::~TranslateThreadParams() { DeleteCriticalSection(&m_lock); }

namespace {

class Locked {
public:
    explicit Locked(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~Locked() { LeaveCriticalSection(&m_section); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

bool IsSeparator(wchar_t c, const wchar_t* separators) { return c && wcschr(separators, c); }

}  // namespace

bool TranslateThreadParams::Continues() {
    Locked locked(m_lock);
    // The break variable is read only while the caller waits: it may be gone once it stopped.
    return !m_bAbandoned && !BreakRequested(m_pBreakVar);
}

bool TranslateThreadParams::Publish(VrdoTrdCallBack& sink, int covered, HRESULT result) {
    Locked locked(m_lock);
    if (m_bAbandoned) return false;
    // What lies between the output so far and this piece of it is separators.
    for (int i = m_nCovered; i < covered && IsSeparator(m_strSource[i], m_pszSeparators); ++i) m_strOutput += m_strSource[i];
    m_strOutput += sink.m_strText;
    sink.m_strText.Empty();
    if (covered > m_nCovered) m_nCovered = covered;
    m_lastResult = result;
    return true;
}

void TranslateThreadParams::Progress(int done, int total) {
    Locked locked(m_lock);
    // Never once the caller has stopped waiting: the function may be gone with its registrant.
    if (m_pfnProgress && !m_bAbandoned) m_pfnProgress(done, total);
}

HRESULT TranslateThreadParams::TranslateRun(const CString& run, VrdoTrdCallBack& sink) {
    const CAsciiString text = EngineText(run, m_dwDirID);
    return TranslateA(m_pEngine, text.GetString(), run.GetLength(), sink);
}

HRESULT TranslateThreadParams::TranslateSegmented(const CString& run, VrdoTrdCallBack& sink, int runStart) {
    const CAsciiString bytes = EngineText(run, m_dwDirID);
    const CByteString text(bytes.GetString(), run.GetLength());
    int total = 0;
    for (int i = 0; i < text.GetLength(); ++i) total += text.GetAt(i) == '$';
    int done = 0;
    HRESULT result = m_lastResult;  // only this thread writes it
    for (int position = 0; Continues();) {
        int b = text.Find('$', position);
        int c = b + 1;
        while (c < text.GetLength() && text.GetAt(c) == '$') ++c;
        int a = text.Find('$', c);
        CStringA piece = text.Mid(b + 1, a - b - 1);

        sink.m_strText += L'$';
        const int before = sink.m_strText.GetLength();
        CString readable = FromSystemCodePage(piece.GetString(), piece.GetLength());
        if (!CString(readable).Trim().IsEmpty())
            result = TranslateA(m_pEngine, piece.GetString(), piece.GetLength(), sink);
        else
            sink.m_strText += readable;
        Progress(++done, total);
        if (sink.m_strText.GetLength() == before) sink.m_strText += L"\r\n";
        // Each piece is kept as soon as it is done: a cancel loses only the piece it interrupts.
        if (sink.m_bRaised || !Publish(sink, runStart, result)) break;

        if (a < 0) break;
        position = a;
    }
    return result;
}

BOOL TranslateThreadParams::Run() {
    try {
        const int length = m_strSource.GetLength();
        for (int i = 0; i < length;) {
            if (IsSeparator(m_strSource[i], m_pszSeparators)) {
                ++i;
                continue;
            }
            // Runs are counted in full: a run longer than 65535 characters stays one run.
            int end = i;
            while (end < length && !IsSeparator(m_strSource[end], m_pszSeparators)) ++end;
            if (!Continues()) break;  // the rest of a cancelled translation is skipped
            VrdoTrdCallBack sink(m_dwDirID);
            const CString run = m_strSource.Mid(i, end - i);
            HRESULT result = m_nMode == TRANSLATE_SEGMENTED ? TranslateSegmented(run, sink, i) : TranslateRun(run, sink);
            if (sink.m_bRaised) AfxThrowMemoryException();
            if (!Publish(sink, end, result)) break;
            i = end;
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    Locked locked(m_lock);
    m_bRaised = true;
    return FALSE;
}

CString TranslateThreadParams::TakeResult(bool abandoned, HRESULT& lastResult) {
    CString result;
    int covered;
    bool raised;
    {
        Locked locked(m_lock);
        if (abandoned) m_bAbandoned = true;  // what the worker gives from now on is dropped
        result = std::move(m_strOutput);
        covered = m_nCovered;
        lastResult = m_lastResult;
        raised = m_bRaised && !abandoned;
    }
    if (raised) AfxThrowMemoryException();
    for (int i = covered; i < m_strSource.GetLength(); ++i)
        if (IsSeparator(m_strSource[i], m_pszSeparators)) result += m_strSource[i];
    return result;
}

DWORD WINAPI TranslateThreadProc(LPVOID parameter) {
    auto* params = static_cast<TranslateThreadParams*>(parameter);
    const DWORD code = params->Run() ? 1 : 0;
    SetEvent(params->m_hEngineFree);
    HMODULE gateway = params->m_hGateway;
    params->Release();
    // A worker may outlive the caller's hold on the library (a cancelled run while the program
    // unloads the gateway): the library goes only when its last worker has left its code.
    FreeLibraryAndExitThread(gateway, code);
}

// ---- one translation ----

namespace {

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

CString CDirection::TranslateOnWorker(const CString& source, const wchar_t* separators, int mode, HRESULT& lastResult) {
    if (!m_hEngineFree && !(m_hEngineFree = CreateEventW(nullptr, TRUE, TRUE, nullptr))) AfxThrowMemoryException();
    auto* params = new TranslateThreadParams(m_pEngine, source, separators, mode, m_dwDirID, m_pfnProgress, m_pBreakVar,
                                             lastResult);
    params->m_hEngineFree = m_hEngineFree;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&TranslateThreadProc),
                       &params->m_hGateway);
    ResetEvent(m_hEngineFree);
    HANDLE thread =
        CreateThread(nullptr, kWorkerStack, TranslateThreadProc, params, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        SetEvent(m_hEngineFree);
        FreeLibrary(params->m_hGateway);
        delete params;
        AfxThrowMemoryException();
    }
    CloseHandle(thread);
    // Abandoned, the worker stays inside the engine until its call ends: the engine waits for it.
    const bool finished = WaitUnlessBroken(m_hEngineFree, m_pBreakVar);
    m_bStraggler = !finished;
    struct Releaser {
        TranslateThreadParams* params;
        ~Releaser() { params->Release(); }
    } releaser{params};
    return params->TakeResult(!finished, lastResult);
}

CString CDirection::Translate(const CString& source, HRESULT& lastResult, int mode) {
    const wchar_t* separators = mode == TRANSLATE_SEGMENTED ? L"" : L"\r\n\f";
    if (source.IsEmpty()) return CString();
    if (!WaitForEngine(m_pBreakVar)) return CString();  // the caller waits first: see the exports
    int firstRun = 0;
    while (firstRun < source.GetLength() && IsSeparator(source[firstRun], separators)) ++firstRun;
    if (firstRun == source.GetLength()) return source;  // separators only

    engine::IEngineTranslatorW* wide = nullptr;
    if (!m_dwTrans3 ||
        FAILED(m_pEngine->QueryInterface(engine::IID_IEngineTranslatorW, reinterpret_cast<void**>(&wide))) || !wide)
        return TranslateOnWorker(source, separators, mode, lastResult);

    // The engine's UTF-16 interface, on this thread: no break ends a run.
    struct Holder {
        engine::IEngineTranslatorW* wide;
        ~Holder() { wide->Release(); }
    } holder{wide};
    CString output;
    const int length = source.GetLength();
    for (int i = 0; i < length;) {
        if (IsSeparator(source[i], separators)) {
            output += source[i++];
            continue;
        }
        int end = i;
        while (end < length && !IsSeparator(source[end], separators)) ++end;
        const CString run = source.Mid(i, end - i);
        VrdoTrdCallBack sink(m_dwDirID);
        lastResult = ByStretches(run.GetString(), run.GetLength(), sink,
                                 [&](const wchar_t* stretch) { return wide->TranslateW(stretch, &sink); });
        if (sink.m_bRaised) AfxThrowMemoryException();
        output += sink.m_strText;
        i = end;
    }
    return output;
}
