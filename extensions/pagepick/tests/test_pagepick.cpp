// pagepick.dll as the browser meets it: its switch, its objects' rules, its menu on each system
// version and its registration, read back from the registry. The library is the installed one,
// loaded afresh for each test.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/shell_extensions.h"
#include "extensiontest/installed_extension.h"
#include "pagepick/pagepick.h"
#include "testsupport/device_profile.h"
#include "uiauto/window_reader.h"

namespace {

// Checks the browser menu extension from outside, through its four exported functions, the COM
// objects they hand out and the registry. The fixture turns the switch on and loads the installed
// library before each test, then turns the switch back on and drops the library afterwards. A test
// reaches the menu in steps: class object, factory, then menu object, whose additions are read
// back from a real popup menu. The switch, the registry keys and the device version are state
// shared with the library, so a test that changes them does so before the call that depends on
// them. The registration tests also end by registering the library again.
constexpr wchar_t kSectionKey[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pagepick";

std::wstring ClassKey() { return std::wstring(L"CLSID\\") + pagepick::kClassIdText; }
// The + 1 drops the first character of the constant, so the path handed to the registry calls
// starts at its second one.
std::wstring MenuKey() { return std::wstring(kBrowserDocumentMenuKey + 1) + L"\\" + pagepick::kClassIdText; }

bool KeyExists(HKEY root, const std::wstring& path) {
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::wstring Text(HKEY root, const std::wstring& path, const wchar_t* name = nullptr) {
    wchar_t value[512] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"<none>";
    return value;
}

// "enabled" as given; nullopt: no such value.
void SetEnabled(const std::optional<std::wstring>& value) {
    if (!value) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kSectionKey, L"enabled");
        return;
    }
    // The size is in bytes and includes the terminator: "1" is stored as 4 bytes and the empty
    // text as 2, so an empty value still exists, unlike the deleted one.
    RegSetKeyValueW(HKEY_CURRENT_USER, kSectionKey, L"enabled", REG_SZ, value->c_str(),
                    static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
}

using Items = std::vector<std::pair<UINT, std::wstring>>;
// Reads by position, because separators have no identifier of their own: each comes back as 0 with
// empty text, the same pair the expected lists use.
Items MenuItems(HMENU menu) {
    Items items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
        items.emplace_back(GetMenuItemID(menu, i), text);
    }
    return items;
}

class Pagepick : public testing::Test {
protected:
    void SetUp() override {
        SetEnabled(L"1");
        library_ = std::make_unique<extensiontest::InstalledExtension>(L"pagepick.dll");
        ASSERT_TRUE(library_->Complete());
        // These pointers lead into the loaded library, so they may be called only while library_
        // holds it.
        getClassObject_ = library_->getClassObject;
        canUnloadNow_ = library_->canUnloadNow;
        register_ = library_->registerServer;
        unregister_ = library_->unregisterServer;
    }
    void TearDown() override {
        SetEnabled(L"1");
        library_.reset();
    }
    // Returns a reference the caller must release, or null after a recorded failure. EXPECT is
    // used because the ASSERT macros need a function returning void, so callers check the pointer
    // themselves.
    IContextMenu* MakeMenu() {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(getClassObject_(pagepick::kClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IContextMenu* menu = nullptr;
        if (factory) {
            EXPECT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
            factory->Release();
        }
        return menu;
    }

    testsupport::ScopedDeviceProfile profile_;
    std::unique_ptr<extensiontest::InstalledExtension> library_;
    extensiontest::InstalledExtension::GetClassObjectFunction getClassObject_ = nullptr;
    extensiontest::InstalledExtension::PlainFunction canUnloadNow_ = nullptr, register_ = nullptr, unregister_ = nullptr;
};

TEST_F(Pagepick, HandsOutAFactoryOnlyWhileSwitchedOn) {
    const struct {
        std::optional<std::wstring> enabled;
        // "2" counts as on while "on" counts as off, so neither an exact match with "1" nor mere
        // presence of text would pass this table.
        bool on;
    } cases[] = {{L"1", true}, {L"2", true}, {L"0", false}, {L"", false}, {std::nullopt, false}, {L"on", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled ? uiauto::Narrow(*c.enabled) : "missing");
        SetEnabled(c.enabled);
        // Starts as a non-null pointer, so the null check below proves that the library cleared
        // it.
        void* out = reinterpret_cast<void*>(1);
        HRESULT result = getClassObject_(pagepick::kClassId, IID_IClassFactory, &out);
        if (c.on) {
            ASSERT_EQ(result, S_OK);
            ASSERT_NE(out, nullptr);
            // The caller's reference is the factory's last one.
            EXPECT_EQ(static_cast<IClassFactory*>(out)->Release(), 0u);
            EXPECT_EQ(getClassObject_(pagepick::kClassId, IID_IClassFactory, nullptr), E_INVALIDARG);
        } else {
            EXPECT_EQ(result, CLASS_E_CLASSNOTAVAILABLE);
            EXPECT_EQ(out, nullptr);
            // The same null pointer gives E_INVALIDARG when switched on, so the switch has to be
            // tested before the argument.
            EXPECT_EQ(getClassObject_(pagepick::kClassId, IID_IClassFactory, nullptr), CLASS_E_CLASSNOTAVAILABLE);
        }
    }
}

TEST_F(Pagepick, ObjectsFollowTheRulesAndTheLibraryStaysWhileAnyIsAliveOrLocked) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject_(CLSID_NULL, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(getClassObject_(pagepick::kClassId, IID_IContextMenu, &out), E_NOINTERFACE);

    IClassFactory* factory = nullptr;
    // IUnknown is requested but stored as a factory pointer; the calls below rely on both
    // interfaces sharing one address.
    ASSERT_EQ(getClassObject_(pagepick::kClassId, IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(factory->CreateInstance(factory, IID_IContextMenu, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, nullptr), E_INVALIDARG);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDataObject, &out), E_NOINTERFACE);
    // The factory is still held here, so S_OK also shows that a factory alone does not keep the
    // library loaded; a lock or a menu object does.
    EXPECT_EQ(canUnloadNow_(), S_OK);  // the failed requests left nothing alive

    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnloadNow_(), S_OK);

    IContextMenu* menu = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
    // The menu must outlive its factory: this drops the last factory reference, and the library
    // still has to answer S_FALSE because of the menu.
    EXPECT_EQ(factory->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);

    EXPECT_EQ(menu->QueryInterface(IID_IContextMenu, nullptr), E_POINTER);
    EXPECT_EQ(menu->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    IObjectWithSite* withSite = nullptr;
    ASSERT_EQ(menu->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite)), S_OK);
    // The site is never kept.
    EXPECT_EQ(withSite->SetSite(menu), S_OK);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(withSite->GetSite(IID_IUnknown, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    // Has to go before the final menu release, which expects a count of 0; a site reference kept
    // by the object would spoil that count too, since the menu was passed as its own site.
    withSite->Release();

    // InvokeCommand runs nothing: a record of this build's size (plain or extended) is taken.
    CMINVOKECOMMANDINFOEX info{};
    // The last two rows must match neither structure size of the build under test. The record
    // passed is always the extended one, so memory is there for either accepted size.
    const struct {
        DWORD size;
        HRESULT expected;
    } sizes[] = {{sizeof(CMINVOKECOMMANDINFO), S_OK}, {sizeof(CMINVOKECOMMANDINFOEX), S_OK}, {36, E_INVALIDARG}, {0, E_INVALIDARG}};
    for (const auto& s : sizes) {
        info.cbSize = s.size;
        info.lpVerb = MAKEINTRESOURCEA(pagepick::kCommandTranslate);
        EXPECT_EQ(menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info)), s.expected) << s.size;
    }
    EXPECT_EQ(menu->InvokeCommand(nullptr), E_POINTER);
    EXPECT_EQ(menu->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(Pagepick, AddsItsItemsFrom421On) {
    // In menu order; the closing pair is the separator that sets the additions off from the
    // browser's next item.
    const Items added = {{pagepick::kCommandSettings, L"Настройка перевода"},
                         {pagepick::kCommandTranslate, L"Перевести"},
                         {0, L""}};
    const struct {
        const wchar_t* version;
        bool adds;
    } cases[] = {{L"4.20", false}, {L"4.21", true}, {L"5.0", true}, {L"5.1", true}, {L"5.2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(uiauto::Narrow(c.version));
        // Set before the menu object is made, so the version is in place whether the library looks
        // at it on creation or on the query.
        profile_.SetVersion(c.version);
        IContextMenu* menu = MakeMenu();
        ASSERT_NE(menu, nullptr);
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 1, L"Копировать");
        AppendMenuW(popup, MF_STRING, 2, L"Выделить всё");
        // Position 1 lies between the two items already there. From 4.21 on the identifiers must
        // read 1, settings, translate, 0, 2; on 4.20 they stay 1, 2. Success is plain S_OK, not a
        // count of the items added, and the added identifiers are compared with fixed constants
        // rather than offsets from 0x5000.
        EXPECT_EQ(menu->QueryContextMenu(popup, 1, 0x5000, 0x5FFF, CMF_NORMAL), S_OK);
        Items expected = {{1, L"Копировать"}};
        if (c.adds) expected.insert(expected.end(), added.begin(), added.end());
        expected.push_back({2, L"Выделить всё"});
        EXPECT_EQ(MenuItems(popup), expected);
        DestroyMenu(popup);
        menu->Release();
    }
}

// Restores the registration whatever the test did. The class key is deleted first, because a
// volatile one left behind would make registering fail again, and the base teardown comes last,
// since it drops the library that register_ points into.
class PagepickRegistration : public Pagepick {
protected:
    void TearDown() override {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey().c_str());
        EXPECT_EQ(register_(), S_OK);  // left registered, as an installation leaves it
        Pagepick::TearDown();
    }
};

TEST_F(PagepickRegistration, RegistersForTheBrowsersDocumentMenuAndUnregisters) {
    ASSERT_EQ(register_(), S_OK);
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey()), L"Pocket VERDO Extension");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32"), L"\\Program Files\\VERDO Mobile\\pagepick.dll");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey() + L"\\ProgID"), L"VERDO.pagepick");
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, MenuKey()), L"Pocket VERDO Extension");

    // Unregistering takes the two subkeys and the browser's menu entry but leaves the class key
    // with its text. A second call returns the bare registry code 2, which is not negative, so
    // FAILED() would not notice it; hence the comparison with the exact value.
    ASSERT_EQ(unregister_(), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey() + L"\\ProgID"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, MenuKey()));
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey()), L"Pocket VERDO Extension");
    // Nothing left to remove: the registry's own error code.
    EXPECT_EQ(unregister_(), static_cast<HRESULT>(ERROR_FILE_NOT_FOUND));
}

TEST_F(PagepickRegistration, AFailedWriteFailsTheRegistration) {
    // The class key takes no lasting subkey (a volatile key takes only volatile ones).
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey().c_str());
    // An earlier registration may have left this entry; without removing it, its absence at the
    // end would not show that registering stopped at the class key.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, MenuKey().c_str());
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, ClassKey().c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(register_(), E_FAIL);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, MenuKey()));  // the failure ended it
}

}  // namespace
