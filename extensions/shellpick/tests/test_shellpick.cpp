// shellpick.dll as the file explorer meets it: its objects' rules, the menu item, what it starts
// and its registration, read back from the registry. The library is the installed one, loaded
// afresh for each test.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device/shell_extensions.h"
#include "extensiontest/installed_extension.h"
#include "hosts/menu_extensions.h"
#include "shellpick/shellpick.h"
#include "testsupport/modal_responder.h"
#include "uiauto/ui_driver.h"

namespace {

// Per-user key whose "path" value names the install folder. ShellpickStart rewrites that value to
// steer what the library starts.
constexpr wchar_t kSuiteSection[] = L"Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo";
// The result expected both from filling a menu and from invoking a command while the object has no
// site. The cast is needed because 0x800004E1 does not fit a positive HRESULT.
constexpr HRESULT kNoDataObject = static_cast<HRESULT>(0x800004E1);

std::wstring ClassKey() { return std::wstring(L"CLSID\\") + shellpick::kClassIdText; }
// HandlerKey(L"rtffile") gives rtffile, then the handlers key, then the class identifier, joined
// by backslashes. The path is relative to HKEY_CLASSES_ROOT.
std::wstring HandlerKey(const wchar_t* type) {
    return std::wstring(type) + L"\\" + kFileMenuHandlersKey + L"\\" + shellpick::kClassIdText;
}

// Any failure to open counts as absent, a refused access as much as a missing key.
bool KeyExists(const std::wstring& path) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::wstring Text(HKEY root, const std::wstring& path, const wchar_t* name) {
    wchar_t value[512] = {};
    // The registry call counts bytes, not characters, so the size is that of the whole array.
    DWORD size = sizeof value;
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"<none>";
    return value;
}

// Loads the library for each test and hands out menu objects. Their code lives in the library, so
// a test must release each object before TearDown frees it.
class Shellpick : public testing::Test {
protected:
    void SetUp() override {
        library_ = std::make_unique<extensiontest::InstalledExtension>(L"shellpick.dll");
        // A library that is missing or lacks an export fails fatally here, so the test body is not
        // run with null function pointers.
        ASSERT_TRUE(library_->Complete());
        getClassObject_ = library_->getClassObject;
        canUnloadNow_ = library_->canUnloadNow;
        register_ = library_->registerServer;
        unregister_ = library_->unregisterServer;
    }
    void TearDown() override { library_.reset(); }
    // The caller owns the returned reference, which is null when the factory or the object could
    // not be made. The factory is released at once because the menu object lives without it.
    IContextMenu* MakeMenu() {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(getClassObject_(shellpick::kClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IContextMenu* menu = nullptr;
        if (factory) {
            EXPECT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
            factory->Release();
        }
        return menu;
    }
    // A menu object whose site hands over these files.
    IContextMenu* MakeMenuFor(const std::vector<std::wstring>& files) {
        IContextMenu* menu = MakeMenu();
        IDataObject* selection = hosts::menuext::MakeFileSelection(files);
        IObjectWithSite* withSite = nullptr;
        EXPECT_EQ(menu->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite)), S_OK);
        withSite->SetSite(selection);
        withSite->Release();
        // The menu object holds its own reference to the site, so the local one can go. The
        // selection then lives until the menu is released.
        selection->Release();
        return menu;
    }

