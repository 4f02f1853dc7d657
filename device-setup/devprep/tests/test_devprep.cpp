// devprep.dll as its two callers load it: the desktop's remote call (the processor's name through
// the kernel's stand-in) and the device's removal of the product (the uninstaller started).
#include <gtest/gtest.h>

#include <string>

#include "device/setup_library.h"
#include "device/system.h"
#include "testsupport/device_profile.h"
#include "uiauto/ui_driver.h"
#include "uninstall/uninstaller.h"

namespace {

std::wstring DevprepPath() { return uiauto::TestProgramFolder() + L"\\..\\bin\\devprep.dll"; }

class Devprep : public testing::Test {
protected:
    void SetUp() override {
        // On the device every process has the kernel's library; here it is loaded first.
        kernel = LoadLibraryW(L"\\Windows\\coredll.dll");
        ASSERT_NE(kernel, nullptr);
        library = LoadLibraryW(DevprepPath().c_str());
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when either handle may still be
        // null.
        if (library) FreeLibrary(library);
        if (kernel) FreeLibrary(kernel);
    }
    // MAKEINTRESOURCEA puts the number where GetProcAddress expects a name, so the export is found
    // by ordinal. The numbers are those checked in EachEntryPointHasItsOrdinal: 2 is GetCPUInfo,
    // for example.
    RemoteCallFunction RemoteCall(int ordinal) const {
        return ExportAs<RemoteCallFunction>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)));
    }

    HMODULE kernel = nullptr, library = nullptr;
    testsupport::ScopedDeviceProfile profile;
};

TEST_F(Devprep, EachEntryPointHasItsOrdinal) {
    // The position in this list fixes the expected ordinal, which is the index plus one: names[1],
    // GetCPUInfo, must be ordinal 2. Both lookups must give the same address, so reordering the
    // exports fails here.
    const char* names[] = {"CeRegFlushKey", "GetCPUInfo", "GetPlatformVersion", "Install_Exit",
                           "Install_Init", "Uninstall_Exit", "Uninstall_Init"};
    for (int ordinal = 1; ordinal <= 7; ++ordinal) {
        FARPROC byOrdinal = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
        EXPECT_NE(byOrdinal, nullptr) << ordinal;
        EXPECT_EQ(byOrdinal, GetProcAddress(library, names[ordinal - 1])) << names[ordinal - 1];
    }
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(8)), nullptr);
}

TEST_F(Devprep, GetCpuInfoAnswersWithTheProcessorsNameThenItsCore) {
    profile.SetProcessorName(L"PXA270 test board");
    DWORD size = 0;
    BYTE* reply = nullptr;
    ASSERT_EQ(RemoteCall(2)(0, nullptr, &size, &reply, nullptr), 0);
    ASSERT_NE(reply, nullptr);
    // The size is that of the whole reply block, not of the text. Here 18 characters for the name
    // and 8 for the core, terminators included, fill 52 of the 200 bytes.
    EXPECT_EQ(size, 200u);
    const wchar_t* name = reinterpret_cast<const wchar_t*>(reply);
    EXPECT_EQ(std::wstring(name), L"PXA270 test board");
    // The core starts right after the name's terminator: the name has 17 characters, so the core
    // is at index 18.
    EXPECT_EQ(std::wstring(name + lstrlenW(name) + 1), L"ARMV5TE");
    EXPECT_EQ(LocalFree(reply), nullptr) << "the caller frees the reply with LocalFree";
}

TEST_F(Devprep, GetCpuInfoWithoutTheKernelsLibraryFailsWithAnEmptyReply) {
    FreeLibrary(kernel);
    // Cleared so that TearDown does not free the same handle a second time.
    kernel = nullptr;
    // If something else still held the library, the call below would succeed and the test would
    // not reach the failure it is about.
    ASSERT_EQ(GetModuleHandleW(L"coredll.dll"), nullptr);
    DWORD size = 0;
    BYTE* reply = nullptr;
    EXPECT_EQ(RemoteCall(2)(0, nullptr, &size, &reply, nullptr), 1);
    // The block is allocated and zeroed before the processor is read, so even a failing call hands
    // one over, and it has to be freed.
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(size, 200u);
    EXPECT_EQ(reinterpret_cast<const wchar_t*>(reply)[0], L'\0');
    LocalFree(reply);
}

