// The installer's checks before its wizard shows, against a device of the tests' own over the link.
#include "setup_device_test.h"

#include <setup/deviceinfo.h>
#include <testsupport/modal_responder.h>

namespace setuptest {
std::string g_setupFolder;
}
// The setup code linked into this test program gets its folder from here. The variable is read on
// each call, so a test can point it at its own kit before the checks run.
CStringA GetSetupFolder() { return setuptest::g_setupFolder.c_str(); }

namespace {

using namespace setuptest;

class StartupTest : public KitTest {
protected:
    void TearDown() override {
        // These settings and the registry keys below live on the device and outlast a test, so
        // whatever a test may have set is cleared here. A null value takes a setting back to its
        // default.
        for (const wchar_t* name : {L"Platform", L"Orientation", L"ProcessorType", L"ProcessorName", L"ProcessorCore",
                                    L"CertificateAnswer"})
            SetProfile(name, nullptr);
        // Covers "Pocket VERDO 1.0" to "5.0". Most tests create none of these keys, so the results
        // of the deletions are ignored.
        for (int n = 1; n <= 5; ++n)
            CeRegDeleteKey(HKEY_LOCAL_MACHINE, (L"\\Software\\Apps\\Pocket VERDO " + std::to_wstring(n) + L".0").c_str());
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"\\PMail\\Attachments");
        CeRegDeleteKey(HKEY_CURRENT_USER, L"Software\\Korvalen");
        KitTest::TearDown();
    }
};

TEST_F(StartupTest, RefusesDevicesTheSuiteDoesNotRunOn) {
    struct Case {
        const wchar_t* version;
        const wchar_t* platform;
        DeviceRefusal expected;
    } cases[] = {
        {L"4.20", nullptr, DeviceRefusal::None},          {L"5.1", nullptr, DeviceRefusal::None},
        {L"4.10", nullptr, DeviceRefusal::VersionTooOld}, {L"3.0", nullptr, DeviceRefusal::VersionTooOld},
        {L"5.0", L"SmartPhone", DeviceRefusal::Smartphone},
    };
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The minor version counts too: 4.20 is accepted and 4.10 refused, although both are version
    // 4. A smartphone is refused even with 5.0, which is new enough.
    for (const Case& c : cases) {
        SetProfile(L"Version", c.version);
        // The null of the other cases also clears the platform, so no case depends on the one
        // before it.
        SetProfile(L"Platform", c.platform);
        CeRapiUninit();  // the checks connect as the installer does, once
        EXPECT_EQ(CheckDeviceBeforeWizard(FALSE), c.expected) << Ansi(c.version);
    }
    CoUninitialize();
}

TEST_F(StartupTest, NoDeviceIsRefusedWithItsOwnText) {
    CeRapiUninit();
    // The pairing file names a port where no device answers, so the connection fails. It is
    // declared before the variable that points to it and so outlives it.
    linktest::ScopedPairingFile deaf("port=1\r\nsecret=00112233445566778899aabbccddeeff\r\n");
    linktest::ScopedVariable pairing(L"SUITE_LINK_PAIRING", deaf.Path());
    EXPECT_EQ(CheckDeviceBeforeWizard(FALSE), DeviceRefusal::NoConnection);

    testsupport::ModalResponder responder;
    responder.Press(IDOK);
    ShowRefusal(nullptr, DeviceRefusal::NoConnection);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(responder.Seen()[0].caption, L"Ошибка при установке VERDO Mobile");
    EXPECT_EQ(responder.Seen()[0].text,
              L"Ваше устройство не было обнаружено.\nУбедитесь в том, что соединение, которое вы используете, "
              L"работает корректно.");
    // The scoped variable is in force until the test's end, so the working pairing is set by hand
    // and the link opened again: TearDown needs the device to clear its settings and keys.
    SetEnvironmentVariableW(L"SUITE_LINK_PAIRING", L"C:\\windows\\setupdevice.pair");
    ASSERT_TRUE(ConnectDevice());
}