    // Owns the loaded module. The four pointers below are copied from it and are valid until it is
    // reset.
    std::unique_ptr<extensiontest::InstalledExtension> library_;
    extensiontest::InstalledExtension::GetClassObjectFunction getClassObject_ = nullptr;
    extensiontest::InstalledExtension::PlainFunction canUnloadNow_ = nullptr, register_ = nullptr, unregister_ = nullptr;
};

// Follows the library's count of living objects through its unload answer: S_OK with none, S_FALSE
// while a factory or a menu object lives, S_OK again after the last release.
TEST_F(Shellpick, HandsOutItsObjectsByTheRulesAndCanBeUnloadedWhenNoneIsLeft) {
    // A non-null start value shows that a failing call really clears the output rather than
    // leaving it untouched.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject_(shellpick::kClassId, IID_IClassFactory, nullptr), E_INVALIDARG);
    EXPECT_EQ(getClassObject_(CLSID_NULL, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    // A factory asked for a face it has not: nothing handed out, nothing left alive.
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject_(shellpick::kClassId, IID_IContextMenu, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(canUnloadNow_(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject_(shellpick::kClassId, IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
    // A factory alone is enough to keep the library loaded.
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    // Any non-null outer object must be refused, so the factory itself serves as one.
    IUnknown* outer = factory;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IContextMenu, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, nullptr), E_INVALIDARG);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDataObject, &out), E_NOINTERFACE);
    // This lock is not undone, yet the last check of the test expects S_OK: the unload answer
    // follows living objects and not server locks.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);

    IContextMenu* menu = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
    // A count of zero shows that neither the refused calls nor the created menu object kept a
    // reference to the factory.
    EXPECT_EQ(factory->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the menu object lives

    // A null output gives E_POINTER here, while the class object export and CreateInstance answer
    // E_INVALIDARG.
    EXPECT_EQ(menu->QueryInterface(IID_IContextMenu, nullptr), E_POINTER);
    EXPECT_EQ(menu->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    IObjectWithSite* withSite = nullptr;
    ASSERT_EQ(menu->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite)), S_OK);
    EXPECT_EQ(withSite->GetSite(IID_IUnknown, nullptr), E_POINTER);
    out = reinterpret_cast<void*>(1);
    // Without a site the call fails and clears the output.
    EXPECT_EQ(withSite->GetSite(IID_IUnknown, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    // The site is kept, and released with the object.
    IDataObject* selection = hosts::menuext::MakeFileSelection({L"\\a.txt"});
    EXPECT_EQ(withSite->SetSite(selection), S_OK);
    IDataObject* data = nullptr;
    ASSERT_EQ(withSite->GetSite(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
    EXPECT_EQ(data, selection);
    data->Release();
    // This reference counts on the menu object too, so it must go before the next line can expect
    // zero.
    withSite->Release();
    EXPECT_EQ(menu->Release(), 0u);
    // Zero here proves that the dying menu object gave back its reference to the site. A leaked
    // one would leave 1.
    EXPECT_EQ(selection->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(Shellpick, OffersOneItemForTheFilesOfItsSite) {
    IContextMenu* menu = MakeMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, L"Копировать");
    // The first identifier, 200, lies above the last, 100. The object has no site either, so this
    // result also shows that the range is checked before the files.
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 200, 100, 0), E_INVALIDARG);
    // The range is now valid, and the missing site decides the result.
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 100, 200, 0), kNoDataObject);
    // Neither refused call may have touched the menu, which still holds the one item added above.
    EXPECT_EQ(GetMenuItemCount(popup), 1);
    // Asking for the verb before any menu was filled: no command is known yet.
    EXPECT_EQ(menu->GetCommandString(0, GCS_VALIDATEA, nullptr, nullptr, 0), S_FALSE);
    menu->Release();

    menu = MakeMenuFor({L"\\My Documents\\a.txt"});
    // The code part of the result is the number of identifiers used, here 1: the highest one used,
    // 300, less the first one offered, 300, plus one.
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 300, 400, CMF_NORMAL), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
    ASSERT_EQ(GetMenuItemCount(popup), 2);
    wchar_t text[64] = {};
    GetMenuStringW(popup, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Перевести");
    // The new item goes in at the requested position 0 and takes the first identifier. The item
    // that was there moves to position 1 and keeps its identifier 1.
    EXPECT_EQ(GetMenuItemID(popup, 0), 300u);
    EXPECT_EQ(GetMenuItemID(popup, 1), 1u);

    // The command's strings: its empty verb, no help, and only the offered identifier is valid.
    struct Case {
        UINT_PTR command;
        UINT type;
        HRESULT expected;
    } cases[] = {
        {300, GCS_VALIDATEA, S_OK}, {301, GCS_VALIDATEA, S_FALSE}, {300, GCS_VERBA, S_OK},
        {301, GCS_VERBA, E_FAIL},   {300, GCS_HELPTEXTA, S_OK},    {300, GCS_VERBW, E_NOTIMPL},
    };
    // The commands are passed as full menu identifiers, 300 and 301, not as offsets from the first
    // one.
    for (const Case& c : cases) {
        char buffer[8];
        // Filled with a visible character, so that a NUL at the front can only have been written
        // by the call.
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(menu->GetCommandString(c.command, c.type, nullptr, buffer, sizeof buffer), c.expected)
            << c.command << " type " << c.type;
        // Validation answers through its result alone, so the buffer is checked just for the verb
        // and the help text.
        if (c.expected == S_OK && c.type != GCS_VALIDATEA) {
            EXPECT_EQ(buffer[0], '\0');
        }
    }
    menu->Release();
    DestroyMenu(popup);
}

// The file translator is a stand-in that records how it was started, in a scratch install folder.
class ShellpickStart : public Shellpick {
protected:
    void SetUp() override {
        Shellpick::SetUp();
        // The process identifier keeps runs that overlap from sharing a folder.
        folder_ = L"\\Temp\\shellpick-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        // The copy bears the translator's file name, so the library finds and starts it in the
        // folder named by the registry.
        ASSERT_TRUE(CopyFileW((uiauto::TestProgramFolder() + L"\\start_recorder.exe").c_str(),
                              (folder_ + L"\\docverter.exe").c_str(), FALSE));
        savedPath_ = Text(HKEY_CURRENT_USER, kSuiteSection, L"path");
        SetInstallPath(folder_);
    }
    void TearDown() override {
        SetInstallPath(savedPath_);
        // The record and the program go first, because RemoveDirectory takes an empty folder only.
        DeleteFileW(Record().c_str());
        DeleteFileW((folder_ + L"\\docverter.exe").c_str());
        RemoveDirectoryW(folder_.c_str());
        Shellpick::TearDown();
    }
    static void SetInstallPath(const std::wstring& path) {
        if (path == L"<none>") {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kSuiteSection, L"path");
            return;
        }
        // The size is in bytes and includes the terminating NUL: the 5 characters of \Temp give (5
        // + 1) * 2 = 12.
        RegSetKeyValueW(HKEY_CURRENT_USER, kSuiteSection, L"path", REG_SZ, path.c_str(),
                        static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring Record() const { return folder_ + L"\\docverter.exe.txt"; }
    // The arguments the stand-in was started with ("<not started>" when it was not).
    std::wstring WaitForStart() const {
        // The started program runs on its own, so the record is polled, up to 200 times with 50 ms
        // between: about ten seconds before giving up.
        for (int i = 0; i < 200; ++i, Sleep(50)) {
            std::ifstream in(Record().c_str(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The closing LF marks a finished record, so a half-written one is read again on the
            // next round. The record is UTF-16 text and then one single byte: 8 characters make 17
            // bytes, and (17 - 1) / 2 gives 8 back.
            if (!bytes.empty() && bytes.back() == '\n')
                return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), (bytes.size() - 1) / 2);
        }
        return L"<not started>";
    }
    // The storage is the extended record whatever size is claimed, so the library can be told of
    // either size without reading past the end. The verb is a number carried in the pointer.
    HRESULT Invoke(IContextMenu* menu, DWORD size, UINT_PTR verb = 0) {
        CMINVOKECOMMANDINFOEX info{};
        info.cbSize = size;
        info.lpVerb = MAKEINTRESOURCEA(verb);
        info.nShow = SW_SHOWNORMAL;
        return menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
    }

    std::wstring folder_, savedPath_;
};

// The path must arrive in quotes, or one with a space would split into several arguments. The
// menus here are not filled before the call, and verb 7 starts the translator just as 0 does.
TEST_F(ShellpickStart, StartsTheFileTranslatorWithTheFirstFileAsOneArgument) {
    struct Case {
        const char* what;
        std::vector<std::wstring> files;
        DWORD size;
        UINT_PTR verb;
        std::wstring arguments;
    } cases[] = {
        {"one file", {L"\\My Documents\\letter.txt"}, sizeof(CMINVOKECOMMANDINFO), 0,
         L"\"\\My Documents\\letter.txt\""},
        {"several files: the first", {L"\\Temp\\first one.rtf", L"\\Temp\\second.txt"}, sizeof(CMINVOKECOMMANDINFO), 0,
         L"\"\\Temp\\first one.rtf\""},
        {"the extended record, another command", {L"\\Temp\\b.psw"}, sizeof(CMINVOKECOMMANDINFOEX), 7,
         L"\"\\Temp\\b.psw\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, WaitForStart would find the record of the previous case and return at
        // once.
        DeleteFileW(Record().c_str());
        IContextMenu* menu = MakeMenuFor(c.files);
        EXPECT_EQ(Invoke(menu, c.size, c.verb), S_OK);
        std::wstring started = WaitForStart();
        EXPECT_EQ(started, c.arguments) << uiauto::Narrow(started);
        menu->Release();
    }
}

TEST_F(ShellpickStart, StartsNothingWithoutARecordOfTheRightSizeFilesOrInstallFolder) {
    IContextMenu* menu = MakeMenuFor({L"\\a.txt"});
    EXPECT_EQ(menu->InvokeCommand(nullptr), E_POINTER);
    EXPECT_EQ(Invoke(menu, 36), E_INVALIDARG);  // the handheld's own record size is not this build's
    // Four bytes more than the plain record is neither of the two accepted sizes, so the size is
    // compared exactly and not as a minimum.
    EXPECT_EQ(Invoke(menu, sizeof(CMINVOKECOMMANDINFO) + 4), E_INVALIDARG);
    // An install folder that is set but empty fails in the same way as one that is not set at all,
    // tried next.
    SetInstallPath(L"");
    EXPECT_EQ(Invoke(menu, sizeof(CMINVOKECOMMANDINFO)), E_FAIL);
    SetInstallPath(L"<none>");
    EXPECT_EQ(Invoke(menu, sizeof(CMINVOKECOMMANDINFO)), E_FAIL);
    menu->Release();
    IContextMenu* bare = MakeMenu();
    // The install folder is still unset here, yet the result is the one for missing files: the
    // selection is looked at before the folder.
    EXPECT_EQ(Invoke(bare, sizeof(CMINVOKECOMMANDINFO)), kNoDataObject);
    bare->Release();
    // A folder without the translator: the start fails with a beep, and the call still succeeds.
    SetInstallPath(folder_ + L"\\missing");
    menu = MakeMenuFor({L"\\a.txt"});
    EXPECT_EQ(Invoke(menu, sizeof(CMINVOKECOMMANDINFO)), S_OK);
    menu->Release();
    // Gives a program started by mistake time to write its record, since the next line checks that
    // something did not happen.
    Sleep(300);
    EXPECT_EQ(GetFileAttributesW(Record().c_str()), INVALID_FILE_ATTRIBUTES);
}

// Registration in the registry the file explorer reads.
class ShellpickRegistration : public Shellpick {
protected:
    // Clears what a test may have blocked before registering again. A volatile key left behind
    // would make that registration fail and leave the device without the extension.
    void TearDown() override {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"pswfile\\Shellex");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (ClassKey() + L"\\InprocServer32").c_str());
        EXPECT_EQ(register_(), S_OK);  // left registered, as an installation leaves it
        Shellpick::TearDown();
    }
    // A key whose subkeys cannot be made (a volatile key takes only volatile subkeys).
    static void Block(const std::wstring& path) {
        // An existing key would simply be opened and the volatile option ignored, so it has to be
        // removed first.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Answers the message boxes that the library opens during a call and keeps their texts and
    // captions for the checks.
    testsupport::ModalResponder responder_;
};

TEST_F(ShellpickRegistration, RegistersTheLibraryByItsFullPathAndTheFourDocumentTypes) {
    ASSERT_EQ(register_(), S_OK);
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey(), nullptr), L"Pocket VERDO Extension");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32", nullptr),
              L"\\Program Files\\VERDO Mobile\\shellpick.dll");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32", L"ThreadingModel"), L"Free");
    for (const wchar_t* type : shellpick::kFileTypes)
        EXPECT_EQ(Text(HKEY_CLASSES_ROOT, HandlerKey(type), nullptr), L"Pocket VERDO Extension") << uiauto::Narrow(type);

    // Unregistering removes the server key and the handler keys but leaves the class key with its
    // name, as the checks below show.
    ASSERT_EQ(unregister_(), S_OK);
    EXPECT_FALSE(KeyExists(ClassKey() + L"\\InprocServer32"));
    for (const wchar_t* type : shellpick::kFileTypes) EXPECT_FALSE(KeyExists(HandlerKey(type)));
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ClassKey(), nullptr), L"Pocket VERDO Extension");
    EXPECT_TRUE(responder_.Seen().empty());
}

