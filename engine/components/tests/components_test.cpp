// The component libraries as the gateway makes and uses them, loaded from the device's install
// folder: class objects, the dictionary database, the product catalogue, the direction
// information and the direction registry data.
#include "component_test.h"

#include <engine/directions.h>
#include <sources.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace componenttest;
using namespace engine;

namespace {

// The L prefix extends to the adjacent literal, so the macro may expand to a plain narrow string
// and the path still comes out wide.
const std::wstring kLists = L"" COMPONENT_LISTS_DIR;

// Directions whose data is installed (their folder in the install folder).
std::vector<sources::Direction> InstalledDirections() {
    std::vector<sources::Direction> list;
    // The presence of about.txt marks a direction as installed. Directions without it are left
    // out, so the tests also work on a device that has only some of them.
    for (const auto& d : sources::Directions())
        if (std::filesystem::exists(std::filesystem::path(InstallFolder() + d.prefix + L"\\about.txt"))) list.push_back(d);
    return list;
}

// ---- class objects ----

struct Component {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string name;
    // Path relative to the install folder, as Library expects it.
    std::wstring library;
    const CLSID* clsid;
    const IID* classObjectIid;  // IClassFactory, or the class object's own interface
    const IID* objectIid;       // made through the factory (null: the class object is the object)
};

// Found by GoogleTest through the argument's type; without it a failure would print the parameter
// as raw bytes.
void PrintTo(const Component& c, std::ostream* os) { *os << c.name; }

// The direction engines' classes are listed even in builds without those engines, because the ids
// serve only as requests that other libraries must refuse.
std::vector<const CLSID*> AllClasses() {
    std::vector<const CLSID*> classes = {&CLSID_DictionaryBase, &CLSID_ProductCatalog, &CLSID_DirInfoSource};
    for (const ShippedDirection& d : kShippedDirections) classes.push_back(d.engineClass);
    return classes;
}

class ComponentClass : public ::testing::TestWithParam<Component> {};

// Checks both sides of the class-object contract: the library's own class id yields a working
// object, and the id of any other component is refused with a cleared out pointer.
TEST_P(ComponentClass, MadeWithItsClassIdAndRefusesOthers) {
    const Component& c = GetParam();
    Library library(c.library);
    ASSERT_TRUE(library.Loaded());

    Ref<IUnknown> classObject;
    ASSERT_EQ(library.GetClassObject(*c.clsid, *c.classObjectIid, classObject.put_void()), S_OK);
    ASSERT_TRUE(classObject);
    // With no object interface the class object is itself the object, so there is no factory to
    // try.
    if (c.objectIid) {
        Ref<IUnknown> object;
        // The pointer was requested as IClassFactory and only stored as IUnknown, so the cast
        // restores its real type. This holds because an entry with an objectIid has IClassFactory
        // as its classObjectIid.
        auto* factory = reinterpret_cast<IClassFactory*>(classObject.get());
        EXPECT_EQ(factory->CreateInstance(nullptr, *c.objectIid, object.put_void()), S_OK);
        EXPECT_TRUE(object);
        // The factory stands in for an outer object, since any non-null one must be refused.
        // put_void first releases the object made above.
        EXPECT_EQ(factory->CreateInstance(factory, *c.objectIid, object.put_void()), CLASS_E_NOAGGREGATION);
    }

    for (const CLSID* other : AllClasses()) {
        if (*other == *c.clsid) continue;
        // Starts as a non-null value so that the null check below proves the library cleared it.
        void* refused = reinterpret_cast<void*>(1);
        EXPECT_EQ(library.GetClassObject(*other, *c.classObjectIid, &refused), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(refused, nullptr);
    }
}

// Follows the library's live-object count through its export: held by one class object, then back
// to nothing. A reference left over from anywhere else in the process would keep the last check
// from passing.
TEST_P(ComponentClass, LibraryCanUnloadOnlyWhenItsObjectsAreGone) {
    const Component& c = GetParam();
    Library library(c.library);
    ASSERT_TRUE(library.Loaded());
    // The pointer type must carry the export's calling convention as well as its signature,
    // because GetProcAddress checks neither.
    auto canUnload = library.Proc<HRESULT(STDAPICALLTYPE*)()>("DllCanUnloadNow");
    ASSERT_TRUE(canUnload);
    {
        // The inner block exists for this owner: its destructor releases the class object at the
        // closing brace, before the second query.
        Ref<IUnknown> classObject;
        ASSERT_EQ(library.GetClassObject(*c.clsid, *c.classObjectIid, classObject.put_void()), S_OK);
        EXPECT_EQ(canUnload(), S_FALSE);
    }
    EXPECT_EQ(canUnload(), S_OK);
}

// The parameter list for ComponentClass. Entries differ in how an object is obtained: most go
// through a class factory, while tovrin's class object is used directly and so has a null
// objectIid.
std::vector<Component> Components() {
    std::vector<Component> list = {
        {"vrdoldb", L"vrdoldb.dll", &CLSID_DictionaryBase, &IID_IClassFactory, &IID_IDictionaryBase},
        {"vrdopro", L"vrdopro.dll", &CLSID_ProductCatalog, &IID_IClassFactory, &IID_IProductCatalog},
        {"tovrin", L"tovrin.dll", &CLSID_DirInfoSource, &IID_IDirInfoSource, nullptr},
    };
#ifdef HAVE_DIRECTION_ENGINES
    // An engine's file sits in a folder named by its prefix and starts with the same prefix, so a
    // prefix of XY gives XY\XYNOVTA32.DLL. The narrow copy of the prefix names the test.
    for (const ShippedDirection& d : kShippedDirections) {
        const std::wstring prefix = d.prefix;
        list.push_back({std::string(prefix.begin(), prefix.end()), prefix + L"\\" + prefix + L"NOVTA32.DLL", d.engineClass,
                        &IID_IClassFactory, &IID_IEngineTranslator});
    }
#endif
    return list;
}

// Tests appear under names such as
// Libraries/ComponentClass.LibraryCanUnloadOnlyWhenItsObjectsAreGone/tovrin, which lets a filter
// pick out one library.
INSTANTIATE_TEST_SUITE_P(Libraries, ComponentClass, ::testing::ValuesIn(Components()),
                         [](const auto& info) { return std::string(info.param.name); });

// The class id is right and only the interface is wrong, so the expected error is E_NOINTERFACE
// and not CLASS_E_CLASSNOTAVAILABLE. The out pointer starts non-null to show that it gets cleared.
TEST(TovrinClassObject, IsNoClassFactory) {
    Library library(L"tovrin.dll");
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(library.GetClassObject(CLSID_DirInfoSource, IID_IClassFactory, &factory), E_NOINTERFACE);
    EXPECT_EQ(factory, nullptr);
}

// ---- dictionary database ----

class DictionaryBaseTest : public ::testing::Test {
protected:
    // Makes a folder of its own with two dictionary files, then gets one object through three
    // interfaces. A failed assertion here keeps the test body from running with null pointers.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vrdoldb-test\\";
        std::filesystem::create_directories(std::filesystem::path(folder_));
        // Empty files are enough for these tests, which look only at statuses and names. T_MISSING
        // is deliberately not created.
        for (const wchar_t* name : {L"T_ONE", L"T_TWO"}) CloseHandle(CreateFileW((folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_EQ(library_.Create(CLSID_DictionaryBase, IID_IDictionaryBase, base_.put_void()), S_OK);
        ASSERT_EQ(base_->QueryInterface(IID_IDictionaryBase2, base2_.put_void()), S_OK);
        ASSERT_EQ(base_->QueryInterface(IID_IDictionarySelection, selection_.put_void()), S_OK);
    }
    void TearDown() override { std::filesystem::remove_all(std::filesystem::path(folder_)); }

    // Opens T_ONE, a missing dictionary and T_TWO, as the gateway does.
    void Open() {
        std::string path = std::string(folder_.begin(), folder_.end());
        const char* names[] = {"T_ONE", "T_MISSING", "T_TWO"};
        // Filled with a failure code so that an S_OK found later must have been written by the
        // call.
        statuses_.assign(3, E_FAIL);
        ASSERT_EQ(base2_->OpenDictionariesEx(kDictionaryBaseVersion, "ER", path.c_str(), path.c_str(), "GUEST", 0, 3,
                                             names, statuses_.data()),
                  S_OK);
    }
    // The names come back as one string with a newline after each, so two enabled dictionaries
    // read as "T_ONE\nT_TWO\n" and none as an empty text.
    std::wstring Enabled() {
        Bstr names;
        EXPECT_EQ(selection_->GetEnabledNames(&names.p), S_OK);
        return names.str();
    }
    // The tests compare two readings for a difference and assume nothing about the number itself
    // or its step.
    ULONG Generation() {
        ULONG g = 0;
        EXPECT_EQ(selection_->GetGeneration(&g), S_OK);
        return g;
    }

    // Must stay the first member: members are destroyed in reverse order, so the interface
    // pointers below are released while the library's code is still loaded.
    Library library_{L"vrdoldb.dll"};
    Ref<IDictionaryBase> base_;
    Ref<IDictionaryBase2> base2_;
    Ref<IDictionarySelection> selection_;
    std::wstring folder_;
    std::vector<HRESULT> statuses_;
};

// A missing dictionary does not fail the whole call. Open expects S_OK overall, and the failure
// shows only in that dictionary's own status.
TEST_F(DictionaryBaseTest, StatusPerDictionaryNegativeWhenMissing) {
    Open();
    EXPECT_EQ(statuses_[0], S_OK);
    EXPECT_LT(statuses_[1], 0);
    EXPECT_EQ(statuses_[2], S_OK);
    // The next version number must be rejected; with a count of 0 the null name and status arrays
    // are never needed.
    EXPECT_EQ(base2_->OpenDictionariesEx(kDictionaryBaseVersion + 1, "ER", "x", "x", "GUEST", 0, 0, nullptr, nullptr),
              E_NOTIMPL);
}

// Indexes refer to the dictionaries that opened, not to the list passed in: with T_MISSING
// dropped, 0 is T_ONE and 1 is T_TWO.
TEST_F(DictionaryBaseTest, EnablingCountsOnlyTheOpenedDictionaries) {
    Open();
    // Opening alone enables nothing.
    EXPECT_EQ(Enabled(), L"");
    ULONG before = Generation();
    // The caller drops the missing one from its list: its second subject is T_TWO.
    EXPECT_EQ(base_->EnableDictionary(1, TRUE), S_OK);
    EXPECT_EQ(Enabled(), L"T_TWO\n");
    // Enabling a dictionary must change the generation, which lets a caller notice that the
    // selection is different.
    EXPECT_NE(Generation(), before);
    EXPECT_EQ(base_->EnableDictionary(0, TRUE), S_OK);
    // The order is that of opening, not of enabling: T_ONE was enabled second but is listed first.
    EXPECT_EQ(Enabled(), L"T_ONE\nT_TWO\n");
    EXPECT_EQ(base_->EnableDictionary(1, FALSE), S_OK);
    EXPECT_EQ(Enabled(), L"T_ONE\n");
    // Two dictionaries opened, so 2 is the first index past the end.
    EXPECT_EQ(base_->EnableDictionary(2, TRUE), E_INVALIDARG);
    EXPECT_EQ(base_->EnableDictionary(-1, TRUE), E_INVALIDARG);
}

// The older call takes no version but must follow the same rules. Here the missing name comes
// first, so index 0 already means T_TWO.
TEST_F(DictionaryBaseTest, OlderOpenGivesTheSameStatuses) {
    std::string path = std::string(folder_.begin(), folder_.end());
    const char* names[] = {"T_MISSING", "T_TWO"};
    HRESULT statuses[2] = {E_FAIL, E_FAIL};
    ASSERT_EQ(base_->OpenDictionaries("ER", path.c_str(), path.c_str(), "GUEST", 0, 2, names, statuses), S_OK);
    EXPECT_LT(statuses[0], 0);
    EXPECT_EQ(statuses[1], S_OK);
    EXPECT_EQ(base_->EnableDictionary(0, TRUE), S_OK);
    EXPECT_EQ(Enabled(), L"T_TWO\n");
}

// ---- product catalogue ----

TEST(ProductCatalog, ProductsReadBackWithTheirEightBitRussianPublisherText) {
    std::vector<sources::Product> expected;
    // The expected products come from the source list, so the test compares the installed data
    // file with the text it should correspond to.
    ASSERT_TRUE(sources::ReadProducts(kLists + L"\\products.txt", &expected));
    Glottacore g;
    Library library(L"vrdopro.dll");
    Ref<IProductCatalog> catalog;
    ASSERT_EQ(library.Create(CLSID_ProductCatalog, IID_IProductCatalog, catalog.put_void()), S_OK);
    Bstr path;
    // Bstr frees this string at the end of the test, so the path stays valid for as long as the
    // catalogue is in use.
    path.p = SysAllocString((InstallFolder() + L"vrdopro.dat").c_str());
    ASSERT_EQ(catalog->Open(path.p), S_OK);
    Ref<IProductCollection> products;
    ASSERT_EQ(catalog->GetProducts(products.put()), S_OK);
    long count = 0;
    ASSERT_EQ(products->GetCount(&count), S_OK);
    // Stops the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(size_t(count), expected.size());

    for (long i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const auto& want = expected[size_t(i)];
        Ref<IProduct> product;
        ASSERT_EQ(products->GetItem(i, product.put()), S_OK);
        Bstr name;
        ASSERT_EQ(product->GetName(&name.p), S_OK);
        EXPECT_EQ(name.str(), want.name);

        Ref<IProductPublisher> publisher;
        // Publisher details are on a separate interface of the same product object, reached by a
        // query and not by a getter.
        ASSERT_EQ(product->QueryInterface(IID_IProductPublisher, publisher.put_void()), S_OK);
        Bstr publisherName, text;
        ASSERT_EQ(publisher->GetPublisherInfo(&publisherName.p, &text.p), S_OK);
        EXPECT_EQ(publisherName.str(), want.publisher);
        // Only this text travels as 8-bit bytes inside a BSTR and needs decoding; the two names
        // above compare directly.
        EXPECT_EQ(g.FromEightBitBstr(text.str()), want.publisherText);

        Ref<IProductDirections> lists;
        Ref<IDirIdList> ids;
        ASSERT_EQ(product->GetDirections(lists.put()), S_OK);
        // Only the first list of direction ids is compared with the product's prefixes.
        ASSERT_EQ(lists->GetItem(0, ids.put()), S_OK);
        long n = 0;
        ASSERT_EQ(ids->GetCount(&n), S_OK);
        ASSERT_EQ(size_t(n), want.prefixes.size());
        for (long k = 0; k < n; ++k) {
            DWORD id = 0;
            EXPECT_EQ(ids->GetItem(k, &id), S_OK);
            // The source list names directions by prefix and the catalogue by number, so each
            // prefix is converted before comparing, and the order must match too.
            EXPECT_EQ(id, sources::DirIdOfPrefix(want.prefixes[size_t(k)]));
        }
        DWORD id = 0;
        // n is one past the last valid index: a list of 3 ids accepts 0 to 2 and must refuse 3.
        EXPECT_EQ(ids->GetItem(n, &id), E_INVALIDARG);
    }
    Ref<IProduct> beyond;
    EXPECT_EQ(products->GetItem(count, beyond.put()), E_INVALIDARG);
    // A refused request must also leave the out pointer null.
    EXPECT_FALSE(beyond);
}

// A failed Open must leave the catalogue object usable enough to report an error: the later
// GetProducts call returns E_UNEXPECTED and does not crash.
TEST(ProductCatalog, MissingFileFailsToOpenAndGivesNoProducts) {
    Library library(L"vrdopro.dll");
    Ref<IProductCatalog> catalog;
    ASSERT_EQ(library.Create(CLSID_ProductCatalog, IID_IProductCatalog, catalog.put_void()), S_OK);
    Bstr path;
    path.p = SysAllocString((InstallFolder() + L"no-such.dat").c_str());
    EXPECT_LT(catalog->Open(path.p), 0);
    Ref<IProductCollection> products;
    EXPECT_EQ(catalog->GetProducts(products.put()), E_UNEXPECTED);
}

TEST(ProductCatalog, DamagedFileIsRefused) {
    std::string data;
    {
        // The inner block closes the input file as soon as its bytes are copied. Binary mode keeps
        // line-end translation from altering them.
        std::ifstream in(std::filesystem::path(InstallFolder() + L"vrdopro.dat"), std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A file with no records is exactly 16 bytes, so a larger one has record data to damage.
    ASSERT_GT(data.size(), 16u);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring damaged = std::wstring(temp) + L"vrdopro-damaged.dat";
    // Flips one bit and keeps the length, so only the content is wrong. The middle byte lies
    // before the 4 checksum bytes at the end: in a file of 100 bytes it is byte 50, while the
    // checksum takes 96 to 99. FNV-1a gives a different sum for any change to a single byte.
    data[data.size() / 2] ^= 0x20;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the catalogue opens it.
    std::ofstream(std::filesystem::path(damaged), std::ios::binary).write(data.data(), std::streamsize(data.size()));

    Library library(L"vrdopro.dll");
    Ref<IProductCatalog> catalog;
    ASSERT_EQ(library.Create(CLSID_ProductCatalog, IID_IProductCatalog, catalog.put_void()), S_OK);
    Bstr path;
    path.p = SysAllocString(damaged.c_str());
    EXPECT_LT(catalog->Open(path.p), 0);
    DeleteFileW(damaged.c_str());
}

// ---- direction information ----

TEST(DirectionInfo, EachInstalledDirectionHasItsTextInEightBitRussian) {
    // What is on disk sets the expectation, so the store has to match the directions really
    // installed and not the full list.
    const auto directions = InstalledDirections();
    Glottacore g;
    Library library(L"tovrin.dll");
    Ref<IDirInfoSource> source;
    // No factory step here: this library's class object is the source itself.
    ASSERT_EQ(library.GetClassObject(CLSID_DirInfoSource, IID_IDirInfoSource, source.put_void()), S_OK);
    Bstr path;
    path.p = SysAllocString((InstallFolder() + L"tovrin.dat").c_str());
    Ref<IDirInfoStore> store;
    ASSERT_EQ(source->Open(path.p, 0, store.put()), S_OK);
    Ref<IDirInfoCollection> infos;
    ASSERT_EQ(store->GetCollection(infos.put()), S_OK);
    long count = 0;
    ASSERT_EQ(infos->GetCount(&count), S_OK);
    // Together with the lookup of each direction below, the equal count shows that the store has
    // no extra entries.
    EXPECT_EQ(size_t(count), directions.size());

    for (const auto& d : directions) {
        SCOPED_TRACE(d.prefix);
        std::wstring about;
        ASSERT_TRUE(sources::ReadText(InstallFolder() + d.prefix + L"\\about.txt", &about));
        Ref<IDirInfoItem> item;
        // Items are looked up by direction id, not by position, so the order within the store does
        // not matter.
        ASSERT_EQ(infos->GetItem(d.dirId, item.put()), S_OK);
        Bstr text;
        ASSERT_EQ(item->GetText(&text.p), S_OK);
        std::wstring shown = g.FromEightBitBstr(text.str());
        EXPECT_EQ(shown, sources::InfoText(d, about));
        // The extra character takes in the newline, which proves that the name fills the whole
        // first line and is not just the start of a longer one.
        EXPECT_EQ(shown.substr(0, d.name.size() + 1), d.name + L"\n");
    }
    Ref<IDirInfoItem> none;
    // Asks for a language pair the store is not expected to hold; the lookup must fail and not
    // return some other item.
    EXPECT_LT(infos->GetItem(MakeDirID(TLANG_ITALIAN, TLANG_SPANISH), none.put()), 0);
}

// ---- direction registry data ----

std::wstring RegText(HKEY key, const wchar_t* sub, const wchar_t* name) {
    // A null sub reads from key itself, and a null name reads the key's default value.
    wchar_t value[512] = L"";
    DWORD size = sizeof(value);
    // A missing value gets its own marker text, so it cannot be confused with one that exists but
    // is empty. Values of another type or too long for the buffer end up here as well.
    if (RegGetValueW(key, sub, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"<missing>";
    return value;
}
DWORD RegNumber(HKEY key, const wchar_t* name) {
    DWORD value = 0, size = sizeof(value);
    // The failure result differs from 0, so a check for 0 also proves that the value exists.
    return RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS ? value : 0xFFFFFFFF;
}

TEST(DirectionRegistry, EachInstalledDirectionIsRegisteredWithItsSubjects) {
    const auto directions = InstalledDirections();
#ifdef HAVE_DIRECTION_ENGINES
    // In builds with the engines every direction must be installed; otherwise the loop below would
    // quietly test fewer of them.
    EXPECT_EQ(directions.size(), sources::Directions().size()) << "every direction's data is installed";
#endif
    for (const auto& d : directions) {
        SCOPED_TRACE(d.prefix);
        HKEY key;
        std::wstring path = L"Software\\Korvalen\\Pocket VERDO\\Directions\\" + d.prefix;
        // Stops the test when the key is missing, since everything below reads through this
        // handle.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegNumber(key, L"DirID"), d.dirId);
        EXPECT_EQ(RegText(key, nullptr, L"Prefix"), d.prefix);
        // The installation names each direction's own folder; an empty value means the same folder.
        const std::wstring folder = RegText(key, nullptr, L"Path");
        // The registry stores the folder without a trailing backslash, so one is added to both
        // sides before comparing.
        if (!folder.empty()) EXPECT_EQ(folder + L"\\", InstallFolder() + d.prefix + L"\\");
        EXPECT_EQ(RegText(key, nullptr, L"Name"), d.name);
        // The value has to exist and be 0; if it were absent, RegNumber would return 0xFFFFFFFF
        // and the check would fail.
        EXPECT_EQ(RegNumber(key, L"Trans3"), 0u);

        std::vector<sources::Subject> subjects;
        ASSERT_TRUE(sources::ReadSubjects(InstallFolder() + d.prefix + L"\\subjects.txt", &subjects));
        // The general subject is registered under a key of its own and is not among those read
        // from subjects.txt.
        EXPECT_EQ(RegText(key, (std::wstring(L"Templates\\") + sources::kGeneralSubjectKey).c_str(), nullptr),
                  sources::kGeneralSubjectName);
        // The general subject has no dictionary template, so the value that would name one must be
        // absent and not merely empty.
        EXPECT_EQ(RegText(key, (std::wstring(L"Templates\\") + sources::kGeneralSubjectKey).c_str(), L"0"), L"<missing>");
        for (const auto& s : subjects) {
            // The subject's key is named after its template. Its default value holds the subject's
            // display name, and the value called 0 repeats the template name.
            std::wstring sub = L"Templates\\" + s.templateName;
            EXPECT_EQ(RegText(key, sub.c_str(), nullptr), s.name);
            EXPECT_EQ(RegText(key, sub.c_str(), L"0"), s.templateName);
            // The template is a dictionary file in the direction's folder.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(InstallFolder() + d.prefix + L"\\" + s.templateName)));
        }
        RegCloseKey(key);
    }
}

}  // namespace
