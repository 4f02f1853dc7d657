// The device setup library: the product's setup library for the device's application manager
// (removing the product starts the uninstaller in remove-all mode) and the remote calls the
// desktop installer makes through the synchronisation link (the processor's name).
#include <windows.h>

#include <cstring>

#include "device/setup_library.h"
#include "device/system.h"
#include "uninstall/uninstaller.h"

namespace {

HINSTANCE g_instance = nullptr;

constexpr DWORD kReplySize = 200;
constexpr DWORD kProcessorInformation = 0x01010064;
constexpr DWORD kProcessorRecordSize = 576;
constexpr size_t kCoreOffset = 2, kNameOffset = 84, kTextChars = 40;

using KernelIoControlFunction = BOOL(WINAPI*)(DWORD, void*, DWORD, void*, DWORD, DWORD*);

// The processor's name, then its core, as two NUL-terminated strings in `block`.
bool ReadProcessorInfo(BYTE* block, DWORD size) {
    HMODULE kernel = GetModuleHandleW(L"coredll.dll");
    if (!kernel) return false;
    auto control = ExportAs<KernelIoControlFunction>(GetProcAddress(kernel, "KernelIoControl"));
    if (!control) return false;
    BYTE record[kProcessorRecordSize] = {};
    DWORD returned = 0;
    control(kProcessorInformation, nullptr, 0, record, sizeof record, &returned);
    wchar_t name[kTextChars + 1] = {}, core[kTextChars + 1] = {};
    std::memcpy(name, record + kNameOffset, kTextChars * sizeof(wchar_t));
    std::memcpy(core, record + kCoreOffset, kTextChars * sizeof(wchar_t));
    size_t nameChars = lstrlenW(name) + 1, coreChars = lstrlenW(core) + 1;
    if ((nameChars + coreChars) * sizeof(wchar_t) > size) return false;
    std::memcpy(block, name, nameChars * sizeof(wchar_t));
    std::memcpy(block + nameChars * sizeof(wchar_t), core, coreChars * sizeof(wchar_t));
    return true;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    return TRUE;
}

// Flushes the registry key whose handle is the value of the input's first byte. Nothing of the
// suite calls it; an empty input is refused rather than read.
extern "C" HRESULT WINAPI CeRegFlushKey(DWORD inputSize, BYTE* input, DWORD* outputSize, BYTE** output, IRAPIStream*) {
    if (outputSize) *outputSize = 0;
    if (output) *output = nullptr;
    if (inputSize < 1 || !input) return E_INVALIDARG;
    RegFlushKey(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(input[0])));
    return 0;
}

extern "C" HRESULT WINAPI GetCPUInfo(DWORD, BYTE*, DWORD* outputSize, BYTE** output, IRAPIStream*) {
    if (!outputSize || !output) return 1;
    *outputSize = kReplySize;
    *output = static_cast<BYTE*>(LocalAlloc(LPTR, kReplySize));
    if (!*output) {
        *outputSize = 0;
        return 1;
    }
    return ReadProcessorInfo(*output, kReplySize) ? 0 : 1;
}

extern "C" HRESULT WINAPI GetPlatformVersion(DWORD, BYTE*, DWORD* outputSize, BYTE** output, IRAPIStream*) {
    if (outputSize) *outputSize = 0;
    if (output) *output = nullptr;
    return 0;
}

extern "C" InstallInitResult WINAPI Install_Init(HWND, BOOL, BOOL, LPCWSTR) { return codeINSTALL_INIT_CONTINUE; }

extern "C" InstallExitResult WINAPI Install_Exit(HWND, LPCWSTR, WORD, WORD, WORD, WORD, WORD) {
    return codeINSTALL_EXIT_DONE;
}

// Removing the product from the device removes the whole suite: the uninstaller in remove-all
// mode, started without waiting for it.
extern "C" UninstallInitResult WINAPI Uninstall_Init(HWND, LPCWSTR) {
    wchar_t commandLine[MAX_PATH + 16];
    wsprintfW(commandLine, L"\"%s\" /all", kUninstallerPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(kUninstallerPath, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return codeUNINSTALL_INIT_CONTINUE;
}

extern "C" UninstallExitResult WINAPI Uninstall_Exit(HWND) { return codeUNINSTALL_EXIT_DONE; }