TEST_F(ShellpickRegistration, UnregistrationStopsAtTheFirstMissingKeyAndSaysSo) {
    ASSERT_EQ(register_(), S_OK);
    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, HandlerKey(L"rtffile").c_str()), ERROR_SUCCESS);
    // Set up before the call, because unregistering does not return until its message box is
    // answered.
    responder_.Press(IDOK);
    // The plain Win32 code, 2, comes back as the result, not wrapped as 0x80070002.
    EXPECT_EQ(unregister_(), static_cast<HRESULT>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(responder_.Seen().size(), 1u);
    EXPECT_EQ(responder_.Seen()[0].caption, L"Error");
    EXPECT_EQ(responder_.Seen()[0].text, L"Error Unregistering shellpick.dll!");
    // The two types handled before the missing one are already gone: nothing is rolled back when
    // the run stops.
    EXPECT_FALSE(KeyExists(HandlerKey(L"txtfile")));
    EXPECT_FALSE(KeyExists(HandlerKey(L"pwifile")));
    EXPECT_TRUE(KeyExists(HandlerKey(L"pswfile")));  // after the missing one: left in place
}

TEST_F(ShellpickRegistration, AFailedWriteFailsTheRegistration) {
    // A document type whose handler cannot be written: the others are, and the registration fails.
    Block(L"pswfile\\Shellex");
    // The failure of one type does not stop the others, unlike unregistration, which ends at the
    // first error. It is reported through the result alone, without a message box.
    EXPECT_EQ(register_(), E_FAIL);
    EXPECT_TRUE(KeyExists(HandlerKey(L"rtffile")));
    EXPECT_FALSE(KeyExists(HandlerKey(L"pswfile")));
    EXPECT_TRUE(responder_.Seen().empty());

    // The library's own key cannot be made: the registration says so and fails.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"pswfile\\Shellex");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey().c_str());
    Block(ClassKey());
    responder_.Press(IDOK);
    EXPECT_EQ(register_(), E_FAIL);
    // One box in the whole test: the responder also watched the first half, which showed none.
    ASSERT_EQ(responder_.Seen().size(), 1u);
    EXPECT_EQ(responder_.Seen()[0].text, L"Error !");
    EXPECT_EQ(responder_.Seen()[0].caption, L"Error");
    // TearDown clears only the server key below this one, so the volatile class key must go here
    // or the closing registration would fail.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey().c_str());
}

}  // namespace
