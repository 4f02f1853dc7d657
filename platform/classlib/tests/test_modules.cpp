// Strings and arrays that another module fills, and the module state of a library's exports.
#include <gtest/gtest.h>

#include "fixture_ids.h"
#include "test_library.h"
#include "uiauto/ui_driver.h"

namespace {

// The test library, loaded for one test and unloaded when it ends (or earlier, by Unload).
class TestLibrary : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryW((uiauto::TestProgramFolder() + L"\\classlib_testlib.dll").c_str());
        ASSERT_NE(module_, nullptr) << GetLastError();
    }
    void TearDown() override { Unload(); }
    template <typename Fn>
    Fn Export(const char* name) {
        auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    void Unload() {
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }

    HMODULE module_ = nullptr;
};

TEST_F(TestLibrary, AStringItFilledOutlivesIt) {
    CString text = L"short";
    Export<FillTextFn>("FillText")(&text);
    Unload();
    ASSERT_TRUE(text.Find(L"Текст, выделенный библиотекой: 0;1;") == 0);
    EXPECT_EQ(text.Right(4), L"199;");
    for (int i = 0; i < 100; ++i) text += L" and more text grown by the program";
    EXPECT_EQ(text.Right(4), L"gram");
    text.Empty();
}

TEST_F(TestLibrary, AnArrayItFilledOutlivesIt) {
    auto list = new CStringArray;
    list->Add(L"программа");
    Export<FillListFn>("FillList")(list, 50);
    Unload();
    ASSERT_EQ(list->GetSize(), 51);
    EXPECT_EQ((*list)[50], L"элемент 49");
    list->RemoveAt(0, 10);
    (*list)[0] += L" и ещё";
    EXPECT_EQ((*list)[0], L"элемент 9 и ещё");
    delete list;
}

TEST_F(TestLibrary, ItsExportsLoadFromItsOwnStringTable) {
    CString text;
    ASSERT_TRUE(Export<LoadOwnStringFn>("LoadOwnString")(IDS_GREETING, &text));
    EXPECT_EQ(text, L"Привет от библиотеки");
    ASSERT_TRUE(Export<LoadOwnStringFn>("LoadOwnString")(IDS_ONLY_LIBRARY, &text));
    EXPECT_EQ(text, L"Только в библиотеке");
    ASSERT_TRUE(text.LoadString(IDS_GREETING));  // the program's own code: the program's table
    EXPECT_EQ(text, L"Привет от программы");
}

}  // namespace

namespace {

TEST_F(TestLibrary, ItsApplicationObjectStartedWhenItLoaded) {
    CString title, loaded;
    EXPECT_TRUE(Export<LibraryAppStateFn>("LibraryAppState")(&title, &loaded));
    EXPECT_EQ(title, L"Библиотека-проба");
    EXPECT_EQ(loaded, L"Привет от библиотеки");
    EXPECT_EQ(AfxGetApp(), nullptr);  // the program's module has no application object
    EXPECT_STREQ(AfxGetAppName(), L"Проба библиотеки классов");
}

}  // namespace
