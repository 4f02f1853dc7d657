// tovrin.dll: the direction information, read from "tovrin.dat": one record per DirID whose
// field is the direction's information text (8-bit code, lines ended by LF). The class object
// itself is the source that opens the file.
#include <componentkit/com.h>
#include <componentkit/records.h>

#include <memory>
#include <vector>

using namespace engine;
using componentkit::Object;

namespace {

using Infos = std::shared_ptr<const std::vector<componentkit::Record>>;

// Owns a copy of one direction's text, so it stays valid after the collection and the store have
// been released.
class DirInfoItem : public Object<IDirInfoItem> {
public:
    explicit DirInfoItem(std::string text) : text_(std::move(text)) {}
    HRESULT STDMETHODCALLTYPE GetText(BSTR* text) override {
        if (!text) return E_POINTER;
        *text = componentkit::MakeEightBitBstr(text_);
        return *text ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::string text_;
};

// Shares the record list with the store through a shared_ptr to const data. Either may be released
// first, and neither can change what the other sees.
class DirInfoCollection : public Object<IDirInfoCollection> {
public:
    explicit DirInfoCollection(Infos infos) : infos_(std::move(infos)) {}
    HRESULT STDMETHODCALLTYPE GetCount(long* count) override {
        if (!count) return E_POINTER;
        *count = long(infos_->size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItem(DWORD dirId, IDirInfoItem** item) override {
        if (!item) return E_POINTER;
        *item = nullptr;
        // A linear search in file order, so the first record wins if a DirID occurs twice.
        // fields.at(0) cannot throw here, because Open rejects records without exactly one field.
        for (const auto& r : *infos_) {
            if (r.key != dirId) continue;
            *item = new (std::nothrow) DirInfoItem(r.fields.at(0));
            return *item ? S_OK : E_OUTOFMEMORY;
        }
        // An unknown DirID is an error with a null item, not an empty text.
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }

private:
    Infos infos_;
};

class DirInfoStore : public Object<IDirInfoStore> {
public:
    // The store does no file access of its own: the data was read and checked in Open, and each
    // GetCollection call makes a new collection over the same list.
    explicit DirInfoStore(Infos infos) : infos_(std::move(infos)) {}
    HRESULT STDMETHODCALLTYPE GetCollection(IDirInfoCollection** collection) override {
        if (!collection) return E_POINTER;
        *collection = new (std::nothrow) DirInfoCollection(infos_);
        return *collection ? S_OK : E_OUTOFMEMORY;
    }

private:
    Infos infos_;
};

class DirInfoSource : public Object<IDirInfoSource> {
public:
    // Reads the whole file into memory and checks it before any object is handed out. The second
    // argument is ignored.
    HRESULT STDMETHODCALLTYPE Open(BSTR dataFile, long, IDirInfoStore** store) override {
        if (!store) return E_POINTER;
        *store = nullptr;
        if (!dataFile) return E_INVALIDARG;
        auto records = std::make_shared<std::vector<componentkit::Record>>();
        // Whatever makes ReadRecords fail, the caller gets the same "file corrupt" code.
        if (!componentkit::ReadRecords(dataFile, componentkit::kDirInfoMagic, records.get()))
            return HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
        // Upholds the rule GetItem relies on: one field per record. A single bad record rejects
        // the whole file, while a file with no records passes and gives a count of 0.
        for (const auto& r : *records)
            if (r.fields.size() != 1) return HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
        *store = new (std::nothrow) DirInfoStore(std::move(records));
        return *store ? S_OK : E_OUTOFMEMORY;
    }
};

}  // namespace

// The class object is the source itself: asked for as IDirInfoSource (or IUnknown), never as a factory.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != CLSID_DirInfoSource) return CLASS_E_CLASSNOTAVAILABLE;
    // Each call creates its own source; the class holds no data, so instances share nothing.
    auto* source = new (std::nothrow) DirInfoSource;
    if (!source) return E_OUTOFMEMORY;
    return componentkit::HandOut(source, iid, out);
}
