// The gateway's build of the registry wrapper: a REG_MULTI_SZ value reads as its strings joined
// by "\r\n".
#include <gtest/gtest.h>

#include "common/registry.h"
#include "registry_sandbox.h"

namespace {

TEST(GatewayRegistry, JoinsTheStringsOfAMultiStringValue) {
    RegistrySandbox sandbox;
    std::wstring key = sandbox.Sub(L"multi");
    CRegistry reg;
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, key.c_str(), TRUE));
    struct Case { const wchar_t* name; const wchar_t* data; DWORD bytes; const wchar_t* expected; } cases[] = {
        {L"two", L"a\0b\0", 10, L"a\r\nb"},
        {L"three", L"one\0two\0three\0", 30, L"one\r\ntwo\r\nthree"},
        {L"one", L"only\0", 12, L"only"},
        {L"empty", L"\0", 4, L""},
        {L"unterminated", L"x\0y", 6, L"x\r\ny"},  // no closing double NUL: stops at the size
    };
    for (const Case& c : cases) {
        sandbox.SetRaw(key, c.name, REG_MULTI_SZ, c.data, c.bytes);
        EXPECT_EQ(reg.ReadString(c.name, L"dflt"), CString(c.expected)) << c.name;
    }
    ASSERT_TRUE(reg.WriteString(L"plain", L"text"));
    EXPECT_EQ(reg.ReadString(L"plain", nullptr), CString(L"text"));
}

}  // namespace
