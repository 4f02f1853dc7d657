/*
 * Drives the registry wrapper against real keys under HKEY_CURRENT_USER, most of them inside a
 * sandbox key. A test opens a key through CRegistry, writes through the same object, then reads
 * back through it, through a second object or through the sandbox. The object carries state from
 * call to call: the open key, its path, the last result code and the enumeration positions.
 * Several tests therefore depend on the order of their calls, above all those on default values
 * and enumeration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "classlib/collections.h"
#include "common/registry.h"
#include "registry_sandbox.h"

namespace {

// Members are destroyed in reverse order, so reg goes before the sandbox that holds its key.
class Registry : public testing::Test {
protected:
    RegistrySandbox sandbox;
    CRegistry reg;
};

TEST_F(Registry, OpeningAMissingPathFailsUnlessItIsCreatedWithItsParents) {
    // Two levels are missing here, so creating the key has to create its parent too.
    std::wstring path = sandbox.Sub(L"a\\b");
    EXPECT_FALSE(reg.Open(HKEY_CURRENT_USER, path.c_str(), FALSE));
    EXPECT_EQ(reg.GetLastErrorCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.GetKeyHandle(), nullptr);
    EXPECT_TRUE(reg.Open(HKEY_CURRENT_USER, path.c_str(), TRUE));
    EXPECT_EQ(reg.GetLastErrorCode(), 0);
    EXPECT_TRUE(sandbox.Exists(path));
    EXPECT_EQ(CString(reg.GetKeyPath()), CString(path.c_str()));  // kept exactly as given
}

TEST_F(Registry, ASecondOpenClosesTheFirstKey) {
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Sub(L"one").c_str(), TRUE));
    ASSERT_TRUE(reg.WriteString(L"v", L"1"));
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Sub(L"two").c_str(), TRUE));
    ASSERT_TRUE(reg.WriteString(L"v", L"2"));
    // A second object reads the first key: had the second Open kept the old handle, "v" would now
    // be "2" there.
    CRegistry check;
    ASSERT_TRUE(check.Open(HKEY_CURRENT_USER, sandbox.Sub(L"one").c_str(), FALSE));
    EXPECT_EQ(check.ReadString(L"v", nullptr), CString(L"1"));
}

TEST_F(Registry, ReadStringGivesTheDefaultOnlyWhenThereIsNoText) {
    std::wstring key = sandbox.Sub(L"strings");
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, key.c_str(), TRUE));
    ASSERT_TRUE(reg.WriteString(L"empty", L""));
    // No bytes at all, unlike "empty" above, whose data is a single NUL. That difference decides
    // between the default and an empty string.
    sandbox.SetRaw(key, L"zero", REG_SZ, L"", 0);
    // The literal's own terminator supplies the closing second NUL: a, NUL, b, NUL, NUL are 5
    // characters, so 10 bytes.
    const wchar_t multi[] = L"a\0b\0";
    sandbox.SetRaw(key, L"multi", REG_MULTI_SZ, multi, sizeof multi);
    ASSERT_TRUE(reg.WriteString(L"text", L"Перевод"));

    struct Case { const wchar_t* name; const wchar_t* expected; } cases[] = {
        {L"missing", L"dflt"}, {L"zero", L"dflt"}, {L"empty", L""}, {L"text", L"Перевод"},
        {L"multi", L"a"},  // the first string (the gateway's build joins them)
    };
    for (const Case& c : cases) EXPECT_EQ(reg.ReadString(c.name, L"dflt"), CString(c.expected)) << c.name;
    EXPECT_EQ(reg.ReadString(L"missing", nullptr), CString(L""));

    CRegistry failed;
    EXPECT_FALSE(failed.Open(HKEY_CURRENT_USER, sandbox.Sub(L"nope").c_str(), FALSE));
    // Reading from an object whose Open failed is allowed and gives the default.
    EXPECT_EQ(failed.ReadString(L"text", L"dflt"), CString(L"dflt"));
}

TEST_F(Registry, NumbersBinaryAndDefaultValues) {
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Sub(L"values").c_str(), TRUE));
    EXPECT_EQ(reg.ReadDWORD(L"missing", DWORD(7)), 7u);
    EXPECT_EQ(reg.GetLastErrorCode(), ERROR_FILE_NOT_FOUND);
    // A negative number goes through the unsigned 32-bit value and comes back as -5.
    ASSERT_TRUE(reg.WriteDWORD(L"n", -5));
    EXPECT_EQ(reg.ReadDWORD(L"n", 0), -5);
    EXPECT_EQ(reg.GetValueType(L"n"), static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(reg.GetValueSize(L"n"), 4u);
    const BYTE bytes[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(reg.WriteBinary(L"bin", bytes, sizeof bytes));
    BYTE back[16] = {};
    // The result is the number of bytes stored, not the 16 the buffer could take.
    EXPECT_EQ(reg.ReadBinary(L"bin", back, sizeof back), 6u);
    EXPECT_EQ(memcmp(back, bytes, 6), 0);
    EXPECT_EQ(reg.ReadDWORD(L"bin", DWORD(9)), 9u);  // data longer than four bytes
    ASSERT_TRUE(reg.WriteString(L"s", L"x"));
    EXPECT_EQ(reg.GetValueSize(L"s"), 4u);           // the terminating NUL is written
    EXPECT_TRUE(reg.ValueExists(L"s"));
    EXPECT_TRUE(reg.DeleteValue(L"s"));
    EXPECT_FALSE(reg.ValueExists(L"s"));

    // The default-value readers report the last recorded result, not their own query's.
    CString value;
    EXPECT_FALSE(reg.ReadDefaultValue(L"none", value));  // ValueExists just recorded "not found"
    EXPECT_EQ(value, CString(L"none"));
    // This write records success, so the next read returns TRUE although it still hands out the
    // default text. A caller cannot tell from the return value whether a default value is stored.
    ASSERT_TRUE(reg.WriteString(L"s", L"x"));
    EXPECT_TRUE(reg.ReadDefaultValue(L"none", value));
    EXPECT_EQ(value, CString(L"none"));
    ASSERT_TRUE(reg.WriteDefaultValue(L"главное"));
    EXPECT_TRUE(reg.ReadDefaultValue(L"none", value));
    EXPECT_EQ(value, CString(L"главное"));
    wchar_t small[4];
    // A null name addresses the key's default value. The size is in characters: 4 leave room for 3
    // and the NUL, so the text is cut and 3 is returned.
    EXPECT_EQ(reg.ReadStringToBuffer(nullptr, L"", small, 4), 3);
    EXPECT_STREQ(small, L"гла");
}

TEST_F(Registry, DefaultValuesAreBoundedByTheBuffer) {
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Sub(L"bounded").c_str(), TRUE));
    // No default value stored: the default text is copied, never past the size given in bytes.
    wchar_t guarded[12];
    // The filler makes a write past the end visible.
    std::fill(std::begin(guarded), std::end(guarded), L'#');
    const std::wstring longDefault(5000, L'ж');
    // The size is 16 bytes, which is 8 characters: 7 of text and the NUL at index 7. Indexes 8 to
    // 11 must keep their filler.
    reg.ReadDefaultValueToBuffer(longDefault.c_str(), guarded, 8 * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(guarded), std::wstring(7, L'ж'));
    EXPECT_EQ(std::wstring(guarded + 8, 4), L"####") << "written past the buffer";

    CString value;
    reg.ReadDefaultValue(longDefault.c_str(), value);
    EXPECT_EQ(value.GetLength(), reg.GetMaxStringLength() - 1);  // and its NUL
    // A stored value of more than half the length is read whole, not replaced by the default.
    const std::wstring stored(700, L'д');
    ASSERT_TRUE(reg.WriteDefaultValue(stored.c_str()));
    EXPECT_TRUE(reg.ReadDefaultValue(L"none", value));
    EXPECT_EQ(std::wstring(value.GetString()), stored);
}

TEST_F(Registry, DeleteKeyRemovesTheTreeAndLeavesTheObjectClosed) {
    // "t" gets a nested branch and a second child, so deleting it has to go down more than one
    // level. The temporary objects create the keys without touching reg.
    for (const wchar_t* sub : {L"t\\a\\deep", L"t\\b", L"u\\x"})
        ASSERT_TRUE(CRegistry().Open(HKEY_CURRENT_USER, sandbox.Sub(sub).c_str(), TRUE));

    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Sub(L"t").c_str(), FALSE));
    EXPECT_TRUE(reg.DeleteKey(TRUE));
    EXPECT_FALSE(sandbox.Exists(sandbox.Sub(L"t")));
    EXPECT_EQ(reg.GetKeyHandle(), nullptr);
    EXPECT_TRUE(reg.GetKeyPath().IsEmpty());

    // Not recursive, on a key with subkeys: the device's delete removes the tree too.
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Sub(L"u").c_str(), FALSE));
    EXPECT_TRUE(reg.DeleteKey(FALSE));
    EXPECT_FALSE(sandbox.Exists(sandbox.Sub(L"u")));
    EXPECT_EQ(reg.GetKeyHandle(), nullptr);

    // DeleteKey has left the object closed, so it is opened again, this time on the sandbox key
    // itself. DeleteSubKey takes its name relative to that key and leaves it open for the next
    // call.
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Path(), FALSE));
    EXPECT_FALSE(reg.DeleteSubKey(L"missing", TRUE));
    ASSERT_TRUE(CRegistry().Open(HKEY_CURRENT_USER, sandbox.Sub(L"v\\w").c_str(), TRUE));
    EXPECT_TRUE(reg.DeleteSubKey(L"v", TRUE));
    EXPECT_FALSE(sandbox.Exists(sandbox.Sub(L"v")));
}

TEST_F(Registry, DeleteKeyOnAClosedObjectEnds) {
    // With no key open there is nothing to delete: the call must return, and with FALSE.
    EXPECT_FALSE(reg.DeleteKey(TRUE));
}

TEST_F(Registry, OpenParent) {
    // A path without a backslash, or with just a leading one, names no parent. The third path
    // loses its last part, and reg then stands on the parent.
    struct Case { const wchar_t* path; bool opens; const wchar_t* parent; } cases[] = {
        {L"Software", false, nullptr},
        {L"\\Software", false, nullptr},
        {L"Software\\SuiteTests\\parent-case", true, L"Software\\SuiteTests"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, c.path, TRUE)) << c.path;
        EXPECT_EQ(reg.OpenParent(), c.opens ? TRUE : FALSE) << c.path;
        // A refused OpenParent must leave the object on the key it had.
        if (c.opens) EXPECT_EQ(reg.GetKeyPath(), CString(c.parent));
        else EXPECT_EQ(reg.GetKeyPath(), CString(c.path));  // untouched
    }
    // This key has a fixed path instead of one from sandbox.Sub, so the test removes it by hand.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\SuiteTests\\parent-case");
}

TEST_F(Registry, EnumeratesSubkeysAndValuesAfterAReset) {
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, sandbox.Sub(L"enum").c_str(), TRUE));
    CString name;
    EXPECT_FALSE(reg.EnumSubKey(name));  // no reset yet: ends at once
    reg.ResetSubKeyEnum();
    EXPECT_FALSE(reg.EnumSubKey(name));  // no subkeys

    // The caller owns the returned object, hence the unique_ptr here and the delete below.
    std::unique_ptr<CRegistry> a(reg.CreateSubKeyObject(L"alpha", TRUE));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetKeyPath(), CString((sandbox.Sub(L"enum\\alpha")).c_str()));
    // Without permission to create it, a missing subkey gives null instead of an object that is
    // not open.
    EXPECT_EQ(reg.CreateSubKeyObject(L"beta", FALSE), nullptr);
    // Deleting the object does not delete the key: "beta" is still enumerated below.
    delete reg.CreateSubKeyObject(L"beta", TRUE);
    // The enumeration above has run to its end, so it has to be reset before it can see the new
    // keys.
    reg.ResetSubKeyEnum();
    CStringArray keys;
    while (reg.EnumSubKey(name)) keys.Add(name);
    ASSERT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(keys[0], CString(L"alpha"));
    EXPECT_EQ(keys[1], CString(L"beta"));

    std::wstring longName(300, L'n');  // longer than the first buffer
    // The data is long as well as the name, so enumerating the names must not fail on the size of
    // either.
    ASSERT_TRUE(reg.WriteString(longName.c_str(), std::wstring(2000, L'd').c_str()));
    ASSERT_TRUE(reg.WriteDWORD(L"short", DWORD(1)));
    reg.ResetValueEnum();
    CStringArray values;
    while (reg.EnumValue(name)) values.Add(name);
    ASSERT_EQ(values.GetSize(), 2);
    // The registry promises no order for values, so both orders are accepted.
    EXPECT_TRUE((values[0] == CString(longName.c_str()) && values[1] == CString(L"short")) ||
                (values[1] == CString(longName.c_str()) && values[0] == CString(L"short")));
}

}  // namespace
