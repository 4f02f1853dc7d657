// Products and direction information through lingate.dll: the installed product catalogue, and
// the stand-in direction information, whose text for a direction is
// "Текст <DirID>\nsecond\nthird\n" in 8-bit Russian.
#include "gatewaytest/device.h"

namespace gatewaytest {
namespace {

// Calls the product and direction-information exports by name on a gateway that knows a single
// direction, English to Russian. The helpers preset their output strings to "untouched", so a test
// can tell an export that wrote an empty string from one that wrote nothing. The last two tests
// build a new gateway before the first catalogue call, because they depend on what happens when
// the catalogue is first opened.
constexpr DWORD ER = 0x00020001;

class Products : public testing::Test {
protected:
    void SetUp() override {
        device.Add({L"er", ER, L"ER"});
        gateway = std::make_unique<Gateway>();
        ASSERT_EQ(gateway->DirCount(), 1);
    }
    int Count() const { return gateway->Export<PFNGETPRODUCTCOUNT>("GetProductCount")(); }
    CString Name(int product) const {
        CString name = L"untouched";
        gateway->Export<PFNGETPRODUCTNAME>("GetProductName")(product, &name);
        return name;
    }
    // The return value and the text together tell two cases apart: an index beyond the collection
    // gives TRUE and an empty text, a missing catalogue gives FALSE and leaves the text as it was.
    CString Publisher(int product, BOOL* ok = nullptr) const {
        CString text = L"untouched";
        BOOL result = gateway->Export<PFNGETPRODUCTPUBLISHERINFO>("GetProductPublisherInfo")(product, &text);
        if (ok) *ok = result;
        return text;
    }
    int Dirs(int product, CStringArray& texts, BOOL all) const {
        return gateway->Export<PFNGETPRODUCTDIRS>("GetProductDirs")(product, &texts, all);
    }
    GatewayDevice device;
    std::unique_ptr<Gateway> gateway;
};

TEST_F(Products, TheInformationTextGetsACarriageReturnBeforeItsFirstLineFeedOnly) {
    CString text = L"untouched";
    gateway->Export<PFNGETDIRCOPYRIGHT>("GetDirCopyright")(0, &text);
    // 131073 is the DirID 0x00020001 in decimal: 2 × 65536 + 1.
    EXPECT_EQ(std::wstring(text.GetString()), L"Текст 131073\r\nsecond\nthird\n");
    gateway->Export<PFNGETDIRCOPYRIGHT>("GetDirCopyright")(5, &text);
    EXPECT_EQ(std::wstring(text.GetString()), L"Текст 0\r\nsecond\nthird\n") << "out of range: DirID 0";
}

TEST_F(Products, EachProductHasANameAndARussianPublisherText) {
    const int count = Count();
    ASSERT_GT(count, 0);
    for (int p = 0; p < count; ++p) {
        EXPECT_FALSE(Name(p).IsEmpty()) << p;
        BOOL ok = FALSE;
        CString text = Publisher(p, &ok);
        EXPECT_TRUE(ok);
        EXPECT_NE(std::wstring(text.GetString()).find_first_of(L"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯабвгдежзиклмнопрстуфхцчшщыьэюя"),
                  std::wstring::npos)
            << "publisher text of product " << p;
    }
    BOOL ok = FALSE;
    EXPECT_EQ(Name(count), CString(L"")) << "beyond the collection";
    EXPECT_EQ(Publisher(count, &ok), CString(L""));
    EXPECT_TRUE(ok);
}

TEST_F(Products, OnlyInstalledDirectionsUnlessAllAreAskedFor) {
    int installed = 0;
    for (int p = 0; p < Count(); ++p) {
        CStringArray some, all;
        // The old entry shows that the export empties the array before filling it; otherwise the
        // size would exceed the returned count by one.
        some.Add(L"old");
        const int n = Dirs(p, some, FALSE);
        EXPECT_EQ(n, some.GetSize());
        for (INT_PTR i = 0; i < some.GetSize(); ++i)
            EXPECT_EQ(std::wstring(some[i].GetString()), L"Текст 131073\r\nsecond\nthird\n") << "product " << p;
        const int every = Dirs(p, all, TRUE);
        EXPECT_EQ(every, all.GetSize());
        EXPECT_GE(all.GetSize(), some.GetSize());
        // Summed over all products, so the final check also fails if two products both list the
        // direction.
        installed += n;
    }
    EXPECT_EQ(installed, 1) << "one product holds English to Russian";
}

TEST_F(Products, AMissingCatalogueGivesNothingAndIsTriedAgainLater) {
    gateway = std::make_unique<Gateway>();  // a fresh gateway, its catalogue not yet opened
    // Removed after the gateway is created but before its first catalogue call, which shows that
    // the file is needed only then.
    device.Remove(L"vrdopro.dat");
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Name(0), CString(L""));
    BOOL ok = TRUE;
    EXPECT_EQ(Publisher(0, &ok), CString(L"untouched"));
    EXPECT_FALSE(ok);
    CString text = L"untouched";
    gateway->Export<PFNGETDIRCOPYRIGHT>("GetDirCopyright")(0, &text);
    // The information text depends on the catalogue file too, and here the string is emptied,
    // unlike the publisher text above.
    EXPECT_EQ(text, CString(L""));
    device.CopyInstalled(L"vrdopro.dat");
    // The same gateway succeeds now, so an earlier failure to open the catalogue isn't remembered.
    EXPECT_GT(Count(), 0);
}

TEST_F(Products, WithoutAnInstallFolderTheCatalogueIsNotLookedForAlongTheSearchPath) {
    // The catalogue is on the search path and its data in the current folder, so only a load by
    // bare name would find them.
    const std::wstring path = L"C:" + device.Folder();
    // The current folder and the DLL folder belong to the whole process, so both are put back at
    // the end for the tests that follow.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    SetDllDirectoryW(path.c_str());
    SetCurrentDirectoryW(path.c_str());
    RegSetKeyValueW(HKEY_CURRENT_USER, kSuiteKey, engine::kInstallPathValue, REG_SZ, L"", sizeof(wchar_t));
    gateway.reset();  // unloaded, so that the next one reads the empty folder
    gateway = std::make_unique<Gateway>();
    // EXPECT rather than ASSERT, so that a failure doesn't skip the restoring calls below.
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Name(0), CString(L""));
    SetCurrentDirectoryW(current);
    SetDllDirectoryW(nullptr);
}

}  // namespace
}  // namespace gatewaytest
