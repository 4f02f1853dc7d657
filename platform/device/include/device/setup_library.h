// The device's application manager and what it expects of a product's setup library.
//
// When the device installs a product it keeps the product's setup library in kAppMgrFolder and
// calls its entry points by name around the installation; when the user removes the product from
// the Remove Programs list, the device calls Uninstall_Init, removes what it installed, then
// calls Uninstall_Exit. A product that registers itself for removal keeps under kAppInstallKey +
// its name the values "InstallDir", "Role" and "Uninstall" (a provisioning document that names
// the setup library).
//
// The desktop reaches a device library through the synchronisation link's remote call, whose
// export form is RemoteCallFunction: the output block is the callee's, allocated with LocalAlloc
// and freed by the caller with LocalFree.
#pragma once
#include <windows.h>

inline constexpr wchar_t kAppMgrFolder[] = L"\\Windows\\AppMgr\\";
inline constexpr wchar_t kAppInstallKey[] = L"\\Security\\AppInstall\\";

enum InstallInitResult { codeINSTALL_INIT_CONTINUE = 0, codeINSTALL_INIT_CANCEL = 1 };
enum InstallExitResult { codeINSTALL_EXIT_DONE = 0, codeINSTALL_EXIT_UNINSTALL = 1 };
enum UninstallInitResult { codeUNINSTALL_INIT_CONTINUE = 0, codeUNINSTALL_INIT_CANCEL = 1 };
enum UninstallExitResult { codeUNINSTALL_EXIT_DONE = 0 };

using InstallInitFunction = InstallInitResult(WINAPI*)(HWND parent, BOOL firstCall, BOOL previouslyInstalled,
                                                       LPCWSTR installDir);
using InstallExitFunction = InstallExitResult(WINAPI*)(HWND parent, LPCWSTR installDir, WORD failedDirs,
                                                       WORD failedFiles, WORD failedRegKeys, WORD failedRegValues,
                                                       WORD failedShortcuts);
using UninstallInitFunction = UninstallInitResult(WINAPI*)(HWND parent, LPCWSTR installDir);
using UninstallExitFunction = UninstallExitResult(WINAPI*)(HWND parent);

struct IRAPIStream;  // the link's stream for the streaming form; the suite's exports never use it
using RemoteCallFunction = HRESULT(WINAPI*)(DWORD inputSize, BYTE* input, DWORD* outputSize, BYTE** output,
                                            IRAPIStream* stream);

// What the device's removal of a product saw of its setup library.
struct ProductRemoval {
    bool loaded = false;   // the library loaded and has both removal entry points
    int initResult = -1;   // Uninstall_Init's answer
    int exitResult = -1;   // Uninstall_Exit's answer (called only when Uninstall_Init continued)
};

// Removes a product the way the device's Remove Programs does, as far as the setup library sees
// it: loads `setupLibrary`, calls Uninstall_Init with `installDir`, and, unless that cancels,
// Uninstall_Exit. (Deleting the files and keys the installation listed is the device's part and
// not done here.)
ProductRemoval DevRemoveProduct(LPCWSTR setupLibrary, LPCWSTR installDir);
