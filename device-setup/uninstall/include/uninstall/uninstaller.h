// What other programs know of the on-device uninstaller: where the installation puts it, its
// switches and the registry keys by which the desktop installer follows a run.
//
// Started without a switch or with "/all" it shows its removal dialog ("/all": removes
// everything without asking and closes by itself). Any other switch does one job without a
// window. While it runs it holds kUninstallRunningKey; the desktop installer starts it, waits, and
// then waits until that key is gone.
#pragma once
#include <windows.h>

inline constexpr wchar_t kUninstallerPath[] = L"\\Windows\\VerdoUninstall.exe";

// HKEY_CURRENT_USER: exists while the uninstaller runs (made first, deleted last).
inline constexpr wchar_t kUninstallRunningKey[] = L"\\Software\\UnInstall\\UnInstall_Runned";
// HKEY_CURRENT_USER: made by "/stp"; the desktop installer reads it and deletes kUninstallKey.
inline constexpr wchar_t kUninstallResultKey[] = L"\\Software\\UnInstall\\UnInstall_Result_YES";
inline constexpr wchar_t kUninstallKey[] = L"Software\\UnInstall";

// The switches (a leading '-' does as well as '/'; case does not matter):
//   /all      remove the whole suite without a question, in the dialog, which then closes
//   /stp      make kUninstallResultKey (the handshake's answer); only "stp" is compared
//   /reg      register the suite with the device's Remove Programs
//   /add:Reg  register the context-menu extensions (and the mail extension from 5.0), then close
//             the plug-in service and the tray translator so that they start afresh
//   /del:Reg  unregister them
