// The pieces of one translation: 8-bit texts, the engine's output sink and the worker thread.
#pragma once
#include "translator.h"

// An 8-bit text with its terminating NUL; it may hold NUL bytes before its end.
class CAsciiString {
public:
    CAsciiString(const CString& text) : CAsciiString(text.GetString(), text.GetLength()) {}
    CAsciiString(const wchar_t* text, int count);  // through WideToByte
    CAsciiString(const char* bytes, int count);
    virtual ~CAsciiString() = default;

    char* GetBuffer() { return m_bytes.GetBuffer(); }
    const char* GetString() const { return m_bytes.GetString(); }
    int GetLength() const;  // up to the first NUL
    // The first position of `word` at or after `start`, ignoring case; -1 when there is none.
    int FindNoCase(const char* word, int start) const;

private:
    CStringA m_bytes;
};

// 8-bit data with a length, as the segmenter cuts it.
class CByteString {
public:
    CByteString(const char* data, int length) : m_data(data), m_length(length) {}
    int Find(char byte, int from) const;
    char GetAt(int index) const { return m_data[index]; }
    int GetLength() const { return m_length; }
    // The bytes from `start`, at most `count` of them (`count` <= 0: to the end).
    CStringA Mid(int start, int count) const;

private:
    const char* m_data;
    int m_length;
};

struct WordSpan {
    int position;
    int length;
};

// The engine's output for one run, gathered as UTF-16. Untranslated words keep their source
// language when the output is converted. Not reference-counted: it lives for one run.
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

private:
    void ClearSpans();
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
};

DWORD WINAPI TranslateThreadProc(LPVOID params);

// The caller's break variable, written by another thread: every access is a real memory access.
inline bool BreakRequested(int* breakVar) {
    return breakVar && InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(breakVar), 0, 0) != 0;
}
inline void ClearBreak(int* breakVar) {
    if (breakVar) InterlockedExchange(reinterpret_cast<volatile LONG*>(breakVar), 0);
}
