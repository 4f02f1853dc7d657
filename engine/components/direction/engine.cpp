/*
 * Puts one direction of the language engine behind the COM translator interfaces. Init must
 * succeed first: it loads the direction and, if given a dictionary database, keeps its selection
 * interface. Both translate calls then meet in one private method, which brings the subject
 * dictionaries up to date and runs the text through an adapter to the caller's sink. The narrow
 * and wide paths differ only in how text is converted on its way in and out.
 */
#include "engine.h"

#include <componentkit/com.h>
#include <glotta/code.h>
#include <lingua/lingua.h>

#include <memory>
#include <vector>

using namespace engine;

namespace direction {
namespace {

// Passes the language engine's output on to the caller's sink. Text is gathered and handed on
// whenever an unknown word is reported and at the end, so the sink sees every unknown word
// before the output that holds it, and everything in output order.
class SinkAdapter : public lingua::Sink {
public:
    SinkAdapter(IVerdoTranslateCallBack2* sink, bool wide) : sink_(sink), wide_(wide) {}
    void Text(std::wstring_view text) override { pending_ += text; }
    // Pending text goes out first to keep the output order. The word itself is passed in engine
    // code even when the translation is wide, and its buffer lasts only for this call.
    void UnknownWord(std::wstring_view word) override {
        Flush();
        sink_->OnUnknownWord(glotta::WideToEngine(word).c_str());
    }
    void Flush() {
        if (pending_.empty()) return;
        if (wide_) {
            sink_->OnTranslatedTextW(int(pending_.size()), pending_.c_str());
        } else {
            // The length passed on is that of the converted bytes.
            std::string bytes = glotta::WideToEngine(pending_);
            sink_->OnTranslatedText(int(bytes.size()), bytes.c_str());
        }
        pending_.clear();
    }

private:
    IVerdoTranslateCallBack2* sink_;
    bool wide_;
    std::wstring pending_;
};

class Engine : public componentkit::Object<IEngineTranslator, IEngineTranslatorW> {
public:
    explicit Engine(std::wstring prefix) : prefix_(std::move(prefix)) {}
    ~Engine() override { DropDatabase(); }

    // May be called again: the old direction and database are dropped before loading, so after a
    // failed load Translate answers E_UNEXPECTED instead of using the earlier direction.
    HRESULT STDMETHODCALLTYPE Init(const char* path, const char* prefix, IUnknown* dictionaryBase) override {
        if (!path || !prefix) return E_INVALIDARG;
        if (CompareStringOrdinal(glotta::BytesToWide(prefix).c_str(), -1, prefix_.c_str(), -1, TRUE) != CSTR_EQUAL)
            return E_INVALIDARG;  // this library serves its own direction only
        direction_.reset();
        DropDatabase();
        try {
            std::wstring error;
            direction_ = lingua::Direction::Load(glotta::BytesToWide(path), prefix_, &error);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (!direction_) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        // The database is optional. Without its selection interface, FollowSubjects returns at
        // once and the direction stays as loaded.
        if (dictionaryBase) dictionaryBase->QueryInterface(IID_IDictionarySelection, reinterpret_cast<void**>(&selection_));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE TranslateA(const char* text, IVerdoTranslateCallBack2* sink) override {
        if (!text) return E_POINTER;
        return Translate(glotta::EngineToWide(text), sink, false);
    }
    HRESULT STDMETHODCALLTYPE TranslateW(const wchar_t* text, IVerdoTranslateCallBack2* sink) override {
        if (!text) return E_POINTER;
        return Translate(text, sink, true);
    }

private:
    HRESULT Translate(const std::wstring& text, IVerdoTranslateCallBack2* sink, bool wide) {
        if (!sink) return E_POINTER;
        if (!direction_) return E_UNEXPECTED;
        // No C++ exception may cross the COM boundary, so each becomes an HRESULT.
        try {
            FollowSubjects();
            SinkAdapter adapter(sink, wide);
            direction_->Translate(text, adapter);
            // Sends the text after the last unknown word. If translation throws, this is skipped,
            // and the sink may already hold part of the output.
            adapter.Flush();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
        return S_OK;
    }

    // The subject dictionaries switched on in the database win over the general dictionary.
    void FollowSubjects() {
        ULONG generation = 0;
        if (!selection_ || FAILED(selection_->GetGeneration(&generation))) return;
        // An unchanged generation means the same choice of subjects, which saves reading the names
        // for every translation.
        if (haveGeneration_ && generation == generation_) return;
        BSTR names = nullptr;
        if (FAILED(selection_->GetEnabledNames(&names))) return;
        std::vector<std::wstring> subjects;
        std::wstring current;
        // A line feed ends each name: "A\nB\n" gives A and B.
        for (const wchar_t* p = names; p && *p; ++p) {
            if (*p != L'\n') {
                current += *p;
            } else {
                subjects.push_back(current);
                current.clear();
            }
        }
        SysFreeString(names);
        std::wstring error;
        // If the chosen subjects cannot be used, an empty list is applied instead. The generation
        // is recorded either way, so a failing choice is not tried again until the database
        // changes.
        if (!direction_->UseSubjects(subjects, &error)) direction_->UseSubjects({}, &error);
        generation_ = generation;
        haveGeneration_ = true;
    }

    void DropDatabase() {
        if (selection_) selection_->Release();
        selection_ = nullptr;
        // Generations of different databases are not comparable, so the next one must be read even
        // if its number happens to match.
        haveGeneration_ = false;
    }

    std::wstring prefix_;
    std::unique_ptr<lingua::Direction> direction_;
    IDictionarySelection* selection_ = nullptr;
    ULONG generation_ = 0;
    bool haveGeneration_ = false;
};

}  // namespace

// The object has two interface bases, so the conversion to IUnknown must go through one of them to
// be unambiguous.
IUnknown* CreateEngine(const std::wstring& prefix) {
    return static_cast<IEngineTranslator*>(new (std::nothrow) Engine(prefix));
}

}  // namespace direction
