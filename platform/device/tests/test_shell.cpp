/*
 * Checks the device's shell functions against the system's own windows, registry and files. The
 * tests cover the input panel's edit class and input method, the search for a program's menu bar,
 * the special folder paths and the text form of shortcut files. Shortcuts are checked in both
 * directions: the bytes on disk after a write, and the target read back from them. The input
 * method test changes a machine-wide value and the shortcut test reuses one file, so the steps at
 * the end of each put things back.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "device/shell.h"

namespace {

// A dialog template with one "CAPEdit" control, as the dialog translator's conversation has.
std::wstring CapEditTemplate() {
    // The string is the template's buffer: on Windows a wchar_t is one 16-bit word of it.
    std::wstring t;
    auto word = [&](unsigned v) { t += static_cast<wchar_t>(v); };
    // The low word goes first, as the DWORDs lie in memory: WS_POPUP, 0x80000000, becomes 0x0000
    // and then 0x8000.
    auto dword = [&](unsigned v) { word(v & 0xFFFF); word(v >> 16); };
    // Appending a C string leaves out its terminator, so a zero word is added; an empty text is
    // that one word.
    auto text = [&](const wchar_t* s) { t += s; word(0); };
    // Style, extended style, one control, then x, y, width and height. DS_SETFONT makes the dialog
    // manager expect a point size and a face name after the title.
    dword(WS_POPUP | DS_SETFONT); dword(0); word(1); word(0); word(0); word(100); word(60);
    word(0); word(0); text(L"");  // no menu, default class, no title
    word(8); text(L"Tahoma");
    // A control's entry must start on a DWORD boundary. The words so far are 9 + 3 + 1 + 7 = 20,
    // so nothing is added here, but a face name one letter longer would need the padding.
    if (t.size() % 2) word(0);
    dword(WS_CHILD | WS_VISIBLE); dword(0); word(5); word(5); word(80); word(14); word(1019);
    // The class is given by name, the title is empty, and the last word says that no creation data
    // follows.
    text(L"CAPEdit"); text(L""); word(0);
    return t;
}

TEST(DeviceShell, ExtraControlsLetATemplateWithAnInputPanelEditLoad) {
    ASSERT_TRUE(SHInitExtraControls());
    ASSERT_TRUE(SHInitExtraControls()) << "a second call is no failure";
    std::wstring tmpl = CapEditTemplate();
    // Creating the dialog fails if a control's class is not registered, so a dialog handle already
    // shows that the class is there. The template lacks WS_VISIBLE, so nothing appears on the
    // screen.
    HWND dialog = CreateDialogIndirectW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()),
                                        nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; });
    ASSERT_NE(dialog, nullptr) << GetLastError();
    HWND edit = GetDlgItem(dialog, 1019);
    ASSERT_NE(edit, nullptr);
    wchar_t cls[32];
    GetClassNameW(edit, cls, 32);
    EXPECT_STREQ(cls, L"CAPEdit");
    SetWindowTextW(edit, L"текст");
    wchar_t got[32];
    GetWindowTextW(edit, got, 32);
    EXPECT_STREQ(got, L"текст") << "it works as an edit control";
    DestroyWindow(dialog);
}

// The device profile is shared by every program of the device: the test holds its lock and puts
// the input method back.
TEST(DeviceShell, TheInputPanelsMethodComesFromTheProfile) {
    const wchar_t* key = L"Software\\SuiteDevice\\Profile";
    wchar_t saved[64] = {};
    DWORD size = sizeof saved;
    // Whether the value existed decides at the end between writing it back and deleting it.
    bool had = RegGetValueW(HKEY_LOCAL_MACHINE, key, L"InputMethod", RRF_RT_REG_SZ, nullptr, saved, &size) == ERROR_SUCCESS;
    // The size is in bytes and counts the terminator, so an empty text is stored as 2 bytes.
    auto write = [&](const wchar_t* value) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, L"InputMethod", REG_SZ, value,
                        static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    };

    CLSID method{};
    write(L"{A070BE16-AD56-11D3-BC77-00C06C512035}");
    ASSERT_TRUE(SipGetCurrentIM(&method));
    wchar_t* text = nullptr;
    // The text is allocated for the caller, hence CoTaskMemFree. It comes in braces and upper
    // case, so the literal compared with it must be written that way.
    StringFromCLSID(method, &text);
    EXPECT_STREQ(text, L"{A070BE16-AD56-11D3-BC77-00C06C512035}");
    CoTaskMemFree(text);

    write(L"");
    EXPECT_FALSE(SipGetCurrentIM(&method));
    write(L"not a class id");
    EXPECT_FALSE(SipGetCurrentIM(&method));
    EXPECT_FALSE(SipGetCurrentIM(nullptr));

    if (had) write(saved);
    else RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, key, L"InputMethod");
}

}  // namespace

namespace {

// With the default WS_POPUP style the `owner` argument makes an owned top-level window; with
// WS_CHILD it would be a parent instead.
HWND MakeWindow(const wchar_t* cls, HWND owner, DWORD style = WS_POPUP) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);  // a second registration of the same class fails harmlessly
    return CreateWindowExW(0, cls, L"", style, 0, 0, 10, 10, owner, nullptr, wc.hInstance, nullptr);
}

// The menu bar is the top-level window of the bar's class that the program's window owns: a bar
// owned by another window, or a window of another class, is not it.
TEST(DeviceShell, TheMenuBarIsTheBarWindowThatTheWindowOwns) {
    HWND main = MakeWindow(L"ShellTestMain", nullptr, WS_OVERLAPPEDWINDOW);
    HWND other = MakeWindow(L"ShellTestMain", nullptr, WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(main && other);
    EXPECT_EQ(SHFindMenuBar(main), nullptr) << "no bar yet";
    // Each of these two meets only one condition: the first has the right owner but another class,
    // the second the right class but another owner.
    HWND notABar = MakeWindow(L"ShellTestPopup", main);
    HWND othersBar = MakeWindow(kMenuBarClass, other);
    EXPECT_EQ(SHFindMenuBar(main), nullptr);
    HWND bar = MakeWindow(kMenuBarClass, main);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SHFindMenuBar(main), bar);
    EXPECT_EQ(SHFindMenuBar(other), othersBar);
    EXPECT_EQ(SHFindMenuBar(nullptr), nullptr);
    // Owned windows go before their owners, since destroying an owner destroys what it owns and
    // would leave dead handles in the list.
    for (HWND w : {bar, othersBar, notABar, other, main}) DestroyWindow(w);
}

}  // namespace

TEST(DeviceFolders, TheSpecialFoldersAreTheDevicesOwn) {
    const struct {
        int folder;
        const wchar_t* path;
    } cases[] = {
        {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
        {CSIDL_STARTUP | CSIDL_FLAG_CREATE, L"\\Windows\\StartUp"},
        {CSIDL_PERSONAL, L"\\My Documents"},
        {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
        {CSIDL_FONTS, L"\\Windows\\Fonts"},
        {CSIDL_WINDOWS, L"\\Windows"},
        {CSIDL_PROGRAM_FILES, L"\\Program Files"},
    };
    // The startup case carries CSIDL_FLAG_CREATE, so the lookup has to find the folder with the
    // flag bits set too.
    for (const auto& c : cases) {
        wchar_t path[MAX_PATH] = {};
        ASSERT_TRUE(DevGetSpecialFolderPath(nullptr, path, c.folder, FALSE)) << c.path;
        EXPECT_STREQ(path, c.path);
    }
    wchar_t path[MAX_PATH] = {};
    EXPECT_FALSE(DevGetSpecialFolderPath(nullptr, path, CSIDL_COMMON_ADMINTOOLS, FALSE)) << "no such folder on the device";
}

TEST(DeviceShortcuts, AShortcutIsTheCountedQuotedTargetAndItsArguments) {
    const wchar_t* shortcut = L"\\Temp\\device-shortcut-test.lnk";
    struct Case {
        const wchar_t* target;
        const wchar_t* arguments;
        const char* text;
    };
    // The number counts the characters after "#", quotes included: 21 for the first target and 2
    // quotes make 23, and a blank with "/nomsg" makes 30. Empty arguments give the same form as
    // null, with no blank at the end.
    const Case cases[] = {
        {L"\\Windows\\corneret.exe", nullptr, "23#\"\\Windows\\corneret.exe\""},
        {L"\\Windows\\corneret.exe", L"/nomsg", "30#\"\\Windows\\corneret.exe\" /nomsg"},
        {L"\\Program Files\\VERDO Mobile\\docverter.exe", L"", "43#\"\\Program Files\\VERDO Mobile\\docverter.exe\""},
    };
    auto written = [&] {
        // The zeroed buffer and the one byte held back from the read keep the text terminated.
        char text[256] = {};
        HANDLE file = CreateFileW(shortcut, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD read = 0;
        ReadFile(file, text, sizeof text - 1, &read, nullptr);
        CloseHandle(file);
        return std::string(text);
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(DevCreateShortcut(shortcut, c.target, c.arguments));
        EXPECT_EQ(written(), c.text);
        wchar_t target[MAX_PATH] = {};
        ASSERT_TRUE(DevGetShortcutTarget(shortcut, target, MAX_PATH));
        EXPECT_STREQ(target, c.target);
    }
    // Given whole, the text goes as it is, but for a target with blanks and no quotes.
    const struct {
        const wchar_t* text;
        const char* written;
    } texts[] = {
        {L"\\Windows\\a.exe", "14#\\Windows\\a.exe"},
        {L"\\Program Files\\b.exe", "22#\"\\Program Files\\b.exe\""},
        {L"\"\\Windows\\a.exe\" /x", "19#\"\\Windows\\a.exe\" /x"},
    };
    for (const auto& t : texts) {
        ASSERT_TRUE(DevCreateShortcutFromText(shortcut, t.text));
        EXPECT_EQ(written(), t.written);
    }
    EXPECT_FALSE(DevCreateShortcutFromText(shortcut, L"")) << "no target";
    // Not in the device's form: a wrong count, no quotes, no count.
    for (const char* broken : {"5#\"\\Windows\\x.exe\"", "14#\\Windows\\x.exe", "\"\\Windows\\x.exe\""}) {
        // CREATE_ALWAYS empties the file first, so no bytes of an earlier, longer text remain. The
        // second text has the right count, 14, and so fails for its missing quotes alone.
        HANDLE file = CreateFileW(shortcut, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, broken, static_cast<DWORD>(strlen(broken)), &written, nullptr);
        CloseHandle(file);
        wchar_t target[MAX_PATH] = {};
        EXPECT_FALSE(DevGetShortcutTarget(shortcut, target, MAX_PATH)) << broken;
    }
    // The last check needs the file to be gone.
    DeleteFileW(shortcut);
    wchar_t target[MAX_PATH] = {};
    EXPECT_FALSE(DevGetShortcutTarget(shortcut, target, MAX_PATH)) << "no file";
}