TEST_F(StartupTest, FindsOlderVersionsByTheirFiles) {
    const std::string old = device_ + "\\old";
    CeCreateDirectory(W(device_).c_str(), nullptr);
    CeCreateDirectory(W(old).c_str(), nullptr);
    // Keys of older versions: only one whose folder holds an older library counts; a key without
    // its folder value counts as absent, whichever version it names.
    SetDeviceString(HKEY_LOCAL_MACHINE, L"\\Software\\Apps\\Pocket VERDO 2.0", L"InstlDir", W(old));
    MakeDeviceKey(HKEY_LOCAL_MACHINE, L"\\Software\\Apps\\Pocket VERDO 5.0");
    EXPECT_FALSE(IsOlderVersionInApplicationKeys()) << "an older folder without its libraries";
    // This file alone turns the answer: the key and the folder were already there in the check
    // above.
    PutDeviceFile(old + "\\verdoldb.dll", "old");
    EXPECT_TRUE(IsOlderVersionInApplicationKeys());
    // The check opens its own connection and leaves it open, as the device calls after it need
    // one.
    CeRapiUninit();
    EXPECT_EQ(CheckDeviceBeforeWizard(FALSE), DeviceRefusal::OlderProduct);

    // The suite key of a previous installation whose folder holds "wordbank.dll".
    EXPECT_FALSE(IsOldProductInstalled()) << "no suite key";
    // The answer needs both the key and the library in the folder it names, so the test adds them
    // one at a time and asks after each.
    SetDeviceString(HKEY_CURRENT_USER, L"Software\\Korvalen\\Pocket VERDO", L"Path", W(device_));
    EXPECT_FALSE(IsOldProductInstalled());
    PutDeviceFile(device_ + "\\wordbank.dll", "old");
    EXPECT_TRUE(IsOldProductInstalled());

    testsupport::ModalResponder responder;
    responder.Press(IDOK);
    ShowRefusal(nullptr, DeviceRefusal::OlderProduct);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(responder.Seen()[0].caption, L"Установка VERDO Mobile");
    EXPECT_EQ(responder.Seen()[0].icon, uiauto::BoxIcon::Exclamation);
}

TEST_F(StartupTest, CollectsWhatTheComponentPageShows) {
    CDeviceInformation info;
    SetProfile(L"Version", L"4.20");
    info.CollectDeviceSysInfo();
    EXPECT_TRUE(info.m_bInited);
    EXPECT_EQ(std::string(info.m_strOsText), "4.20");
    // Only the part before the dot: "4.20" gives 4.
    EXPECT_EQ(info.m_dwMajVer, 4u);
    EXPECT_EQ(std::string(info.m_strPlt), "PPC");
    EXPECT_EQ(std::string(info.m_strCpu), "ARM");
    EXPECT_EQ(std::string(info.m_strCardFolder[0]), "...") << "no cards";
    EXPECT_GT(info.m_nFreeMain, 0);
    EXPECT_EQ(std::string(info.m_strDefaultFolder), "\\Program Files\\VERDO Mobile");

    // The device's attachments root decides the default folder; an unreadable root does not
    // send the suite into the device's root folder.
    SetDeviceString(HKEY_LOCAL_MACHINE, L"\\PMail\\Attachments", L"TopDir", L"\\Storage");
    // Reads the folder again without collecting the rest. The root "\Storage" and the product's
    // folder name give "\Storage\VERDO Mobile".
    info.ReadDefaultFolder();
    EXPECT_EQ(std::string(info.m_strDefaultFolder), "\\Storage\\VERDO Mobile");
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"\\PMail\\Attachments");
    // The key now exists without its TopDir value. Taking the failed read for an empty root would
    // give "\VERDO Mobile"; the default under "\Program Files" is expected instead.
    MakeDeviceKey(HKEY_LOCAL_MACHINE, L"\\PMail\\Attachments");
    info.ReadDefaultFolder();
    EXPECT_EQ(std::string(info.m_strDefaultFolder), "\\Program Files\\VERDO Mobile");

    SetProfile(L"Orientation", L"landscape");
    // The same object is filled a second time, so the earlier "PPC" has to be overwritten.
    info.CollectDeviceSysInfo();
    EXPECT_EQ(std::string(info.m_strPlt), "HPC");
}