TEST_F(Devprep, TheOtherRemoteCallsAnswerWithoutOutput) {
    // Values that no call would leave behind, so the zero and the null seen below must have been
    // written by the library.
    DWORD size = 99;
    BYTE* reply = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(RemoteCall(3)(0, nullptr, &size, &reply, nullptr), 0) << "GetPlatformVersion";
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(reply, nullptr);

    EXPECT_NE(RemoteCall(1)(0, nullptr, &size, &reply, nullptr), 0) << "CeRegFlushKey without input is refused";
    // A zero byte becomes a null key handle. The call answers 0 whatever RegFlushKey returns, so
    // this checks only that one byte of input is accepted.
    BYTE input[1] = {0};
    EXPECT_EQ(RemoteCall(1)(1, input, &size, &reply, nullptr), 0);
    EXPECT_EQ(size, 0u);
}

TEST_F(Devprep, TheInstallationsEntryPointsLetItGoOn) {
    // Exit comes before Init in the ordinals: 4 is Install_Exit and 5 is Install_Init.
    auto installInit = ExportAs<InstallInitFunction>(GetProcAddress(library, MAKEINTRESOURCEA(5)));
    auto installExit = ExportAs<InstallExitFunction>(GetProcAddress(library, MAKEINTRESOURCEA(4)));
    EXPECT_EQ(installInit(nullptr, TRUE, FALSE, L"\\Program Files\\VERDO Mobile"), codeINSTALL_INIT_CONTINUE);
    EXPECT_EQ(installExit(nullptr, L"\\Program Files\\VERDO Mobile", 0, 0, 0, 0, 0), codeINSTALL_EXIT_DONE);
}

// The device's removal calls the library; the uninstaller it starts is a recorder here, held
// until the test lets it go, so the call is seen to return while the uninstaller is starting.
TEST_F(Devprep, RemovingTheProductStartsTheUninstallerToRemoveEverything) {
    const std::wstring log = L"C:\\Temp\\devprep-recorder.log";
    // A log left by an earlier run would make the recorder seem to have run already.
    DeleteFileW(log.c_str());
    std::wstring kept = std::wstring(kUninstallerPath) + L".kept";
    // An uninstaller already in place is set aside and put back at the end of the test.
    MoveFileExW(kUninstallerPath, kept.c_str(), MOVEFILE_REPLACE_EXISTING);
    ASSERT_TRUE(CopyFileW((uiauto::TestProgramFolder() + L"\\devprep_recorder.exe").c_str(), kUninstallerPath, FALSE));
    // The event is manual-reset and starts unset. It must exist before the removal, because a
    // recorder that cannot open it writes its log at once. The variables are set beforehand too,
    // since a process receives its environment when it is created.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, L"DevprepRecorderGo");
    SetEnvironmentVariableW(L"DEVPREP_RECORDER_GO", L"DevprepRecorderGo");
    SetEnvironmentVariableW(L"DEVPREP_RECORDER_LOG", log.c_str());

    ProductRemoval removal = DevRemoveProduct(DevprepPath().c_str(), L"\\Program Files\\VERDO Mobile");
    EXPECT_TRUE(removal.loaded);
    EXPECT_EQ(removal.initResult, codeUNINSTALL_INIT_CONTINUE);
    EXPECT_EQ(removal.exitResult, codeUNINSTALL_EXIT_DONE);
    EXPECT_EQ(GetFileAttributesW(log.c_str()), INVALID_FILE_ATTRIBUTES) << "the uninstaller has not run yet";

    SetEvent(go);
    std::string arguments;
    // Sleep is the loop's step, so `continue` waits 50 ms as well. The recorder opens its log
    // without sharing, so opening it here fails until the recorder has closed it. The unsigned
    // difference stays right when the tick count wraps.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 15000 && arguments.empty(); Sleep(50)) {
        HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        char text[256] = {};
        DWORD read = 0;
        ReadFile(file, text, sizeof text - 1, &read, nullptr);
        CloseHandle(file);
        arguments = text;
    }
    // The recorder logs the arguments wWinMain receives, which leave out the quoted program path
    // at the start of the command line.
    EXPECT_EQ(arguments, "/all");

    CloseHandle(go);
    SetEnvironmentVariableW(L"DEVPREP_RECORDER_GO", nullptr);
    SetEnvironmentVariableW(L"DEVPREP_RECORDER_LOG", nullptr);
    // The file of a running program cannot be deleted, so this retries for about 5 s while the
    // recorder ends; only then can the kept uninstaller take its place again.
    for (int i = 0; i < 50 && !DeleteFileW(kUninstallerPath); ++i) Sleep(100);
    MoveFileExW(kept.c_str(), kUninstallerPath, MOVEFILE_REPLACE_EXISTING);
    DeleteFileW(log.c_str());
}

}  // namespace
