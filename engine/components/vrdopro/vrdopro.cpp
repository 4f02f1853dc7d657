// vrdopro.dll: the product catalogue, read from "vrdopro.dat". Each product record holds its
// name (UTF-8), its publisher's name (UTF-8), the publisher text (8-bit code) and its DirIDs.
#include <componentkit/com.h>
#include <componentkit/records.h>

#include <memory>
#include <vector>

using namespace engine;
using componentkit::Object;

namespace {

// Serves a product catalogue through COM objects that lead from one to the next. A ProductCatalog
// must have a successful Open before GetProducts hands out a collection, whose items are products
// giving names, publisher details and direction ids. The parsed records are shared and read-only:
// catalog, collection and products each hold a reference to the same vector, so a product stays
// usable after the objects it came from are gone. Direction ids are copied into their own lists
// instead. The enum gives the position of each field in a record.
enum Field { kName, kPublisher, kPublisherText, kDirIds, kFieldCount };
using Catalogue = std::shared_ptr<const std::vector<componentkit::Record>>;

// T is deduced from `out`, so callers pass a pointer to the concrete class and convert it to the
// interface afterwards. When allocation fails, `*out` is null.
template <class T, class... Args>
HRESULT Make(T** out, Args&&... args) {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) T(std::forward<Args>(args)...);
    return *out ? S_OK : E_OUTOFMEMORY;
}

class DirIdList : public Object<IDirIdList> {
public:
    explicit DirIdList(std::vector<uint32_t> ids) : ids_(std::move(ids)) {}
    HRESULT STDMETHODCALLTYPE GetCount(long* count) override {
        if (!count) return E_POINTER;
        *count = long(ids_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItem(long index, DWORD* dirId) override {
        if (!dirId) return E_POINTER;
        if (index < 0 || size_t(index) >= ids_.size()) return E_INVALIDARG;
        *dirId = ids_[size_t(index)];
        return S_OK;
    }

private:
    std::vector<uint32_t> ids_;
};

// A product's direction lists: the product has one, its DirIDs.
class ProductDirections : public Object<IProductDirections> {
public:
    // GetItem copies these ids into each list it makes, so a list does not depend on this object's
    // lifetime.
    explicit ProductDirections(std::vector<uint32_t> ids) : ids_(std::move(ids)) {}
    HRESULT STDMETHODCALLTYPE GetCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItem(long index, IDirIdList** ids) override {
        if (!ids) return E_POINTER;
        *ids = nullptr;
        if (index != 0) return E_INVALIDARG;
        DirIdList* list;
        HRESULT hr = Make(&list, ids_);
        *ids = list;
        return hr;
    }

private:
    std::vector<uint32_t> ids_;
};

// `record_` refers into the vector that `catalogue_` keeps alive. `catalogue_` must stay declared
// before it, because members are initialised in declaration order and the constructor reads
// `record_` through it. The index is not checked here; ProductCollection::GetItem does that.
class Product : public Object<IProduct, IProductPublisher> {
public:
    Product(Catalogue catalogue, size_t index) : catalogue_(std::move(catalogue)), record_((*catalogue_)[index]) {}
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        return Text(name, componentkit::MakeBstr(componentkit::Utf8ToWide(record_.fields[kName])));
    }
    HRESULT STDMETHODCALLTYPE GetDirections(IProductDirections** directions) override {
        if (!directions) return E_POINTER;
        ProductDirections* d;
        HRESULT hr = Make(&d, componentkit::UnpackNumbers(record_.fields[kDirIds]));
        *directions = d;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetPublisherInfo(BSTR* name, BSTR* text) override {
        if (!name || !text) return E_POINTER;
        *text = nullptr;
        HRESULT hr = Text(name, componentkit::MakeBstr(componentkit::Utf8ToWide(record_.fields[kPublisher])));
        if (SUCCEEDED(hr)) hr = Text(text, componentkit::MakeEightBitBstr(record_.fields[kPublisherText]));
        // The caller gets both strings or neither: if the text fails, the name already made is
        // freed. If the name itself failed it is null, which SysFreeString accepts.
        if (FAILED(hr)) SysFreeString(*name), *name = nullptr;
        return hr;
    }

private:
    // Takes ownership of `text`: passes it to the caller, or frees it when `out` is null. A null
    // `text` is reported as out of memory.
    static HRESULT Text(BSTR* out, BSTR text) {
        if (!out) return SysFreeString(text), E_POINTER;
        *out = text;
        return text ? S_OK : E_OUTOFMEMORY;
    }
    Catalogue catalogue_;
    const componentkit::Record& record_;
};

class ProductCollection : public Object<IProductCollection> {
public:
    explicit ProductCollection(Catalogue catalogue) : catalogue_(std::move(catalogue)) {}
    HRESULT STDMETHODCALLTYPE GetCount(long* count) override {
        if (!count) return E_POINTER;
        *count = long(catalogue_->size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItem(long index, IProduct** product) override {
        if (!product) return E_POINTER;
        *product = nullptr;
        // With three products, 0 to 2 are valid; -1 and 3 are refused.
        if (index < 0 || size_t(index) >= catalogue_->size()) return E_INVALIDARG;
        Product* p;
        HRESULT hr = Make(&p, catalogue_, size_t(index));
        *product = p;
        return hr;
    }

private:
    Catalogue catalogue_;
};

class ProductCatalog : public Object<IProductCatalog> {
public:
    HRESULT STDMETHODCALLTYPE Open(BSTR dataFile) override {
        if (!dataFile) return E_INVALIDARG;
        auto records = std::make_shared<std::vector<componentkit::Record>>();
        if (!componentkit::ReadRecords(dataFile, componentkit::kProductsMagic, records.get()))
            return HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
        // Product indexes fields without checking, so one record without exactly four fields
        // rejects the whole file.
        for (const auto& r : *records)
            if (r.fields.size() != kFieldCount) return HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
        // Replaced only after every check, so a failed Open keeps the earlier catalogue, and
        // collections already handed out keep the one they were made with.
        catalogue_ = std::move(records);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProducts(IProductCollection** products) override {
        if (!products) return E_POINTER;
        *products = nullptr;
        // Null means no Open has succeeded; a file with no records still gives a collection, with
        // count 0.
        if (!catalogue_) return E_UNEXPECTED;
        ProductCollection* c;
        HRESULT hr = Make(&c, catalogue_);
        *products = c;
        return hr;
    }

private:
    Catalogue catalogue_;
};

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return componentkit::GetClassObject(clsid, CLSID_ProductCatalog, iid, out, []() -> IUnknown* {
        return new (std::nothrow) ProductCatalog;
    });
}