TEST_F(StartupTest, AsksTheDevicesSetupLibraryForTheProcessor) {
    // The kit's setup library goes to the device for the question and is deleted after it.
    struct Case {
        const wchar_t* name;
        const wchar_t* core;
        const char* cpuText;
    } cases[] = {{L"PXA270", L"ARMV5TE", "XScale\\ARM"}, {L"SA1110", L"ARMV4", "ARM"}, {L"ARM920T", L"PXA-like", "XScale\\ARM"}};
    // "PXA" in either the name or the core makes the processor an XScale: PXA270 has it in the
    // name, the third case only in the core. SA1110 has it in neither and stays plain ARM.
    for (const Case& c : cases) {
        SetProfile(L"ProcessorName", c.name);
        SetProfile(L"ProcessorCore", c.core);
        CDeviceInformation info;
        info.CollectDeviceSysInfo();
        EXPECT_EQ(std::string(info.m_strCpuText), c.cpuText) << Ansi(c.name);
        EXPECT_EQ(std::string(info.m_strCpu), "ARM") << "the platform rules still see ARM";
    }
    wchar_t temp[MAX_PATH] = {};
    CeGetTempPath(MAX_PATH, temp);
    // Adds the backslash only where the device's temporary path lacks one. The index needs that
    // path to be non-empty.
    std::wstring left = std::wstring(temp) + (temp[wcslen(temp) - 1] == L'\\' ? L"" : L"\\") + L"devprep.dll";
    EXPECT_EQ(CeGetFileAttributes(left.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(StartupTest, ChoosesThePlatformFolderOfTheKit) {
    struct Case {
        const char* platform;
        DWORD major;
        const char* cpu;
        const char* subfolder;
    } cases[] = {
        {"HPC", 3, "ARM", "\\HPC\\ARM\\"}, {"PPC", 3, "ARM", "\\Pocket\\"},     {"PPC", 4, "ARM", "\\Pocket\\"},
        {"HPC", 5, "ARM", "\\Pocket\\"},   {"PPC", 6, "ARM", ""},               {"PPC", 3, "SH3", "\\Pocket\\SH3\\"},
        {"HPC", 3, "MIPS", "\\Pocket\\MIPS\\"}, {"PPC", 4, "MIPS", ""},         {"PPC", 5, "Unsupported", ""},
    };
    // An empty subfolder means that the kit has nothing for the device. The major version matters
    // as much as the processor: HPC with ARM has its own folder for 3 but shares "\Pocket\" for 5,
    // and MIPS is served for 3 but not for 4.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(PlatformSubfolder(c.platform, c.major, c.cpu)), c.subfolder)
            << c.platform << " " << c.major << " " << c.cpu;

    CDeviceInformation info;
    info.m_strPlt = "PPC";
    info.m_strCpu = "ARM";
    info.m_dwMajVer = 5;
    EXPECT_EQ(std::string(info.GetInstallFolder()), kit_ + "\\Pocket\\");
    EXPECT_TRUE(info.IsSupportedDevice());
    info.m_dwMajVer = 6;
    EXPECT_EQ(std::string(info.GetInstallFolder()), "");
    EXPECT_FALSE(info.IsSupportedDevice());
    info.m_dwMajVer = 3;
    info.m_strCpu = "SH3";
    // The table above does give SH3 a subfolder, "\Pocket\SH3\", but a device counts as supported
    // only if that folder exists in the kit.
    EXPECT_FALSE(info.IsSupportedDevice()) << "the kit has no SH3 folder";
}

TEST_F(StartupTest, TheCertificateGoesInWhenTheDevicesUserConfirms) {
    // The ".." leads out of the platform's folder, so the file lands in the kit's root, where the
    // path below expects it.
    KitFile("..\\pverdo.cab", "certificate kit");
    const std::string cab = kit_ + "\\pverdo.cab";
    SetProfile(L"Version", L"4.20");
    EXPECT_TRUE(IsDeviceCertificateInstalled()) << "below version 5 no certificate is needed";
    SetProfile(L"Version", L"5.0");
    EXPECT_FALSE(IsDeviceCertificateInstalled());

    struct Case {
        const wchar_t* answer;
        bool installed;
    } cases[] = {{L"refuse", false}, {nullptr, true}};
    // The refusal must come first: a confirmed certificate stays on the device, and a refusal
    // after it would still find it installed.
    for (const Case& c : cases) {
        SetProfile(L"CertificateAnswer", c.answer);
        CStringA deviceFile;
        ASSERT_TRUE(StartCertificateInstall(cab.c_str(), deviceFile));
        EXPECT_EQ(DeviceText(deviceFile.GetString()), "certificate kit");
        bool installed = false;
        // The call above only starts the installation, so the result is polled for up to 50 times
        // 100 ms, about five seconds. A refusal takes that whole time, as nothing ever appears.
        for (int i = 0; i < 50 && !(installed = IsDeviceCertificateInstalled()); ++i) Sleep(100);
        EXPECT_EQ(installed, c.installed) << (c.answer ? Ansi(c.answer) : "confirmed");
        // Deleted only after the wait, because the device may still be reading the file until its
        // user has answered.
        DeleteCertificateKit(deviceFile);
        EXPECT_FALSE(DeviceHas(deviceFile.GetString()));
    }
}

}  // namespace
