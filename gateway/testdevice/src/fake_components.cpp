// A stand-in for the engine's component libraries, for the gateway's tests: copied into a test
// folder under each name the gateway loads (tovrin.dll, vrdoldb.dll, glottacore.dll and the
// direction engines), it serves whichever class it is asked for and writes what it was given
// to the process's environment variable GATEWAY_FAKE_LOG, one line per event, so that a test
// reads exactly what reached the engine.
//
// The engine echoes each run in angle brackets ("<text>"; "{text}" from its UTF-16 interface),
// and reacts to a few words: "unk..." is reported as untranslated (twice), "sleep" holds the run
// for 6 s (logging "slept" at its end), "nul" answers with a NUL inside its output, "silent" answers nothing, "fail" fails,
// "huge" hands on an output longer than any text, "throw" lets a C++ exception out.
// Dictionaries whose template name begins with "bad" do not open. The engine's factory refuses
// to make the engine when GATEWAY_FAKE_FACTORY is "fail" or "nothing", and throws std::bad_alloc
// (as when memory runs out while a direction loads) when it is "throw". The 8-bit code is code page
// 1251, falling back to 1252 for what 1251 lacks; language 2 reads bytes back as 1251, every
// other language as 1252, so a test sees which language converted a byte. The direction
// information text is "Текст <DirID>\nsecond\nthird\n", each byte a character of the system
// code page, as the real component gives it.
#include <windows.h>

#include <engine/directions.h>
#include <engine/interfaces.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

