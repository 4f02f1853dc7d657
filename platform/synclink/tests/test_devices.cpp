// The link's desktop object: which device is cradled, and what it says it is.
#include <gtest/gtest.h>

#include <synclink/devices.h>
#include <synclink/rapi.h>

#include "link_test.h"

namespace {

// Holds COM open for the thread. Tests declare it first so that it is destroyed last, after the
// interface pointers they use have been released.
class ComThread {
public:
    ComThread() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComThread() { CoUninitialize(); }
};

// The platform text of each cradled device.
std::vector<std::wstring> CradledPlatforms() {
    std::vector<std::wstring> platforms;
    ILinkDesktop* desktop = nullptr;
    HRESULT created = CoCreateInstance(kLinkDesktopClsid, nullptr, CLSCTX_INPROC_SERVER, kLinkDesktopIid,
                                       reinterpret_cast<void**>(&desktop));
    EXPECT_EQ(created, S_OK) << "the object is registered in the desktop";
    // The check above does not end the function, and without this return the null `desktop` would
    // be used next.
    if (FAILED(created)) return platforms;
    ILinkDeviceEnum* devices = nullptr;
    EXPECT_EQ(desktop->EnumDevices(&devices), S_OK);
    // Starts at a value no test expects, so a GetCount that leaves it untouched fails the
    // comparison with the devices actually enumerated.
    ULONG count = 99;
    devices->GetCount(&count);
    ILinkDevice* device = nullptr;
    while (devices->Next(&device) == S_OK) {
        LinkDeviceInfo info = {};
        EXPECT_EQ(device->GetDeviceInfo(&info), S_OK);
        // The text is copied into the vector before FreeLinkDeviceInfo releases the record's
        // strings.
        platforms.push_back(info.platform);
        EXPECT_EQ(info.osVersionMajor, 5u);
        EXPECT_GT(SysStringLen(info.name), 0u);
        FreeLinkDeviceInfo(&info);
        device->Release();
    }
    // Inside the loop the pointer was released but not cleared, so it is null here only if the
    // last Next cleared it.
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(count, platforms.size());
    devices->Release();
    desktop->Release();
    return platforms;
}

// Writes the device's profile over a link of its own and ends that link before returning. Null
// deletes the value, which brings back the default, "PocketPC".
void SetDevicePlatform(const wchar_t* platform) {
    ASSERT_EQ(CeRapiInit(), S_OK);
    HKEY profile = nullptr;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\SuiteDevice\\Profile", 0, KEY_ALL_ACCESS, &profile), 0);
    if (platform)
        CeRegSetValueEx(profile, L"Platform", 0, REG_SZ, reinterpret_cast<const BYTE*>(platform),
                        static_cast<DWORD>((wcslen(platform) + 1) * 2));
    else
        CeRegDeleteValue(profile, L"Platform");
    CeRegCloseKey(profile);
    CeRapiUninit();
}

TEST(LinkDevices, FindsTheCradledDeviceAndItsPlatform) {
    ComThread com;
    EXPECT_EQ(CradledPlatforms(), std::vector<std::wstring>{L"PocketPC"});
    SetDevicePlatform(L"SMARTPHONE");
    // The answer is kept and compared only after the profile is restored.
    std::vector<std::wstring> smartphone = CradledPlatforms();
    SetDevicePlatform(nullptr);
    EXPECT_EQ(smartphone, std::vector<std::wstring>{L"SMARTPHONE"});
}

TEST(LinkDevices, NoPairedDeviceAnsweringMeansNoDevice) {
    ComThread com;
    // The file is well formed, but nothing is expected to answer at port 1. The result must be an
    // empty list, not an error from the object.
    linktest::ScopedPairingFile deaf("port=1\r\nsecret=00112233445566778899aabbccddeeff\r\n");
    linktest::ScopedVariable pairing(L"SUITE_LINK_PAIRING", deaf.Path());
    EXPECT_TRUE(CradledPlatforms().empty());
}

TEST(LinkDevices, TheObjectAnswersOnlyItsInterfaces) {
    ComThread com;
    IUnknown* unknown = nullptr;
    ASSERT_EQ(CoCreateInstance(kLinkDesktopClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&unknown)), S_OK);
    void* other = nullptr;
    // The desktop object must refuse the device's interface and also clear the caller's pointer.
    EXPECT_EQ(unknown->QueryInterface(kLinkDeviceIid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    ILinkDesktop* desktop = nullptr;
    EXPECT_EQ(unknown->QueryInterface(kLinkDesktopIid, reinterpret_cast<void**>(&desktop)), S_OK);
    desktop->Release();
    unknown->Release();
}

}  // namespace
