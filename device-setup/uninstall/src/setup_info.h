// The uninstaller's view of the installation: the install folder, the registration with the
// device's Remove Programs, the self-registration of the suite's extensions, and the command line.
#pragma once
#include <windows.h>

#include "classlib/app.h"
#include "classlib/string.h"

inline constexpr wchar_t kProductName[] = L"VERDO Mobile 7.0";
// The device setup library under the name the installation gives it, and the provisioning
// document that Remove Programs reads.
inline constexpr wchar_t kSetupLibraryPath[] = L"\\Windows\\VERDO Mobile.dll";
inline constexpr wchar_t kProvisioningDocPath[] = L"\\Windows\\VERDO Mobile.tmp";
// HKEY_LOCAL_MACHINE: the product marker the installation writes ("InstlDir").
inline constexpr wchar_t kProductKey[] = L"Software\\Apps\\VERDO Mobile 7.0";

// The install folder from the settings ("pverdo"/"path"), always followed by "\" ("\" alone when
// the value is missing).
CString GetInstallDir();

// Writes the registry to storage (HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE).
void FlushRegistry();

// The removal document for Remove Programs, with the product's name, the setup library and the
// install folder put in (each escaped for XML).
CString MakeProvisioningDoc(const CString& installDir);
// "/reg": the AppInstall key's three values and the document in kProvisioningDocPath.
void RegisterWithRemovePrograms();

// The extensions' self-registration: shellpick's and pagepick's DllRegisterServer (or
// DllUnregisterServer) from the install folder, and from system version 5 on the mail
// extension's. FALSE when an export is missing or, from 5 on, the mail extension does not load.
// Only libraries named by a full path are loaded.
BOOL RegisterPlugins();
BOOL UnregisterPlugins();

// The uninstaller's command line: each switch does its job while it is read.
class CCmdLine : public CCommandLineInfo {
public:
    // `removeAll` is set by "/all".
    explicit CCmdLine(BOOL& removeAll) : m_removeAll(removeAll) {}
    void ParseParam(const TCHAR* param, BOOL isSwitch, BOOL isLast) override;

    // TRUE when a switch did its job and no dialog is to run.
    BOOL m_bHandled = FALSE;

private:
    BOOL& m_removeAll;
};