namespace {

void Log(const std::string& line) {
    char buffer[32767];
    DWORD n = GetEnvironmentVariableA("GATEWAY_FAKE_LOG", buffer, sizeof(buffer));
    std::string text = n < sizeof(buffer) ? std::string(buffer, n) : std::string();
    text += line + "\n";
    SetEnvironmentVariableA("GATEWAY_FAKE_LOG", text.c_str());
}

// Printable ASCII as it is, every other byte as \xHH.
std::string Escaped(const char* text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

template <class Interface>
class Unknown : public Interface {
public:
    virtual ~Unknown() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = Find(iid);
        if (!*out) return E_NOINTERFACE;
        this->AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

protected:
    virtual void* Find(REFIID iid) { return iid == IID_IUnknown ? static_cast<Interface*>(this) : nullptr; }
    ULONG refs_ = 1;
};

// ---- the engine ----
// An output length no text can have: the sink runs out of memory before it reads the text.
constexpr int kHuge = 0x7FFFFFF0;

class Engine;
class WideEngine : public engine::IEngineTranslatorW {
public:
    explicit WideEngine(Engine* owner) : owner_(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE TranslateW(const wchar_t* text, engine::IVerdoTranslateCallBack2* sink) override {
        Log("W:" + Narrow(text));
        if (wcsstr(text, L"throw")) throw std::bad_alloc();
        if (wcsstr(text, L"huge")) sink->OnTranslatedTextW(kHuge, text);
        std::wstring out = std::wstring(L"{") + text + L"}";
        sink->OnTranslatedTextW(static_cast<int>(out.size()), out.c_str());
        return S_OK;
    }

private:
    Engine* owner_;
};

class Engine : public Unknown<engine::IEngineTranslator> {
public:
    Engine() : wide_(this) {}
    HRESULT STDMETHODCALLTYPE Init(const char* path, const char* prefix, IUnknown* dictionaryBase) override {
        Log(std::string("init ") + prefix + " " + path + (dictionaryBase ? " with database" : ""));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TranslateA(const char* text, engine::IVerdoTranslateCallBack2* sink) override {
        std::string run(text);
        Log("A:" + Escaped(text, run.size()));
        if (run.find("throw") != std::string::npos) throw std::bad_alloc();
        if (run.find("huge") != std::string::npos) sink->OnTranslatedText(kHuge, text);
        if (run.find("sleep") != std::string::npos) {
            for (int i = 0; i < 60; ++i) Sleep(100);
            Log("slept");
        }
        if (run.find("silent") != std::string::npos) return S_OK;
        if (run.find("nul") != std::string::npos) {
            sink->OnTranslatedText(5, "ab\0cd");
            return S_OK;
        }
        for (size_t at = run.find("unk"); at != std::string::npos; at = run.find("unk", at + 1)) {
            std::string word = run.substr(at, run.find(' ', at) - at);
            sink->OnUnknownWord(word.c_str());
            sink->OnUnknownWord(word.c_str());
        }
        std::string out = "<" + run + ">";
        sink->OnTranslatedText(static_cast<int>(out.size()), out.c_str());
        return run.rfind("fail", 0) == 0 ? E_FAIL : S_OK;
    }

protected:
    void* Find(REFIID iid) override {
        if (iid == engine::IID_IEngineTranslatorW) return static_cast<engine::IEngineTranslatorW*>(&wide_);
        if (iid == engine::IID_IEngineTranslator || iid == IID_IUnknown) return static_cast<engine::IEngineTranslator*>(this);
        return nullptr;
    }

private:
    WideEngine wide_;
};
HRESULT WideEngine::QueryInterface(REFIID iid, void** out) { return owner_->QueryInterface(iid, out); }
ULONG WideEngine::AddRef() { return owner_->AddRef(); }
ULONG WideEngine::Release() { return owner_->Release(); }

// ---- the dictionary database ----
class Dictionary : public Unknown<engine::IDictionaryBase2> {
public:
    HRESULT STDMETHODCALLTYPE OpenDictionaries(const char*, const char*, const char*, const char* user, int, int count,
                                               const char* const* names, HRESULT* statuses) override {
        std::string line = std::string("open ") + user + " " + std::to_string(count);
        for (int i = 0; i < count; ++i) {
            line += std::string(" ") + names[i];
            statuses[i] = strncmp(names[i], "bad", 3) == 0 ? E_FAIL : S_OK;
        }
        Log(line);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnableDictionary(int index, BOOL on) override {
        Log("enable " + std::to_string(index) + (on ? " on" : " off"));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenDictionariesEx(int version, const char* prefix, const char* path, const char* userPath,
                                                 const char* user, int reserved, int count, const char* const* names,
                                                 HRESULT* statuses) override {
        if (version != engine::kDictionaryBaseVersion) return E_INVALIDARG;
        return OpenDictionaries(prefix, path, userPath, user, reserved, count, names, statuses);
    }

protected:
    void* Find(REFIID iid) override {
        if (iid == IID_IUnknown || iid == engine::IID_IDictionaryBase || iid == engine::IID_IDictionaryBase2)
            return static_cast<engine::IDictionaryBase2*>(this);
        return nullptr;
    }
};

// ---- the direction information ----
class InfoItem : public Unknown<engine::IDirInfoItem> {
public:
    explicit InfoItem(DWORD dirId) : dirId_(dirId) {}
    HRESULT STDMETHODCALLTYPE GetText(BSTR* text) override {
        // Three lines, the first in 8-bit Russian ("Текст" in code page 1251).
        std::string bytes = "\xD2\xE5\xEA\xF1\xF2 " + std::to_string(dirId_) + "\nsecond\nthird\n";
        std::wstring chars(bytes.size(), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), chars.data(), static_cast<int>(chars.size()));
        *text = SysAllocStringLen(chars.data(), static_cast<UINT>(chars.size()));
        return S_OK;
    }

private:
    DWORD dirId_;
};
class InfoCollection : public Unknown<engine::IDirInfoCollection> {
public:
    HRESULT STDMETHODCALLTYPE GetCount(long* count) override { return *count = 1, S_OK; }
    HRESULT STDMETHODCALLTYPE GetItem(DWORD dirId, engine::IDirInfoItem** item) override {
        *item = new InfoItem(dirId);
        return S_OK;
    }
};
class InfoStore : public Unknown<engine::IDirInfoStore> {
public:
    HRESULT STDMETHODCALLTYPE GetCollection(engine::IDirInfoCollection** collection) override {
        *collection = new InfoCollection;
        return S_OK;
    }
};
class InfoSource : public Unknown<engine::IDirInfoSource> {
public:
    HRESULT STDMETHODCALLTYPE Open(BSTR dataFile, long, engine::IDirInfoStore** store) override {
        if (GetFileAttributesW(dataFile) == INVALID_FILE_ATTRIBUTES) return E_FAIL;
        *store = new InfoStore;
        return S_OK;
    }

protected:
    void* Find(REFIID iid) override {
        return iid == IID_IUnknown || iid == engine::IID_IDirInfoSource ? static_cast<engine::IDirInfoSource*>(this) : nullptr;
    }
};

// ---- class objects ----
// How a factory answers: it makes the object, or (for the engine, when the environment variable
// GATEWAY_FAKE_FACTORY says so) it fails ("fail") or succeeds without an object ("nothing").
enum class Refusal { none, fail, nothing, raise };

Refusal EngineRefusal() {
    char how[16] = "";
    GetEnvironmentVariableA("GATEWAY_FAKE_FACTORY", how, sizeof(how));
    if (strcmp(how, "throw") == 0) return Refusal::raise;
    return strcmp(how, "fail") == 0 ? Refusal::fail : strcmp(how, "nothing") == 0 ? Refusal::nothing : Refusal::none;
}

template <class T>
class Factory : public Unknown<IClassFactory> {
public:
    explicit Factory(Refusal refusal = Refusal::none) : refusal_(refusal) {}
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID iid, void** out) override {
        *out = nullptr;
        if (refusal_ == Refusal::raise) throw std::bad_alloc();
        if (refusal_ != Refusal::none) return refusal_ == Refusal::fail ? E_OUTOFMEMORY : S_OK;
        T* object = new T;
        HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

protected:
    void* Find(REFIID iid) override {
        return iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
    }

private:
    Refusal refusal_;
};

wchar_t FromByte(unsigned language, char byte) {
    wchar_t c = 0;
    MultiByteToWideChar(language == engine::TLANG_RUSSIAN ? 1251 : 1252, 0, &byte, 1, &c, 1);
    return c;
}

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    *out = nullptr;
    if (clsid == engine::CLSID_DirInfoSource) {
        auto* source = new InfoSource;
        HRESULT hr = source->QueryInterface(iid, out);
        source->Release();
        return hr;
    }
    IClassFactory* factory = nullptr;
    if (clsid == engine::CLSID_DictionaryBase) factory = new Factory<Dictionary>;
    for (const engine::ShippedDirection& d : engine::kShippedDirections) {
        if (clsid == *d.engineClass) {
            Log("class " + Narrow(d.prefix));
            factory = new Factory<Engine>(EngineRefusal());
        }
    }
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

__declspec(dllexport) int WideToByte(const wchar_t* text, char* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        BOOL lost = FALSE;
        if (WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, text + i, 1, buffer + i, 1, nullptr, &lost) != 1 || lost)
            WideCharToMultiByte(1252, 0, text + i, 1, buffer + i, 1, nullptr, nullptr);
    }
    return count;
}
__declspec(dllexport) int ByteToEngine(unsigned, const char* source, char* target, int count) {
    memmove(target, source, count);
    return count;
}
__declspec(dllexport) int EngineToByte(unsigned, const char* source, char* target, int count) {
    memmove(target, source, count);
    return count;
}
__declspec(dllexport) int EngineToByteZ(unsigned, const char* source, char* target) {
    int n = static_cast<int>(strlen(source));
    memmove(target, source, n + 1);
    return n;
}
__declspec(dllexport) int ByteToWide(unsigned language, const char* text, wchar_t* buffer, int count) {
    for (int i = 0; i < count; ++i) buffer[i] = FromByte(language, text[i]);
    return count;
}
__declspec(dllexport) int ByteToWideZ(unsigned language, const char* text, wchar_t* buffer) {
    int n = 0;
    for (; text[n]; ++n) buffer[n] = FromByte(language, text[n]);
    buffer[n] = 0;
    return n;
}

}  // extern "C"
